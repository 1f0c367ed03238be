// The dimension style dialog: its controls, their transfer into the current
// settings, and the transfer of the decided controls to selected dimensions.
#include "annotation/dimstyledialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "annotation/measurestate.h"
#include "annotation/modal.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/dimensions.h"
#include "settings/dialogkit.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/drawing.h"
#include "tools/toolwindow.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// The measuring bar's reference-size box of the level marks, while it shows.
QLineEdit* ShownReferenceBox() {
  TToolWindow* w = ToolWindow();
  auto* box = w ? qobject_cast<QLineEdit*>(w->Control("FSpinEdit20")) : nullptr;
  // isHidden asks whether the box itself was hidden. A parent that is not showing does not count,
  // which isVisible would include.
  return box && !box->isHidden() ? box : nullptr;
}


// The text colour of an undecided number or text box. It is display only: the state is read from
// the "undecided" property.
const QColor kSilver(192, 192, 192);

// A check box bound to a byte of the style, with its flag of the dialog state.
struct TStyleCheck {
  const char* name;
  const char* caption;
  uint8_t TDimensionStyle::*field;
  bool TDimensionDialogState::*decided;
};
// One row serves four places: Build makes the box, PrepareShow fills it, StoreDimensionSettings
// writes the byte and FillDialogState sets the flag. The profile file and PackDimensionOptions
// name their values themselves, so a new row does not reach them.
const TStyleCheck kStyleChecks[] = {
    {"CheckBox18", "Keine Nullen anhängen", &TDimensionStyle::NoTrailingZeros,
     &TDimensionDialogState::NoTrailingZeros},
    {"CheckBox1", "Zeichen ± vor einzeiligen Toleranzen", &TDimensionStyle::PlusMinusSign,
     &TDimensionDialogState::PlusMinusSign},
    {"CheckBox2", "einzeilige Toleranzangaben nicht hochstellen",
     &TDimensionStyle::ToleranceNotRaised, &TDimensionDialogState::ToleranceNotRaised},
    {"CheckBox11", "Zeichen ~ vor der Maßzahl", &TDimensionStyle::ApproxSign,
     &TDimensionDialogState::ApproxSign},
    {"CheckBox10", "Maßeinheit anzeigen", &TDimensionStyle::ShowUnit,
     &TDimensionDialogState::ShowUnit},
    {"CheckBox12", "Dezimaldarstellung englischer Einheiten", &TDimensionStyle::ImperialDecimal,
     &TDimensionDialogState::ImperialDecimal},
    {"CheckBox6", "Zeichen \"R\" bei Radienbemaßung", &TDimensionStyle::RadiusPrefixR,
     &TDimensionDialogState::RadiusPrefixR},
    {"CheckBox7", "Zeichen \"D\" bei Durchmesserbemaßung", &TDimensionStyle::DiameterPrefixD,
     &TDimensionDialogState::DiameterPrefixD},
    {"CheckBox8", "Zeichen \"Ø\" bei Durchmesserbemaßung", &TDimensionStyle::DiameterSymbol,
     &TDimensionDialogState::DiameterSymbol},
    {"CheckBox9", "Gradzeichen bei Winkelbemaßung", &TDimensionStyle::DegreeSign,
     &TDimensionDialogState::DegreeSign},
    {"CheckBox13", "Zeichen \"M\" vor der Maßzahl", &TDimensionStyle::PrefixM,
     &TDimensionDialogState::PrefixM},
    {"CheckBox5", "gefüllt zeichnen", &TDimensionStyle::FilledTerminators,
     &TDimensionDialogState::FilledTerminators},
    {"CheckBox14", "bei Platzmangel nach rechts", &TDimensionStyle::TextRightWhenCramped,
     &TDimensionDialogState::TextRightWhenCramped},
};

// A number box bound to a float of the style.
struct TStyleNumber {
  const char* name;
  const char* caption;
  // Single precision, so a stored 1.414 is not exactly 1.414; BoxText hides the extra digits when
  // the value is shown.
  float TDimensionStyle::*field;
  bool TDimensionDialogState::*decided;
  double minimum, maximum;
  int decimals;  // shown; the text heights show a second one they were stored with
};
// The rows drive the boxes, their filling and storing, and the list of shown texts that Untouched
// compares. The two text heights are also picked out by name in StoreDimensionSettings, which
// rounds them, so renaming them here alone would lose the rounding.
const TStyleNumber kStyleNumbers[] = {
    {"edit1", "Überstand der Maßlinien:", &TDimensionStyle::DimLineOverhang,
     &TDimensionDialogState::DimLineOverhang, 0, 25, 1},
    {"edit2", "Länge der Maßhilfslinien:", &TDimensionStyle::ExtLineLength,
     &TDimensionDialogState::ExtLineLength, 0, 25, 1},
    {"edit3", "Überstand der Maßhilfslinien:", &TDimensionStyle::ExtLineOverhang,
     &TDimensionDialogState::ExtLineOverhang, 0, 25, 1},
    {"edit4", "Größe:", &TDimensionStyle::TerminatorSize, &TDimensionDialogState::TerminatorSize,
     0, 25, 3},
    {"mastexthoehe", "Maßtexthöhe:", &TDimensionStyle::TextHeight,
     &TDimensionDialogState::TextHeight, 1, 25, 1},
    {"toleranztexthoehe", "Toleranztexthöhe:", &TDimensionStyle::ToleranceTextHeight,
     &TDimensionDialogState::ToleranceTextHeight, 1, 25, 1},
};

struct TStylePen {
  const char* name;
  const char* caption;
  uint8_t TDimensionStyle::*field;
  bool TDimensionDialogState::*decided;
};
// The index in these boxes is the pen number itself, 0 to 24, and -1 stands for undecided.
const TStylePen kStylePens[] = {
    {"ComboBox7", "Maßlinien:", &TDimensionStyle::DimLinePen, &TDimensionDialogState::DimLinePen},
    {"Combobox4", "Maßhilfslinien:", &TDimensionStyle::ExtLinePen,
     &TDimensionDialogState::ExtLinePen},
    {"ComboBox1", "Maßbegrenzungen:", &TDimensionStyle::TerminatorPen,
     &TDimensionDialogState::TerminatorPen},
};

// The position in this list is the value stored in Decimals, so the order is part of the data.
// Index 4, the architectural display, also switches the tolerances off.
const char* const kDecimals[5] = {"RadioButton9", "RadioButton10", "RadioButton11",
                                  "RadioButton12", "RadioButton13"};
// The position in the list is TextPosition. The fourth button of that group, RadioButton8, is left
// out because it is kept apart in gDimManualPosition.
const char* const kPositions[3] = {"RadioButton5", "RadioButton6", "RadioButton7"};
// The position in the list is Terminator. laden depends on the same order, as it takes the first
// four radio lines of a profile as the values 0 to 3.
const char* const kTerminators[4] = {"RadioButton1", "RadioButton2", "RadioButton3",
                                     "RadioButton4"};

// A missing box and a text that is no number both give 0, so callers that need to tell a mistake
// from a zero have to parse the text themselves, as Button1Click does for the value.
double Number(const QLineEdit* edit) {
  double v = 0.0;
  if (!edit || !platform::TryStrToFloatAnySeparator(edit->text().toStdString(), v)) return 0.0;
  return v;
}

QString NumberText(double v) { return QString::fromStdString(platform::FloatToText(v)); }

// A single-precision setting as its number box shows it: with the box's
// decimals and without the digits single precision adds (1.414 stays
// "1,414", not "1,41400003433228"). A one-decimal value stored with a second
// decimal (text heights are stored to two) shows it: opening the dialog and
// pressing "&OK" must not round 3.46 to 3.5.
QString BoxText(double v, int decimals) {
  // For 3.46 the tenths give 35 * 10 = 350 and the hundredths 346; they differ, so two decimals
  // are shown. For 3.5 both give 350 and one stays enough. Boxes with another number of decimals
  // are not widened.
  if (decimals == 1 && platform::Round(v * 10.0) * 10 != platform::Round(v * 100.0)) decimals = 2;
  return QString::fromStdString(platform::FloatToTextFixed(v, decimals, 0, 7));
}

// 3.456 becomes 345.6, rounds to 346 and comes back as 3.46.
double Round2(double v) { return static_cast<double>(platform::Round(v * 100.0)) / 100.0; }

}  // namespace

// Creates the controls but does not load the style into them. SetObjectMode and then PrepareShow
// have to follow before the dialog is shown or Button1Click is called.
TVermassung::TVermassung(QWidget* parent) : QDialog(parent) {
  setObjectName("Vermassung");
  setWindowTitle("Bemaßung");
  Build();
}

// These four find a control by object name at any depth and return null when the name belongs to
// another type. Decided makes use of that to learn what kind of control a name is.
QCheckBox* TVermassung::Check(const char* name) const { return findChild<QCheckBox*>(name); }
QRadioButton* TVermassung::Radio(const char* name) const { return findChild<QRadioButton*>(name); }
QLineEdit* TVermassung::Edit(const char* name) const { return findChild<QLineEdit*>(name); }
QComboBox* TVermassung::Combo(const char* name) const { return findChild<QComboBox*>(name); }

// Creates the controls for both modes at once; PrepareShow then hides or disables what a mode does
// not use. The object names are the keys for the transfer and the profiles, and most lookups use
// the result without a null test, so a renamed control has to be renamed in both files.
void TVermassung::Build() {
  auto* layout = new QVBoxLayout(this);
  BuildProfileControls(layout);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("PageControl1");
  layout->addWidget(tabs);
  auto* basic = new QWidget;
  basic->setObjectName("TabSheet1");
  auto* extended = new QWidget;
  extended->setObjectName("TabSheet2");
  tabs->addTab(basic, "Grundeinstellungen");
  tabs->addTab(extended, "Erweiterte Einstellungen");
  // Two columns keep the dialog within a 1280 x 800 screen: the choices on
  // the left, the switches on the right.
  auto* basicColumns = new QHBoxLayout(basic);
  auto* basicLayout = new QVBoxLayout;
  auto* basicRight = new QVBoxLayout;
  basicColumns->addLayout(basicLayout);
  basicColumns->addLayout(basicRight);
  // The extended settings in two columns as well: the numbers and texts on
  // the left, the text styles, font, pens and level marks on the right.
  auto* extendedColumns = new QHBoxLayout(extended);
  auto* extendedLayout = new QFormLayout;
  auto* extendedRight = new QFormLayout;
  extendedColumns->addLayout(extendedLayout);
  extendedColumns->addLayout(extendedRight);

  auto radioGroup = [&](QWidget* owner, QBoxLayout* into, const char* title,
                        std::initializer_list<std::pair<const char*, const char*>> buttons) {
    auto* box = new QGroupBox(title, owner);
    auto* l = new QVBoxLayout(box);
    // A button group of its own for each box keeps the choices independent, and SetRadio and
    // UncheckGroup reach it through the button to lift exclusivity.
    auto* group = new QButtonGroup(box);
    for (const auto& [name, caption] : buttons) {
      auto* r = new QRadioButton(QString::fromUtf8(caption), box);
      r->setObjectName(name);
      group->addButton(r);
      l->addWidget(r);
    }
    into->addWidget(box);
    return box;
  };
  radioGroup(basic, basicLayout, "Nachkommastellen",
             {{"RadioButton9", "ohne Nachkommastellen (1)"},
              {"RadioButton10", "eine Nachkommastelle (1,0)"},
              {"RadioButton11", "zwei Nachkommastellen (1,00)"},
              {"RadioButton12", "drei Nachkommastellen (1,000)"},
              {"RadioButton13", "architektengerechte Darstellung"}});
  QGroupBox* position = radioGroup(basic, basicLayout, " Maßzahlposition ",
                                   {{"RadioButton5", "oberhalb der Maßlinie"},
                                    {"RadioButton6", "auf der Maßlinie"},
                                    {"RadioButton7", "unterhalb der Maßlinie"},
                                    {"RadioButton8", "manuell positioniert"}});
  position->setObjectName("GroupBox4");
  // A number box with its caption before and its unit label after it, in a
  // row that hides as a whole.
  auto unitRow = [this](QWidget* owner, const char* rowName, const char* caption,
                        const char* name, const char* unitName) {
    auto* row = new QWidget(owner);
    row->setObjectName(rowName);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QString::fromUtf8(caption), row));
    auto* e = new QLineEdit(row);
    e->setObjectName(name);
    l->addWidget(e);
    auto* unit = new QLabel(QString::fromStdString(gUnitName), row);
    unit->setObjectName(unitName);
    l->addWidget(unit);
    // textEdited is emitted for typing and not for setText, so PrepareShow can fill a box without
    // deciding it.
    connect(e, &QLineEdit::textEdited, this, [this, e] { SetUndecided(e, false); });
    return row;
  };
  {
    auto* manual = new QWidget(position);
    manual->setObjectName("Verschiebungpanel");
    auto* l = new QVBoxLayout(manual);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel("Manuelle Position:", manual));
    l->addWidget(unitRow(manual, "HorVerschiebungrow", "horizontal:", "HorVerschiebung_edit",
                         "HorVerschiebungeinheit"));
    l->addWidget(unitRow(manual, "VertVerschiebungrow", "vertikal:", "VertVerschiebung_edit",
                         "VertVerschiebungeinheit"));
    position->layout()->addWidget(manual);
  }
  // Position 0 puts the value row above the two groups already added to this column.
  basicLayout->insertWidget(0, unitRow(basic, "Wertpanel", "Wert:", "Edit6", "Werteinheit"));
  radioGroup(basic, basicLayout, "Maßbegrenzungen",
             {{"RadioButton1", "Pfeil"}, {"RadioButton2", "Schrägstrich"},
              {"RadioButton3", "Kreis"}, {"RadioButton4", "ohne"}});
  for (const TStyleCheck& c : kStyleChecks) {
    auto* box = new QCheckBox(QString::fromUtf8(c.caption), basic);
    box->setObjectName(c.name);
    basicRight->addWidget(box);
  }
  auto check = [&](QWidget* owner, QLayout* into, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), owner);
    box->setObjectName(name);
    into->addWidget(box);
    return box;
  };
  // The colour of edited values, with its switch for printing.
  auto* editedRow = new QHBoxLayout;
  auto* editedLabel = new QLabel(QString::fromUtf8("Farbe : "), basic);
  editedLabel->setObjectName("Shape2Label");
  editedRow->addWidget(editedLabel);
  editedRow->addWidget(NewShape(basic, "Shape2", "Farbe für editierte Maßzahlen"));
  check(basic, editedRow, "CheckBox3", "drucken");
  editedRow->addStretch();
  basicRight->addLayout(editedRow);
  check(basic, basicRight, "CheckBox4", "Texthöhen maßstabsabhängig");
  check(basic, basicRight, "CheckBox15", "auch beim Messen verwenden");
  auto* angle = new QGroupBox(" Winkelbemaßung ", basic);
  angle->setObjectName("GroupBox7");
  auto* angleLayout = new QVBoxLayout(angle);
  check(angle, angleLayout, "CheckBox19", "waagerechte Maßzahl wenn möglich");
  basicRight->addWidget(angle);
  // The shown dimension's own colour and sub-layer (object mode only).
  auto* properties = new QGroupBox(" Eigenschaften ", basic);
  properties->setObjectName("Eigenschaftengroupbox");
  auto* propertiesLayout = new QFormLayout(properties);
  auto* colourLabel = new QLabel(QString::fromUtf8("Farbe : "), properties);
  colourLabel->setObjectName("Shape1Label");
  propertiesLayout->addRow(colourLabel, NewShape(properties, "Shape1", "Farbe"));
  auto* subLayers = new QComboBox(properties);
  subLayers->setObjectName("EbenenBox");
  propertiesLayout->addRow(QString::fromUtf8("Unterebene: "), subLayers);
  basicRight->addWidget(properties);
  basicLayout->addStretch();
  basicRight->addStretch();

  auto edit = [&](const char* name, const char* caption) {
    auto* e = new QLineEdit(extended);
    e->setObjectName(name);
    extendedLayout->addRow(QString::fromUtf8(caption), e);
    // As in the unit rows, typing decides the box. This covers the style numbers as well as the
    // tolerances, since they are all made by this helper.
    connect(e, &QLineEdit::textEdited, this, [this, e] { SetUndecided(e, false); });
    return e;
  };
  for (const TStyleNumber& n : kStyleNumbers) edit(n.name, n.caption);
  edit("edit5", "Größe des Winkelsymbols:");
  edit("FSpinEdit1", "Messtexte:");
  edit("FSpinEdit2", "Abstand der Maßlinien bei Mehrfachbemaßungen:");
  edit("Edit7", "obere Toleranzangabe:");
  edit("Edit8", "untere Toleranzangabe:");
  auto* textRow = new QHBoxLayout;
  for (const auto& [box, text, hint] :
       {std::tuple{"CheckBox16", "Edit9", "Text vor der Maßzahl"},
        std::tuple{"CheckBox17", "Edit10", "Text hinter der Maßzahl"}}) {
    // The switch has no caption; it stands directly before its text, and both carry the same hint.
    auto* b = new QCheckBox(extended);
    b->setObjectName(box);
    b->setToolTip(QString::fromUtf8(hint));
    auto* e = new QLineEdit(extended);
    e->setObjectName(text);
    e->setToolTip(QString::fromUtf8(hint));
    textRow->addWidget(b);
    textRow->addWidget(e);
  }
  extendedRight->addRow(textRow);
  auto* styles = new QHBoxLayout;
  for (const auto& [name, caption] :
       {std::pair{"CheckBox20", "Fett"}, std::pair{"CheckBox21", "Kursiv"},
        std::pair{"CheckBox22", "Unterstrichen"}, std::pair{"CheckBox23", "weißer Hintergrund"}})
    check(extended, styles, name, caption);
  extendedRight->addRow(styles);
  auto* font = new QComboBox(extended);
  font->setObjectName("ComboBox3");
  font->setEditable(true);
  extendedRight->addRow("Font:", font);
  for (const TStylePen& p : kStylePens) {
    auto* pen = new QComboBox(extended);
    pen->setObjectName(p.name);
    // 25 entries, so that entry i is pen i. PrepareShow replaces the captions with those of the
    // main window when its list has 25 entries too.
    for (int i = 0; i <= 24; ++i) pen->addItem(i == 0 ? QString("Haarlinie") : QString::number(i));
    extendedRight->addRow(QString::fromUtf8(p.caption), pen);
  }
  auto* koten = new QGroupBox("Koten", extended);
  koten->setObjectName("Kotengroupbox");
  auto* kotenLayout = new QFormLayout(koten);
  auto* levels = new QGroupBox("Darstellung", koten);
  levels->setObjectName("RadioGroup2");
  auto* levelsLayout = new QVBoxLayout(levels);
  auto* levelsGroup = new QButtonGroup(levels);
  for (const auto& [name, caption] : {std::pair{"RadioGroup2Item0", "als Dreieck"},
                                      std::pair{"RadioGroup2Item1", "als Fadenkreuz"}}) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), levels);
    r->setObjectName(name);
    levelsGroup->addButton(r);
    levelsLayout->addWidget(r);
  }
  kotenLayout->addRow(levels);
  auto* symbolSize = new QLineEdit(koten);
  symbolSize->setObjectName("FSpinEdit4");
  auto* symbolRow = new QHBoxLayout;
  symbolRow->addWidget(symbolSize);
  symbolRow->addWidget(new QLabel("mm", koten));
  kotenLayout->addRow(QString::fromUtf8("Größe des Symbols:"), symbolRow);
  auto* reference = new QLineEdit(koten);
  reference->setObjectName("FSpinEdit3");
  auto* referenceUnit = new QLabel(QString::fromStdString(gUnitName), koten);
  referenceUnit->setObjectName("Label46");
  auto* referenceRow = new QHBoxLayout;
  referenceRow->addWidget(reference);
  referenceRow->addWidget(referenceUnit);
  kotenLayout->addRow(QString::fromUtf8("Bezugsgröße:"), referenceRow);
  // Decided once entered (the symbol size) or changed (the reference).
  for (QLineEdit* e : {symbolSize, reference})
    connect(e, &QLineEdit::textEdited, this, [this, e] { SetUndecided(e, false); });
  extendedRight->addRow(koten);

  auto* buttons = new QHBoxLayout;
  for (const auto& [name, caption] :
       {std::pair{"Button1", "&OK"}, std::pair{"Button5", "&Übertragen"},
        std::pair{"Button3", "als &Standard"}, std::pair{"Button2", "A&bbrechen"},
        std::pair{"Button4", "&Hilfe"}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  // Enter in any box confirms the dialog, never saves a profile.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  findChild<QPushButton*>("Button1")->setDefault(true);
  // The button stays hidden, but its work is still done: Button1Click calls Button3Click directly.
  findChild<QPushButton*>("Button3")->hide();
  connect(findChild<QPushButton*>("Button1"), &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(findChild<QPushButton*>("Button5"), &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(findChild<QPushButton*>("Button3"), &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(findChild<QPushButton*>("Button2"), &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(findChild<QPushButton*>("Button4"), &QPushButton::clicked, this, [] {
    if (gShowAnnotationHelp) gShowAnnotationHelp(534);
  });

  // Leaving a number box normalises its text and keeps it in range.
  const std::pair<const char*, std::pair<double, double>> ranges[] = {
      {"edit1", {0, 25}},        {"edit2", {0, 25}},
      {"edit3", {0, 25}},        {"edit4", {0, 25}},
      {"FSpinEdit2", {0, 25}},   {"mastexthoehe", {1, 25}},
      {"toleranztexthoehe", {1, 25}}, {"edit5", {1, 25}},
      {"FSpinEdit4", {1, 25}},   {"FSpinEdit1", {6, 36}}};
  // These limits act when the user leaves a box or presses Enter in it. Text set by code does not
  // emit editingFinished, which is why laden clamps for itself.
  for (const auto& [name, range] : ranges) {
    QLineEdit* e = Edit(name);
    const double lo = range.first, hi = range.second;
    connect(e, &QLineEdit::editingFinished, this, [e, lo, hi] {
      e->setText(QString::fromStdString(NormaliseNumberText(e->text().toStdString(), lo, hi)));
    });
  }
  // The offset boxes reach twice the workspace at the drawing's scale.
  for (const auto& [name, extent] : {std::pair{"HorVerschiebung_edit", &gWorkspaceWidth},
                                     std::pair{"VertVerschiebung_edit", &gWorkspaceHeight}}) {
    QLineEdit* e = Edit(name);
    // The handler keeps the address and not the number, so the workspace size and the scale are
    // those at the time the box is left.
    const int32_t* size = extent;
    connect(e, &QLineEdit::editingFinished, this, [e, size] {
      // A workspace of 1000 with unit factor 1 and scale 1 gives 1000 * 1 * 2 * 1 = 2000, so the
      // box takes -2000 to 2000.
      const double limit = *size * gUnitFactor * 2.0 * gDrawingScale;
      e->setText(QString::fromStdString(NormaliseNumberText(e->text().toStdString(), -limit, limit)));
    });
  }
  SetShapeColour("Shape2", gDimEditedColour);
  // A greyed box is decided by the click that sets it.
  for (QCheckBox* box : findChildren<QCheckBox*>())
    connect(box, &QCheckBox::clicked, this, [box] { box->setTristate(false); });
  // clicked is emitted for the user's click and not for setChecked, so filling the dialog does not
  // pass through here; laden sets the terminator itself for that reason. As the current settings
  // change before the dialog is confirmed, reject has to put the old value back.
  for (const char* name : kTerminators)
    connect(Radio(name), &QRadioButton::clicked, this, [name] {
      for (uint8_t k = 0; k < 4; ++k)
        if (std::string(kTerminators[k]) == name) CurrentDimensionSettings.Terminator = k;
    });
  // toggled also fires when code changes the button, so loading a profile updates the offset boxes
  // as a click would.
  connect(Radio("RadioButton8"), &QRadioButton::toggled, this, [this] { ManualPositionChanged(); });
  for (const char* name : kDecimals)
    connect(Radio(name), &QRadioButton::toggled, this, [this] { DecimalsChanged(); });
}

QFrame* TVermassung::NewShape(QWidget* parent, const char* name, const char* hint) {
  auto* shape = new QFrame(parent);
  shape->setObjectName(name);
  shape->setFixedSize(24, 16);
  shape->setFrameShape(QFrame::Box);
  shape->setToolTip(QString::fromUtf8(hint));
  // A QFrame has no click signal, so the dialog watches its events in eventFilter.
  shape->installEventFilter(this);
  return shape;
}

// A press on a colour shape opens the colour dialog set to its colour; a
// chosen colour fills the shape.
bool TVermassung::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (const char* name : {"Shape1", "Shape2"}) {
      auto* shape = findChild<QFrame*>(name);
      // A disabled shape is passed over and its event goes on to QDialog; in object mode this
      // keeps Shape2 from opening the colour dialog.
      if (watched != shape || !shape->isEnabled()) continue;
      // Works on a copy, so a cancelled choice leaves the field and the frame as they were.
      int32_t colour = name == std::string("Shape1") ? shape1Colour_ : shape2Colour_;
      if (ChooseColour(colour, this)) SetShapeColour(name, colour);
      // The press is consumed even after a cancelled choice, so it is not handled a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Has to be called before PrepareShow, which reads both flags to decide what is shown. With
// objectMode the dialog edits the one dimension in DimensionWorkingSet, otherwise the settings for
// new dimensions. angleFlag shows the angle group, and in object mode it also blocks the choice of
// text position.
void TVermassung::SetObjectMode(bool objectMode, bool angleFlag) {
  objectMode_ = objectMode;
  angleFlag_ = angleFlag;
  if (!objectMode) setWindowTitle("Bemaßungseinstellungen");
}

void TVermassung::SetUndecided(QLineEdit* edit, bool undecided) {
  if (!edit) return;
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, undecided ? kSilver : QColor(Qt::black));
  edit->setPalette(p);
  // This property is the state that Decided and TransferToSelection read; the colour above only
  // makes it visible.
  edit->setProperty("undecided", undecided);
}

// Undecided is a property on an edit, the grey state on a check box and a missing index on a combo
// box. Other names, such as those of radio buttons, count as decided, so callers test the radio
// groups themselves.
bool TVermassung::Decided(const char* name) const {
  if (const QLineEdit* e = Edit(name)) return !e->property("undecided").toBool();
  if (const QCheckBox* c = Check(name)) return c->checkState() != Qt::PartiallyChecked;
  if (const QComboBox* c = Combo(name)) return c->currentIndex() >= 0;
  return true;
}

// Clears a whole choice, which an exclusive group would not allow: it keeps its checked button
// checked. An empty choice is how an undecided radio group is represented, and
// StoreDimensionSettings then leaves the setting alone.
void TVermassung::UncheckGroup(const std::initializer_list<const char*>& names) {
  for (const char* name : names) {
    QRadioButton* r = Radio(name);
    if (!r) continue;
    QButtonGroup* group = r->group();
    if (group) group->setExclusive(false);
    r->setChecked(false);
    if (group) group->setExclusive(true);
  }
}

// Ties the offset boxes to the manual choice. In object mode the enabled state of the horizontal
// box also tells PrepareShow whether the dimension has a text position of its own, so this must
// not run before PrepareShow has read it.
void TVermassung::ManualPositionChanged() {
  const bool manual = Radio("RadioButton8")->isChecked();
  for (const char* name : {"HorVerschiebung_edit", "VertVerschiebung_edit"})
    Edit(name)->setEnabled(manual);
  Check("CheckBox14")->setVisible(!manual && !objectMode_);
}

// The architectural display has no use for these signs and tolerances. They are disabled but keep
// their contents, so choosing another display brings them back; StoreDimensionSettings empties the
// stored tolerances while it is chosen.
void TVermassung::DecimalsChanged() {
  const bool architect = Radio("RadioButton13")->isChecked();
  for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox11", "CheckBox18"})
    Check(name)->setEnabled(!architect);
  for (const char* name : {"Edit7", "Edit8"}) Edit(name)->setEnabled(!architect);
}

// Loads the dialog from its source, DimensionWorkingSet in object mode and the current settings
// otherwise. The order matters: the old values are kept first, then the controls are filled, then
// a selection greys them, and last the shown texts are recorded for comparison.
void TVermassung::PrepareShow() {
  TDimensionStyle& s = CurrentDimensionSettings;
  const TDimensionStyle& shown = objectMode_ ? DimensionWorkingSet : s;
  Check("CheckBox19")->setChecked(gHorizontalAngleText == 1);
  Combo("ComboBox3")->clear();
  Combo("ComboBox3")->addItems(QFontDatabase::families());
  Edit("FSpinEdit1")->setText(QString::number(gMeasureTextPixels));
  // Remembered because gCurrentObject can name another object by the time Button1Click runs, which
  // puts it back.
  object_ = gCurrentObject;
  // Kept before the block below overwrites them with the dimension's values, and before a
  // terminator click can. reject restores these three, and so does Button1Click when just objects
  // were changed.
  keptTerminator_ = s.Terminator;
  keptTextPosition_ = s.TextPosition;
  keptShiftRight_ = s.TextRightWhenCramped;
  if (objectMode_) {
    s.TextPosition = static_cast<uint8_t>(DimensionWorkingSet.TextPosition & 0xFF);
    s.TextRightWhenCramped = DimensionWorkingSet.TextRightWhenCramped;
    s.Terminator = DimensionWorkingSet.Terminator;
  }
  // Dimensions that take the settings may differ from one another, so no single value could be
  // shown as theirs; the controls then start undecided.
  undecidedShow_ = !objectMode_ && SelectionTakesSettings();
  FillProfileBox();
  SetShapeColour("Shape2", gDimEditedColour);

  // Clears grey states and undecided marks from an earlier show, so that the filling below starts
  // from decided controls.
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setTristate(false);
  for (QLineEdit* e : findChildren<QLineEdit*>()) SetUndecided(e, false);
  // A stored value outside the four buttons leaves the group as it was, instead of reading past
  // the list.
  if (s.Terminator < 4) Radio(kTerminators[s.Terminator])->setChecked(true);
  Check("CheckBox3")->setChecked(gDimEditedPrint == 1);
  Check("CheckBox15")->setChecked(gDimUseForMeasuring);
  Check("CheckBox4")->setVisible(!objectMode_);
  Check("CheckBox4")->setChecked(gDimTextScaleDependent == 1);
  findChild<QWidget*>("GroupBox7")->setVisible(angleFlag_);
  Radio("RadioButton8")->setEnabled(!(objectMode_ && angleFlag_));
  findChild<QPushButton*>("Button5")->setVisible(!objectMode_);
  findChild<QPushButton*>("Button5")->setEnabled(!objectMode_ && gSelectionPresent == 1);
  // What belongs to one dimension shows in object mode only: its value
  // text, its manual text position, its colour and sub-layer.
  for (const char* name : {"Wertpanel", "Verschiebungpanel", "Eigenschaftengroupbox"})
    findChild<QWidget*>(name)->setVisible(objectMode_);
  // The level-mark group: always in settings mode; in object mode the opener
  // shows it for level marks.
  if (!objectMode_) findChild<QWidget*>("Kotengroupbox")->setVisible(true);
  for (const char* name : {"HorVerschiebungeinheit", "VertVerschiebungeinheit", "Label46"})
    findChild<QLabel*>(name)->setText(QString::fromStdString(gUnitName));
  findChild<QLabel*>("Werteinheit")
      ->setText(objectMode_ && angleFlag_ ? QString("Grad") : QString::fromStdString(gUnitName));
  for (const char* name : {"Shape2", "Shape2Label", "CheckBox3"})
    findChild<QWidget*>(name)->setEnabled(!objectMode_);

  for (const TStyleCheck& c : kStyleChecks) Check(c.name)->setChecked(shown.*c.field == 1);
  for (const TStyleNumber& n : kStyleNumbers)
    Edit(n.name)->setText(BoxText(shown.*n.field, n.decimals));
  // The pen boxes list the main window's pens as it names them.
  TToolWindow* window = ToolWindow();
  // The captions are taken over only when the counts agree, since they are copied index by index.
  if (auto* pens = window ? qobject_cast<QComboBox*>(window->Control("ComboBox9")) : nullptr;
      pens && pens->count() == 25)
    for (const TStylePen& p : kStylePens)
      for (int i = 0; i < pens->count(); ++i) Combo(p.name)->setItemText(i, pens->itemText(i));
  // A pen number above 24 is shown as entry 24, the last one the box has.
  for (const TStylePen& p : kStylePens) Combo(p.name)->setCurrentIndex(std::min<int>(shown.*p.field, 24));
  // The symbol size of an angle dimension is its own: the opener gave it.
  if (!objectMode_) Edit("edit5")->setText(NumberText(gDimAngleSymbolSize));
  Edit("FSpinEdit2")->setText(BoxText(gDimMultipleSpacing, 1));
  // The reference is stored without the user's unit. With a unit factor of 0.001 a stored 2500
  // shows as 2.5, and StoreDimensionSettings divides 2.5 by 0.001 to get 2500 back.
  Edit("FSpinEdit3")->setText(NumberText(shown.LevelReference * gUnitFactor));
  // New level marks take the measuring bar's reference while it shows.
  if (QLineEdit* box = objectMode_ ? nullptr : ShownReferenceBox()) Edit("FSpinEdit3")->setText(box->text());
  Edit("FSpinEdit4")->setText(NumberText(shown.LevelSymbolSize));
  Edit("Edit7")->setText(QString::fromStdString(shown.UpperTolerance));
  Edit("Edit8")->setText(QString::fromStdString(shown.LowerTolerance));
  Combo("ComboBox3")->setCurrentText(QString::fromStdString(shown.FontName));
  Radio(shown.LevelMarkStyle == 1 ? "RadioGroup2Item1" : "RadioGroup2Item0")->setChecked(true);
  if (shown.Decimals <= 4) Radio(kDecimals[shown.Decimals])->setChecked(true);
  // A single dimension has no separate switch for its texts here: a text that is not empty counts
  // as switched on. The settings keep the switch apart from the text, so a text can stay entered
  // while it is off.
  const bool textBefore = objectMode_ ? !shown.TextBefore.empty() : gDimTextBeforeOn;
  const bool textAfter = objectMode_ ? !shown.TextAfter.empty() : gDimTextAfterOn;
  Check("CheckBox16")->setChecked(textBefore);
  Check("CheckBox17")->setChecked(textAfter);
  Edit("Edit9")->setText(QString::fromStdString(objectMode_ ? shown.TextBefore : gDimTextBefore));
  Edit("Edit10")->setText(QString::fromStdString(objectMode_ ? shown.TextAfter : gDimTextAfter));
  const char* const flags[4] = {"CheckBox20", "CheckBox21", "CheckBox22", "CheckBox23"};
  // In step with the names above. A value of 18 is 2 + 16 and checks CheckBox21 and CheckBox23;
  // bit 8 has no box in this dialog.
  const int bits[4] = {1, 2, 4, 16};
  for (int k = 0; k < 4; ++k) {
    Check(flags[k])->setTristate(undecidedShow_);
    if (undecidedShow_)
      Check(flags[k])->setCheckState(Qt::PartiallyChecked);
    else
      Check(flags[k])->setChecked(shown.TextFlags & bits[k]);
  }
  // A shown dimension is manually placed when it has a text position of its
  // own (the opener then enabled the offset boxes), whatever the setting for
  // new dimensions says.
  if (objectMode_ ? Edit("HorVerschiebung_edit")->isEnabled() : gDimManualPosition == 1)
    Radio("RadioButton8")->setChecked(true);
  else if (s.TextPosition < 3)
    Radio(kPositions[s.TextPosition])->setChecked(true);
  for (const char* name : kPositions) Radio(name)->setEnabled(!(objectMode_ && angleFlag_));
  // Called directly as well, because toggled is not emitted when the filling leaves a button in
  // the state it had. The enabled state of the offset box has been read by now and may be
  // overwritten.
  ManualPositionChanged();
  DecimalsChanged();

  if (undecidedShow_) {
    // Dimensions are selected: every style control starts undecided.
    UncheckGroup({"RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8"});
    UncheckGroup({kDecimals[0], kDecimals[1], kDecimals[2], kDecimals[3], kDecimals[4]});
    UncheckGroup({kTerminators[0], kTerminators[1], kTerminators[2], kTerminators[3]});
    UncheckGroup({"RadioGroup2Item0", "RadioGroup2Item1"});
    for (const TStyleCheck& c : kStyleChecks) {
      Check(c.name)->setTristate(true);
      Check(c.name)->setCheckState(Qt::PartiallyChecked);
    }
    for (const char* name : {"CheckBox16", "CheckBox17"}) {
      Check(name)->setTristate(true);
      Check(name)->setCheckState(Qt::PartiallyChecked);
    }
    // The texts are emptied, whereas the number boxes below keep their values in grey as an
    // orientation.
    Edit("Edit9")->clear();
    Edit("Edit10")->clear();
    // Index -1 has two effects: the pen is not transferred, and StoreDimensionSettings leaves the
    // stored pen alone.
    for (const TStylePen& p : kStylePens) Combo(p.name)->setCurrentIndex(-1);
    Combo("ComboBox3")->setCurrentIndex(-1);
    // The edit field is emptied too, because a typed font counts as decided even without a list
    // index.
    Combo("ComboBox3")->setEditText("");
    for (const char* name : {"edit1", "FSpinEdit2", "edit2", "edit3", "mastexthoehe",
                             "toleranztexthoehe", "edit4", "edit5", "Edit7", "Edit8",
                             "FSpinEdit3", "FSpinEdit4"})
      SetUndecided(Edit(name), true);
    Edit("FSpinEdit3")->setText("0");
    Edit("FSpinEdit4")->setText("0");
  }
  // The texts are recorded after the last change to the boxes, so a later comparison finds exactly
  // what the user saw. In settings mode the list stays empty.
  shownNumbers_.clear();
  if (objectMode_) {
    for (const TStyleNumber& n : kStyleNumbers) shownNumbers_.emplace_back(Edit(n.name), Edit(n.name)->text());
    for (const char* name : {"edit5", "FSpinEdit3", "FSpinEdit4"})
      shownNumbers_.emplace_back(Edit(name), Edit(name)->text());
    // PrepareShow does not fill Edit6 itself, so the value has to be in the box before this call.
    shownValue_ = Edit("Edit6")->text();
  }
}

// Compares text and not numbers: a box showing 3.5 for a stored 3.4999 counts as untouched, and
// the stored value survives. A name that was not recorded counts as changed.
bool TVermassung::Untouched(const char* name) const {
  for (const auto& [box, text] : shownNumbers_)
    if (box->objectName() == name) return box->text() == text;
  return false;
}

// Copies the whole dialog into the current settings, undecided number boxes included; radio groups
// without a choice, pens at -1 and an empty font leave their settings alone. Callers that want to
// change just the selected dimensions therefore take a TSettingsCopy first and restore it
// afterwards.
void TVermassung::StoreDimensionSettings() {
  TDimensionStyle& s = CurrentDimensionSettings;
  gDimManualPosition = Radio("RadioButton8")->isChecked() ? 1 : 0;
  // With manual placement none of the three is checked, so the previous position stays stored
  // beside gDimManualPosition.
  for (uint8_t k = 0; k < 3; ++k)
    if (Radio(kPositions[k])->isChecked()) s.TextPosition = k;
  for (uint8_t k = 0; k < 5; ++k)
    if (Radio(kDecimals[k])->isChecked()) s.Decimals = k;
  gDimMultipleSpacing = Number(Edit("FSpinEdit2"));
  for (const TStylePen& p : kStylePens)
    if (Combo(p.name)->currentIndex() >= 0)
      s.*p.field = static_cast<uint8_t>(Combo(p.name)->currentIndex());
  for (const TStyleNumber& n : kStyleNumbers) {
    // Text heights are stored to two decimals, so an entry of 3.456 is kept as 3.46; the other
    // numbers go in as typed.
    double v = Number(Edit(n.name));
    if (std::string(n.name) == "mastexthoehe" || std::string(n.name) == "toleranztexthoehe")
      v = Round2(v);
    s.*n.field = static_cast<float>(v);
  }
  gDimAngleSymbolSize = Number(Edit("edit5"));
  if (!Combo("ComboBox3")->currentText().isEmpty())
    s.FontName = Combo("ComboBox3")->currentText().toStdString();
  gDimTextScaleDependent = Check("CheckBox4")->isChecked() ? 1 : 0;
  // The disabled boxes still hold their tolerances, so they are emptied here and not copied.
  if (Radio("RadioButton13")->isChecked()) {
    s.UpperTolerance.clear();
    s.LowerTolerance.clear();
  } else {
    s.UpperTolerance = Edit("Edit7")->text().toStdString();
    s.LowerTolerance = Edit("Edit8")->text().toStdString();
  }
  // A greyed box counts as unchecked.
  for (const TStyleCheck& c : kStyleChecks)
    s.*c.field = Check(c.name)->checkState() == Qt::Checked ? 1 : 0;
  if (Radio("RadioGroup2Item0")->isChecked()) s.LevelMarkStyle = 0;
  if (Radio("RadioGroup2Item1")->isChecked()) s.LevelMarkStyle = 1;
  gDimTextBeforeOn = Check("CheckBox16")->checkState() == Qt::Checked;
  gDimTextAfterOn = Check("CheckBox17")->checkState() == Qt::Checked;
  // Stored even while the switch is off, so the text is there again when it is switched on later.
  gDimTextBefore = Edit("Edit9")->text().toStdString();
  gDimTextAfter = Edit("Edit10")->text().toStdString();
  s.LevelSymbolSize = Number(Edit("FSpinEdit4"));
  // Built up from zero, so a box that is off or grey clears its bit: CheckBox20 and CheckBox23
  // together give 1 + 16 = 17.
  s.TextFlags = 0;
  for (const auto& [name, bit] : {std::pair{"CheckBox20", 1}, std::pair{"CheckBox21", 2},
                                  std::pair{"CheckBox22", 4}, std::pair{"CheckBox23", 16}})
    if (Check(name)->checkState() == Qt::Checked) s.TextFlags = static_cast<uint8_t>(s.TextFlags | bit);
  // An undecided reference shows a placeholder 0 that must not be stored, and a unit factor of 0
  // would divide by zero.
  if (Decided("FSpinEdit3") && gUnitFactor != 0) s.LevelReference = Number(Edit("FSpinEdit3")) / gUnitFactor;
}

namespace {

// Which of the dialog's style controls are decided, for the transfer.
void FillDialogState(const TVermassung& d, const std::function<bool(const char*)>& decided) {
  // The flags travel in a global that is filled just before the transfer and reset after it. They
  // tell which settings count; the values themselves come from StoreDimensionSettings.
  TDimensionDialogState& st = gDimDialogState;
  for (const TStyleCheck& c : kStyleChecks) st.*c.decided = decided(c.name);
  for (const TStyleNumber& n : kStyleNumbers) st.*n.decided = decided(n.name);
  for (const TStylePen& p : kStylePens) st.*p.decided = decided(p.name);
  st.FontName = decided("ComboBox3");
  st.AngleSymbolSize = decided("edit5");
  st.UpperTolerance = decided("Edit7");
  st.LowerTolerance = decided("Edit8");
  // Radio buttons have no undecided state of their own, so the style counts as decided once one of
  // the two is checked.
  st.LevelMarkStyle = d.Radio("RadioGroup2Item0")->isChecked() || d.Radio("RadioGroup2Item1")->isChecked();
  // The texts need both facts: grey means leave the dimension's text alone, while unchecked is a
  // decision against the text.
  st.TextBeforeGrayed = !decided("CheckBox16");
  st.TextBeforeChecked = d.Check("CheckBox16")->checkState() == Qt::Checked;
  st.TextBefore = d.Edit("Edit9")->text().toStdString();
  st.TextAfterGrayed = !decided("CheckBox17");
  st.TextAfterChecked = d.Check("CheckBox17")->checkState() == Qt::Checked;
  st.TextAfter = d.Edit("Edit10")->text().toStdString();
}

// The member initialisers take the copy at the moment an object is created, so it has to be
// declared before the first change. There is no destructor that restores: leaving out the call to
// Restore keeps the new settings. A setting added to StoreDimensionSettings outside the style has
// to be added here too.
struct TSettingsCopy {
  TDimensionStyle style = CurrentDimensionSettings;
  uint8_t manual = gDimManualPosition;
  double spacing = gDimMultipleSpacing;
  double angleSize = gDimAngleSymbolSize;
  uint8_t scaled = gDimTextScaleDependent;
  bool beforeOn = gDimTextBeforeOn, afterOn = gDimTextAfterOn;
  std::string before = gDimTextBefore, after = gDimTextAfter;
  // Not part of the dimension style, but WriteShownDimension changes both to apply the colour and
  // sub-layer of the shown dimension.
  int32_t colour = gCurrentColour;
  uint8_t subLayer = gCurrentSubLayer;
  void Restore() const {
    gCurrentColour = colour;
    gCurrentSubLayer = subLayer;
    CurrentDimensionSettings = style;
    gDimManualPosition = manual;
    gDimMultipleSpacing = spacing;
    gDimAngleSymbolSize = angleSize;
    gDimTextScaleDependent = scaled;
    gDimTextBeforeOn = beforeOn;
    gDimTextAfterOn = afterOn;
    gDimTextBefore = before;
    gDimTextAfter = after;
  }
};

// Gives the selected dimensions the decided controls.
void TransferToSelection(TVermassung& d) {
  // The values are put into the current settings first and the flags second, so both are in place
  // when the Apply functions run. The caller makes the undo copy beforehand and restores the
  // settings afterwards.
  d.StoreDimensionSettings();
  // Differs from TVermassung::Decided in one point: a combo box with text but no index counts as
  // decided, so a typed font that is not in the list is transferred.
  auto decided = [&d](const char* name) -> bool {
    if (QLineEdit* e = d.Edit(name)) return !e->property("undecided").toBool();
    if (QCheckBox* c = d.Check(name)) return c->checkState() != Qt::PartiallyChecked;
    if (QComboBox* c = d.Combo(name)) return c->currentIndex() >= 0 || !c->currentText().isEmpty();
    return true;
  };
  FillDialogState(d, decided);
  auto any = [&d](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (d.Radio(n)->isChecked()) return true;
    return false;
  };
  // These three choices are passed as arguments; a group with no button checked leaves that
  // property of the dimensions out.
  const bool position = any({"RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8"});
  const bool decimals = any({kDecimals[0], kDecimals[1], kDecimals[2], kDecimals[3], kDecimals[4]});
  const bool terminator = any({kTerminators[0], kTerminators[1], kTerminators[2], kTerminators[3]});
  gDimManualPosOff = d.Radio("RadioButton8")->isChecked() ? 0 : 1;
  ApplyDimensionStyleToSelection(position, decimals, terminator);
  ApplyDimensionTextsToSelection();
  ApplyDimensionTextFlagsToSelection(decided("CheckBox20"), decided("CheckBox21"),
                                     decided("CheckBox22"), decided("CheckBox23"));
  // The two level-mark values start as a grey 0 for a selection, so without these tests that 0
  // would be written to the level marks.
  if (decided("FSpinEdit3")) ApplyLevelMarkReferenceToSelection();
  if (decided("FSpinEdit4")) ApplyLevelMarkSymbolSizeToSelection();
  // Both globals go back to their resting values, so that later uses do not inherit the choices of
  // this transfer.
  gDimManualPosOff = 0;
  gDimDialogState = TDimensionDialogState{};
}

}  // namespace

void TVermassung::Button5Click() {
  // Taken before the transfer, which overwrites the current settings. The dialog stays open
  // afterwards, and new dimensions keep the style they had.
  const TSettingsCopy kept;
  // One undo step for the whole transfer.
  CopySelectionForUndo();
  TransferToSelection(*this);
  ComputeSelectionExtents();
  Host().Figurzeichnen();
  kept.Restore();
}

// Makes the dialog the current settings and writes them out as the user's defaults. The settings
// have to be stored first, since PackDimensionOptions reads them and not the controls.
void TVermassung::Button3Click() {
  StoreDimensionSettings();
  SaveDimensionOptions(PackDimensionOptions());
}

// In object mode the one shown dimension is changed, with selected dimensions just these, and
// otherwise the current settings and the saved defaults. The steps run in a fixed order: check the
// input, copy the settings, copy for undo, transfer, store, write the shown dimension, restore.
void TVermassung::Button1Click() {
  if (objectMode_) {
    // The dimension shows its value as a number: a typed text that is none
    // is refused before anything changes, so the dialog keeps what was typed.
    const std::string typed = Edit("Edit6")->text().trimmed().toStdString();
    double value = 0.0;
    // An empty text and "0" pass without being parsed; other texts must be numbers.
    if (!typed.empty() && typed != "0" && !platform::TryStrToFloatAnySeparator(typed, value)) {
      platform::ShowMessage(platform::MsgType::Warning, "\"" + typed + "\" ist keine gültige Zahl.");
      Edit("Edit6")->setFocus();
      return;
    }
  }
  double pixels = Number(Edit("FSpinEdit1"));
  // Rounded first and limited afterwards: 50 becomes 36, and a text that is no number counts as 0
  // and becomes 6.
  gMeasureTextPixels = static_cast<int16_t>(std::clamp<int64_t>(platform::Round(pixels), 6, 36));
  gCurrentObject = object_;
  // Does not cover the text size above or the two switches below, so these three stay changed even
  // when the rest is put back.
  const TSettingsCopy kept;
  gDimUseForMeasuring = Check("CheckBox15")->isChecked();
  gHorizontalAngleText = Check("CheckBox19")->isChecked() ? 1 : 0;
  if (objectMode_) {
    // The property dialog changes the one dimension it shows: that one alone
    // is selected, so that the transfer below reaches it and nothing else.
    SelectionChanged();
    SetSelected(object_, 1);
    // Set again after the selection was rebuilt, because WriteShownDimension takes its object from
    // here.
    gCurrentObject = object_;
  }
  // A profile applied without showing the dialog must not reach selected dimensions, hence the
  // test of profileDriven_.
  const bool selection = objectMode_ || (!profileDriven_ && (gSelectionPresent == 1 || gSingleObjectMode == 1));
  // A number box left as it showed is no change: the dimension keeps its
  // own value behind the rounded text.
  if (objectMode_)
    for (const auto& [box, text] : shownNumbers_)
      if (box->text() == text) box->setProperty("undecided", true);
  // The copy has to be made before the first object changes, or the undo step would hold the new
  // state.
  if (selection) CopySelectionForUndo();
  if (selection) TransferToSelection(*this);
  // Needed for the case without a selection; after a transfer it stores the same values again.
  StoreDimensionSettings();
  // Follows the store, because it takes the text flags from the current settings.
  if (objectMode_) WriteShownDimension();
  if (!objectMode_) {
    gDimEditedColour = shape2Colour_;
    gDimEditedPrint = Check("CheckBox3")->isChecked() ? 1 : 0;
    // With dimensions taking the settings the defaults stay as saved, and the current settings are
    // restored below.
    if (!SelectionTakesSettings()) {
      Button3Click();
      // The measuring bar's reference box follows the dialog.
      if (QLineEdit* box = ShownReferenceBox()) box->setText(Edit("FSpinEdit3")->text());
    }
  }
  DimensionWorkingSet.ShowUnit = Check("CheckBox10")->checkState() == Qt::Checked ? 1 : 0;
  if (objectMode_ || SelectionTakesSettings()) {
    // Only the objects changed: the current settings are put back.
    kept.Restore();
    // The copy above was made when a terminator click, a loaded profile or the shown dimension
    // could already have changed these three, so they come from the values PrepareShow kept.
    CurrentDimensionSettings.Terminator = keptTerminator_;
    CurrentDimensionSettings.TextPosition = keptTextPosition_;
    CurrentDimensionSettings.TextRightWhenCramped = keptShiftRight_;
  }
  gRedrawPending = 1;
  accept();
}

// Writes what belongs to the shown dimension alone and what the transfer does not cover. Relies on
// Button1Click having selected just this object, since sub-layer and colour are applied through
// the selection.
void TVermassung::WriteShownDimension() {
  // The undo copy moved the objects; gCurrentObject still names this one.
  const int32_t object = gCurrentObject;
  // isHidden tests the group itself. isVisible would also be false while the other tab is in
  // front, and the level-mark values would then be skipped.
  if (!findChild<QWidget*>("Kotengroupbox")->isHidden()) {
    if (gUnitFactor != 0 && !Untouched("FSpinEdit3"))
      SetLevelMarkReference(object, Number(Edit("FSpinEdit3")) / gUnitFactor);
    // An untouched box may show a rounded size, so writing it back would change the stored one.
    if (!Untouched("FSpinEdit4")) SetLevelMarkSymbolSize(object, Number(Edit("FSpinEdit4")));
  }
  SetDimensionTextFlags(object, CurrentDimensionSettings.TextFlags);
  // Index 0 is sub-layer 1. Without a choice the dimension keeps its own sub-layer.
  if (QComboBox* subLayers = Combo("EbenenBox"); subLayers->currentIndex() >= 0) {
    gCurrentSubLayer = static_cast<uint8_t>(subLayers->currentIndex() + 1);
    ApplySubLayerToSelection();
  }
  gCurrentColour = shape1Colour_;
  ApplyColourToSelection();
  // The text position the dimension has (world). The boxes show it to three
  // decimals of the user's unit: boxes that still show it keep it exactly,
  // and a position that is no number keeps it too.
  double x1, y1, x2, y2, x3, y3, x4, y4;
  uint8_t kind = 0;
  try {
    GetDimensionData(object, 0, 0, x1, y1, x2, y2, x3, y3, x4, y4, kind);
  } catch (const platform::NumberFormatError&) {
  }
  // Read before the next line clears them, as they hold the position the dimension has now.
  const double storedX = gDimPendingTextX, storedY = gDimPendingTextY;
  // Both stay 0 unless manual placement is chosen.
  gDimPendingTextX = gDimPendingTextY = 0.0;
  if (Radio("RadioButton8")->isChecked()) {
    const std::string typedX = Edit("HorVerschiebung_edit")->text().toStdString();
    const std::string typedY = Edit("VertVerschiebung_edit")->text().toStdString();
    std::string shownX, shownY;
    // Formats the stored position the way the boxes show it, so the comparison below is between
    // equal forms. A dimension without a position leaves both texts empty, and typed offsets then
    // count as a change.
    if (storedX != 0.0 || storedY != 0.0) FormatPointForInput(shownX, shownY, storedX, storedY);
    gDimPendingTextX = storedX;
    gDimPendingTextY = storedY;
    // One changed box is enough to parse both, since the two texts make up one point.
    if (typedX != shownX || typedY != shownY) {
      try {
        ParsePointInput(typedX, typedY, gDimPendingTextX, gDimPendingTextY);
      } catch (const platform::NumberFormatError&) {
      }
    }
  }
  // Saved before the dialog's value is applied, so that an unchanged box can put the exact stored
  // text back.
  const std::string storedValue = gDimValueTextRaw;
  gDimTypedValue = Edit("Edit6")->text().trimmed().toStdString();
  ApplyDimensionDialogToObject(object);
  // The value as it showed keeps the one stored, which it may show rounded.
  if (Edit("Edit6")->text() == shownValue_) SetDimensionValueText(object, storedValue);
  SetDimensionTexts(object, Edit("Edit9")->text().toStdString(), Edit("Edit10")->text().toStdString(),
                    Check("CheckBox16")->checkState() == Qt::Checked,
                    Check("CheckBox17")->checkState() == Qt::Checked);
}

void TVermassung::CancelClick() { reject(); }

// "Abbrechen", Escape and the title bar: a terminator clicked changed the
// current settings at once, and an object shown put its own in; the
// settings as they were when the dialog showed come back.
void TVermassung::reject() {
  CurrentDimensionSettings.Terminator = keptTerminator_;
  CurrentDimensionSettings.TextPosition = keptTextPosition_;
  CurrentDimensionSettings.TextRightWhenCramped = keptShiftRight_;
  gRedrawPending = 1;
  QDialog::reject();
}

// Returns whether the dialog was confirmed. The drawing is refreshed here just in that case, as
// reject leaves the settings as they were.
bool ShowDimensionSettings() {
  TVermassung dialog;
  dialog.SetObjectMode(false, true);
  dialog.PrepareShow();
  const bool ok = RunModal(dialog) == QDialog::Accepted;
  if (ok) Host().Figurzeichnen();
  return ok;
}

// The counterpart of PackDimensionOptions: a field added to one has to be added to the other, or
// it is lost between saving and loading. Some settings have no place in this record and stay
// unchanged here, among them TextFlags, TextRightWhenCramped, NoTrailingZeros and LevelMarkStyle.
void ApplyDimensionOptions(const TVermassOpt& o) {
  TDimensionStyle& s = CurrentDimensionSettings;
  // Despite its name this carries the whole Decimals value from 0 to 4, of which 4 is the
  // architectural display.
  s.Decimals = o.ArchitectDisplay;
  // Carries gDimManualPosition unchanged, so 1 means manual placement here and not automatic.
  gDimManualPosition = o.AutoTextPlacement;
  s.DimLineOverhang = o.DimLineOvershoot;
  s.DimLinePen = o.DimLinePen;
  s.ExtLinePen = o.ExtLinePen;
  s.ExtLineLength = o.ExtLineLength;
  s.ExtLineOverhang = o.ExtLineOvershoot;
  s.TerminatorSize = o.TerminatorSize;
  s.TerminatorPen = o.TerminatorPen;
  gDimAngleSymbolSize = o.SymbolLength;
  s.TextHeight = o.TextHeight;
  s.ToleranceTextHeight = o.SecondTextHeight;
  s.FontName = o.FontName;
  gDimEditedColour = o.EditColour;
  gDimEditedPrint = o.EditPrint ? 1 : 0;
  gDimTextScaleDependent = o.TextHeightFollowsScale ? 1 : 0;
  s.TextPosition = o.Mtp;
  // One bit for each switch: a Flags value of 33 is 1 + 32 and sets ShowUnit and DegreeSign,
  // clearing the other six.
  s.ShowUnit = o.Flags & 1 ? 1 : 0;
  s.ImperialDecimal = o.Flags & 2 ? 1 : 0;
  s.RadiusPrefixR = o.Flags & 4 ? 1 : 0;
  s.DiameterPrefixD = o.Flags & 8 ? 1 : 0;
  s.DiameterSymbol = o.Flags & 16 ? 1 : 0;
  s.DegreeSign = o.Flags & 32 ? 1 : 0;
  s.PrefixM = o.Flags & 64 ? 1 : 0;
  s.FilledTerminators = o.Flags & 128 ? 1 : 0;
  // Tol uses the three lowest bits: 5 is 1 + 4 and sets PlusMinusSign and ApproxSign.
  s.PlusMinusSign = o.Tol & 1 ? 1 : 0;
  s.ToleranceNotRaised = o.Tol & 2 ? 1 : 0;
  s.ApproxSign = o.Tol & 4 ? 1 : 0;
  s.UpperTolerance = o.Tol1;
  s.LowerTolerance = o.Tol2;
  gDimMultipleSpacing = o.DimLineSpacing2;
  s.Terminator = o.Ende;
  s.LevelSymbolSize = o.LevelMarkSize;
}

TVermassOpt PackDimensionOptions() {
  const TDimensionStyle& s = CurrentDimensionSettings;
  TVermassOpt o;
  o.ArchitectDisplay = s.Decimals;
  o.AutoTextPlacement = gDimManualPosition;
  o.DimLineOvershoot = s.DimLineOverhang;
  o.DimLinePen = s.DimLinePen;
  o.ExtLinePen = s.ExtLinePen;
  o.ExtLineLength = s.ExtLineLength;
  o.ExtLineOvershoot = s.ExtLineOverhang;
  o.TerminatorSize = s.TerminatorSize;
  o.TerminatorPen = s.TerminatorPen;
  o.SymbolLength = gDimAngleSymbolSize;
  o.TextHeight = s.TextHeight;
  o.SecondTextHeight = s.ToleranceTextHeight;
  o.FontName = s.FontName;
  o.EditColour = gDimEditedColour;
  o.EditPrint = gDimEditedPrint == 1;
  o.TextHeightFollowsScale = gDimTextScaleDependent == 1;
  o.Mtp = s.TextPosition;
  // The bit positions have to match the masks in ApplyDimensionOptions. The comparison with 1
  // yields 0 or 1, so a byte holding another value cannot spill into a neighbouring bit.
  o.Flags = static_cast<uint8_t>((s.ShowUnit == 1) | (s.ImperialDecimal == 1) << 1 |
                                 (s.RadiusPrefixR == 1) << 2 | (s.DiameterPrefixD == 1) << 3 |
                                 (s.DiameterSymbol == 1) << 4 | (s.DegreeSign == 1) << 5 |
                                 (s.PrefixM == 1) << 6 | (s.FilledTerminators == 1) << 7);
  o.Tol = static_cast<uint8_t>((s.PlusMinusSign == 1) | (s.ToleranceNotRaised == 1) << 1 |
                               (s.ApproxSign == 1) << 2);
  o.Tol1 = s.UpperTolerance;
  o.Tol2 = s.LowerTolerance;
  o.DimLineSpacing2 = gDimMultipleSpacing;
  o.Ende = s.Terminator;
  o.LevelMarkSize = s.LevelSymbolSize;
  return o;
}
