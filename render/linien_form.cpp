// The line-style dialog (see linien_form.h).
#include "render/linien_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "kernel/objectstore.h"
#include "platform/canvas.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/schraffur_dlg.h"
#include "render/styledlines.h"
#include "settings/dialogkit.h"
#include "settings/numberinput.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/folders.h"
#include "state/view.h"
#include "state/window.h"

using namespace dialogkit;

namespace {

// Lets the user edit twenty simple dash patterns and twenty complex patterns of twelve sections
// each, with a live preview. Changes go straight into the shared tables LinePatternNames,
// gComplexPatterns, SectionCodes and gDashTable; TakeCancelState copies these when the window is
// shown and RestoreCancelState brings them back on cancel. FillLists, setzemuster and
// SimplePatternChosen carry the tables into the widgets, with guard_ set so that handlers do not
// take such updates for input. DrawLinePatternPreview draws the preview box and the small pictures
// in ExtraImage; it knows complex patterns as 1..20 and the editable simple ones as 71..90.
const char* const kColumns[10] = {"Punkt",  "kurze Linie", "lange Linie", "senkrechte Linie", "schräge Linie",
                                  "schräge Linie", "Quadrat", "Raute", "Kreis", "Füllung"};
// Indexed by column - 7, so the order must follow the columns "Quadrat", "Raute" and "Kreis".
constexpr uint8_t kShapeBits[3] = {kSectionSquare, kSectionDiamond, kSectionCircle};
constexpr const char* kFilter = "Linienmuster (*.tlm)|*.tlm";

// absolutePath ends without a slash; it is added because callers expect a folder in the same form
// as gProgramFolder, to which file names are appended directly.
std::string FolderOf(const std::string& path) {
  if (path.empty()) return gProgramFolder;
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
}

}  // namespace

// Returns the new code of a section after a click on column 1..10, without touching any table.
// Bits 0 and 1 work as a pair: 1 alone is a dot, 2 a long line, 3 a short line. Beside a shape,
// bit 0 means that the shape is filled, which is why columns 1 and 10 toggle the same bit. The
// remaining bits are independent marks.
uint8_t SectionCodeAfterClick(uint8_t code, int column) {
  switch (column) {
    case 1:
    case 10:
      return (code & 1) == 0 ? code + 1 : code - 1;
    case 2:
      if (code == 2 || code == 1 || code == 0) return 3;
      if (code == 3) return 0;
      // A section that carries marks besides the line bits keeps its code: a long line with a
      // vertical tick (2 + 4 = 6) is not turned into a short line.
      return code;
    case 3:
      if (code == 3 || code == 1) return 2;
      if (code & 2) return code & ~2;
      code |= 2;
      // Dot and fill give way to the long line: a filled square, 33, becomes 35 and then 34.
      if (code & 1) code &= ~1;
      return code;
    case 4: return code ^ kSectionVertical;
    case 5: return code ^ kSectionOblique;
    case 6: return code ^ kSectionObliqueBack;
    case 7:
    case 8:
    case 9: {
      const uint8_t bit = kShapeBits[column - 7];
      // Removing the only shape also removes its fill; otherwise the leftover bit 0 would turn
      // into a dot. With two shapes the fill stays for the other one: 97 minus the square's 32 is
      // 65.
      if (code == bit + 1) return 0;
      if (code & bit) return code & ~bit;
      // Bit 0 changes its meaning once a shape is added, so a dot is dropped first, and so is a
      // short line; neither may show up as a fill. A long line is kept: 2 with a square becomes
      // 34.
      if (code == 1) code = 0;
      if ((code & 3) == 3) code &= ~3;
      return code | bit;
    }
    default: return code;
  }
}

Tlinien_form::Tlinien_form(QWidget* parent) : QDialog(parent) {
  setObjectName("linien_form");
  setWindowTitle(U("Eigene Linienstile"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* main = new QVBoxLayout(this);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  auto* simple = Named(new QWidget, "TabSheet1");
  auto* complex = Named(new QWidget, "TabSheet2");
  PageControl1->addTab(simple, U("Einfache Muster"));
  PageControl1->addTab(complex, U("Komplexe Muster"));
  main->addWidget(PageControl1);

  auto* s = new QVBoxLayout(simple);
  auto* sRow = new QHBoxLayout;
  ComboBox1 = Named(new QComboBox(simple), "ComboBox1");
  Button5 = Button(simple, "Button5", "Umbenennen...");
  sRow->addWidget(ComboBox1, 1);
  sRow->addWidget(Button5);
  s->addLayout(sRow);
  QGroupBox* lengths = Group(simple, "GroupBox1", " Strichlängen ");
  auto* lg = new QGridLayout(lengths);
  for (int i = 0; i < 12; ++i) {
    const std::string name = "abstand" + std::to_string(i + 1);
    abstand[i] = Spin(lengths, name.c_str(), 0, 100, 1, 0.5f);
    // The typed length counts to 1/100 mm, though the field shows one decimal.
    abstand[i]->OnExit = [this, i](TFSpinEdit* e) {
      // The value is read before the field is normalised, since the rewritten text could hold
      // fewer decimals than were typed.
      const double v = TypedValue(e, 0, 100);
      NormaliseNumberInput(e, 0, 100);
      LengthChanged(i, v);
    };
    abstand[i]->OnUpDownClick = [this, i](TFSpinEdit* e) { LengthChanged(i, e->Value()); };
    // Pairs of pen-down and pen-up lengths share a row: field 5 lands in row 2, label in column 2
    // and input in column 3.
    lg->addWidget(new QLabel(U(i % 2 == 0 ? "Stift unten:" : "Stift oben:"), lengths), i / 2, (i % 2) * 2);
    lg->addWidget(abstand[i], i / 2, (i % 2) * 2 + 1);
  }
  s->addWidget(lengths);
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { SimplePatternChosen(); });
  connect(Button5, &QPushButton::clicked, this, [this] { RenameClick(false); });

  auto* c = new QVBoxLayout(complex);
  auto* cRow = new QHBoxLayout;
  namen = Named(new QComboBox(complex), "namen");
  rename_btn = Button(complex, "rename_btn", "Umbenennen...");
  cRow->addWidget(namen, 1);
  cRow->addWidget(rename_btn);
  c->addLayout(cRow);
  QGroupBox* definition = Group(complex, "GroupBox2", " Definition ");
  auto* dg = new QGridLayout(definition);
  for (int k = 0; k < 10; ++k) dg->addWidget(new QLabel(U(kColumns[k]), definition), 0, k + 1);
  for (int i = 0; i < 12; ++i) {
    dg->addWidget(new QLabel(QString("Abschnitt %1").arg(i + 1), definition), i + 1, 0);
    for (int k = 0; k < 10; ++k) {
      auto* box = new QCheckBox(definition);
      box->setObjectName(QString("CheckBox%1").arg(10 * i + k + 1));
      Sections[i][k] = box;
      dg->addWidget(box, i + 1, k + 1);
      // clicked comes from the user only, not from setChecked, so setzemuster and
      // UpdateRowEnabling can set the boxes without ending up in SectionClick. Row and column are
      // passed counted from 1.
      connect(box, &QCheckBox::clicked, this, [this, i, k] { SectionClick(i + 1, k + 1); });
    }
  }
  c->addWidget(definition);
  RadioButton1 = Radio(complex, "RadioButton1", "Abschnittslänge abhängig von der Stiftbreite");
  RadioButton1->setChecked(true);
  auto* fixed = new QHBoxLayout;
  RadioButton2 = Radio(complex, "RadioButton2", "Abschnittslänge fest: ");
  FSpinEdit1 = Spin(complex, "FSpinEdit1", 0.01f, 10, 2, 1);
  FSpinEdit1->SetValue(1.0f);
  fixed->addWidget(RadioButton2);
  fixed->addWidget(FSpinEdit1);
  fixed->addWidget(new QLabel("mm", complex));
  c->addWidget(RadioButton1);
  c->addLayout(fixed);
  connect(namen, qOverload<int>(&QComboBox::activated), this, [this] {
    setzemuster();
    PreviewSelected();
  });
  connect(rename_btn, &QPushButton::clicked, this, [this] { RenameClick(true); });
  connect(RadioButton1, &QRadioButton::clicked, this, [this] {
    if (guard_) return;
    gComplexPatterns[ComplexIndex()].FixedSectionLength = 0;
    PreviewSelected();
  });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] {
    if (guard_) return;
    gComplexPatterns[ComplexIndex()].FixedSectionLength = 1;
    PreviewSelected();
  });
  // textChanged also fires when the program changes the text. Without guard_, showing another
  // pattern could write the field back into the table.
  connect(FSpinEdit1, &QLineEdit::textChanged, this, [this] {
    if (guard_) return;
    double v = 0;
    // A value that cannot be read is ignored.
    if (platform::TryStrToFloatAnySeparator(FSpinEdit1->text().toStdString(), v))
      gComplexPatterns[ComplexIndex()].SectionLength = static_cast<float>(v);
    PreviewSelected();
  });
  // Connected after both tabs are in place, because adding the first tab already changes the
  // current index.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (!guard_) PreviewSelected();
  });

  LinienVorschau = Named(new QLabel(this), "LinienVorschau");
  LinienVorschau->setFixedSize(300, 40);
  main->addWidget(new QLabel(U("Vorschau"), this));
  main->addWidget(LinienVorschau);
  auto* buttons = new QHBoxLayout;
  ok_button = Button(this, "ok_button", "&OK");
  ok_button->setDefault(true);
  Button2 = Button(this, "Button2", "A&bbrechen");
  Button3 = Button(this, "Button3", "&Hilfe");
  AlsStandard_Btn = Button(this, "AlsStandard_Btn", "als &Standard");
  Button1 = Button(this, "Button1", "&Laden...");
  Button4 = Button(this, "Button4", "S&peichern...");
  for (QPushButton* b : {ok_button, Button2, Button3, AlsStandard_Btn, Button1, Button4}) buttons->addWidget(b);
  main->addLayout(buttons);
  connect(ok_button, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(Button3, &QPushButton::clicked, this, [] { ShowDialogHelp(kLineStyleHelpTopic); });
  connect(AlsStandard_Btn, &QPushButton::clicked, this, [this] { StandardClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { SaveClick(); });

  // These steps need the finished widgets: RenderLines draws at the size of LinienVorschau and
  // reads the check boxes. The window need not be visible, so the pictures exist as soon as the
  // object does.
  Linien_form = this;
  gRenderLinePatternPictures = [this] { RenderLines(); };
  TakeCancelState();
  RenderLines();
}

Tlinien_form::~Tlinien_form() {
  // The callback holds this pointer, so it has to go together with the object. Another instance
  // that has registered itself since then is left alone.
  if (Linien_form == this) {
    Linien_form = nullptr;
    gRenderLinePatternPictures = nullptr;
  }
}

// Always 1..20: an empty list has current index -1, which is clamped to the first pattern.
int Tlinien_form::ComplexIndex() const { return std::clamp(namen->currentIndex(), 0, 19) + 1; }
int Tlinien_form::SimpleIndex() const { return std::clamp(ComboBox1->currentIndex(), 0, 19) + 1; }

void Tlinien_form::TakeCancelState() {
  for (int i = 0; i <= 40; ++i) cancel_.names[i] = LinePatternNames[i];
  std::copy(std::begin(gComplexPatterns), std::end(gComplexPatterns), cancel_.complex);
  std::memcpy(cancel_.sections, SectionCodes, sizeof cancel_.sections);
  std::copy(std::begin(gDashTable), std::end(gDashTable), cancel_.dashes);
}

void Tlinien_form::RestoreCancelState() {
  for (int i = 0; i <= 40; ++i) LinePatternNames[i] = cancel_.names[i];
  std::copy(std::begin(cancel_.complex), std::end(cancel_.complex), gComplexPatterns);
  std::memcpy(SectionCodes, cancel_.sections, sizeof cancel_.sections);
  // Only entries 12..31 belong to the twenty simple patterns (11 + SimpleIndex), so only these are
  // put back, although the whole table was copied.
  for (int e = 12; e <= 31; ++e) gDashTable[e] = cancel_.dashes[e];
}

void Tlinien_form::FillLists() {
  guard_ = true;
  namen->clear();
  ComboBox1->clear();
  // One name table serves both lists: 1..20 are the complex patterns, 21..40 the simple ones.
  for (int i = 1; i <= 20; ++i) {
    namen->addItem(QString::fromStdString(LinePatternNames[i]));
    ComboBox1->addItem(QString::fromStdString(LinePatternNames[20 + i]));
  }
  // Both lists return to their first entry, so callers must run setzemuster and
  // SimplePatternChosen afterwards to bring the other widgets into line.
  namen->setCurrentIndex(0);
  ComboBox1->setCurrentIndex(0);
  guard_ = false;
}

void Tlinien_form::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void Tlinien_form::FormShow() {
  closedByButton_ = false;
  // Taken anew each time the window is shown and before any input, so that cancelling undoes just
  // this session's changes.
  TakeCancelState();
  FillLists();
  ok_button->setFocus();
  setzemuster();
  SimplePatternChosen();
  // Comes last because SimplePatternChosen has just drawn a simple pattern into the box, whichever
  // tab is in front.
  PreviewSelected();
}

void Tlinien_form::PreviewSelected() {
  if (PageControl1->currentIndex() == 0)
    DrawLinePatternPreview(SimpleIndex() + 70);
  else
    DrawLinePatternPreview(ComplexIndex());
}

void Tlinien_form::DrawPreviewInto(QImage& image, int number, int pen) {
  platform::Canvas canvas(image);
  canvas.FillRect(0, 0, image.width(), image.height(), 0xFFFFFF);
  // 98 is the preview box, which gets a frame; 99 is used for the small pictures, which do not.
  if (pen == 98) {
    canvas.SetPen(0);
    canvas.SetBrushClear();
    canvas.Rectangle(0, 0, image.width(), image.height());
  }
  const double y = static_cast<double>(platform::Round(image.height() / 2.0));
  // Complex pattern numbers are shifted into the line-style range, 1 becoming 12; numbers from 70
  // up are passed on as they are.
  DrawStyledLine(canvas, pen, 0, y, image.width(), y, number < 70 ? number + 11 : number, 1);
}

void Tlinien_form::DrawLinePatternPreview(int number, bool picture) {
  const double zoom = gZoom;
  // Previews use a fixed zoom, independent of the drawing's. gZoom is shared, so the old value
  // must be restored on every path; catching all exceptions below ensures that a failed drawing
  // still gets there.
  gZoom = 0.125;
  try {
    Preview = QImage(LinienVorschau->width(), LinienVorschau->height(), QImage::Format_RGB32);
    DrawPreviewInto(Preview, number, 98);
    LinienVorschau->setPixmap(QPixmap::fromImage(Preview));
    // Closes the gap between the two number ranges: 1..20 keep their slot, 71..124 move to 21..74.
    const int slot = number <= 70 || number > 124 ? number : number - 50;
    if (picture && slot >= 1 && slot <= 74) {
      if (ExtraImage[slot].isNull()) ExtraImage[slot] = QImage(60, 12, QImage::Format_RGB32);
      DrawPreviewInto(ExtraImage[slot], number, 99);
    }
  } catch (...) {
    // A pattern that cannot be drawn leaves the box as it is.
  }
  // Complex patterns only. The rules are applied to the check boxes as they stand, so setzemuster
  // has to run first when another pattern is selected.
  if (number < 70) UpdateRowEnabling();
  gZoom = zoom;
}

void Tlinien_form::RenderLines() {
  for (int k = 1; k <= 20; ++k) DrawLinePatternPreview(k);
  for (int s = 71; s <= 124; ++s) DrawLinePatternPreview(s);
  // Each call above also paints the preview box, so the selected pattern has to be drawn again.
  // While the window is hidden this is left to FormShow.
  if (isVisible()) PreviewSelected();
}

void Tlinien_form::setzemuster() {
  guard_ = true;
  // SectionCodes counts patterns from 0 but gComplexPatterns from 1, hence n - 1 in one place and
  // n in the other.
  const int n = ComplexIndex();
  for (int i = 0; i < 12; ++i) {
    const uint8_t c = SectionCodes[n - 1][i];
    Sections[i][0]->setChecked(c == 1);
    Sections[i][1]->setChecked((c & 3) == 3);
    Sections[i][2]->setChecked((c & 2) && !(c & 1));
    const uint8_t bits[6] = {4, 8, 16, 32, 64, 128};
    for (int k = 0; k < 6; ++k) Sections[i][3 + k]->setChecked(c & bits[k]);
    // An odd code above 32 must contain 32, 64 or 128, that is, a shape; then bit 0 is a fill. So
    // 33 ticks "Quadrat" and "Füllung", while 1 ticks "Punkt" alone.
    Sections[i][9]->setChecked((c & 1) && c > 32);
  }
  (gComplexPatterns[n].FixedSectionLength == 1 ? RadioButton2 : RadioButton1)->setChecked(true);
  FSpinEdit1->SetValue(gComplexPatterns[n].SectionLength);
  guard_ = false;
}

// Disables boxes that cannot be combined: a fill needs a shape, a dot stands alone, and a short
// line excludes shapes. Only the widgets change here; SectionCodes is left as it is.
void Tlinien_form::UpdateRowEnabling() {
  for (auto& row : Sections) {
    const bool shape = row[6]->isChecked() || row[7]->isChecked() || row[8]->isChecked();
    row[9]->setEnabled(shape);
    if (!shape) row[9]->setChecked(false);
    bool other = false;
    for (int k = 1; k <= 8; ++k) other = other || row[k]->isChecked();
    row[0]->setEnabled(!other);
    if (other) row[0]->setChecked(false);
    row[1]->setEnabled(!shape);
    if (shape) row[1]->setChecked(false);
  }
}

void Tlinien_form::SectionClick(int row, int column) {
  if (guard_) return;
  uint8_t& code = SectionCodes[ComplexIndex() - 1][row - 1];
  // Works from the stored code, not from the box that Qt has just toggled. setzemuster then sets
  // all boxes from the result, which also reverts a click that changed nothing.
  code = SectionCodeAfterClick(code, column);
  setzemuster();
  DrawLinePatternPreview(ComplexIndex());
}

void Tlinien_form::SimplePatternChosen() {
  const TDashEntry& e = gDashTable[11 + SimpleIndex()];
  guard_ = true;
  for (int i = 0; i < 12; ++i) abstand[i]->SetValue(static_cast<float>(e.Dashes[i]));
  guard_ = false;
  DrawLinePatternPreview(SimpleIndex() + 70);
}

void Tlinien_form::LengthChanged(int field, double value) {
  if (guard_) return;
  TDashEntry& e = gDashTable[11 + SimpleIndex()];
  // Rounded to hundredths: 2.347 becomes 235 / 100 = 2.35.
  e.Dashes[field] = static_cast<double>(platform::Round(value * 100)) / 100;
  double total = 0;
  for (double d : e.Dashes) total += d;
  // The total is derived from the lengths and has to follow each change; all twelve entries count,
  // including those of length 0.
  e.TotalLength = total;
  e.DashCount = 12;
  DrawLinePatternPreview(SimpleIndex() + 70);
}

void Tlinien_form::RenameClick(bool complex) {
  QComboBox* list = complex ? namen : ComboBox1;
  const int index = complex ? ComplexIndex() : 20 + SimpleIndex();
  std::string name = LinePatternNames[index];
  // The dialog edits a copy, so a cancelled rename leaves both the table and the list untouched.
  if (AskHatchName(name, false, "Linienstil-Namen ändern", "Name für Linienstil:")) {
    LinePatternNames[index] = name;
    list->setItemText(list->currentIndex(), QString::fromStdString(name));
  }
  DrawLinePatternPreview(ComplexIndex());
}

void Tlinien_form::LoadClick() {
  // The question is asked only when the drawing holds objects, since these may use the patterns
  // about to be replaced.
  if (gObjectCount > 0 &&
      platform::ShowMessage(platform::MsgType::Warning,
                            "Laden neuer Linienmuster überschreibt die vorhandenen selbstdefinierten "
                            "Linienmuster in der Zeichnung! Fortfahren?",
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  platform::FileDialogRequest request;
  request.title = "Linienmuster laden";
  request.folder = FolderOf(gLastLinePatternFile);
  request.filter = kFilter;
  std::string chosen;
  if (!platform::AskFileName(request, chosen) || !QFileInfo::exists(QString::fromStdString(chosen))) return;
  gLastLinePatternFile = chosen;
  ReadLinePatternFile(chosen);
  // The loaded patterns are shown; "A&bbrechen" still returns to the state
  // the window was opened with.
  FillLists();
  setzemuster();
  SimplePatternChosen();
  RenderLines();
  PreviewSelected();
}

void Tlinien_form::SaveClick() {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Linienmuster speichern";
  request.folder = WritableSaveFolder(FolderOf(gLastLinePatternFile));
  request.filter = kFilter;
  std::string chosen;
  if (!platform::AskFileName(request, chosen)) return;
  // A name typed without an extension gets ".tlm"; one with a different extension is kept.
  if (QFileInfo(QString::fromStdString(chosen)).suffix().isEmpty()) chosen += ".tlm";
  gLastLinePatternFile = chosen;
  WriteLinePatternFile(chosen);
}

void Tlinien_form::StandardClick() {
  const std::string path = gProgramFolder + "standard.tlm";
  // Overwrites an existing standard.tlm only; when there is none, the click has no effect.
  if (QFileInfo::exists(QString::fromStdString(path))) WriteLinePatternFile(path);
}

void Tlinien_form::OkClick() {
  closedByButton_ = true;
  // The line patterns are saved with the drawing.
  gDrawingChanged = 1;
  accept();
}

void Tlinien_form::CancelClick() {
  closedByButton_ = true;
  RestoreCancelState();
  // The pictures still show the discarded edits and are redrawn from the restored tables.
  RenderLines();
  // The base class is named explicitly: the override of reject calls CancelClick, so a plain call
  // would recurse without end.
  QDialog::reject();
}

// Escape and the window's close button arrive here in Qt, so both undo the changes just as
// "A&bbrechen" does.
void Tlinien_form::reject() { CancelClick(); }

void ShowLineStyleDialog() {
  // The constructor stores the object in Linien_form itself, so the result of new needs no
  // assignment. Closing merely hides the window, and the next call shows the same object again.
  if (!Linien_form) new Tlinien_form;  // lives for the rest of the run
  Linien_form->show();
  Linien_form->raise();
}
