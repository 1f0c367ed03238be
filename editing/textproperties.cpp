// The text properties dialog and the routine that writes its choices into
// the selected flow texts.
#include "editing/textproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "annotation/flowtextstyles.h"
#include "editing/objectinfo.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "render/textfonts.h"
#include "settings/numberinput.h"
#include "state/view.h"

namespace {

// FormShow fills the Texthoehe list from these. The box is editable, so a typed height need not be
// one of them.
constexpr double kTextHeightChoices[] = {1.8, 2.5, 3.5, 5, 7, 10, 14, 20};

// Each value is a single bit, so several styles fit in one byte. StylesChanged and StylesOn use
// the same bits, and ApplyStyleBits matches them against the decoded style code of each character,
// so the values must agree with that coding.
constexpr uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8, kBackground = 16,
                  kSuperscript = 32, kSubscript = 64;

}  // namespace

TTextEigenschaften::TTextEigenschaften() {
  setObjectName("TextEigenschaften");
  setWindowTitle("Texteigenschaften");
  resize(420, 330);
  auto label = [this](const char* text, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(x, y, w, 24);
  };
  label("Schriftart:", 10, 10, 110);
  Fontlist = new QComboBox(this);
  Fontlist->setObjectName("Fontlist");
  Fontlist->setGeometry(120, 10, 290, 24);
  label("Schriftgröße:", 10, 42, 110);
  Texthoehe = new QComboBox(this);
  Texthoehe->setObjectName("Texthoehe");
  Texthoehe->setEditable(true);
  Texthoehe->lineEdit()->setMaxLength(4);
  Texthoehe->setGeometry(120, 42, 80, 24);
  label("Ausrichtung:", 10, 74, 110);
  auto button = [this](const char* name, const char* hint, int x) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(hint).left(1));
    b->setCheckable(true);
    b->setGeometry(x, 74, 26, 24);
    return b;
  };
  linksbuendig = button("linksbuendig", "Linksbündig", 120);
  zentriert = button("zentriert", "Zentriert", 148);
  rechtsbuendig = button("rechtsbuendig", "Rechtsbündig", 176);
  label("Zeilenabstand:", 10, 106, 110);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setRange(0, 300);
  SpinEdit1->setValue(100);
  SpinEdit1->setGeometry(120, 106, 70, 24);
  label("%", 195, 106, 20);

  auto* group = new QGroupBox(" Schrift ", this);
  group->setGeometry(10, 140, 400, 140);
  // The boxes are children of the group, so x and y count from its corner and not from the
  // dialog's.
  auto check = [group](const char* name, const char* caption, int x, int y) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), group);
    c->setObjectName(name);
    c->setGeometry(x, y, 180, 22);
    return c;
  };
  CheckBox2 = check("CheckBox2", "Fett", 10, 22);
  CheckBox3 = check("CheckBox3", "Kursiv", 10, 50);
  CheckBox4 = check("CheckBox4", "Unterstrichen", 10, 78);
  CheckBox1 = check("CheckBox1", "Durchgestrichen", 10, 106);
  CheckBox5 = check("CheckBox5", "Hochgestellt", 200, 22);
  CheckBox6 = check("CheckBox6", "Tiefgestellt", 200, 50);
  CheckBox7 = check("CheckBox7", "Gefüllter Hintergrund", 200, 78);

  OKButton = new QPushButton("&OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setGeometry(150, 292, 80, 26);
  BitBtn2 = new QPushButton("A&bbrechen", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(240, 292, 80, 26);
  BitBtn3 = new QPushButton("&Hilfe", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setGeometry(330, 292, 80, 26);

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (gShowInfoHelp) gShowInfoHelp(kTextPropertiesHelpTopic);
  });
  // Only the user's choices count as changes.
  connect(Fontlist, &QComboBox::activated, this, [this] { FontChanged = true; });
  // Picking from the list and typing arrive as two different signals, so both must set
  // SizeChanged. Neither is sent when FormShow sets the text by program.
  connect(Texthoehe, &QComboBox::activated, this, [this] { SizeChanged = true; });
  connect(Texthoehe->lineEdit(), &QLineEdit::textEdited, this, [this] { SizeChanged = true; });
  OnFieldExit(Texthoehe->lineEdit(), [this] { NormaliseComboNumber(Texthoehe, 0.5, 25); });
  connect(linksbuendig, &QToolButton::clicked, this, [this] { AlignmentClick(linksbuendig, 0); });
  connect(zentriert, &QToolButton::clicked, this, [this] { AlignmentClick(zentriert, 1); });
  connect(rechtsbuendig, &QToolButton::clicked, this, [this] { AlignmentClick(rechtsbuendig, 2); });
  // Unlike the signals above, valueChanged is also sent when the program sets the value. Without
  // the loading_ test, the reset in FormShow could pass for a choice of the user.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
    if (!loading_) LineSpacingChanged = true;
  });
  const std::pair<QCheckBox*, uint8_t> styles[] = {
      {CheckBox2, kBold},        {CheckBox3, kItalic},    {CheckBox4, kUnderline},
      {CheckBox1, kStrikeOut},   {CheckBox5, kSuperscript}, {CheckBox6, kSubscript},
      {CheckBox7, kBackground}};
  // box and bit are copied into each lambda. The styles array is local to the constructor, so a
  // reference to it would dangle by the time a box is clicked.
  for (const auto& [box, bit] : styles)
    connect(box, &QCheckBox::stateChanged, this, [this, box = box, bit = bit](int state) {
      StyleChanged(box, bit, state);
    });
}

// Puts every control into its "no change" state and clears the change flags. It must run before
// exec, as EditSelectedTextProperties does. loading_ stays true throughout, because setting the
// spin box and the check boxes sends the same signals as a user's click.
void TTextEigenschaften::FormShow() {
  loading_ = true;
  Fontlist->clear();
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  for (const QString& family : families) {
    Fontlist->addItem(family);
    // The item carries its own font, so each family name is shown in its own typeface, at one
    // common size.
    QFont font(family);
    font.setPointSize(8);
    Fontlist->setItemData(Fontlist->count() - 1, font, Qt::FontRole);
  }
  // Adding the first item to an empty combo box makes it the current one. Index -1 takes that
  // choice away, so no font appears to be chosen.
  Fontlist->setCurrentIndex(-1);
  Texthoehe->clear();
  for (double h : kTextHeightChoices)
    Texthoehe->addItem(QString::fromStdString(platform::FloatToText(h)));
  Texthoehe->setCurrentIndex(-1);
  Texthoehe->setEditText("");
  for (QToolButton* b : {linksbuendig, zentriert, rechtsbuendig}) b->setChecked(false);
  SpinEdit1->setValue(100);
  for (QCheckBox* box : {CheckBox2, CheckBox3, CheckBox4, CheckBox1, CheckBox5, CheckBox6, CheckBox7}) {
    // StyleChanged takes the third state away once a box is decided, so it has to be given back
    // here before the box can stand for "no change".
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  }
  // Cleared after the controls are set, so that whatever their signals did on the way leaves no
  // trace in the flags.
  FontChanged = SizeChanged = AlignmentChanged = LineSpacingChanged = false;
  StylesChanged = StylesOn = 0;
  Alignment = 0;
  loading_ = false;
  OKButton->setFocus();
}

// setChecked does not send clicked, so letting the other two buttons up does not call this method
// again.
void TTextEigenschaften::AlignmentClick(QToolButton* button, uint8_t value) {
  // One of the three is down at most; a second click lets it up again.
  for (QToolButton* b : {linksbuendig, zentriert, rechtsbuendig})
    if (b != button) b->setChecked(false);
  Alignment = value;
  AlignmentChanged = true;
}

// Records one decided style box in the two masks. Ticking CheckBox5 (32) while CheckBox6 is still
// undecided first gives StylesChanged 32 and StylesOn 32. Clearing CheckBox6 then enters this
// method again with bit 64, which gives StylesChanged 96 and StylesOn 32. The inner call has on ==
// false, so the nesting ends there.
void TTextEigenschaften::StyleChanged(QCheckBox* box, uint8_t bit, int state) {
  if (loading_) return;
  // The undecided state is no choice, so it leaves both masks alone.
  if (state == Qt::PartiallyChecked) return;
  // Once decided, a box toggles between ticked and cleared.
  box->setTristate(false);
  const bool on = state == Qt::Checked;
  StylesChanged |= bit;
  StylesOn = static_cast<uint8_t>(on ? StylesOn | bit : StylesOn & ~bit);
  // Superscript and subscript exclude each other; clearing the other box
  // counts as its change too.
  if (on && bit == kSuperscript && CheckBox6->checkState() != Qt::Unchecked)
    CheckBox6->setCheckState(Qt::Unchecked);
  if (on && bit == kSubscript && CheckBox5->checkState() != Qt::Unchecked)
    CheckBox5->setCheckState(Qt::Unchecked);
}

// The string holds one code character per text character. Bits outside changed are kept, bits
// inside it come from on: code 5 (bold, underlined) with changed 3 and on 2 becomes (5 & ~3) | 2 =
// 6, italic and underlined.
std::string ApplyStyleBits(const std::string& styles, uint8_t changed, uint8_t on) {
  if (changed == 0) return styles;
  // The string is split by code point and not by byte, since one code character may take several
  // bytes in UTF-8.
  const std::u32string codes = ToCodePoints(styles);
  std::string out;
  out.reserve(styles.size());
  for (char32_t c : codes) {
    const std::string character = FromCodePoints(std::u32string(1, c));
    const uint8_t code = DecodeStyleCodeChar(character);
    const uint8_t next = static_cast<uint8_t>((code & ~changed) | (on & changed));
    // A character whose code stays the same is copied as stored rather than encoded anew.
    out += next == code ? character : EncodeStyleCodeChar(next);
  }
  return out;
}

void EditSelectedTextProperties() {
  auto* dialog = CreateInformationDialog<TTextEigenschaften>("texteigenschaften");
  if (!dialog) return;
  dialog->FormShow();
  dialog->setModal(true);
  // Leaving here on cancel comes before the undo copy, so a cancelled dialog changes no text and
  // adds no undo step.
  if (dialog->exec() != QDialog::Accepted) return;

  const std::string fontName = dialog->Fontlist->currentText().toStdString();
  NormaliseComboNumber(dialog->Texthoehe, 0.5, 100);
  double height = 0.5;
  platform::TryStrToFloatAnySeparator(dialog->Texthoehe->currentText().toStdString(), height);
  // An empty name would wipe out the font of every selected text, so it counts as no change even
  // when the flag is set.
  const bool fontChanged = dialog->FontChanged && !fontName.empty();
  const bool sizeChanged = dialog->SizeChanged;
  // Must come before the loop, which overwrites the stored texts one by one.
  CopySelectionForUndo();

  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetSelected(i) != 1 || GetObjectKind(i) != kKindFlowText) continue;
    double x = 0, y = 0;
    uint8_t lineCount = 0;
    GetFlowTextLines(i, x, y, lineCount);
    std::string font;
    float fontHeight = 0, boxWidth = 0, angle = 0;
    uint8_t alignment = 0, gradient = 0, direction3D = 0, depth3D = 0, lineSpacing = 100;
    // The attributes can only be written back as a full set. All of them are read first, and those
    // the user left alone return with the values each text already had.
    GetFlowTextAttributes(i, font, fontHeight, boxWidth, angle, alignment, gradient, direction3D, depth3D,
                          lineSpacing);
    if (fontChanged) font = fontName;
    if (sizeChanged) fontHeight = static_cast<float>(height);
    if (dialog->AlignmentChanged) alignment = dialog->Alignment;

    // The styles are changed before the width is measured, because the measuring below reads
    // gFlowTextStyles and has to see the new ones.
    if (dialog->StylesChanged != 0) {
      for (int k = 1; k <= lineCount; ++k)
        gFlowTextStyles[k] = ApplyStyleBits(gFlowTextStyles[k], dialog->StylesChanged, dialog->StylesOn);
      SetFlowTextStyles(i, lineCount);
    }
    if (fontChanged || sizeChanged) {
      // The box follows the widest line in the new font and size.
      const std::string savedFont = gFlowTextFontName;
      const uint16_t savedHeight = gTextFontHeight;
      gFlowTextFontName = font;
      // The height is passed on in tenths, enlarged by 1.38: a fontHeight of 5 gives 5 * 1.38 * 10
      // = 69. The clamp keeps the result within the 16 bits of gTextFontHeight.
      gTextFontHeight = static_cast<uint16_t>(
          std::clamp<double>(platform::Round(fontHeight * 1.38 * 10.0), 0.0, 65535.0));
      int32_t widest = 0;
      for (int k = 1; k <= lineCount; ++k)
        widest = std::max(widest, MeasureStyledLineWidth(gFlowTextLines[k], gFlowTextStyles[k]));
      // Font name and height were only lent to the measuring and go back to their old values, so
      // the next text and later code do not inherit them.
      gFlowTextFontName = savedFont;
      gTextFontHeight = savedHeight;
      gFlowTextWidth = widest;
      // widest is in tenths of the box unit: 432 gives 43.2, stored as 43.
      boxWidth = static_cast<float>(platform::Round(widest / 10.0));
    }
    SetFlowTextAttributes(i, font, fontHeight, boxWidth, angle, alignment, gradient, direction3D, depth3D,
                          lineSpacing);
  }
  // The loop wrote each text's old spacing back unchanged. The new one is set here by a single
  // call for the whole selection.
  if (dialog->LineSpacingChanged) {
    // Stored in one byte: larger spacings are kept at 255 % rather than
    // wrapping round to a small one.
    ApplyLineSpacingToSelection(static_cast<uint16_t>(std::min(dialog->SpinEdit1->value(), 255)));
  }
  SelectionChanged();
  Host().rahmenloeschen();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}
