// Scanning through SANE.
#include "commands/scanning.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>
#include <algorithm>
#include <cstring>

#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/sheets.h"
#include "state/view.h"
#include "tools/rasterwindow.h"

#if defined(KELVORA_HAVE_SANE)
#include <sane/sane.h>
#endif

namespace {

// Chooses a SANE scanner, reads one frame from it into an RGB picture and places that picture in
// the drawing as one undo step. Both commands hold a TWindowLock and a TSaneSession while they
// run. ChooseDevice keeps the device name in gScannerDevice and its callers keep the index in
// gTwainSource; ScanCommand opens the device by name, and the index only tells it whether one has
// been chosen. ReadFrame then hands its picture to InsertScannedPicture. Built without SANE, both
// commands just show a message.
TScannerChooser& Chooser() {
  static TScannerChooser chooser;
  return chooser;
}

int ChooseFromList(const std::vector<std::string>& devices) {
  // An installed chooser's answer is passed on unchecked; ChooseDevice does the range check.
  if (Chooser()) return Chooser()(devices);
  QStringList items;
  for (const std::string& d : devices) items << QString::fromStdString(d);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), "Scanner auswählen",
                                               "Scanner:", items, 0, false, &ok);
  if (!ok) return -1;
  // The dialog returns the text, not the row, so the index is looked up again; indexOf gives the
  // first equal entry.
  return static_cast<int>(items.indexOf(chosen));
}

// The window is disabled while a scanner is chosen or read, and enabled again
// however the command ends.
class TWindowLock {
 public:
  TWindowLock() { RasterWindow().EnableMainWindow(false); }
  ~TWindowLock() { RasterWindow().EnableMainWindow(true); }
  TWindowLock(const TWindowLock&) = delete;
  TWindowLock& operator=(const TWindowLock&) = delete;
};

#if defined(KELVORA_HAVE_SANE)

// SANE from init to exit.
class TSaneSession {
 public:
  TSaneSession() {
    SANE_Int version = 0;
    ok_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~TSaneSession() {
    // sane_exit may only follow a sane_init that succeeded.
    if (ok_) sane_exit();
  }
  TSaneSession(const TSaneSession&) = delete;
  TSaneSession& operator=(const TSaneSession&) = delete;
  bool Loaded() const { return ok_; }

  // The scanners: what the list shows, and the SANE names.
  void Devices(std::vector<std::string>& shown, std::vector<std::string>& names) const {
    // The list belongs to SANE and is valid only until the next sane_get_devices or sane_exit, so
    // the texts are copied out. SANE_TRUE limits the search to devices attached to this machine.
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return;
    for (int k = 0; list[k]; ++k) {
      const SANE_Device* d = list[k];
      // A std::string must not be built from a null pointer, so a missing text becomes an empty
      // one. shown and names grow together, which lets one index serve both.
      std::string label = std::string(d->vendor ? d->vendor : "") + " " + (d->model ? d->model : "");
      label += std::string(" (") + (d->name ? d->name : "") + ")";
      shown.push_back(label);
      names.push_back(d->name ? d->name : "");
    }
  }

 private:
  bool ok_ = false;
};

// The scanner chosen now, or -1.
int32_t ChooseDevice(const TSaneSession& sane) {
  std::vector<std::string> shown, names;
  sane.Devices(shown, names);
  // With no scanner found no dialog opens, and the result is the same -1 as for a cancelled
  // choice.
  const int k = shown.empty() ? -1 : ChooseFromList(shown);
  if (k < 0 || k >= static_cast<int>(names.size())) return -1;
  gScannerDevice = names[static_cast<std::size_t>(k)];
  return k;
}

std::string StatusText(SANE_Status status) { return sane_strstatus(status); }

// Reads one frame of the open device into a picture. An empty picture and a
// message text when it failed; an empty picture and no text when cancelled.
QImage ReadFrame(SANE_Handle handle, std::string& error) {
  SANE_Status status = sane_start(handle);
  if (status == SANE_STATUS_CANCELLED) return {};
  if (status != SANE_STATUS_GOOD) {
    error = StatusText(status);
    return {};
  }
  SANE_Parameters p{};
  status = sane_get_parameters(handle, &p);
  if (status != SANE_STATUS_GOOD) {
    sane_cancel(handle);
    error = StatusText(status);
    return {};
  }
  const bool grey = p.format == SANE_FRAME_GRAY;
  const bool rgb = p.format == SANE_FRAME_RGB;
  // Only frames that hold the whole picture are taken: grey with 1, 8 or 16 bits, or RGB with 8 or
  // 16 bits per sample. Scanners that send red, green and blue as separate frames are refused
  // here.
  if ((!grey && !rgb) || (p.depth != 1 && p.depth != 8 && p.depth != 16) || (rgb && p.depth == 1) ||
      p.pixels_per_line <= 0 || p.bytes_per_line <= 0) {
    sane_cancel(handle);
    error = "Das Bildformat des Scanners wird nicht unterstützt.";
    return {};
  }
  // The data of every line; the number of lines may be unknown in advance.
  std::vector<unsigned char> data;
  // SANE reports -1 lines when the length is not known yet. The reservation only saves
  // reallocations; the height is worked out from the data below.
  if (p.lines > 0) data.reserve(static_cast<std::size_t>(p.lines) * static_cast<std::size_t>(p.bytes_per_line));
  std::vector<unsigned char> buffer(65536);
  for (;;) {
    SANE_Int got = 0;
    status = sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &got);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) {
      sane_cancel(handle);
      // A cancelled scan leaves error empty, which keeps ScanCommand from showing a message.
      if (status != SANE_STATUS_CANCELLED) error = StatusText(status);
      return {};
    }
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
    // A picture of 32768 lines or more is dropped anyway.
    if (data.size() / static_cast<std::size_t>(p.bytes_per_line) > 40000) break;
  }
  // SANE wants sane_cancel after a complete frame too, and it also ends a scan whose loop stopped
  // early at the line limit.
  sane_cancel(handle);
  const int w = p.pixels_per_line;
  // Counts whole lines only: 2,552,000 bytes at 2550 bytes per line give 1000 lines, and the 2000
  // bytes left over are ignored.
  const int h = static_cast<int>(data.size() / static_cast<std::size_t>(p.bytes_per_line));
  if (h <= 0 || w >= 32768 || h >= 32768) return {};
  QImage picture(w, h, QImage::Format_RGB888);
  const int channels = rgb ? 3 : 1;
  const int bytes = p.depth == 16 ? 2 : 1;
  for (int y = 0; y < h; ++y) {
    // Lines are stepped by bytes_per_line, not by the width, as the scanner may pad them. QImage
    // pads its rows too, hence scanLine for each row.
    const unsigned char* line = data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.bytes_per_line);
    uint8_t* out = picture.scanLine(y);
    for (int x = 0; x < w; ++x) {
      uint8_t c[3];
      // Pixels are packed eight to a byte, the leftmost in the highest bit: x = 10 is read from
      // byte 1, shifted right by 5.
      if (p.depth == 1) {
        // Line art: a set bit is black.
        const bool black = (line[x / 8] >> (7 - x % 8)) & 1;
        c[0] = c[1] = c[2] = black ? 0 : 255;
      } else {
        for (int k = 0; k < channels; ++k) {
          // The samples of a pixel lie side by side: for 16-bit RGB, x = 10 and k = 1 give byte
          // offset (10 * 3 + 1) * 2 = 62.
          const unsigned char* v = line + (static_cast<std::size_t>(x) * channels + k) * bytes;
          // Sixteen-bit samples come in the machine's order: the high byte counts.
          uint16_t sample = v[0];
          // memcpy because v need not be aligned for a uint16_t. A sample of 0xABCD becomes 0xAB.
          if (bytes == 2) std::memcpy(&sample, v, 2);
          c[k] = bytes == 2 ? static_cast<uint8_t>(sample >> 8) : static_cast<uint8_t>(sample);
        }
        if (grey) c[1] = c[2] = c[0];
      }
      out[3 * x] = c[0];
      out[3 * x + 1] = c[1];
      out[3 * x + 2] = c[2];
    }
  }
  return picture;
}

#endif

}  // namespace

void SetScannerChooser(TScannerChooser chooser) { Chooser() = std::move(chooser); }

bool ScanningBuiltIn() {
#if defined(KELVORA_HAVE_SANE)
  return true;
#else
  return false;
#endif
}

bool InsertScannedPicture(const QImage& picture) {
  const int w = picture.width();
  const int h = picture.height();
  // Also catches the empty picture of a cancelled scan, whose width is 0, before an undo step is
  // begun.
  if (!(w > 0 && w < 32768 && h > 0 && h < 32768)) return false;
  const QImage bitmap = picture.convertToFormat(QImage::Format_RGB888);
  BeginUndoStep();
  // The creator takes its corners divided by the zoom: one image pixel is one
  // screen pixel now.
  const double x = gSheetLeft / gZoom;
  const double y = gSheetTop / gZoom;
  // The three points are the top-left corner, the end of the width and the end of the height. With
  // gSheetLeft = 100, gZoom = 2 and a width of 300, x runs from 50 to 350.
  if (!AddRasterImage(bitmap, 0, x, y, x + w, y, x, y + h)) return false;
  // The new picture is the last object, so the count is its number. It must be read before
  // anything else is added.
  const int32_t image = gObjectCount;
  SetCreatedStep(image, gCurrentUndoStep);
  SetDeletedStep(image, 0);
  Host().objektzeichnen(image, 1);
  return true;
}

void ChooseScannerCommand() {
  // Declared before the session and so destroyed after it: the window is enabled again once SANE
  // has been shut down.
  TWindowLock lock;
#if defined(KELVORA_HAVE_SANE)
  TSaneSession sane;
  if (!sane.Loaded()) {
    platform::ShowMessage(platform::MsgType::Warning, kMsgNoScannerDriver);
    return;
  }
  // Cancelling the choice also drops an earlier one: the index becomes -1 and the next scan asks
  // again.
  gTwainSource = ChooseDevice(sane);
  if (gTwainSource == -1) platform::ShowMessage(platform::MsgType::Warning, kMsgNoDeviceChosen);
#else
  platform::ShowMessage(platform::MsgType::Warning, kMsgNoScannerDriver);
#endif
}

bool ScanCommand() {
  TWindowLock lock;
#if defined(KELVORA_HAVE_SANE)
  TSaneSession sane;
  if (!sane.Loaded()) {
    platform::ShowMessage(platform::MsgType::Warning, kMsgScannerDriverMissing);
    return false;
  }
  if (gTwainSource == -1) {
    gTwainSource = ChooseDevice(sane);
    if (gTwainSource == -1) {
      platform::ShowMessage(platform::MsgType::Warning, kMsgNoDeviceChosen);
      return false;
    }
  }
  SANE_Handle handle = nullptr;
  const SANE_Status status = sane_open(gScannerDevice.c_str(), &handle);
  if (status != SANE_STATUS_GOOD || !handle) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Der Scanner \"" + gScannerDevice + "\" kann nicht geöffnet werden: " +
                              StatusText(status));
    return false;
  }
  std::string error;
  const QImage picture = ReadFrame(handle, error);
  // Closed before any message is shown, so the device is not held while the user reads it.
  sane_close(handle);
  if (!error.empty()) {
    platform::ShowMessage(platform::MsgType::Error, "Das Scannen ist fehlgeschlagen: " + error);
    return false;
  }
  return InsertScannedPicture(picture);
#else
  platform::ShowMessage(platform::MsgType::Warning, kMsgScannerDriverMissing);
  return false;
#endif
}
