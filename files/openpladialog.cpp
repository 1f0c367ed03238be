// The open dialog with the drawing preview and the drawing information.
// Both read only the beginning of the file, each from its own copy of the
// bytes, and take every size in the file as untrusted.
#include "files/openpladialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/binstream.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"

namespace {

// The labels of the first 35 texts of the drawing information, in the order
// in which the file stores them.
constexpr const char* kInformationLabels[35] = {
    "Name des Auftraggebers", "Anrede", "Adresse 1", "Adresse 2", "Adresse 3", "Zusatz 1", "Zusatz 2",
    "Zusatz 3", "Bemerkung", "Name des Projektes", "Datum", "Dateiname bei der Erstellung", "Adresse 1",
    "Adresse 2", "Adresse 3", "Zusatz 1", "Zusatz 2", "Zusatz 3", "Bemerkungen", "Name des Zeichners",
    "Anrede", "Adresse 1", "Adresse 2", "Adresse 3", "Zusatz 1", "Zusatz 2", "Zusatz 3", "Bemerkungen",
    "Aktueller Dateiname", "Ebene", "Maßstab", "FreiText", "PS+ Version",
    "Letzte Änderung von Benutzer", "Letzte Änderung am"};

// The header field of a drawing file: a short string in 9 bytes.
constexpr size_t kHeaderField = 9;
// The pen count follows the format number, the sheet display byte and the
// sheet size.
constexpr size_t kPenCountOffset = 16;

// Loads the complete file into memory. A file that cannot be opened gives the same empty array as
// an empty file, and HasInformationHeader turns both away by their length.
QByteArray ReadWholeFile(const std::string& fileName) {
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Whether the bytes begin with one of the two headers that carry a preview
// and drawing information.
bool HasInformationHeader(const QByteArray& data) {
  if (static_cast<size_t>(data.size()) < kHeaderField) return false;
  const auto n = static_cast<uint8_t>(data[0]);
  // The first byte is the text length and must leave room for itself in the field: at most 8,
  // since 1 + 8 = 9. "VX1.00" has length 6 and fills bytes 1 to 6.
  if (n >= kHeaderField) return false;
  const std::string header(data.constData() + 1, n);
  return header == "VX1.00" || header == "ZEI.01";
}

bool HasDrawingExtension(const std::string& fileName) {
  // Only the part after the last dot counts, in either case: "haus.v2.pla" gives "PLA".
  const QString ext = QFileInfo(QString::fromStdString(fileName)).suffix().toUpper();
  return ext == "KRZ" || ext == "PLA" || ext == "ZEI" || ext == "BAK";
}

}  // namespace

// Walks the file from the pen count over the pen table to the picture. The caller's picture is
// assigned only after decoding succeeds, so it is unchanged on false.
bool ReadDrawingPreview(const std::string& fileName, QImage& picture) {
  if (!QFileInfo(QString::fromStdString(fileName)).isFile() || !HasDrawingExtension(fileName)) return false;
  const QByteArray data = ReadWholeFile(fileName);
  if (!HasInformationHeader(data)) return false;
  platform::BinaryReader in(data.constData(), static_cast<size_t>(data.size()));
  if (!in.Seek(kPenCountOffset)) return false;
  const uint8_t pens = in.ReadU8();
  // The pen table takes 8 bytes a pen. With 10 pens it runs from byte 17 to 96, and the picture
  // size is looked for at 97.
  if (!in.Skip(size_t{8} * pens)) return false;
  const size_t mark = in.Position();
  // These three bytes are only a look ahead: "{|}" here means the next section follows at once,
  // without a picture. Otherwise they already belong to the size, so the reader goes back to the
  // mark.
  uint8_t separator[3] = {};
  if (!in.ReadBytes(separator, 3)) return false;
  if (separator[0] == '{' && separator[1] == '|' && separator[2] == '}') return false;
  in.Seek(mark);
  const uint32_t size = in.ReadU32();
  // A preview that ends before its size is not shown.
  const std::span<const uint8_t> bytes = in.ReadBytes(size);
  if (!in.ok() || size == 0) return false;
  const QImage image = platform::ReadPictureBytes(bytes, "bmp").picture;
  if (image.isNull()) return false;
  picture = image;
  return true;
}

std::vector<std::string> ReadDrawingInformation(const std::string& fileName) {
  std::vector<std::string> lines;
  if (!QFileInfo(QString::fromStdString(fileName)).isFile()) return lines;
  const QByteArray data = ReadWholeFile(fileName);
  if (!HasInformationHeader(data)) return lines;
  // The section is found by searching for its marker, not by walking the file as the preview does.
  // The search starts behind the header field, and the texts begin 4 bytes after the hit: a marker
  // at 1000 puts the first text at 1004.
  const int at = data.indexOf(QByteArray("{|}p", 4), static_cast<int>(kHeaderField));
  if (at < 0) return lines;
  platform::BinaryReader in(data.constData(), static_cast<size_t>(data.size()));
  in.Seek(static_cast<size_t>(at) + 4);
  for (const char* label : kInformationLabels) {
    // Labels and texts match by position alone, so a text that is not shown must still be read.
    const std::string text = in.ReadLongString();
    // When the data ends early, the lines gathered so far are still returned.
    if (!in.ok()) break;
    if (!text.empty() && text[0] != '$') lines.push_back(std::string(label) + ": " + text);
  }
  return lines;
}

TOpenPLADialog::TOpenPLADialog(QWidget* owner) : QFileDialog(owner) {
  // The panel needs Qt's own dialog: a native one offers no layout to add widgets to.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setNameFilters({"Plan (*.pla)", "Backup-Dateien (*.bak)"});

  PicturePanel = new QLabel(this);
  PicturePanel->setObjectName("PicturePanel");
  PicturePanel->setAlignment(Qt::AlignCenter);
  PicturePanel->setFrameShape(QFrame::NoFrame);
  PicturePanel->setContentsMargins(6, 6, 6, 6);
  PicturePanel->setFixedWidth(200);
  PicturePanel->setMinimumHeight(200);

  PrevievDataButton = new QPushButton("Anzeige der Projektdaten", PicturePanel);
  PrevievDataButton->setObjectName("PrevievDataButton");
  PrevievDataButton->setToolTip("Anzeige der Projektdaten");
  PrevievDataButton->setGeometry(0, 0, 200, 18);

  Image = new QLabel(PicturePanel);
  Image->setObjectName("Image");
  // The picture is stretched to the label's square, whatever its proportions.
  Image->setScaledContents(true);
  Image->setGeometry(0, 30, 200, 200);
  Image->hide();

  // The panel stands beside the file list, in the column the file dialog leaves free.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(PicturePanel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
  // Replaces the caption given at creation; the tooltip keeps the earlier wording.
  PrevievDataButton->setText("Zeichnungsinformationen");

  connect(PrevievDataButton, &QPushButton::clicked, this, [this] { ShowDrawingInformation(); });
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& f) { DoSelectionChange(f); });
}

// Clears what an earlier run left behind. Highlighting a file also sets SelectedFile, so after a
// cancel it may hold a name; only a true result means the user chose it.
bool TOpenPLADialog::Execute() {
  Image->hide();
  PicturePanel->setText("");
  SelectedFile.clear();
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return false;
  SelectedFile = selectedFiles().front().toStdString();
  return true;
}

// On failure the label keeps its old picture, so the caller has to hide it, as DoSelectionChange
// does.
bool TOpenPLADialog::ShowDrawingPreview(const std::string& fileName) {
  QImage picture;
  if (!ReadDrawingPreview(fileName, picture)) return false;
  Image->setPixmap(QPixmap::fromImage(picture));
  Image->show();
  return true;
}

void TOpenPLADialog::DoSelectionChange(const QString& fileName) {
  const std::string name = fileName.toStdString();
  // Selecting a folder changes nothing: the last file keeps its preview and stays the one the
  // information button uses.
  if (!QFileInfo(fileName).isFile()) return;
  // Set before the preview is tried, so the information button also works for a file without a
  // picture.
  SelectedFile = name;
  if (ShowDrawingPreview(name)) {
    Image->show();
    PicturePanel->setText("");
  } else {
    Image->hide();
    PicturePanel->setText(kMsgNoPreview);
  }
}

void TOpenPLADialog::ShowDrawingInformation() {
  // Also covers the click before a file was selected, when SelectedFile is empty.
  if (!QFileInfo(QString::fromStdString(SelectedFile)).isFile()) return;
  const std::vector<std::string> lines = ReadDrawingInformation(SelectedFile);
  if (lines.empty()) {
    platform::ShowMessage(platform::MsgType::Information, kMsgNoDrawingInformation);
    return;
  }
  QDialog form(this, Qt::Tool);
  form.setObjectName("PreviewForm");
  form.setWindowTitle("Zeichnungsinformationen");
  form.resize(400, 240);
  auto* box = new QVBoxLayout(&form);
  box->setContentsMargins(0, 0, 0, 0);
  auto* memo = new QPlainTextEdit(&form);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + "\n";
  memo->setPlainText(text);
  box->addWidget(memo);
  // Subtracting half of 400 x 240 centres the window on the primary screen. With a centre of (959,
  // 539) its corner goes to (759, 419).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    form.move(screen->geometry().center() - QPoint(200, 120));
  // QDialog closes on Esc by itself.
  PreviewForm = &form;
  form.exec();
  // The window lives on the stack, so the pointer must be cleared before the function returns and
  // destroys it.
  PreviewForm = nullptr;
}

// The caller owns the dialog although owner is its Qt parent, so it must release the dialog before
// owner is destroyed; otherwise both would delete it.
std::unique_ptr<QFileDialog> MakeOpenPLADialog(QWidget* owner) {
  return std::make_unique<TOpenPLADialog>(owner);
}
