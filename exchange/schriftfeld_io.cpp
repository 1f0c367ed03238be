// The Orlek title-block import.
#include "exchange/schriftfeld_io.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "annotation/flowtextstyles.h"
#include "exchange/qzv.h"
#include "files/penmatch.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/imagefiles.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

// The field table shared by all value lists of an import (fields 1..100);
// fields beyond a list's last keep the values of the list split before.
std::array<std::string, 101> gFields;

// Blanks are kept, and "1,2,,4" empties field 3 while fields 5 to 100 stay as they were. A list
// without a comma only clears field 1, even when it holds a value.
void Split(const std::string& list) {
  if (list.find(',') == std::string::npos) {
    gFields[1].clear();
    return;
  }
  std::size_t field = 1, start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    // Fields past 100 are counted but not stored, which keeps the index inside the table.
    if (field <= 100) gFields[field] = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) break;
    start = comma + 1;
    ++field;
  }
}

// Strips outer blanks and then demands that the whole rest is a 32-bit integer: " 12 " gives 12,
// while "", "12.5" and "12x" throw. The drawing loop relies on the throw to stop at a bad entry.
int StrictFieldInt(const std::string& text) {
  std::string s = text;
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t used = 0;
  const long v = std::stol(s, &used);  // throws on no number
  if (used != s.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument("no integer");
  return static_cast<int>(v);
}

int IntOr0(const std::string& s) {
  try {
    return StrictFieldInt(s);
  } catch (const std::exception&) {
    return 0;
  }
}

double RealOr0(const std::string& s) {
  try {
    return StrToFloatAnySeparator(s);
  } catch (const std::exception&) {
    return 0.0;
  }
}

// Compares fields 6 to 11 with the table, so the entry's "Style" must be the list split last. Row
// r gives style r + 2: 600,200,600,200,600,200 is row 3 and gives 5. No match gives 1, as for an
// undashed line.
int16_t DashStyle() {
  static const int kTable[8][6] = {{400, 400, 400, 400, 400, 400}, {200, 200, 200, 200, 200, 200},
                                   {100, 100, 100, 100, 100, 100}, {600, 200, 600, 200, 600, 200},
                                   {1, 1, 400, 200, 100, 200},     {1, 1, 400, 200, 200, 200},
                                   {400, 200, 100, 200, 100, 200}, {400, 200, 200, 200, 200, 200}};
  int v[6];
  for (int k = 0; k < 6; ++k) v[k] = IntOr0(gFields[static_cast<size_t>(6 + k)]);
  for (int r = 0; r < 8; ++r)
    if (std::equal(v, v + 6, kTable[r])) return static_cast<int16_t>(r + 2);
  return 1;
}

}  // namespace

bool ImportOrlekTitleBlock(const std::string& path) {
  Host().ShowWaitCursor(true);
  if (path.empty() || !QFileInfo::exists(QString::fromStdString(path))) {
    Host().ShowWaitCursor(false);
    return false;
  }
  platform::IniFile ini(path);
  if (ini.ReadString("Common", "Name", "").empty()) {
    Host().ShowWaitCursor(false);
    platform::ShowMessage(platform::MsgType::Error, kTitleBlockInvalid);
    return false;
  }
  // Begun only after both checks, so a rejected file leaves no empty undo step.
  BeginUndoStep();
  const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
  Split(ini.ReadString("Common", "Size", "100,100"));
  const double blockWidth = RealOr0(gFields[1]) * 10;
  gViewOriginX = gViewOriginY = 0.0;
  // File coordinates are centimetres from the block's lower left corner, with y upwards; times 10
  // they fit the sheet's units. With sheet left 0, width 420 and block width 180, x = 2 gives 420
  // - 180 + 20 = 260, before the division by the zoom.
  auto X = [&](double x) { return (gSheetLeft + gSheetWidth - blockWidth + 10 * x) / gZoom; };
  auto Y = [&](double y) { return (gSheetTop + gSheetHeight - 10 * y) / gZoom; };

  // Formats must be numbered from 1 without a gap, since the first section without "Style" ends
  // the list.
  for (int n = 1; n <= 255; ++n) {
    const std::string section = "Format" + std::to_string(n);
    const std::string style = ini.ReadString(section, "Style", "Ende");
    if (style == "Ende") break;
    Split(style);
    auto& row = gFormatliste[static_cast<size_t>(n)];
    row[0] = gFields[1];
    row[1] = gFields[5];
    row[2] = ini.ReadString(section, "lfFaceName", "");
    row[3] = ini.ReadString(section, "lfHeight", "");
    row[4] = ini.ReadString(section, "lfWeight", "");
    row[5] = ini.ReadString(section, "lfItalic", "");
    row[6] = ini.ReadString(section, "lfUnderline", "");
  }

  const std::string fontBefore = gFlowTextFontName;
  const uint16_t heightBefore = gTextFontHeight;
  // Lives outside the lambda, so a text whose format has an alignment other than 0, 1 or 2 takes
  // that of the text before.
  int alignment = 0;
  // What the user is told of pictures not taken whole, one line each.
  std::string pictureNotes;
  auto stamp = [] { StampNewObject(gObjectCount); };
  // Both lists go through gFields, so the coordinates are copied out before "Style" is split. A
  // strict field that is no integer throws out of here to the loop below.
  auto draw = [&](int kind, const std::string& section) {
    Split(ini.ReadString(section, "pos", "Ende"));
    const double x1 = RealOr0(gFields[1]), y1 = RealOr0(gFields[2]), x2 = RealOr0(gFields[3]),
                 y2 = RealOr0(gFields[4]);
    Split(ini.ReadString(section, "Style", "Ende"));
    if (kind == 0) {
      // Field 2 is in hundredths: 25 asks for the pen nearest to 0.25.
      gCurrentPen = NearestPenIndex(RealOr0(gFields[2]) / 100.0);
      gCurrentColour = StrictFieldInt(gFields[3]);
      gCurrentLineStyle = IntOr0(gFields[5]) != 0 ? DashStyle() : 1;
      if (AddLine(gCurrentColour, X(x1), Y(y1), X(x2), Y(y2))) stamp();
    } else if (kind == 1) {
      // Read before the attributes are set, so a bad colour throws with pen and colour untouched.
      const int32_t a = StrictFieldInt(gFields[3]), b = StrictFieldInt(gFields[4]);
      gCurrentPen = NearestPenIndex(RealOr0(gFields[2]) / 100.0);
      gCurrentColour = b;
      gCurrentLineStyle = -1;
      // The fifth point repeats the first to close the rectangle; the point arrays are filled from
      // index 1.
      const double px[5] = {x1, x2, x2, x1, x1}, py[5] = {y1, y1, y2, y2, y1};
      for (int k = 0; k < 5; ++k) {
        gPointX[k + 1] = X(px[k]);
        gPointY[k + 1] = Y(py[k]);
      }
      gPointCount = 5;
      if (!AddPolygon(gCurrentColour)) return;
      SetOutlineFlag(gObjectCount, a == b ? 0 : 1);
      SetFillColour(gObjectCount, a == b ? 0 : a);
      SetHatchName(gObjectCount, "");
      SetTexture(gObjectCount, 0, 0, 0);
      SetTransparency(gObjectCount, 0);
      stamp();
    } else if (kind == 2) {
      const QString file = QString::fromStdString(folder + "/" + ini.ReadString(section, "file", ""));
      if (!QFileInfo(file).isFile() || QFileInfo(file).suffix().toUpper() != "BMP") return;
      const platform::PictureRead read = platform::ReadPictureFile(file.toStdString());
      // Noted before the null check, so that a picture that could not be read can be reported too.
      platform::AddMessageLine(pictureNotes, platform::PictureNote(file.toStdString(), read));
      if (read.picture.isNull()) return;
      if (AddRasterImage(read.picture, 0, X(x1), Y(y2), X(x2), Y(y2), X(x1), Y(y1))) stamp();
    } else {
      const std::string text = ini.ReadString(section, "text", "");
      const int r = StrictFieldInt(gFields[2]);
      // Returns instead of throwing: this text is skipped and the following ones are still drawn.
      if (r < 1 || r > 255) return;
      const auto& row = gFormatliste[static_cast<size_t>(r)];
      const int32_t colour = IntOr0(row[0]);
      const double size = IntOr0(row[3]) / 4.0;
      // Bold adds 1, italic 2 and underline 4, so weight 700 with italic gives 3. The style string
      // repeats that digit for each byte of the text.
      const int code = (IntOr0(row[4]) > 500 ? 1 : 0) + (IntOr0(row[5]) != 0 ? 2 : 0) + (IntOr0(row[6]) != 0 ? 4 : 0);
      const int a = IntOr0(row[1]);
      if (a == 0) alignment = 1;
      if (a == 1) alignment = 0;
      if (a == 2) alignment = 2;
      gFlowTextLines[1] = text;
      gFlowTextStyles[1] = std::string(text.size(), static_cast<char>('0' + code));
      // Height and font name are set before measuring because MeasureStyledLineWidth is passed
      // neither. Size 12 at zoom 2 gives 10.8, rounded to 11; the clamp keeps the cast within 16
      // bits.
      gTextFontHeight = static_cast<uint16_t>(std::clamp(std::nearbyint(size * 1.8 / gZoom), 0.0, 65535.0));
      gFlowTextFontName = row[2];
      const double width = MeasureStyledLineWidth(gFlowTextLines[1], gFlowTextStyles[1]) * gZoom;
      if (AddFlowText(row[2], 1, X(x1), Y(y2), static_cast<float>(width), static_cast<float>(size), 0.0f,
                      static_cast<uint8_t>(alignment), colour, 0, 0, 0, 0, 100))
        stamp();
    }
  };
  static const char* const kKinds[4] = {"Line", "Rect", "Grafic", "Text"};
  int start[4] = {1, 1, 1, 1};
  // Each pass draws one level over all four kinds, so lower levels come first. Levels must start
  // at 0 without a gap, and within a kind they must not fall, because the first higher entry ends
  // the scan.
  for (int level = 0;; ++level) {
    bool any = false;
    for (int kind = 0; kind < 4; ++kind) {
      for (int n = start[kind];; ++n) {
        const std::string section = kKinds[kind] + std::to_string(n);
        if (ini.ReadString(section, "pos", "Ende") == "Ende") break;
        Split(ini.ReadString(section, "Style", "Ende"));
        int entryLevel = 0;
        try {
          entryLevel = StrictFieldInt(gFields[1]);
        } catch (const std::exception&) {
          break;  // a bad entry ends its kind for this pass
        }
        // Lets the next pass skip entries already done. With levels 0, 0, 1 the pass for level 1
        // moves the start to 2, and the pass for level 2 moves it to 3.
        if (entryLevel < level && n > start[kind]) start[kind] = n;
        if (entryLevel == level) {
          // Set before drawing, so an entry that fails does not keep the next level from being
          // tried.
          any = true;
          try {
            draw(kind, section);
          } catch (const std::exception&) {
            break;
          }
        }
        if (entryLevel > level) break;
      }
    }
    if (!any) break;
  }
  gFlowTextFontName = fontBefore;
  gTextFontHeight = heightBefore;
  Host().ShowWaitCursor(false);
  if (!pictureNotes.empty()) platform::ShowMessage(platform::MsgType::Warning, pictureNotes);
  return true;
}
