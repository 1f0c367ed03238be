// The option panels of the guide-line, construction and modify tools: the
// angles, distances, division ratios, copy counts, chamfer length, rounding
// radius and pieces these tools read, and the look of guide lines. Lengths
// are typed in the user's unit at the active layer's scale and kept in world
// units. The numeric fields share their entering and leaving behaviour: the
// value on entering is kept for Esc, the Delete key belongs to the field
// meanwhile, and leaving normalises and stores the value.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QIcon>
#include <QPixmap>

#include "kernel/geometry.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/settings.h"
#include "state/view.h"
#include "state/tools.h"
#include "tools/constructiontool.h"
#include "tools/modifytool.h"
#include "tools/toolcontrols.h"

namespace {

// Builds the option controls of three bars and ties them to the global settings that the tools
// read. BuildConstructionPanels creates the fields through AddField and registers them with the
// window; later code finds them again by object name, so a name must match wherever it is used.
// Entering a field goes through an event filter to OptionFieldEnter, and leaving it runs the
// field's OnExit, which starts with Leave. Some settings follow each text change, others are
// written only on leaving. The length fields get their limits and units from InitLengthPanels,
// which must therefore run after the fields exist.
TFSpinEdit* Field(TFenster& w, const char* name) { return qobject_cast<TFSpinEdit*>(w.Control(name)); }

// The slots of the values on entering, by field (Esc puts them back).
int EntrySlot(const QString& name) {
  // The slot is the number in the field's name less one, so FSpinEdit5 uses slot 4. A new field
  // whose value must be kept on entering needs a row here.
  static const std::pair<const char*, int> kSlots[] = {
      {"FSpinEdit1", 0},  {"FSpinEdit2", 1},   {"FSpinEdit3", 2},   {"FSpinEdit5", 4},
      {"FSpinEdit6", 5},  {"FSpinEdit7", 6},   {"FSpinEdit8", 7},   {"FSpinEdit9", 8},
      {"FSpinEdit10", 9}, {"FSpinEdit11", 10}, {"FSpinEdit16", 15}, {"FSpinEdit17", 16},
      {"FSpinEdit19", 18}};
  for (const auto& [n, slot] : kSlots)
    if (name == n) return slot;
  // Fields outside the table, such as the counts hlanzahl and lanzahl, get -1, and the caller then
  // saves no value for them.
  return -1;
}

// Entering any numeric option field.
class TEnterHandler : public QObject {
 public:
  TEnterHandler(QObject* parent, TFenster& w) : QObject(parent), w_(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window is tested first because OptionFieldEnter calls into it. The event is only
    // observed: it goes on to the base class, so the field still receives its focus.
    if (event->type() == QEvent::FocusIn && WindowAlive(w_))
      if (auto* field = qobject_cast<TFSpinEdit*>(watched)) OptionFieldEnter(w_, field);
    return QObject::eventFilter(watched, event);
  }

 private:
  TFenster& w_;
};

// A field of the panels: label, spin field, unit label, on a small panel of its own.
TFSpinEdit* AddField(TFenster& w, const char* barName, const char* panelName, const char* label,
                     const char* name, const char* unit, float minimum, float maximum,
                     float value, uint8_t precision) {
  // The bar must already exist and carry a QHBoxLayout; neither is checked before use.
  QWidget* bar = w.Control(barName);
  auto* barLayout = static_cast<QHBoxLayout*>(bar->layout());
  auto* panel = new QWidget(bar);
  panel->setObjectName(panelName);
  auto* l = new QHBoxLayout(panel);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(3);
  l->addWidget(new QLabel(QString::fromUtf8(label), panel));
  auto* field = new TFSpinEdit(panel);
  field->setObjectName(name);
  field->MinValue = minimum;
  field->MaxValue = maximum;
  field->Precision = precision;
  field->SetValue(value);
  field->setFixedWidth(70);
  l->addWidget(field);
  // Fields without a unit, the counts and the pieces, pass null and get no label. Otherwise the
  // label is named after the field, for example "FSpinEdit3Einheit", which is the name
  // SetUnitLabel looks up.
  if (unit) {
    auto* u = new QLabel(QString::fromUtf8(unit), panel);
    u->setObjectName(QString(name) + "Einheit");
    l->addWidget(u);
    w.AddControl(u);
  }
  // Inserting at count minus one places the panel before the bar's last item. Panels therefore
  // stand in the order they are created, and that last item stays at the end.
  barLayout->insertWidget(barLayout->count() - 1, panel);
  w.AddControl(panel);
  w.AddControl(field);
  return field;
}

void SetUnitLabel(TFenster& w, const char* field) {
  if (auto* u = qobject_cast<QLabel*>(w.Control(std::string(field) + "Einheit")))
    u->setText(QString::fromStdString(gUnitName));
}

// The factor from world lengths to lengths in the user's unit at the active layer's scale.
double UserFactor() { return gUnitFactor * CurrentLayerScale(); }

// Leaving a field: the Delete key comes back, then the field's own work.
bool Leave(TFenster& w) {
  // False tells the exit handler to stop before it touches the field or a setting, because the
  // window is no longer alive. Otherwise this undoes what OptionFieldEnter did: shortcuts on
  // again, editing flag cleared.
  if (!WindowAlive(w)) return false;
  w.shortcutsein();
  gOptionFieldEditing = 0;
  return true;
}

// A copy count: the division field of its panel is usable only at count 1.
void CountChanged(TFenster& w, const char* countName, const char* divisionName, double& division) {
  if (!WindowAlive(w)) return;
  TFSpinEdit* count = Field(w, countName);
  TFSpinEdit* ratio = Field(w, divisionName);
  if (!count || !ratio) return;
  // With several copies the ratio field is disabled and its text turns grey. The text handlers of
  // the ratio fields test isEnabled, so a change of text in that state leaves the division alone.
  const bool one = count->Value() == 1.0f;
  ratio->setEnabled(one);
  QPalette p = ratio->palette();
  p.setColor(QPalette::Text, one ? QColor(0, 0, 0) : QColor(192, 192, 192));
  ratio->setPalette(p);
  // Back at count 1, the ratio still shown in the field becomes the setting again. At other counts
  // the division keeps its last value.
  if (one) division = ratio->Value();
}

}  // namespace

// The guide-line style box: each item a picture of a line in the guide
// colour and its pen style, so that the lists copied from this box (the
// construction line's information, the replace dialog) show the same.
void PaintGuideStyleItems(QComboBox* box) {
  // The order is that of gGuideStyle less one: style 1 is the solid line at index 0, style 5 the
  // last entry. Reordering these would make the pictures disagree with the stored style.
  static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                         Qt::DashDotDotLine};
  const QSize size(64, 12);
  box->setIconSize(size);
  for (int i = 0; i < box->count() && i < 5; ++i) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // gGuideColour holds red in its lowest byte, then green, then blue, the same layout that
    // TColourField::Colour returns.
    QPen pen(QColor(gGuideColour & 0xFF, (gGuideColour >> 8) & 0xFF, (gGuideColour >> 16) & 0xFF));
    pen.setStyle(kStyles[i]);
    p.setPen(pen);
    p.drawLine(2, size.height() / 2, size.width() - 3, size.height() / 2);
    // The painter has to finish before the pixmap is copied into the icon.
    p.end();
    box->setItemIcon(i, QIcon(picture));
    // The caption is emptied so that only the picture shows; the items are told apart by their
    // index alone.
    box->setItemText(i, "");
  }
}

TColourField::TColourField(QWidget* parent, const char* name, const char* hint) : QFrame(parent) {
  setObjectName(name);
  setToolTip(QString::fromUtf8(hint));
  setFrameShape(QFrame::Panel);
  setFixedSize(24, 18);
}

void TColourField::mousePressEvent(QMouseEvent*) {
  if (OnPress) OnPress();
}

int32_t TColourField::Colour() const {
  // The colour lives only in the widget's palette, so what is shown and what is returned cannot
  // differ. Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
  const QColor c = palette().color(QPalette::Window);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void TColourField::SetColour(int32_t colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  setPalette(p);
  // Without this a child widget does not fill its background, and the new window colour would not
  // be seen.
  setAutoFillBackground(true);
}

bool TColourField::Choose() {
  const QColor c = QColorDialog::getColor(palette().color(QPalette::Window), this);
  // A cancelled dialog returns an invalid colour; the field then keeps its old one and the caller
  // gets false.
  if (!c.isValid()) return false;
  SetColour(c.red() | (c.green() << 8) | (c.blue() << 16));
  return true;
}

namespace {

}  // namespace

void OptionFieldEnter(TFenster& w, TFSpinEdit* field) {
  // CoordinateRotationChanged returns at once while this guard is set, so it is cleared here to
  // let typing into the rotation field take effect.
  gOriginRotationGuard = 0;
  const int slot = EntrySlot(field->objectName());
  // The value must be read now, before the user types. It is kept in the field's own unit, not in
  // world units.
  if (slot >= 0) gOptionFieldSavedValues[slot] = field->Value();
  w.shortcutsaus();
  gOptionFieldEditing = 1;
}

void WatchOptionFieldEntry(TFenster& w, TFSpinEdit* field) {
  // The filter is a child of the field and is deleted together with it.
  field->installEventFilter(new TEnterHandler(field, w));
}

void initabstandpanel(TFenster& w) {
  SetUnitLabel(w, "FSpinEdit3");
  if (TFSpinEdit* f = Field(w, "FSpinEdit3")) {
    // The limits are fixed in world units, 100000 either way, and converted for display: at a
    // factor of 0.1 the field accepts -10000 to 10000. The value in the field is left as it is.
    f->MinValue = static_cast<float>(-100000 * UserFactor());
    f->MaxValue = static_cast<float>(100000 * UserFactor());
  }
}

void initabstandpanel2(TFenster& w) {
  SetUnitLabel(w, "FSpinEdit5");
  if (TFSpinEdit* f = Field(w, "FSpinEdit5")) {
    f->MinValue = static_cast<float>(-10000 * UserFactor());
    f->MaxValue = static_cast<float>(10000 * UserFactor());
  }
}

// Unlike the distance panels, this one also rewrites the field's value, because the chamfer length
// is kept in world units: 50 at a factor of 0.1 is shown as 5. The exit handler made in
// BuildConstructionPanels does the reverse division, so the two must change together.
void initfasenpanel(TFenster& w) {
  SetUnitLabel(w, "FSpinEdit8");
  if (TFSpinEdit* f = Field(w, "FSpinEdit8")) {
    f->MinValue = static_cast<float>(0.01 * UserFactor());
    f->MaxValue = static_cast<float>(1000 * UserFactor());
    f->SetValue(static_cast<float>(gChamferLength * UserFactor()));
  }
}

// Works as initfasenpanel does, with gFilletRadius as the stored world length.
void initabrundenpanel(TFenster& w) {
  SetUnitLabel(w, "FSpinEdit9");
  if (TFSpinEdit* f = Field(w, "FSpinEdit9")) {
    f->MinValue = static_cast<float>(0.01 * UserFactor());
    f->MaxValue = static_cast<float>(1000 * UserFactor());
    f->SetValue(static_cast<float>(gFilletRadius * UserFactor()));
  }
}

// The results depend on the unit's name and factor and on the active layer's scale, so the fields
// match these only as they were at the last call.
void InitLengthPanels(TFenster& w) {
  initabstandpanel(w);
  initabstandpanel2(w);
  initfasenpanel(w);
  initabrundenpanel(w);
}

// Needs the bars Hilfslinienpanel, Konstruieren1panel and werkzeug1panel to exist with their
// horizontal layouts. Starting values are set before the handlers are connected, so building the
// controls does not write them back to the settings.
void BuildConstructionPanels(TFenster& w) {
  // ---- Guide lines
  QWidget* guides = w.Control("Hilfslinienpanel");
  auto* gl = static_cast<QHBoxLayout*>(guides->layout());
  auto insert = [](QHBoxLayout* l, QWidget* widget) { l->insertWidget(l->count() - 1, widget); };
  // From the tool bar rightwards: the kind of guide, its style and colour,
  // the two switches, then the number fields of the chosen tool.
  auto* segments = new QRadioButton("Hilfstrecken", guides);
  segments->setObjectName("RadioButton1");
  auto* lines = new QRadioButton("Hilfsgeraden", guides);
  lines->setObjectName("RadioButton2");
  (gGuideLineKind == 1 ? lines : segments)->setChecked(true);
  insert(gl, segments);
  insert(gl, lines);
  w.AddControl(segments);
  w.AddControl(lines);
  // Both buttons have the same parent, so Qt unchecks one when the other is checked. The clicked
  // signal does not fire for setChecked, so only a click changes the setting.
  QObject::connect(segments, &QRadioButton::clicked, guides, [] { gGuideLineKind = 0; });
  QObject::connect(lines, &QRadioButton::clicked, guides, [] { gGuideLineKind = 1; });
  auto* style = new QComboBox(guides);
  style->setObjectName("ComboBox2");
  style->setToolTip("Hilfslinienstil");
  style->setFixedWidth(80);
  style->setFocusPolicy(Qt::ClickFocus);
  style->addItems({"1", "2", "3", "4", "5"});
  PaintGuideStyleItems(style);
  // The setting counts from 1 and the box from 0: style 3 selects item 2. Values outside 1 to 5
  // are held at the nearest end, so 0 shows the first item.
  style->setCurrentIndex(std::clamp(gGuideStyle - 1, 0, 4));
  insert(gl, style);
  w.AddControl(style);
  QObject::connect(style, &QComboBox::activated, guides, [style] {
    if (style->currentIndex() >= 0) gGuideStyle = style->currentIndex() + 1;
  });
  auto* colour = new TColourField(guides, "hlfarbenpanel", "Farbe für Hilfslinien");
  colour->SetColour(gGuideColour);
  insert(gl, colour);
  w.AddControl(colour);
  // The colour dialog on a press; the field's colour is the guide colour either way.
  colour->OnPress = [colour, style] {
    colour->Choose();
    gGuideColour = colour->Colour();
    // The pictures are drawn in the guide colour, so they are repainted after gGuideColour has its
    // new value.
    PaintGuideStyleItems(style);
  };
  auto* movable = new QCheckBox("verschiebbare Hilfslinien", guides);
  movable->setObjectName("Hilfsliniencheckbox");
  movable->setChecked(gGuideMovable != 0);
  insert(gl, movable);
  w.AddControl(movable);
  QObject::connect(movable, &QCheckBox::clicked, guides, [](bool on) { gGuideMovable = on ? 1 : 0; });

  TFSpinEdit* guideAngle = AddField(w, "Hilfslinienpanel", "winkelpanel", "Winkel zur Referenzlinie:",
                                    "FSpinEdit1", "°", -360, 360, static_cast<float>(gGuideAngle), 2);
  // The angle is stored only on leaving, after it is normalised, so a half-typed number does not
  // reach gGuideAngle.
  guideAngle->OnExit = [&w](TFSpinEdit* f) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, -360, 360);
    gGuideAngle = f->Value();
  };
  TFSpinEdit* guideRatio = AddField(w, "Hilfslinienpanel", "Teilerpanel", "Teilungsverhältnis:", "FSpinEdit2",
                                    "%", 0, 100000, static_cast<float>(gGuideDivision), 2);
  // The ratio follows the typing, and leaving the field then replaces it with the normalised
  // value.
  QObject::connect(guideRatio, &QLineEdit::textChanged, guides, [guideRatio] {
    if (guideRatio->isEnabled()) gGuideDivision = guideRatio->Value();
  });
  guideRatio->OnExit = [&w](TFSpinEdit* f) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, 0, 100000);
    gGuideDivision = f->Value();
  };
  TFSpinEdit* guideDistance = AddField(w, "Hilfslinienpanel", "Abstandpanel", "Abstand zur Referenzlinie:",
                                       "FSpinEdit3", gUnitName.c_str(), -100000, 100000, 1, 4);
  // The distance is stored as shown in the field, in the user's unit; no conversion to world units
  // happens here.
  QObject::connect(guideDistance, &QLineEdit::textChanged, guides,
                   [guideDistance] { gGuideDistance = guideDistance->Value(); });
  guideDistance->OnExit = [&w](TFSpinEdit*) { Leave(w); };
  TFSpinEdit* guideCount = AddField(w, "Hilfslinienpanel", "Anzahlpanel", "Anzahl:", "hlanzahl", nullptr, 1, 99, 1, 0);
  // The count is stored first, then CountChanged enables or disables the ratio field to match it.
  QObject::connect(guideCount, &QLineEdit::textChanged, guides, [&w, guideCount] {
    gGuideCount = guideCount->Value();
    CountChanged(w, "hlanzahl", "FSpinEdit2", gGuideDivision);
  });
  guideCount->OnExit = [&w](TFSpinEdit*) { Leave(w); };
  auto* onLayers = new QCheckBox("Hilfslinien auf Ebenen", guides);
  onLayers->setObjectName("CheckBox10");
  insert(gl, onLayers);
  w.AddControl(onLayers);
  // The switch concerns what is already on screen, so the drawing is redrawn at once, with
  // gPartialRedraw cleared first.
  QObject::connect(onLayers, &QCheckBox::clicked, guides, [&w](bool on) {
    gConstructionLinesOnLayers = on ? 1 : 0;
    gPartialRedraw = 0;
    w.Figurzeichnen();
  });

  // ---- Construction
  TFSpinEdit* distance = AddField(w, "Konstruieren1panel", "Abstandpanel2", "Abstand zur Referenzlinie:",
                                  "FSpinEdit5", gUnitName.c_str(), -10000, 10000,
                                  static_cast<float>(gConstructionDistance), 4);
  QObject::connect(distance, &QLineEdit::textChanged, distance, [distance] {
    double v = 0;
    // A text that is no number changes nothing.
    if (!platform::TryStrToFloatPointOrComma(distance->text().toStdString(), v)) return;
    gConstructionDistance = v;
    // Both forms are kept: the typed number and the world length. Typing 5 with a unit factor of
    // 0.1 and a layer scale of 2 gives 5 / 0.1 / 2 = 25.
    gConstructionDistanceWorld = v / gUnitFactor / CurrentLayerScale();
  });
  distance->OnExit = [&w](TFSpinEdit*) { Leave(w); };
  TFSpinEdit* angle = AddField(w, "Konstruieren1panel", "Winkelpanel2", "Winkel zur Referenzlinie:",
                               "FSpinEdit6", "°", -360, 360, static_cast<float>(gConstructionAngle), 2);
  angle->OnExit = [&w](TFSpinEdit* f) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, -360, 360);
    gConstructionAngle = f->Value();
  };
  // This ratio ends at 100 %, while the guide-line ratio goes up to 100000 %. The limits here and
  // in the exit handler must agree.
  TFSpinEdit* ratio = AddField(w, "Konstruieren1panel", "Teilerpanel2", "Teilungsverhältnis:", "FSpinEdit7",
                               "%", 0, 100, static_cast<float>(gConstructionDivision), 2);
  QObject::connect(ratio, &QLineEdit::textChanged, ratio, [ratio] {
    if (ratio->isEnabled()) gConstructionDivision = ratio->Value();
  });
  ratio->OnExit = [&w](TFSpinEdit* f) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, 0, 100);
    gConstructionDivision = f->Value();
  };
  TFSpinEdit* count = AddField(w, "Konstruieren1panel", "Anzahlpanel2", "Anzahl:", "lanzahl", nullptr, 1, 99, 1, 0);
  QObject::connect(count, &QLineEdit::textChanged, count, [&w, count] {
    gConstructionCount = count->Value();
    CountChanged(w, "lanzahl", "FSpinEdit7", gConstructionDivision);
  });
  count->OnExit = [&w](TFSpinEdit*) { Leave(w); };

  // ---- Modify tools
  auto chamferExit = [&w](TFSpinEdit* f, double& value) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, gDrawingScale * gUnitFactor * 0.01, gUnitFactor * 10000 * gDrawingScale);
    value = f->Value() / CurrentLayerScale() / gUnitFactor;
  };
  // The zero limits and value only fill the gap until InitLengthPanels, at the end of this
  // function, sets the real ones.
  TFSpinEdit* chamfer = AddField(w, "werkzeug1panel", "fasenpanel", "Länge:", "FSpinEdit8",
                                 gUnitName.c_str(), 0, 0, 0, 4);
  chamfer->OnExit = [chamferExit](TFSpinEdit* f) { chamferExit(f, gChamferLength); };
  TFSpinEdit* radius = AddField(w, "werkzeug1panel", "Abrundenpanel", "Radius:", "FSpinEdit9",
                                gUnitName.c_str(), 0, 0, 0, 4);
  radius->OnExit = [chamferExit](TFSpinEdit* f) { chamferExit(f, gFilletRadius); };
  TFSpinEdit* pieces = AddField(w, "werkzeug1panel", "teilerpanel3", "Teilstücke:", "FSpinEdit10", nullptr,
                                2, 100, static_cast<float>(gDividePieces), 0);
  pieces->OnExit = [&w](TFSpinEdit* f) {
    if (!Leave(w)) return;
    NormaliseNumberInput(f, 2, 100);
    // Pieces are whole numbers, so 3.4 becomes 3. The setting is read back from the field
    // afterwards, so both hold the same number.
    f->SetValue(static_cast<float>(platform::Round(f->Value())));
    gDividePieces = f->Value();
  };
  QWidget* modify = w.Control("werkzeug1panel");
  auto* ml = static_cast<QHBoxLayout*>(modify->layout());
  auto* adopt = new QCheckBox("Eigenschaften übernehmen", modify);
  adopt->setObjectName("CheckBox15");
  adopt->setChecked(gAdoptProperties);
  insert(ml, adopt);
  w.AddControl(adopt);
  QObject::connect(adopt, &QCheckBox::clicked, modify, [](bool on) { gAdoptProperties = on; });
  auto* erase = new QRadioButton("Löschen", modify);
  erase->setObjectName("RadioButton7");
  auto* change = new QRadioButton("Ändern", modify);
  change->setObjectName("RadioButton8");
  (gCutPieceChange ? change : erase)->setChecked(true);
  insert(ml, erase);
  insert(ml, change);
  w.AddControl(erase);
  w.AddControl(change);
  // A value of 0 stands for "Löschen" and 1 for "Ändern", matching the button that is checked when
  // the panel is built.
  QObject::connect(erase, &QRadioButton::clicked, modify, [] { gCutPieceChange = 0; });
  QObject::connect(change, &QRadioButton::clicked, modify, [] { gCutPieceChange = 1; });

  // A new numeric field must be added to this list, otherwise the shortcuts stay active while the
  // user types in it. The two counts belong here too, although they have no slot for an entry
  // value.
  for (TFSpinEdit* f : {guideAngle, guideRatio, guideDistance, guideCount, distance, angle, ratio, count,
                        chamfer, radius, pieces})
    WatchOptionFieldEntry(w, f);
  // Comes last because it looks up the length fields and their unit labels by name, and the
  // chamfer and radius fields have no usable range before it.
  InitLengthPanels(w);
}
