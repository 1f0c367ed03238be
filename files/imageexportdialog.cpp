// The image export dialog and the export it starts.
#include "files/imageexportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "files/imageexport.h"
#include "kernel/host.h"
#include "platform/filedialog.h"
#include "settings/numberinput.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/folders.h"
#include "state/sheets.h"
#include "state/window.h"

namespace {

// Lets the user choose size, resolution, format, colours and quality of an exported picture, shows
// what the result will look like, and starts the export. The choices arrive in the globals
// gExportWidth, gExportHeight and gExportFormat, which ExportImage reads, so they must be set
// before it is called. Previews have two stages: vorschau renders the drawing anew, and vorschau2
// encodes that picture again with the current format, colours and quality. While FormShow fills
// the controls, showing_ holds both stages back, and one preview is made at the end. OK stores the
// settings and exports; the cancel button puts back the size noted when the dialog was shown.
struct TSizeChoice {
  int code;
  const char* caption;
  int32_t width, height;
};
// The size choices in the order of the group "Größe".
constexpr TSizeChoice kSizeChoices[] = {
    {1, "wie Ansicht", 0, 0},          {10, "320*200", 320, 200},     {2, "640*480", 640, 480},
    {3, "800*600", 800, 600},          {4, "1024*768", 1024, 768},    {5, "1152*864", 1152, 864},
    {6, "1280*960", 1280, 960},        {8, "1280*1024", 1280, 1024},  {9, "1400*1050", 1400, 1050},
    {7, "1600*1200", 1600, 1200},      {14, "beliebiges Format", 0, 0},
};
// The one choice whose size comes from the two number fields. "wie Ansicht" also has no size in
// the table, but its 0 x 0 is passed on and makes RenderExportImage use the drawing area's size.
constexpr int kFreeSize = 14;
// The position in this table is also the index of the radio button and the ResolutionChoice that
// gets stored, so reordering it changes what stored settings mean.
constexpr int kDpi[8] = {75, 100, 150, 200, 300, 400, 500, 600};

// Both format tables follow the order of ComboBox1, whose index is used as the format number
// throughout.
constexpr const char* kFormatExtension[4] = {"BMP", "GIF", "JPG", "PNG"};
constexpr const char* kFormatFilter[4] = {"Windows-Bitmaps (*.bmp)|*.BMP", "GIF (*.gif)|*.gif",
                                          "JPEG (*.jpg)|*.jpg", "PNG (*.png)|*.PNG"};

// The temporary file of the format preview.
std::string PreviewFile(int format) {
  // The extension matters: WriteExportImage selects the encoder by it.
  return QDir::temp().filePath(QString("0X1Y2Z3A.") + kFormatExtension[std::clamp(format, 0, 3)]).toStdString();
}

void SetItems(QComboBox* box, const QStringList& items) {
  // Clearing and refilling would otherwise fire currentIndexChanged and start a preview for each
  // step. FormatChange makes one preview after its refills.
  box->blockSignals(true);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(0);
  box->blockSignals(false);
}

// Rounded to whole KByte: 1536 bytes show as 2, and fewer than 512 show as 0.
QString KByte(double bytes) { return QString::number(std::lround(bytes / 1024.0)) + " KByte"; }

// A preview picture, scaled down to the room its area has.
void ShowFittedPicture(QLabel* label, const QScrollArea* area, const QImage& image) {
  if (image.isNull()) {
    label->clear();
    return;
  }
  const QSize room = area->viewport()->size();
  // Smaller pictures keep their size. One of 1240 x 1754 in a room of 260 x 260 is shown at about
  // 184 x 260.
  const bool larger = image.width() > room.width() || image.height() > room.height();
  const QImage shown =
      larger && !room.isEmpty() ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image;
  label->setPixmap(QPixmap::fromImage(shown));
  // The scroll area does not resize its widget by default, so the label has to take the picture's
  // size itself.
  label->resize(shown.size());
}

}  // namespace

// For the free size and for unknown codes the result is false, and width and height keep their
// values.
bool SizeChoicePixels(int code, int32_t& width, int32_t& height) {
  for (const TSizeChoice& c : kSizeChoices)
    if (c.code == code && code != kFreeSize) {
      width = c.width;
      height = c.height;
      return true;
    }
  return false;
}

int ResolutionDpi(int item) { return kDpi[std::clamp(item, 0, 7)]; }

// Returns red, green and blue in one number, judged by three bytes per pixel. A4 at 150 dpi needs
// about 6.5 million bytes and stays black, 300 dpi needs 26 million and turns orange, and 600 dpi
// needs 104 million and turns red.
uint32_t ResolutionLabelColour(int64_t width, int64_t height) {
  const int64_t bytes = width * height * 3;
  if (bytes < 16793600) return 0x000000;
  if (bytes < 67108864) return 0xFF8000;
  return 0xFF0000;
}

bool ExportImage(bool saveSheet, int colourChoice, int qualityChoice) {
  const int format = std::clamp<int>(gExportFormat, 0, 3);
  // Set during the file dialog too. A cancelled dialog clears it here; otherwise ExportImageTo
  // does.
  gBusy = 1;
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Als Bild oder fürs Web speichern";
  // The proposal: the last name up to the first point of its file name.
  const QFileInfo last(QString::fromStdString(gImageExportFileName));
  if (!gImageExportFileName.empty()) {
    request.folder = last.path().toStdString();
    // For "plan.v2.png" the proposal is "plan", so the extension of the format now chosen can be
    // added.
    request.fileName = last.fileName().section('.', 0, 0).toStdString();
  } else {
    request.folder = UserFilesFolder();  // beside the drawing
  }
  request.filter = kFormatFilter[format];
  std::string chosen;
  if (!platform::AskFileName(request, chosen)) {
    gBusy = 0;
    return false;
  }
  // An extension the user typed is kept and decides the format: "a.png" is written as PNG even if
  // the dialog was set to BMP.
  if (QFileInfo(QString::fromStdString(chosen)).suffix().isEmpty())
    chosen += std::string(".") + kFormatExtension[format];
  // Remembered before the export runs, so the next proposal uses this name even if writing fails.
  gImageExportFileName = chosen;
  TBitmapExportOpt options;
  options.Width = gExportWidth;
  options.Height = gExportHeight;
  options.SaveSheet = saveSheet;
  options.ColourChoice = static_cast<uint8_t>(colourChoice);
  options.QualityChoice = static_cast<uint8_t>(qualityChoice);
  return ExportImageTo(chosen, options);
}

// Builds the controls with neutral values; the stored settings come in later through FormShow. The
// widgets are owned by their Qt parents, so the members are plain pointers that need no deleting.
TBilddialog::TBilddialog(QWidget* parent) : QDialog(parent) {
  setObjectName("bilddialog");
  setWindowTitle("Als Bild oder fürs Web speichern");
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);

  SizeGroup = new QGroupBox("Größe", this);
  auto* sizeBox = new QGridLayout(SizeGroup);
  int row = 0;
  for (const TSizeChoice& c : kSizeChoices) {
    auto* b = new QRadioButton(c.caption, SizeGroup);
    b->setObjectName(QString("RadioButton%1").arg(c.code));
    // Indexed by code, not by position in the group. Codes that no choice uses, such as 11 to 13,
    // have no button, which is why readers test for null.
    sizeButtons_[c.code] = b;
    sizeBox->addWidget(b, row++, 0, 1, 2);
    const int code = c.code;
    // clicked answers the user but not setChecked, so FormShow has to call the handler itself
    // after checking a button.
    connect(b, &QRadioButton::clicked, this, [this, code] { SizeChoiceClick(code); });
  }
  sizeButtons_[1]->setChecked(true);
  edit2 = new TFSpinEdit(SizeGroup);
  edit3 = new TFSpinEdit(SizeGroup);
  edit2->setObjectName("edit2");
  edit3->setObjectName("edit3");
  for (TFSpinEdit* e : {edit2, edit3}) {
    // SizeFieldExit corrects its input to the same limits, so both places have to change together.
    e->MinValue = 100;
    e->MaxValue = 4800;
    e->Increment = 1;
    e->Precision = 0;
    e->OnExit = [this](TFSpinEdit*) { SizeFieldExit(); };
  }
  sizeBox->addWidget(new QLabel("Breite:", SizeGroup), row, 0);
  sizeBox->addWidget(edit2, row++, 1);
  sizeBox->addWidget(new QLabel("Höhe:", SizeGroup), row, 0);
  sizeBox->addWidget(edit3, row++, 1);
  left->addWidget(SizeGroup);

  RadioGroup1 = new QGroupBox("Auflösung", this);
  auto* dpiBox = new QGridLayout(RadioGroup1);
  for (int k = 0; k < 8; ++k) {
    Dpi[k] = new QRadioButton(QString("%1 DPI").arg(kDpi[k]), RadioGroup1);
    dpiBox->addWidget(Dpi[k], k, 0, 1, 2);
    connect(Dpi[k], &QRadioButton::clicked, this, [this] { ResolutionClick(); });
  }
  Dpi[0]->setChecked(true);
  WidthValue = new QLabel(RadioGroup1);
  HeightValue = new QLabel(RadioGroup1);
  dpiBox->addWidget(new QLabel("Breite: ", RadioGroup1), 8, 0);
  dpiBox->addWidget(WidthValue, 8, 1);
  dpiBox->addWidget(new QLabel("Höhe:", RadioGroup1), 9, 0);
  dpiBox->addWidget(HeightValue, 9, 1);
  // Shares its place with the size group; SaveSheetClick shows one of the two.
  RadioGroup1->hide();
  left->addWidget(RadioGroup1);

  CheckBox1 = new QCheckBox("Blatt speichern", this);
  left->addWidget(CheckBox1);
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { SaveSheetClick(); });

  left->addWidget(new QLabel("Dateiformat", this));
  ComboBox1 = new QComboBox(this);
  ComboBox1->addItems({"BMP", "GIF", "JPG", "PNG"});
  left->addWidget(ComboBox1);
  left->addWidget(new QLabel("Farben", this));
  ComboBox2 = new QComboBox(this);
  ComboBox2->addItems({"Truecolor", "256 Farben", "16 Farben", "Monochrom"});
  left->addWidget(ComboBox2);
  GroupBox4 = new QGroupBox("Qualität", this);
  auto* qualityBox = new QVBoxLayout(GroupBox4);
  ComboBox3 = new QComboBox(GroupBox4);
  qualityBox->addWidget(ComboBox3);
  ComboBox3->setEnabled(false);
  left->addWidget(GroupBox4);
  // Set before the signals are connected, so building the dialog starts no preview.
  for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3}) b->setCurrentIndex(0);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FormatChange(); });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { vorschau2(); });
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { vorschau2(); });

  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("A&bbrechen", this);
  HelpButton = new QPushButton("&Hilfe", this);
  StandardButton = new QPushButton("als &Standard", this);
  StandardButton->hide();
  OkButton->setDefault(true);
  CancelButton->setProperty("Cancel", true);
  for (QPushButton* b : {OkButton, CancelButton, HelpButton}) buttons->addWidget(b);
  left->addLayout(buttons);
  left->addStretch();
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(502);
  });
  connect(StandardButton, &QPushButton::clicked, this, [this] { StoreDefaults(); });

  // The two previews side by side, each with its size below.
  // The pictures are shown whole, made smaller to fit where they are larger.
  auto addPreview = [&](const char* caption, QLabel*& imageLabel, QLabel*& sizeLabel, QScrollArea*& area) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, this));
    auto* scroll = new QScrollArea(this);
    // The references fill the dialog's members, so one lambda can build both columns.
    area = scroll;
    imageLabel = new QLabel;
    // The scroll area takes ownership of the label, which was made without a parent.
    scroll->setWidget(imageLabel);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setMinimumSize(260, 260);
    column->addWidget(scroll, 1);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Größe:", this));
    sizeLabel = new QLabel(this);
    line->addWidget(sizeLabel);
    column->addLayout(line);
    top->addLayout(column, 1);
  };
  addPreview("Original", Pmultiimage1, Label7, originalArea_);
  addPreview("Gespeichert", Pmultiimage2, Label8, writtenArea_);
}

// Null for a code outside 0..14 as well as for one without a button, so a stored value can be
// passed in unchecked if the result is tested.
QRadioButton* TBilddialog::SizeButton(int code) const {
  return code >= 0 && code < 15 ? sizeButtons_[code] : nullptr;
}

int TBilddialog::CheckedSizeCode() const {
  for (int code = 0; code < 15; ++code)
    if (sizeButtons_[code] && sizeButtons_[code]->isChecked()) return code;
  // With no button checked, "wie Ansicht" applies.
  return 1;
}

void TBilddialog::EnableSizeFields(bool enabled) {
  for (TFSpinEdit* e : {edit2, edit3}) {
    e->setEnabled(enabled);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, e->palette().color(enabled ? QPalette::Base : QPalette::Button));
    e->setPalette(p);
  }
}

// Carries the free size from the fields into the globals, rounded to whole pixels. Callers use it
// just when the free size applies, except FormShow, which also needs a starting value.
void TBilddialog::ApplyFieldSize() {
  gExportWidth = static_cast<int32_t>(std::lround(edit2->Value()));
  gExportHeight = static_cast<int32_t>(std::lround(edit3->Value()));
}

void TBilddialog::FormShow() {
  // From here on the handlers called below still set sizes and fill boxes, but vorschau and
  // vorschau2 return at once.
  showing_ = true;
  TBitmapExportOpt o;
  LoadBitmapExportOptions(o);
  edit2->SetValue(static_cast<float>(o.Width));
  edit3->SetValue(static_cast<float>(o.Height));
  ApplyFieldSize();
  // Noted after the stored size has been applied, so this is what CancelClick puts back.
  shownWidth_ = gExportWidth;
  shownHeight_ = gExportHeight;
  if (QRadioButton* b = SizeButton(o.SizeChoice)) {
    b->setChecked(true);
    SizeChoiceClick(o.SizeChoice);
  } else {
    sizeButtons_[1]->setChecked(true);
  }
  EnableSizeFields(CheckedSizeCode() == kFreeSize);
  // Setting an index that is already current sends no signal, so the signal is blocked and
  // FormatChange is called directly: it runs exactly once in either case.
  ComboBox1->blockSignals(true);
  ComboBox1->setCurrentIndex(std::min<int>(o.FormatChoice, 3));
  ComboBox1->blockSignals(false);
  // Has to come before the colour and quality are set, because it refills those boxes and puts
  // them back to their first item.
  FormatChange();
  // A stored choice may not exist for this format, for example colour 3 with PNG, which has one
  // item. The first item then stays.
  if (o.ColourChoice < ComboBox2->count()) ComboBox2->setCurrentIndex(o.ColourChoice);
  vorschau2();
  if (o.QualityChoice < ComboBox3->count()) ComboBox3->setCurrentIndex(o.QualityChoice);
  vorschau2();
  CheckBox1->setChecked(o.SaveSheet);
  Dpi[std::min<int>(o.ResolutionChoice, 7)]->setChecked(true);
  // Comes after the checkbox and the resolution are set, since it derives the export size from
  // them and shows the matching group.
  SaveSheetClick();
  // Must be reset before the call below, which would otherwise return without a picture.
  showing_ = false;
  // The previews of the steps above, made once with everything applied.
  vorschau();
}

void TBilddialog::SizeChoiceClick(int code) {
  // The free size is read from the fields; any other code takes its size from the table.
  if (code == kFreeSize) ApplyFieldSize();
  else SizeChoicePixels(code, gExportWidth, gExportHeight);
  EnableSizeFields(code == kFreeSize);
  vorschau();
}

void TBilddialog::SizeFieldExit() {
  // The fields are corrected before they are read, so the limits hold for the size that goes into
  // the globals.
  NormaliseNumberInput(edit2, 100, 4800);
  NormaliseNumberInput(edit3, 100, 4800);
  ApplyFieldSize();
  vorschau();
}

void TBilddialog::SaveSheetClick() {
  const bool sheet = CheckBox1->isChecked();
  SizeGroup->setVisible(!sheet);
  RadioGroup1->setVisible(sheet);
  if (sheet) {
    // Sets the size from the sheet and makes the preview, so this branch needs no call of its own.
    ResolutionClick();
  } else {
    // Back to the size of the size group.
    const int code = CheckedSizeCode();
    if (code == kFreeSize) ApplyFieldSize();
    else SizeChoicePixels(code, gExportWidth, gExportHeight);
    vorschau();
  }
}

// Turns the sheet's millimetres into pixels at the checked resolution and overwrites the export
// size with them. If no button is checked, the first resolution counts.
void TBilddialog::ResolutionClick() {
  int item = 0;
  for (int k = 0; k < 8; ++k)
    if (Dpi[k]->isChecked()) item = k;
  SheetPixelSize(gSheetWidth, gSheetHeight, ResolutionDpi(item), gExportWidth, gExportHeight);
  // Colours both numbers as a hint at how much memory the picture takes.
  const uint32_t colour = ResolutionLabelColour(gExportWidth, gExportHeight);
  for (QLabel* l : {WidthValue, HeightValue}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    l->setPalette(p);
  }
  WidthValue->setText(QString::number(gExportWidth));
  HeightValue->setText(QString::number(gExportHeight));
  vorschau();
}

// Refills the boxes for the chosen format. The item's index is passed on as the choice number, so
// the order of the items has to match ConvertForChoice, JpegQuality and PngLevel.
void TBilddialog::FormatChange() {
  switch (ComboBox1->currentIndex()) {
    case 0:
      SetItems(ComboBox2, {"Truecolor", "256 Farben", "16 Farben", "Monochrom"});
      ComboBox2->setEnabled(true);
      ComboBox3->setCurrentIndex(0);
      ComboBox3->setEnabled(false);
      break;
    case 1:
      // The single item has index 0, which would mean true colour elsewhere; vorschau2 and OkClick
      // therefore replace it with 1.
      SetItems(ComboBox2, {"256 Farben"});
      ComboBox2->setEnabled(false);
      ComboBox3->setCurrentIndex(0);
      ComboBox3->setEnabled(false);
      break;
    case 2:
      SetItems(ComboBox2, {"Truecolor", "Graustufen"});
      ComboBox2->setEnabled(true);
      GroupBox4->setTitle("Kompression");
      SetItems(ComboBox3, {"Minimum", "Niedrig", "Mittel", "Hoch", "Maximum"});
      ComboBox3->setEnabled(true);
      break;
    default:
      SetItems(ComboBox2, {"Truecolor"});
      GroupBox4->setTitle("Kompression");
      // Three items for the three entries of PngLevel; JPEG has five for JpegQuality.
      SetItems(ComboBox3, {"Niedrig", "Mittel", "Hoch"});
      ComboBox3->setEnabled(true);
      break;
  }
  vorschau2();
}

// Needed when size or area change, since it draws everything again. Changes of format, colours or
// quality get by with vorschau2, which uses the kept Picture.
void TBilddialog::vorschau() {
  // Every step of FormShow that previews runs once more at its end.
  if (showing_) return;
  gBusy = 1;
  try {
    TBitmapExportOpt o;
    o.Width = gExportWidth;
    o.Height = gExportHeight;
    o.SaveSheet = CheckBox1->isChecked();
    Host().ShowWaitCursor(true);
    Picture = RenderExportImage(o);
    Host().ShowWaitCursor(false);
    // If no picture could be made, the previous one and its previews stay.
    if (!Picture.isNull()) {
      // Dropped first, so the right side does not show the encoding of an earlier picture if the
      // new one cannot be written.
      written_ = QImage();
      ShowPreviewPictures();
      vorschau2();
    }
  } catch (...) {
    // The previews may show old pictures; the export itself reports its errors.
    Host().ShowWaitCursor(false);
  }
  gBusy = 0;
}

void TBilddialog::vorschau2() {
  if (showing_ || Picture.isNull()) return;
  const int format = ComboBox1->currentIndex();
  const std::string file = PreviewFile(format);
  TBitmapExportOpt o;
  // A box without a current item reports -1, which is raised to 0 before the narrowing to an
  // unsigned byte.
  o.ColourChoice = static_cast<uint8_t>(std::max(ComboBox2->currentIndex(), 0));
  // GIF pictures have 256 colours; their box has only that item.
  if (format == 1) o.ColourChoice = 1;
  o.QualityChoice = static_cast<uint8_t>(std::max(ComboBox3->currentIndex(), 0));
  try {
    if (!WriteExportImage(Picture, file, o)) return;
    // The preview is read back from a really encoded file, so it shows the actual loss of colours
    // and quality, and its size is the true file size.
    if (written_.load(QString::fromStdString(file))) ShowFittedPicture(Pmultiimage2, writtenArea_, written_);
    // The size without compression at three bytes per pixel: 640 x 480 gives 900 KByte.
    Label7->setText(KByte(double(Picture.width()) * Picture.height() * 3));
    Label8->setText(KByte(static_cast<double>(QFileInfo(QString::fromStdString(file)).size())));
  } catch (...) {
  }
  // Comes after the size has been read from the file, and is also reached when an exception was
  // caught.
  QFile::remove(QString::fromStdString(file));
}

// Scales from the full pictures, not from what the labels show, so repeated resizing does not blur
// them further.
void TBilddialog::ShowPreviewPictures() {
  ShowFittedPicture(Pmultiimage1, originalArea_, Picture);
  ShowFittedPicture(Pmultiimage2, writtenArea_, written_);
}

void TBilddialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The room has changed, so the pictures are fitted anew. Before the first preview both are null,
  // and the labels are just cleared.
  ShowPreviewPictures();
}

void TBilddialog::StoreDefaults() {
  TBitmapExportOpt o;
  // Read from the fields and not from gExportWidth, which may hold the size of a preset or of the
  // sheet. The free size is thus kept while another choice is active.
  o.Width = static_cast<int32_t>(std::lround(edit2->Value()));
  o.Height = static_cast<int32_t>(std::lround(edit3->Value()));
  o.SizeChoice = static_cast<uint8_t>(CheckedSizeCode());
  o.FormatChoice = static_cast<uint8_t>(std::max(ComboBox1->currentIndex(), 0));
  o.ColourChoice = static_cast<uint8_t>(std::max(ComboBox2->currentIndex(), 0));
  o.QualityChoice = static_cast<uint8_t>(std::max(ComboBox3->currentIndex(), 0));
  o.SaveSheet = CheckBox1->isChecked();
  for (int k = 0; k < 8; ++k)
    if (Dpi[k]->isChecked()) o.ResolutionChoice = static_cast<uint8_t>(k);
  SaveBitmapExportOptions(o);
}

void TBilddialog::OkClick() {
  // Stored before the file dialog opens, so the choices are kept even if the user cancels there.
  StoreDefaults();
  // For a preset or the sheet the globals already hold the right size from the last click; just
  // the free size is read again.
  if (!CheckBox1->isChecked() && CheckedSizeCode() == kFreeSize) ApplyFieldSize();
  // ExportImage takes the format from this global for its filter and extension, so it is set
  // before the call.
  gExportFormat = static_cast<uint8_t>(std::max(ComboBox1->currentIndex(), 0));
  int colour = std::max(ComboBox2->currentIndex(), 0);
  if (gExportFormat == 1) colour = 1;
  ExportImage(CheckBox1->isChecked(), colour, std::max(ComboBox3->currentIndex(), 0));
  // The dialog closes whatever the export returned; a cancelled file dialog does not lead back
  // here.
  accept();
}

void TBilddialog::CancelClick() {
  // The previews have changed these globals along the way, so the size noted in FormShow is put
  // back.
  gExportWidth = shownWidth_;
  gExportHeight = shownHeight_;
  reject();
}

void TBilddialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on showing, not on construction, so a dialog that is shown again loads the stored
  // settings afresh.
  FormShow();
}
