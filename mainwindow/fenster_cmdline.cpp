// The main window's activation and the command line. The first activation
// compares the default printer's page with the sheet, fills the picture boxes
// of the attribute bars and handles the command line: it opens the drawing
// named there, opens a template under a new name ("-a"), sets the settings
// folder ("-s") or ends the program when a named file does not exist. Leaving
// the window or the program and coming back keeps the drawing area's state
// and the timers consistent.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>

#include <vector>

#include "commands/sheets.h"
#include "state/files.h"
#include "commands/opendrawing.h"
#include "files/projektdaten_unit.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "commands/filecommands.h"
#include "commands/importexport.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/display.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "render/lineends.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "settings/settingsfile.h"
#include "state/settings.h"

namespace {

// Ends the program without the close query: the event loop stops once the
// current event is done, and nothing is saved.
void TerminateApplication() {
  gTerminateRequested = 1;
  // Only a running event loop is ended, and only while the request stands.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        if (gTerminateRequested == 1 && QThread::currentThread()->loopLevel() > 0)
          QCoreApplication::exit(0);
      },
      Qt::QueuedConnection);
}

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

std::string Lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

// ---- The picture boxes of the attribute bars

// One item of a picture box: its picture and the name of that picture.
struct TPicture {
  QIcon icon;
  QString name;
};

constexpr int kStylePictureWidth = 112;
constexpr int kMarkerPictureWidth = 60;
constexpr int kPictureHeight = 12;

QComboBox* LineCombo(const TFenster& w, const char* name) {
  return qobject_cast<QComboBox*>(w.Control(name));
}

bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// The picture of a line style: its preview line across the middle, drawn at
// the zoom of the line-style previews.
QIcon StylePicture(int style) {
  QImage image(kStylePictureWidth, kPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int y = kPictureHeight / 2;
  {
    platform::Canvas canvas(image);
    DrawStyledLine(canvas, kPreviewPen, 0, y, kStylePictureWidth, y, style, 0);
  }
  // A style whose painter the renderer does not have shows a plain line.
  if (AllWhite(image)) {
    platform::Canvas canvas(image);
    canvas.SetPen(0, 2);
    canvas.MoveTo(4, y);
    canvas.LineTo(kStylePictureWidth - 4, y);
  }
  return QIcon(QPixmap::fromImage(image));
}

// The picture of line-end marker kind (0: none) at the start or the end of a short line.
QIcon MarkerPicture(int kind, bool atStart) {
  QImage image(kMarkerPictureWidth, kPictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    const int x1 = 6, x2 = kMarkerPictureWidth - 6, y = kPictureHeight / 2;
    platform::Canvas canvas(image);
    canvas.SetPen(0, 1);
    canvas.SetBrushClear();
    canvas.MoveTo(x1, y);
    canvas.LineTo(x2, y);
    std::vector<TGlyphFigure> figures;
    const auto code = static_cast<uint8_t>(kind);
    LineEndFigures(x1, y, x2, y, atStart ? code : 0, atStart ? 0 : code, 2, figures);
    DrawGlyphFigures(canvas, figures, 0);
  }
  return QIcon(QPixmap::fromImage(image));
}

// The line style of item i of the boxes of the line options bar's style set.
int LineBarStyleOfItem(int i) {
  static const int kFirst[5] = {1, 3, 4, 6, 8};
  if (i < 5) return kFirst[i];
  if (i <= 33) return i + 86;
  if (i == 34) return 41;
  if (i == 35) return 42;
  return i + 84;
}

// The 41 pictures of the line options bar's style set, named as the pictures they stand for.
std::vector<TPicture> LineBarPictures() {
  std::vector<QString> names = {"Image1", "Image3", "Image4", "Image6", "Image8",
                                "Image14", "Image18", "Image19", "Image20"};
  for (int n = 45; n <= 69; ++n) names.push_back("ExtraImage" + QString::number(n));
  names.push_back("Image21");
  names.push_back("Image22");
  for (int n = 70; n <= 74; ++n) names.push_back("ExtraImage" + QString::number(n));
  std::vector<TPicture> pictures;
  for (int i = 0; i < static_cast<int>(names.size()); ++i)
    pictures.push_back({StylePicture(LineBarStyleOfItem(i)), names[i]});
  return pictures;
}

std::vector<TPicture> ItemsOf(const QComboBox* box) {
  std::vector<TPicture> items;
  if (box)
    for (int i = 0; i < box->count(); ++i)
      items.push_back({box->itemIcon(i), box->itemData(i).toString()});
  return items;
}

// Fills a box with the pictures and selects item select (-1: the item it
// had, when there still is one). Programmatic changes fire no change handler.
void SetItems(QComboBox* box, const std::vector<TPicture>& pictures, int select, int pictureWidth) {
  if (!box) return;
  const QSignalBlocker block(box);
  const int previous = box->currentIndex();
  box->clear();
  box->setIconSize(QSize(pictureWidth, kPictureHeight));
  for (const TPicture& p : pictures) box->addItem(p.icon, QString(), p.name);
  box->setCurrentIndex(select >= 0 ? select : std::min(previous, box->count() - 1));
  // The closed box shows the whole picture of its choice: a line end's
  // arrow stands at the picture's right end.
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.rect = QRect(0, 0, box->width(), box->height());
  option.subControls = QStyle::SC_All;
  const int shown =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
  if (shown < pictureWidth) box->setFixedWidth(box->width() + pictureWidth - shown);
}

void Select(QComboBox* box, int index) {
  if (!box) return;
  const QSignalBlocker block(box);
  box->setCurrentIndex(index);
}

// The line previews are drawn at a fixed zoom, whatever the view.
class PreviewZoom {
 public:
  PreviewZoom() : zoom_(gZoom), unitsPerPixel_(gRenderUnitsPerPixel) { gZoom = 0.125; }
  ~PreviewZoom() {
    gZoom = zoom_;
    gRenderUnitsPerPixel = unitsPerPixel_;
  }
  PreviewZoom(const PreviewZoom&) = delete;
  PreviewZoom& operator=(const PreviewZoom&) = delete;

 private:
  double zoom_;
  double unitsPerPixel_;
};

void FillPictureBoxes(TFenster& w) {
  const PreviewZoom previewZoom;

  // Line-start and line-end markers: item k is marker kind k.
  std::vector<TPicture> starts, ends;
  for (int k = 0; k < 20; ++k) {
    starts.push_back({MarkerPicture(k, true), "LEL" + QString::number(k + 1)});
    ends.push_back({MarkerPicture(k, false), "LER" + QString::number(k + 1)});
  }
  SetItems(LineCombo(w, "ComboBox27"), starts, 0, kMarkerPictureWidth);
  SetItems(LineCombo(w, "ComboBox28"), ends, 0, kMarkerPictureWidth);
  SetItems(LineCombo(w, "ComboBox31"), ends, -1, kMarkerPictureWidth);

  // The program's own set: the eleven built-in styles of the settings pass,
  // then the twenty complex patterns (styles 12 to 31) and the twenty simple
  // ones (styles 71 to 90).
  QComboBox* own = LineCombo(w, "ComboBox6");
  std::vector<TPicture> ownItems = ItemsOf(own);
  if (ownItems.size() > 11) ownItems.resize(11);
  for (int n = 1; n <= 40; ++n)
    ownItems.push_back({StylePicture(n <= 20 ? n + 11 : n + 50), "ExtraImage" + QString::number(n)});
  SetItems(own, ownItems, -1, kStylePictureWidth);
  const int ownIndex = own ? own->currentIndex() : 0;

  // The line options bar's set.
  const std::vector<TPicture> lineBar = LineBarPictures();
  SetItems(LineCombo(w, "ComboBox22"), lineBar, 0, kStylePictureWidth);
  for (const char* name : {"ComboBox23", "ComboBox24", "ComboBox25", "ComboBox33", "ComboBox32"})
    SetItems(LineCombo(w, name), lineBar, 0, kStylePictureWidth);

  // The own set's copies; the wall style box keeps its style.
  for (const char* name : {"ComboBox7", "ComboBox11", "ComboBox20"})
    SetItems(LineCombo(w, name), ownItems, ownIndex, kStylePictureWidth);
  SetItems(LineCombo(w, "ComboBox18"), ownItems, -1, kStylePictureWidth);
  SetItems(LineCombo(w, "ComboBox30"), ownItems, -1, kStylePictureWidth);
  // The note leader's style shows in the box of its set.
  QComboBox* noteOwn = LineCombo(w, "ComboBox30");
  QComboBox* noteOrlek = LineCombo(w, "ComboBox32");
  if (noteOwn && noteOrlek) {
    for (int i = 0; i < noteOwn->count(); ++i)
      if (OwnSetStyle(i) == gNoteStyle) Select(noteOwn, i);
    for (int i = 0; noteOwn->currentIndex() < 0 && i < noteOrlek->count(); ++i)
      if (OrlekSetStyle(i) == gNoteStyle) {
        Select(noteOrlek, i);
        noteOwn->hide();
        noteOrlek->show();
        if (auto* orlekSwitch = qobject_cast<QAbstractButton*>(w.Control("SpeedButton71")))
          orlekSwitch->setChecked(true);
      }
  }
  Select(LineCombo(w, "ComboBox29"), gNotePen);
  // The stored leader start of note texts is the marker item plus the offset
  // of its size: the marker box and the size bar show both parts.
  if (QComboBox* marker = LineCombo(w, "ComboBox31"))
    for (int position = -2; position <= 2; ++position) {
      const int item = gNoteArrow - MarkerSizeOffset(position);
      if (item < 0 || item >= 32) continue;
      Select(marker, item < marker->count() ? item : -1);
      if (auto* size = qobject_cast<QSlider*>(w.Control("TrackBar6"))) size->setValue(position);
      break;
    }

  // Both sets in one list, for changing the style of the selection.
  std::vector<TPicture> both = ownItems;
  both.insert(both.end(), lineBar.begin() + 5, lineBar.end());
  SetItems(LineCombo(w, "ComboBox26"), both, -1, kStylePictureWidth);
  SetItems(LineCombo(w, "ComboBox13"), both, ownIndex, kStylePictureWidth);
}

// A button that may sit on a tool bar, where it is shown through its bar action.
void ShowButton(TFenster& w, const char* name) {
  TToolButton* b = w.Button(name);
  if (!b) return;
  if (auto* action = qobject_cast<QAction*>(b->property("BarAction").value<QObject*>()))
    action->setVisible(true);
  else
    b->show();
}

}  // namespace

void TFenster::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    FormActivate();
  else if (!QApplication::activePopupWidget())
    // A context menu popping up leaves the user in the window.
    FormDeactivate();
}

void TFenster::BuildActivationHandlers() {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            // Not while the window is being destroyed.
            if (Fenster != this) return;
            if (state == Qt::ApplicationActive)
              ApplicationActivate();
            else
              AppDeactivate();
          });
}

void TFenster::FormActivate() {
  gAppReady = 1;
  // The window may be activated again while the command line opens a
  // template under another name; the template must still stay out of the
  // recent-file list.
  if (!runningCommandLine_) gNamingTarget = 0;
  ++activationCount_;
  if (activationCount_ != 1) return;
  FirstActivation();
  if (gCommandLine.size() > 1) {
    runningCommandLine_ = true;
    RunCommandLine();
    runningCommandLine_ = false;
    // The save item follows the drawing the command line opened. The reader
    // zoomed to its sheet while the program was busy, when the rulers are
    // left alone: they show the drawing's scale now, as after "Öffnen".
    RefreshFileCommands();
    if (gRulersShown == 1) DrawRulers();
  }
  OfferKeptDrawing();
}

void TFenster::FirstActivation() {
  // The sheet is the printable page when it has the page's size (without a
  // printer the page counts as 0 x 0).
  int32_t W = 0, H = 0;
  double pageWidth = 0, pageHeight = 0;
  if (platform::DefaultPrinterPageMillimetres(pageWidth, pageHeight)) {
    W = static_cast<int32_t>(platform::Round(pageWidth)) - 2;
    H = static_cast<int32_t>(platform::Round(pageHeight)) - 2;
  }
  gSheetIsPrintablePage = gSheetWidth == W && gSheetHeight == H ? 1 : 0;

  // The title-block variables get their names and meanings.
  if (Projektdaten) Projektdaten->init();
  else InitTitleBlock();

  FillPictureBoxes(*this);

  for (const char* name : {"ToolButton170", "ToolButton171", "Toolbutton76"}) ShowButton(*this, name);
  if (QWidget* panel = Control("Panel21")) panel->setFixedHeight(210);
  // The running total of the dimension chain beside the profile box (where
  // the bar lays its controls out by itself, it keeps its order).
  QWidget* profiles = Control("ComboBox21");
  QWidget* label = Control("maslabel");
  QWidget* value = Control("Masanzeige");
  if (profiles && label && value && label->parentWidget() && !label->parentWidget()->layout()) {
    label->move(profiles->x() + profiles->width() + 8, label->y());
    value->move(label->x() + label->width() + 8, value->y());
  }
}

void TFenster::FormDeactivate() {
  toolboxcursor();
  gAppReady = 0;
  gRedrawPending = 1;
  gTimersSaved = 1;
  SavedTimer1 = Timer1 && Timer1->isActive();
  SavedTimer2 = Timer2 && Timer2->isActive();
  SavedTimer5 = Timer5 && Timer5->isActive();
}

void TFenster::AppDeactivate() {
  toolboxcursor();
  clr();
  gCrosshairX = -1.0;
  gCrosshairY = -1.0;
  gAppReady = 0;
  gRedrawPending = 1;
}

void TFenster::ApplicationActivate() {
  gAppReady = 1;
  gCrosshairX = -1.0;
  gCrosshairY = -1.0;
  gRedrawPending = 1;
  if (gTimersSaved != 1) return;
  auto restore = [](QTimer* timer, bool enabled) {
    if (!timer) return;
    if (!enabled)
      timer->stop();
    else if (!timer->isActive())
      timer->start();
  };
  restore(Timer1, SavedTimer1);
  restore(Timer2, SavedTimer2);
  restore(Timer5, SavedTimer5);
}

int32_t TFenster::IsInCommandLine(const std::string& text) const {
  for (size_t i = 0; i < gCommandLine.size(); ++i)
    if (gCommandLine[i] == text) return static_cast<int32_t>(i);
  return -1;
}

void TFenster::SetWindowCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TFenster::RunCommandLine() {
  const std::string a1 = gCommandLine[1];
  auto arg = [](size_t i) { return i < gCommandLine.size() ? gCommandLine[i] : std::string(); };
  if (a1 == "RESET") {
    OpenDrawingByExtension(gRecentFiles.empty() ? std::string() : gRecentFiles.front());
    return;
  }
  const std::string lower = Lower(a1);
  if (lower == "-i") return;
  if (lower == "-a") {
    const std::string target = AbsoluteFileName(arg(2)), templ = AbsoluteFileName(arg(3));
    const QString folder = QFileInfo(QString::fromStdString(target)).absolutePath();
    if (!target.empty() && QDir(folder).exists() && !templ.empty() && Exists(templ)) {
      if (Exists(target)) {
        OpenDrawingByExtension(target);
      } else {
        gNamingTarget = 1;
        gOpeningTemplate = 1;
        OpenDrawingByExtension(templ);
        gSaveDialogFileName = target;
        SetWindowCaption(gTitleProgram + " - " + target);
        gNamingTarget = 0;
        gOpeningTemplate = 0;
      }
      return;
    }
    platform::ShowMessage(platform::MsgType::Error, gMsgFileMissing + "\n" + gMsgProgramEnds);
    TerminateApplication();
    return;
  }
  if (lower == "-s") {
    gSettingsFolder = arg(2);
    return;
  }
  if (!Exists(a1)) {
    platform::ShowMessage(platform::MsgType::Error,
                          gMsgFileMissing + "\n" + gMsgProgramEnds + "\n" + a1);
    TerminateApplication();
    return;
  }
  const std::string ext = QFileInfo(QString::fromStdString(a1)).suffix().toUpper().toStdString();
  // A name typed in the drawing's folder is taken from there, now: the
  // drawing keeps that name wherever the next start is.
  if (ext == "KRZ" || ext == "PLA" || ext == "VIZ" || ext == "BAK")
    OpenDrawingByExtension(AbsoluteFileName(a1));
  // A layer exchange file starts its import as the menu does; other
  // extensions are ignored.
  else if (ext == "QZV")
    OrlekQZVFormat1Click(AbsoluteFileName(a1));
}
