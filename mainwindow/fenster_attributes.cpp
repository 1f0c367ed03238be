// The current-attribute controls: the pen, line-style and line-end boxes of
// the option bars (all boxes of one attribute show the same choice), the two
// boxes of the selection tool that give the selection a pen or a style, the
// style-set switches, and the layer and sub-layer boxes with the scale display.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>

#include "editing/pentable.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/texts_store.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/dialogs.h"
#include "platform/numbers.h"
#include "settings/linestyles.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"

// Translates between the line-style boxes and style numbers, builds the attribute controls, and
// turns a choice in them into the current pen, style or line end. A user's choice arrives through
// "activated", is read as an index, mapped to a number, stored in a global such as gCurrentPen or
// gCurrentLineStyle, and copied to the sister boxes. Two style sets with their own numbering share
// gCurrentLineStyle, and the K and O switches decide which set's boxes are shown. The selection
// tool's handlers borrow the same globals for one operation and restore them.
// BuildAttributeControls must run before code that looks up the widgets it creates.
int16_t OwnSetStyle(int item) {
  const int style = item + 1;
  // The set's numbers run 1 to 31 and go on at 71: item 30 gives 31, while item 31 gives 32 + 39 =
  // 71.
  return static_cast<int16_t>(style >= 32 ? style + 39 : style);
}

// The numbers are in five runs: items 0 to 4 come from the table, 5 to 33 give 91 to 119, 34 and
// 35 give 41 and 42, and from 36 on they continue at 120. An item of -1 would fall through to 83,
// so callers must reject it first.
int16_t OrlekSetStyle(int item) {
  static constexpr int16_t kFirst[] = {1, 3, 4, 6, 8};
  if (item >= 0 && item <= 4) return kFirst[item];
  if (item >= 5 && item <= 33) return static_cast<int16_t>(item + 86);
  if (item == 34) return 41;
  if (item == 35) return 42;
  return static_cast<int16_t>(item + 84);
}

// Inverse of OwnSetStyle for the styles 1 to 31 and 71 to 90, so 71 gives item 31 again. The
// result -1 says that the style has no entry in this set.
int OwnSetItem(int16_t style) {
  if (style >= 1 && style <= 31) return style - 1;
  if (style >= 71 && style <= 90) return style - 40;
  return -1;
}

// Inverse of OrlekSetStyle: 8 gives item 4, 91 gives 5, 41 gives 34 and 120 gives 36. A style
// outside the set, such as 2, gives -1. A change to the numbering must be made in both functions.
int OrlekSetItem(int16_t style) {
  static constexpr int16_t kFirst[] = {1, 3, 4, 6, 8};
  for (int item = 0; item < 5; ++item)
    if (kFirst[item] == style) return item;
  if (style >= 91 && style <= 119) return style - 86;
  if (style == 41) return 34;
  if (style == 42) return 35;
  return style >= 120 ? style - 84 : -1;
}

// The selection tool's box lists styles of both sets in one row, so it has its own numbering: item
// 31 gives 71, 79 gives 119, 80 and 81 give 41 and 42, and 82 gives 120.
int16_t SelectionBoxStyle(int item) {
  if (item <= 30) return static_cast<int16_t>(item + 1);
  if (item <= 79) return static_cast<int16_t>(item + 40);
  if (item == 80) return 41;
  if (item == 81) return 42;
  return static_cast<int16_t>(item + 38);
}

// Inverse of SelectionBoxStyle. The tests for 41 and 42 must stand before the range test below
// 120, which would otherwise turn 41 into item 1. The caller passes a style the box holds: 1 to
// 31, 41, 42, or 71 and above.
int SelectionBoxItem(int16_t style) {
  if (style < 32) return style - 1;
  if (style == 41) return 80;
  if (style == 42) return 81;
  if (style < 120) return style - 40;
  return style - 38;
}

// The size is packed into the same byte as the marker's item, in steps of 32; items below 32
// therefore keep the sums distinct. Item 3 at position 1 gives 99. The normal size has offset 0,
// so the offsets do not rise with the slider position.
uint8_t MarkerSizeOffset(int position) {
  switch (position) {
    case -2: return 32;
    case -1: return 64;
    case 1: return 96;
    case 2: return 128;
    default: return 0;
  }
}

// The positions must match those of MarkerSizeOffset. The text is UTF-8, so it has to go through
// QString::fromUtf8 before it is shown.
const char* MarkerSizeHint(int position) {
  switch (position) {
    case -2: return "Größe der Linienenden 50%";
    case -1: return "Größe der Linienenden 75%";
    case 1: return "Größe der Linienenden 150%";
    case 2: return "Größe der Linienenden 200%";
    default: return "Größe der Linienenden 100%";
  }
}

namespace {

constexpr const char* kPenBoxes[] = {"ComboBox3", "ComboBox9", "ComboBox4", "ComboBox10"};
// The order here differs from that of the other set's boxes, so an index into one list does not
// name the same panel in the other.
constexpr const char* kOwnStyleBoxes[] = {"ComboBox6", "ComboBox7", "ComboBox11", "ComboBox20"};
// ComboBox22 must stay first: ComboBox22Change takes it as the leading box and updates the others
// from the second entry on.
constexpr const char* kOrlekStyleBoxes[] = {"ComboBox22", "ComboBox23", "ComboBox24",
                                            "ComboBox25"};
// The entries of both switch lists are matched by index with the panels in BuildAttributeControls;
// reordering one list alone would put switches on the wrong bars.
constexpr const char* kOwnSwitches[] = {"SpeedButton62", "SpeedButton64", "SpeedButton66",
                                        "SpeedButton68"};
constexpr const char* kOrlekSwitches[] = {"SpeedButton63", "SpeedButton65", "SpeedButton67",
                                          "SpeedButton69"};

// Gives null for a missing control and for one that is no combo box, so each caller tests the
// result.
QComboBox* Combo(const TFenster& w, const char* name) {
  return qobject_cast<QComboBox*>(w.Control(name));
}

// setCurrentIndex does not emit "activated", so bringing the sister boxes into line does not call
// their handlers again.
void SelectAll(const TFenster& w, const char* const* names, size_t count, int item) {
  for (size_t i = 0; i < count; ++i)
    if (QComboBox* box = Combo(w, names[i])) box->setCurrentIndex(item);
}

// The index a box reports; -1 when no item is chosen.
int ItemOf(QObject* sender) {
  auto* box = qobject_cast<QComboBox*>(sender);
  return box ? box->currentIndex() : -1;
}

bool Shown(const TFenster& w, const char* name) {
  // isHidden asks only about the control itself. A box on a bar that is closed at the moment still
  // counts as shown, which isVisible would deny.
  QWidget* c = w.Control(name);
  return c && !c->isHidden();
}

void SetShown(const TFenster& w, const char* name, bool shown) {
  if (QWidget* c = w.Control(name)) c->setVisible(shown);
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls

void TFenster::BuildAttributeControls() {
  auto panelLayout = [this](const char* panel) -> QHBoxLayout* {
    QWidget* p = Control(panel);
    return p ? qobject_cast<QHBoxLayout*>(p->layout()) : nullptr;
  };
  // Places a new widget right after an existing one of the same panel.
  auto after = [this, panelLayout](const char* panel, const char* anchor, QWidget* widget) {
    QHBoxLayout* layout = panelLayout(panel);
    if (!layout) return;
    // An anchor that is not in the row gives -1, and the widget then goes to the front; an anchor
    // at place 3 puts it at 4.
    int index = layout->indexOf(Control(anchor));
    layout->insertWidget(index < 0 ? 0 : index + 1, widget);
  };
  auto newCombo = [this](const char* panel, const char* name, const char* hint, int width) {
    auto* combo = new QComboBox(Control(panel));
    combo->setObjectName(name);
    combo->setToolTip(QString::fromUtf8(hint));
    combo->setFixedWidth(width);
    combo->setFocusPolicy(Qt::ClickFocus);
    // The entry in controls_ is what the hiding loop below relies on to reach the new boxes by
    // name.
    controls_[name] = combo;
    return combo;
  };
  // The box is created while the arguments are evaluated, before it is placed. The order of these
  // calls matters, since ComboBox7 is the anchor of ComboBox24 further down, as ComboBox27 is for
  // ComboBox28.
  after("Konstruieren1panel", "ComboBox4",
        newCombo("Konstruieren1panel", "ComboBox7", "Aktueller Linienstil", 130));
  after("Flaechen1panel", "ComboBox20",
        newCombo("Flaechen1panel", "ComboBox23", "Aktueller Linienstil", 130));
  after("Konstruieren1panel", "ComboBox7",
        newCombo("Konstruieren1panel", "ComboBox24", "Aktueller Linienstil", 130));
  after("werkzeug1panel", "ComboBox11",
        newCombo("werkzeug1panel", "ComboBox25", "Aktueller Linienstil", 130));
  // The K switches start pressed, so the boxes of the other set start hidden.
  for (const char* name : {"ComboBox23", "ComboBox24", "ComboBox25"}) controls_[name]->hide();
  after("Linienpanel", "ComboBox22",
        newCombo("Linienpanel", "ComboBox27", "Aktueller Linienanfang", 70));
  after("Linienpanel", "ComboBox27",
        newCombo("Linienpanel", "ComboBox28", "Aktuelles Linienende", 70));
  auto* size = new QSlider(Qt::Horizontal, Control("Linienpanel"));
  size->setObjectName("TrackBar5");
  // The five positions are the cases of MarkerSizeOffset and MarkerSizeHint; a wider range would
  // fall into their default, the normal size.
  size->setRange(-2, 2);
  size->setValue(0);
  size->setFixedWidth(60);
  size->setToolTip(QString::fromUtf8("Größe der Linienenden"));
  controls_["TrackBar5"] = size;
  after("Linienpanel", "ComboBox28", size);

  // The style-set switches, a radio pair on each of the four panels.
  const std::pair<const char*, const char*> switchPanels[] = {
      {"Linienpanel", "ComboBox22"},
      {"Flaechen1panel", "ComboBox23"},
      {"Konstruieren1panel", "ComboBox24"},
      {"werkzeug1panel", "ComboBox25"}};
  for (int i = 0; i < 4; ++i) {
    const auto& [panel, anchor] = switchPanels[i];
    auto* own = new TToolButton(Control(panel));
    own->setObjectName(kOwnSwitches[i]);
    own->setToolTip(QString::fromUtf8("Kelvora-Linienstile verwenden"));
    own->setText("K");
    own->setCheckable(true);
    own->setChecked(true);
    auto* orlek = new TToolButton(Control(panel));
    orlek->setObjectName(kOrlekSwitches[i]);
    orlek->setToolTip(QString::fromUtf8("Orlek-Linienstile verwenden"));
    orlek->setText("O");
    orlek->setCheckable(true);
    // A group of their own: as auto-exclusive buttons they would share one
    // with every radio button of the bar ("Erzeugen als", "Löschen" and
    // "Ändern"), and a choice there would release the pressed switch.
    auto* pair = new QButtonGroup(Control(panel));
    pair->setExclusive(true);
    pair->addButton(own);
    pair->addButton(orlek);
    buttons_[kOwnSwitches[i]] = own;
    buttons_[kOrlekSwitches[i]] = orlek;
    // Both are inserted right after the same anchor, so the second one pushes the first along: the
    // row reads box, K, O.
    after(panel, anchor, orlek);
    after(panel, anchor, own);
    // "clicked" does not come from setChecked, so the handlers can press the switches of the other
    // bars without calling themselves.
    connect(own, &QToolButton::clicked, this, [this, own] { SpeedButton62Click(own); });
    connect(orlek, &QToolButton::clicked, this, [this, orlek] { SpeedButton63Click(orlek); });
  }
  // The outline's pen and style controls of the area bar wait for "Rand".
  for (const char* name : {"ComboBox3", "ComboBox20", "SpeedButton64", "SpeedButton65"})
    if (QWidget* w = Control(name)) w->hide();

  // The layer and sub-layer boxes on the tool bar row (placed by FormResize)
  // and the scale display of the status line.
  QWidget* panel3 = Control("Panel3");
  auto* layers = new QComboBox(panel3);
  layers->setObjectName("ComboBox5");
  layers->setToolTip("Aktuelle Ebene");
  layers->setFixedWidth(140);
  layers->setFocusPolicy(Qt::ClickFocus);
  layers->move(370, 3);
  controls_["ComboBox5"] = layers;
  auto* subLayers = new QComboBox(panel3);
  subLayers->setObjectName("ComboBox8");
  subLayers->setToolTip("Aktuelle Unterebene");
  subLayers->setFixedWidth(120);
  subLayers->setFocusPolicy(Qt::ClickFocus);
  subLayers->move(520, 3);
  subLayers->hide();
  controls_["ComboBox8"] = subLayers;
  auto* scale = new QLabel(statusanzeige);
  scale->setObjectName("Panel1");
  scale->setToolTip("Aktueller Maßstab");
  scale->setMinimumWidth(70);
  // Stays hidden until the first call of ShowDrawingWorkspace.
  scale->hide();
  controls_["Panel1"] = scale;
  if (auto* statusLayout = qobject_cast<QHBoxLayout*>(statusanzeige->layout()))
    statusLayout->insertWidget(0, scale);

  // The handlers: "activated" comes only from the user's choice, so that
  // setting a box from the program never writes an attribute.
  auto onActivated = [this](const char* name, void (TFenster::*handler)(QObject*)) {
    // A box that does not exist is skipped without a message, so a misspelt name here leaves a box
    // without effect.
    if (QComboBox* box = Combo(*this, name))
      connect(box, &QComboBox::activated, this, [this, box, handler] { (this->*handler)(box); });
  };
  onActivated("ComboBox9", &TFenster::ComboBox9Click);
  onActivated("ComboBox3", &TFenster::ComboBox3Click);
  onActivated("ComboBox4", &TFenster::ComboBox4Click);
  onActivated("ComboBox10", &TFenster::ComboBox10Click);
  for (const char* name : kOwnStyleBoxes) onActivated(name, &TFenster::ComboBox6Change);
  for (const char* name : kOrlekStyleBoxes) onActivated(name, &TFenster::ComboBox22Change);
  onActivated("ComboBox27", &TFenster::ComboBox27Change);
  onActivated("ComboBox28", &TFenster::ComboBox28Change);
  onActivated("ComboBox12", &TFenster::ComboBox12Click);
  onActivated("ComboBox13", &TFenster::ComboBox13Change);
  // Unlike "activated", valueChanged also comes when the program moves the slider, so a setValue
  // that changes the position rewrites both current line ends.
  connect(size, &QSlider::valueChanged, this, [this, size] { TrackBar5Change(size); });
}

// ---------------------------------------------------------------------------
// Pen boxes

namespace {

// Opens the pen table when a key is pressed in a pen box while the right
// mouse button is held. The box notes a right press on itself as well, since
// the application's button state follows only the system's own mouse events.
class PenBoxKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) rightHeld_ = watched;
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) rightHeld_ = nullptr;
        break;
      case QEvent::FocusOut:
        // The release may go to another widget once the focus is gone; without this a later key
        // press would still open the table.
        if (rightHeld_ == watched) rightHeld_ = nullptr;
        break;
      case QEvent::KeyPress:
        // Either sign is enough: the press noted on this very box, or the button state the
        // application reports.
        if (rightHeld_ == watched || (QGuiApplication::mouseButtons() & Qt::RightButton)) {
          // Cleared before the dialog opens, because the release may then not reach the box and
          // the note would stay set.
          rightHeld_ = nullptr;
          ShowPenTableDialog();
          // Consumes the key, so that the box does not also use it to move its choice.
          return true;
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  // One filter object serves all the boxes, so the note holds which box was pressed. The pointer
  // is only compared, not followed.
  QObject* rightHeld_ = nullptr;
};

}  // namespace

void WatchPenBoxKeys(TFenster& window) {
  // The window owns the filter and deletes it. Boxes missing at the time of the call are not
  // watched, so they must be built first.
  auto* keys = new PenBoxKeys(&window);
  for (const char* name : {"ComboBox9", "ComboBox3", "ComboBox4", "ComboBox10", "ComboBox12", "ComboBox15",
                           "ComboBox19", "ComboBox29", "ComboBox34"})
    if (QComboBox* box = Combo(window, name)) box->installEventFilter(keys);
}

void TFenster::ComboBox9Click(QObject* Sender) {
  const int item = ItemOf(Sender);
  // A box without a chosen item names no pen; the current pen stays.
  if (item < 0) return;
  // The item index is the pen number itself; no table lies between, unlike with the styles.
  gCurrentPen = static_cast<uint8_t>(item);
  SelectAll(*this, kPenBoxes, std::size(kPenBoxes), item);
}

void TFenster::ComboBox3Click(QObject* Sender) { ComboBox9Click(Sender); }
void TFenster::ComboBox10Click(QObject* Sender) { ComboBox9Click(Sender); }

void TFenster::ComboBox4Click(QObject* Sender) {
  // In help mode the choice asks for the box's topic and sets no pen. The mode ends after one
  // topic, and a box without the property gives topic 0.
  if (IsContextHelpMode()) {
    auto* box = qobject_cast<QWidget*>(Sender);
    ShowHelpTopic(box ? box->property("HelpContext").toInt() : 0);
    EndContextHelpMode();
    return;
  }
  ComboBox9Click(Sender);
}

// ---------------------------------------------------------------------------
// Style boxes

void TFenster::ComboBox6Change(QObject* Sender) {
  const int item = ItemOf(Sender);
  if (item < 0) return;
  SelectAll(*this, kOwnStyleBoxes, std::size(kOwnStyleBoxes), item);
  // The number depends on the set: item 5 is style 6 here but 91 in ComboBox22Change.
  gCurrentLineStyle = OwnSetStyle(item);
}

void TFenster::ComboBox22Change(QObject* Sender) {
  QComboBox* first = Combo(*this, "ComboBox22");
  auto* box = qobject_cast<QComboBox*>(Sender);
  // ComboBox22 leads: a choice in a sister box is copied into it first, and the style is then read
  // from there. A sender without a chosen item leaves the leading box's choice in force.
  if (box && first && box != first && box->currentIndex() >= 0)
    first->setCurrentIndex(box->currentIndex());
  const int item = first ? first->currentIndex() : -1;
  if (item < 0) return;
  gCurrentLineStyle = OrlekSetStyle(item);
  SelectAll(*this, kOrlekStyleBoxes + 1, std::size(kOrlekStyleBoxes) - 1, item);
}

namespace {

// "Rand" of the area bar: new areas get an outline.
bool AreaOutlineChecked(const TFenster& w) {
  auto* rand = qobject_cast<QCheckBox*>(w.Control("Randcheckbox"));
  // A missing check box counts as no outline.
  return rand && rand->isChecked();
}

}  // namespace

void TFenster::SpeedButton62Click(QObject*) {
  SetShown(*this, "ComboBox22", false);
  SetShown(*this, "ComboBox6", true);
  // The area bar shows a style box only for areas with an outline ("Rand").
  const bool outline = AreaOutlineChecked(*this);
  SetShown(*this, "ComboBox23", false);
  SetShown(*this, "ComboBox20", outline);
  SetShown(*this, "ComboBox24", false);
  SetShown(*this, "ComboBox7", true);
  // ComboBox10 is the pen box beside this style box, and its visibility decides whether a style
  // box belongs there at present.
  const bool modifyPens = Shown(*this, "ComboBox10");
  SetShown(*this, "ComboBox25", false);
  SetShown(*this, "ComboBox11", modifyPens);
  // Runs the handler as if the user had chosen the item again, so the current style becomes one of
  // the set now shown. Without a chosen item the current style stays.
  if (QComboBox* own = Combo(*this, "ComboBox6")) ComboBox6Change(own);
  // Pressing one switch of an exclusive pair releases its partner, so only this set's switches
  // need setting.
  for (const char* name : kOwnSwitches)
    if (TToolButton* b = Button(name)) b->setChecked(true);
}

void TFenster::SpeedButton63Click(QObject*) {
  const bool outline = AreaOutlineChecked(*this);
  const bool modifyPens = Shown(*this, "ComboBox10");
  SetShown(*this, "ComboBox22", true);
  SetShown(*this, "ComboBox24", true);
  SetShown(*this, "ComboBox23", outline);
  SetShown(*this, "ComboBox25", modifyPens);
  // The other set's boxes go on every bar, whatever "Rand" says; the conditions above apply only
  // to the boxes that replace them.
  for (const char* name : kOwnStyleBoxes) SetShown(*this, name, false);
  if (QComboBox* first = Combo(*this, "ComboBox22")) ComboBox22Change(first);
  for (const char* name : kOrlekSwitches)
    if (TToolButton* b = Button(name)) b->setChecked(true);
}

// ---------------------------------------------------------------------------
// Line-end markers

namespace {

int TrackPosition(const TFenster& w) {
  auto* size = qobject_cast<QSlider*>(w.Control("TrackBar5"));
  // Without a slider the markers get the normal size.
  return size ? size->value() : 0;
}

int ComboItem(const TFenster& w, const char* name) {
  QComboBox* box = Combo(w, name);
  return box ? box->currentIndex() : -1;
}

}  // namespace

void TFenster::ComboBox27Change(QObject* Sender) {
  const int item = ItemOf(Sender);
  if (item < 0) return;
  // Item 3 with the slider at 2 is stored as 3 + 128 = 131.
  gCurrentLineStart = static_cast<uint8_t>(item + MarkerSizeOffset(TrackPosition(*this)));
}

void TFenster::ComboBox28Change(QObject* Sender) {
  const int item = ItemOf(Sender);
  if (item < 0) return;
  gCurrentLineEnd = static_cast<uint8_t>(item + MarkerSizeOffset(TrackPosition(*this)));
}

void TFenster::TrackBar5Change(QObject* Sender) {
  const int position = TrackPosition(*this);
  if (auto* w = qobject_cast<QWidget*>(Sender))
    w->setToolTip(QString::fromUtf8(MarkerSizeHint(position)));
  pause(1);
  const uint8_t offset = MarkerSizeOffset(position);
  // A box without a choice counts as item 0 here, since the new size has to be stored in any case;
  // the boxes' own handlers leave the value alone instead. With no choice and position -1 the
  // result is 64.
  gCurrentLineStart = static_cast<uint8_t>(std::max(0, ComboItem(*this, "ComboBox27")) + offset);
  gCurrentLineEnd = static_cast<uint8_t>(std::max(0, ComboItem(*this, "ComboBox28")) + offset);
}

// ---------------------------------------------------------------------------
// The selection tool's boxes: the selection takes the pen or style; the
// attributes of new objects stay as they were.

void TFenster::ComboBox12Click(QObject* Sender) {
  const int item = ItemOf(Sender);
  if (item < 0) return;
  // The pen is passed to the operation through the global, so the user's own is kept and put back
  // at the end. A return added in between would leave the selection's pen as the current one.
  const uint8_t saved = gCurrentPen;
  gCurrentPen = static_cast<uint8_t>(item);
  if (gSingleObjectMode == 1) ComputeCurrentObjectExtents();
  const uint16_t mode = gDrawingMode;
  gDrawingMode = kModeAssignPenOrStyle;
  ApplyPenToSelection();
  // The mode is restored before the redraw, so drawing runs in the user's mode; the pen returns
  // only after it.
  gDrawingMode = mode;
  Figurzeichnen();
  gCurrentPen = saved;
}

void TFenster::ComboBox13Change(QObject* Sender) {
  const int item = ItemOf(Sender);
  if (item < 0) return;
  const int16_t saved = gCurrentLineStyle;
  // This box has the mixed numbering, so neither set's own mapping fits: item 40 is style 80 here.
  // The rest follows the pattern of ComboBox12Click.
  gCurrentLineStyle = SelectionBoxStyle(item);
  if (gSingleObjectMode == 1) ComputeCurrentObjectExtents();
  const uint16_t mode = gDrawingMode;
  gDrawingMode = kModeAssignPenOrStyle;
  ApplyLineStyleToSelection();
  gDrawingMode = mode;
  Figurzeichnen();
  gCurrentLineStyle = saved;
}

// ---------------------------------------------------------------------------
// Layer boxes

void ClearLayerTables() {
  // The tables are used from 1 to 64, for layers and for the sub-layers of each; index 0 is left
  // untouched.
  for (int i = 1; i <= 64; ++i) {
    gLayerNames[i].clear();
    for (int j = 1; j <= 64; ++j) gSubLayerNames[i][j].clear();
  }
  // The names are cleared even when there is no main window yet; only the menu entries need one.
  if (!Fenster) return;
  for (int i = 1; i <= 64; ++i)
    for (const std::string& name :
         {"Ebene" + std::to_string(i), "Unterebene" + std::to_string(i)})
      if (QAction* item = Fenster->Action(name)) {
        item->setText("");
        item->setVisible(false);
        item->setChecked(false);
      }
}

void ShowDrawingWorkspace() {
  TFenster* w = Fenster;
  if (!w) return;
  // The calls are counted from -1, so the first one makes the count 0.
  const int calls = w->property("WorkspaceShown").isValid() ? w->property("WorkspaceShown").toInt() + 1 : 0;
  // The count is kept as a property of the window, so it starts afresh with a new window.
  w->setProperty("WorkspaceShown", calls);
  w->menuBar()->show();
  for (const char* name : {"ToolBar1", "Panel3", "vscrollpanel", "hscrollpanel", "Eckpanel"})
    SetShown(*w, name, true);
  w->Zeichenflaeche()->show();
  if (gRulersShown) w->ShowRulerPanels();
  for (int i = 1; i <= 10; ++i)
    if (QWidget* cell = w->Control("color" + std::to_string(i) + "a")) cell->setEnabled(true);
  LoadLinePatterns();
  // Only the first call shows the scale display; later calls leave it as it is.
  if (calls == 0) SetShown(*w, "Panel1", true);
  const std::pair<const char*, uint8_t> buttons[] = {
      {"ToolButton14", gShowFills},         {"ToolButton15", gShowHatches},
      {"ToolButton16", gShowTexts},         {"ToolButton17", gShowDimensions},
      {"ToolButton18", gShowBitmaps},       {"ToolButton19", gShowPenWidthsAndColours},
      {"ToolButton12", gShowConstructionLines}, {"ToolButton84", gShowSymbols},
      {"ToolButton11", gSnapToGrid}};
  // Only the value 1 presses a button. setChecked does not emit "clicked", so this shows the
  // stored states without acting as a user's click.
  for (const auto& [name, on] : buttons)
    if (TToolButton* b = w->Button(name)) b->setChecked(on == 1);
}
