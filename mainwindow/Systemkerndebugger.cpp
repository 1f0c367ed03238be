// The maintenance window of the object store.
#include "mainwindow/Systemkerndebugger.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/safefile.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/export.h"
#include "state/files.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"

namespace {

// Shows the object table as text, one line per entry, and offers switches and bulk commands that
// write straight into the program's global settings. The constructor builds and connects the
// controls; showing the window loads several switches from the globals through FormShow, and
// closing it stores switches back through FormClose and stops the refresh timer. FormActivate
// rebuilds the list on show, on a filter change and on timer ticks, with IsObjectDisplayed behind
// one of its marks. BuildStatusLights creates three hidden lamps with an idle timer in the main
// window, and FormClose shows or hides them and starts or stops that timer.
bool ConstructionStyle(int16_t style) { return style >= 50 && style <= 69; }

struct TSwitch {
  const char* name;
  const char* caption;
};
// The name becomes the object name that Check looks up, so it must match the strings in the
// constructor, FormShow and FormClose. The order of the entries sets their places in the grid.
const TSwitch kSwitches[] = {
    {"CheckBox1", "Automatische Aktualisierung"},
    {"CheckBox2", "Laden im Fehlerfall abbrechen"},
    {"CheckBox4", "Zeitmessung aktiv"},
    {"CheckBox7", "DXF/DWG-Cliprahmen ignorieren"},
    {"CheckBox8", "Statuskontrolle aktivieren"},
    {"CheckBox9", "Alten Import aktivieren"},
    {"CheckBox10", "Z-Koordinaten in DXF/DWG nicht filtern"},
    {"CheckBox11", "Nur Gruppen"},
    {"CheckBox12", "Y- und Z-Achse bei DXF/DWG tauschen"},
    {"CheckBox13", "Zeichnen auf geschützen Ebenen erlaubt"},
};

}  // namespace

// Works from the outside in: index, creation step, layer, sub-layer, then the display switch for
// the kind. The first test that fails hides the object.
bool IsObjectDisplayed(int32_t i) {
  if (i < 1 || i > gObjectCount) return false;
  const auto k = static_cast<std::size_t>(i);
  // Steps count from 1. With gCurrentUndoStep at 5, an object created in step 5 passes, while one
  // with step 6 or 0 is hidden.
  if (gCreatedStep[k] < 1 || gCreatedStep[k] > gCurrentUndoStep) return false;
  const int16_t style = GetLineStyle(i);
  const bool construction = ConstructionStyle(style);
  const uint8_t layer = GetLayer(i);
  const uint8_t subLayer = GetSubLayer(i);
  // Both values are bytes and index the tables below, so anything over 64 has to leave before
  // those reads.
  if (layer > 64 || subLayer > 64) return false;
  // The current layer and the construction styles 50 to 69 pass in every mode. Mode 1 lets all
  // layers through and mode 2 those flagged in gLayerShown; in another mode an ordinary object on
  // layer 3 stays hidden while layer 2 is current.
  const bool layerShown = layer == gCurrentLayer || construction || gLayerDisplayMode == 1 ||
                          (gLayerDisplayMode == 2 && gLayerShown[layer] == 1);
  if (!layerShown) return false;
  // The same scheme one level down, but mode and active sub-layer are kept per layer, so sub-layer
  // 2 can show on one layer and be hidden on another.
  const bool subLayerShown = subLayer == gActiveSubLayer[layer] || construction ||
                             gSubLayerDisplayMode[layer] == 1 ||
                             (gSubLayerDisplayMode[layer] == 2 && gSubLayerShown[layer][subLayer] == 1);
  if (!subLayerShown) return false;
  switch (gObjectKind[k]) {
    case kKindDimension: return gShowDimensions != 0;
    case kKindRaster: return gShowBitmaps != 0;
    case kKindFill: return gShowFills != 0;
    case kKindGradient: return gShowGradients != 0;
    case kKindText:
    case kKindFlowText: return gShowTexts != 0;
    // A line of style 55 obeys gShowConstructionLines alone; gShowLines has no say in it.
    case kKindLine: return construction ? gShowConstructionLines != 0 : gShowLines != 0;
    default: break;
  }
  const TObjectKind kind = gObjectKind[k];
  if ((kind == kKindBezier || kind == kKindSpline) && !gShowCurves) return false;
  // The range test relies on the order of the kind values: a kind inserted between kKindArc and
  // kKindSpline comes under these switches too. A spline with a non-negative style therefore needs
  // both gShowCurves and gShowLines.
  if (kind >= kKindArc && kind <= kKindSpline) {
    // For a negative style the hatch name decides: an empty name follows gShowFills, any other
    // follows gShowHatches.
    if (style < 0) {
      std::string hatch;
      GetHatchName(i, hatch);
      return hatch.empty() ? gShowFills != 0 : gShowHatches != 0;
    }
    return gShowLines != 0;
  }
  return true;
}

bool PatchTextFile(const std::string& from, const std::string& to) {
  QFile in(QString::fromStdString(from));
  // Opened without the text flag, so line endings reach the copy unchanged.
  if (!in.open(QIODevice::ReadOnly)) {
    platform::ShowMessage(platform::MsgType::Error, "E/A-Fehler: " + from);
    return false;
  }
  // One pass over the whole text: the first byte, then the pairs, then the
  // last byte; a file of odd length keeps its last byte too, nothing is read
  // beyond the end.
  const QByteArray data = in.readAll();
  QByteArray result = data;
  // Pairs start at odd offsets: "x-7-7" has the pairs at 1 and 3 and becomes "x 7 7". Only the "-"
  // is replaced, so the length stays the same. The bound p + 1 < size also skips empty and
  // one-byte files.
  for (qsizetype p = 1; p + 1 < data.size(); p += 2)
    if (data[p] == '-' && data[p + 1] == '7') result[p] = ' ';
  // The patched copy replaces an older one only when it was written whole.
  std::string reason;
  if (!platform::WriteFileSafely(to, std::string_view(result.constData(), static_cast<size_t>(result.size())),
                                 &reason)) {
    platform::ShowMessage(platform::MsgType::Error, "E/A-Fehler: " + to + "\n" + reason);
    return false;
  }
  return true;
}

Tsysdebugger::Tsysdebugger(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("sysdebugger");
  setWindowTitle("Systemkern-Debugger");
  auto* layout = new QGridLayout(this);
  Objektliste = new QListWidget(this);
  Objektliste->setObjectName("Objektliste");
  layout->addWidget(Objektliste, 0, 0, 1, 4);
  Label1 = new QLabel("0", this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel("0", this);
  Label2->setObjectName("Label2");
  Label3 = new QLabel("0", this);
  Label3->setObjectName("Label3");
  layout->addWidget(Label1, 1, 0);
  layout->addWidget(Label2, 1, 1);
  layout->addWidget(Label3, 1, 2);
  layout->addWidget(new QLabel("Maßstab:", this), 2, 0);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  layout->addWidget(Edit1, 2, 1);
  auto button = [this, layout](const char* name, const char* caption, int row, int column) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    layout->addWidget(b, row, column);
    return b;
  };
  connect(button("Button1", "Ändern", 2, 2), &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(button("Button2", "Alle Ebenen und Unterebenen sichtbar", 3, 0), &QPushButton::clicked, this,
          [this] { Button2Click(); });
  connect(button("Button3", "Alle Ebenen mit Zeichnungsmasstab", 3, 1), &QPushButton::clicked, this,
          [this] { Button3Click(); });
  connect(button("Button4", "Zeichnung aufs Blatt holen", 3, 2), &QPushButton::clicked, this,
          [this] { Button4Click(); });
  connect(button("Button5", "Patch", 3, 3), &QPushButton::clicked, this, [this] { Button5Click(); });
  int row = 4;
  for (const TSwitch& s : kSwitches) {
    auto* c = new QCheckBox(QString::fromUtf8(s.caption), this);
    c->setObjectName(s.name);
    // Two switches share a grid row, each two columns wide: row 4 gives grid row 4, column 0, row
    // 5 gives grid row 4, column 2, and row 13 ends at grid row 8. Starting at 4 keeps them below
    // the buttons.
    layout->addWidget(c, row / 2 + 2, row % 2 * 2, 1, 2);
    ++row;
  }
  Debugtimer = new QTimer(this);
  Debugtimer->setObjectName("Debugtimer");
  Debugtimer->setInterval(50);
  connect(Debugtimer, &QTimer::timeout, this, [this] { FormActivate(); });
  // Check finds a box by its object name, so these connections must come after the loop that
  // creates the boxes. The clicked signal answers the user only, not setChecked.
  connect(Check("CheckBox1"), &QCheckBox::clicked, this, [this](bool on) {
    if (on) Debugtimer->start(); else Debugtimer->stop();
  });
  connect(Check("CheckBox10"), &QCheckBox::clicked, this, [](bool on) { gCadKeepZ = on ? 1 : 0; });
  connect(Check("CheckBox12"), &QCheckBox::clicked, this, [this](bool on) {
    gCadSwapYZ = on ? 1 : 0;
    if (on) {
      // setChecked emits no clicked signal, so the handler of CheckBox10 does not run and
      // gCadKeepZ has to be set by hand. Switching CheckBox12 off again leaves CheckBox10 and
      // gCadKeepZ as they are.
      Check("CheckBox10")->setChecked(true);
      gCadKeepZ = 1;
    }
  });
  // The switches the readers read take effect at once.
  connect(Check("CheckBox2"), &QCheckBox::toggled, this, [](bool on) { gAbortLoadOnError = on ? 1 : 0; });
  connect(Check("CheckBox7"), &QCheckBox::toggled, this, [](bool on) { gCadIgnoreClip = on ? 1 : 0; });
  connect(Check("CheckBox11"), &QCheckBox::toggled, this, [this] { FormActivate(); });
  resize(640, 480);
}

// Gives null for an unknown name, and the callers use the result untested, so a renamed switch
// must be renamed at every call.
QCheckBox* Tsysdebugger::Check(const char* name) const { return findChild<QCheckBox*>(name); }

void Tsysdebugger::FormActivate() {
  Objektliste->clear();
  int g = 0;
  const bool groupsOnly = Check("CheckBox11")->isChecked();
  QStringList lines;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const TObjectKind kind = gObjectKind[k];
    std::string line = std::to_string(i) + "    " + std::to_string(kind) + "    " +
                       std::to_string(gCreatedStep[k]) + "    " + std::to_string(gDeletedStep[k]) + "     ";
    if (GetSelected(i) == 1) line += "*";
    if (GetMarked(i) == 1) line += "+";
    if (IsObjectDisplayed(i)) line += "B";
    if (IsSnappable(i)) line += "F";
    // The depth changes before IsObjectVisible is asked: a top-level group's begin and its members
    // are tested with 1, its end with 0.
    if (kind == kKindGroupBegin) ++g;
    if (kind == kKindGroupEnd) --g;
    if (IsObjectVisible(i, g)) line += "S";
    if (i == gCurrentObject) line += " S1";
    if (i == gSecondObject) line += " S2";
    line += " ST " + std::to_string(GetLineStyle(i)) + " E: " + std::to_string(GetLayer(i)) +
            " UE: " + std::to_string(GetSubLayer(i)) + "   ";
    // The filter drops only the text line. Counting has already happened, so Label3 shows the
    // balance of the whole table, and anything but 0 means unpaired group marks.
    if (!groupsOnly || kind == kKindGroupBegin || kind == kKindGroupEnd)
      lines << QString::fromStdString(line);
  }
  Objektliste->addItems(lines);
  Label1->setText(QString::number(gCurrentUndoStep));
  Label2->setText(QString::number(gRedoTop));
  Label3->setText(QString::number(g));
}

void Tsysdebugger::FormShow() {
  if (Check("CheckBox1")->isChecked()) Debugtimer->start(); else Debugtimer->stop();
  Edit1->setText(QString::fromStdString(platform::FloatToText(gDrawingScale)));
  // The box means "allowed" and the global means "forbidden", so the value is inverted here and
  // again in FormClose.
  Check("CheckBox13")->setChecked(!gProtectedNoDrawing);
  Check("CheckBox2")->setChecked(gAbortLoadOnError != 0);
  Check("CheckBox4")->setChecked(gRedrawTimingOn != 0);
  FormActivate();
}

void Tsysdebugger::FormClose() {
  Debugtimer->stop();
  gRedrawTimingOn = Check("CheckBox4")->isChecked() ? 1 : 0;
  gAbortLoadOnError = Check("CheckBox2")->isChecked() ? 1 : 0;
  gCadIgnoreClip = Check("CheckBox7")->isChecked() ? 1 : 0;
  gProtectedNoDrawing = !Check("CheckBox13")->isChecked();
  // The main window may be gone, and its lamps, timer and menu action may not exist, so each is
  // looked up before use.
  if (Fenster) {
    const bool lights = Check("CheckBox8")->isChecked();
    for (const char* name : {"Shape1", "Shape2", "Shape3"})
      if (Fenster->HasControl(name)) Fenster->Control(name)->setVisible(lights);
    if (auto* timer = Fenster->findChild<QTimer*>("Timer4")) {
      if (lights) timer->start(); else timer->stop();
    }
    if (Fenster->HasAction("Importalt1")) Fenster->Action("Importalt1")->setVisible(Check("CheckBox9")->isChecked());
  }
}

void Tsysdebugger::Button1Click() {
  double v = 0;
  // Text that is no number, zero and negative values are refused, and gDrawingScale keeps its old
  // value.
  if (!platform::TryStrToFloat(Edit1->text().toStdString(), v, platform::DecimalSeparator()) || v <= 0) {
    platform::ShowMessage(platform::MsgType::Error,
                          "\"" + Edit1->text().toStdString() + "\" ist kein gültiger Gleitkommawert");
    return;
  }
  gDrawingScale = v;
}

void Tsysdebugger::Button2Click() {
  for (int l = 1; l <= 64; ++l) {
    gLayerShown[l] = 1;
    for (int s = 1; s <= 64; ++s) gSubLayerShown[l][s] = 1;
  }
}

void Tsysdebugger::Button3Click() {
  for (int l = 1; l <= 64; ++l) gLayerScale[l] = 0.0;
}

void Tsysdebugger::Button4Click() {
  if (!Fenster) return;
  Fenster->clr();
  SelectAllObjects();
  ComputeSelectionExtents();
  // An empty selection leaves the minimum above the maximum; moving by such extents would be
  // meaningless.
  if (gSelectionMinX > gSelectionMaxX) return;  // nothing in the drawing
  // Aligns the left edge and the largest y with the sheet. With sheet left 0, top 0, height 297
  // and a selection with minimum x 50 and maximum y 100, the shift is -50 and 197.
  MoveSelection(gSheetLeft - gSelectionMinX, gSheetTop + gSheetHeight - gSelectionMaxY);
  // The stored extents still describe the place before the move.
  ComputeSelectionExtents();
  gPartialRedraw = 0;
  Fenster->Figurzeichnen();
}

void Tsysdebugger::Button5Click() { PatchTextFile(gProgramFolder + "ccon.txt", gProgramFolder + "ccon2.txt"); }

void Tsysdebugger::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void Tsysdebugger::closeEvent(QCloseEvent* event) {
  // The switches are stored before the base class handles the event.
  FormClose();
  QWidget::closeEvent(event);
}

Tsysdebugger& SysDebugger() {
  // The QPointer turns null when the window is destroyed, for instance along with its parent, so
  // the next call builds a new one.
  if (!sysdebugger) sysdebugger = new Tsysdebugger(Fenster);
  return *sysdebugger.data();
}

void Debugger1Click(TFenster&) {
  CreateDialogByName("sysdebugger");  // frees the transient dialog; the name creates nothing
  Tsysdebugger& d = SysDebugger();
  // Showing a hidden window runs FormShow through showEvent; if it is already visible, raise just
  // brings it forward.
  d.show();
  d.raise();
}

void BuildStatusLights(TFenster& w) {
  QWidget* status = w.statusanzeige;
  auto* layout = status ? qobject_cast<QHBoxLayout*>(status->layout()) : nullptr;
  // Without the horizontal layout neither lamps nor timer are created, which FormClose tolerates.
  if (!layout) return;
  QFrame* lights[3] = {};
  for (int k = 0; k < 3; ++k) {
    auto* shape = new QFrame(status);
    shape->setObjectName(QString("Shape%1").arg(k + 1));
    shape->setFixedSize(10, 10);
    shape->setAutoFillBackground(true);
    shape->hide();
    layout->addWidget(shape);
    w.AddControl(shape);
    lights[k] = shape;
  }
  auto* timer = new QTimer(&w);
  timer->setObjectName("Timer4");
  timer->setInterval(10);
  // The lamp pointers are captured by value because the local array ends with this function. With
  // &w as context, the connection ends with the window.
  QObject::connect(timer, &QTimer::timeout, &w, [&w, lights] {
    // Green (half intensity) when the condition holds, else red.
    const bool states[3] = {QApplication::applicationState() == Qt::ApplicationActive,
                            QApplication::activeWindow() == &w, gAppReady == 1};
    for (int k = 0; k < 3; ++k) {
      QPalette p = lights[k]->palette();
      p.setColor(QPalette::Window, states[k] ? QColor(0, 128, 0) : QColor(255, 0, 0));
      lights[k]->setPalette(p);
    }
  });
}
