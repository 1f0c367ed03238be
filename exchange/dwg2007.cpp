// The dialog "DWG/DXF-Importieren" with its hidden "Open CAD..." and
// "Save as text..." commands.
#include "exchange/dwg2007.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "exchange/cadimport.h"
#include "exchange/qzv.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "state/view.h"

namespace {

// Every format the CAD import reads, as the open dialog's filter.
std::string CadFormatsFilter() {
  static const char* const kExtensions[] = {"dxf", "dwg",  "plt",   "hgl", "rtl", "hg",  "plo", "hp",  "hp1", "hp2",
                                            "hpg", "hpgl", "hpgl2", "gl2", "prn", "spl", "svg", "cgm"};
  std::string patterns;
  // The separator goes before each pattern but the first, so the list runs "*.dxf;*.dwg;*.plt"
  // with no stray semicolon at either end.
  for (const char* e : kExtensions) patterns += std::string(patterns.empty() ? "" : ";") + "*." + e;
  // The same list stands twice: before the bar as the text the user reads, after it as the
  // patterns to match.
  return "Alle (" + patterns + ")|" + patterns;
}

}  // namespace

TDWG2007Dialog::TDWG2007Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dwg2007dialog");
  setWindowTitle(QString::fromUtf8("DWG/DXF-Importieren"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The client area shows the labels, the list and "Ok"; the two commands
  // below it lie outside the visible part and come first in the tab order.
  setFixedSize(288, 86);
  Button1 = new QPushButton("Open CAD...", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(8, 96, 100, 25);
  btnSaveAsTxt = new QPushButton("Save as text...", this);
  btnSaveAsTxt->setObjectName("btnSaveAsTxt");
  btnSaveAsTxt->setGeometry(116, 96, 100, 25);
  Label1 = new QLabel(QString::fromUtf8("Die gewählte Datei enthält mehrere Blätter."), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 4, 272, 16);
  Label2 = new QLabel(QString::fromUtf8("Bitte wählen Sie das Blatt, das importiert werden soll:"), this);
  Label2->setObjectName("Label2");
  Label2->setGeometry(8, 20, 272, 16);
  cbLayouts = new QComboBox(this);
  cbLayouts->setObjectName("cbLayouts");
  cbLayouts->setGeometry(8, 40, 200, 22);
  Button2 = new QPushButton("Ok", this);
  Button2->setObjectName("Button2");
  Button2->setDefault(true);
  Button2->setGeometry(216, 40, 64, 25);
  setTabOrder(Button1, btnSaveAsTxt);
  setTabOrder(btnSaveAsTxt, cbLayouts);
  setTabOrder(cbLayouts, Button2);
  QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  QObject::connect(btnSaveAsTxt, &QPushButton::clicked, this, [this] { btnSaveAsTxtClick(); });
  QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  QObject::connect(cbLayouts, &QComboBox::currentIndexChanged, this, [this] { cbLayoutsChange(); });
  // Must come after the widgets are made, since it disables one and hides another.
  FormCreate();
}

TDWG2007Dialog::~TDWG2007Dialog() {
  // Another instance may hold the global pointer; it is cleared only if it points here, so that it
  // does not dangle.
  if (DWG2007Dialog == this) DWG2007Dialog = nullptr;
}

// The state without a drawing: TakeImage enables the save button, FillLayouts shows the list.
void TDWG2007Dialog::FormCreate() {
  btnSaveAsTxt->setEnabled(false);
  cbLayouts->hide();
}

void TDWG2007Dialog::FillLayouts(const std::vector<std::string>& names, int selected) {
  // Clearing and filling a combo box changes its index; unblocked, the signal would run
  // cbLayoutsChange and switch the image's layout half way through.
  const QSignalBlocker quiet(cbLayouts);
  cbLayouts->show();
  cbLayouts->clear();
  for (const std::string& n : names) cbLayouts->addItem(QString::fromStdString(n));
  // With `selected` out of range, such as -1, the first item stays chosen, because Qt selects the
  // first one added to an empty box.
  if (selected >= 0 && selected < cbLayouts->count()) cbLayouts->setCurrentIndex(selected);
}

void TDWG2007Dialog::TakeImage(std::shared_ptr<TCadImage> image, const std::string& file, int selected) {
  image_ = std::move(image);
  imageFile_ = file;
  btnSaveAsTxt->setEnabled(image_ != nullptr);
  std::vector<std::string> names;
  if (image_)
    for (int k = 0; k < image_->LayoutCount(); ++k) names.push_back(image_->LayoutName(k));
  FillLayouts(names, selected);
  // The list's signals were blocked, so with `selected` = 2 the list shows the third name while
  // the image stands on layout 0, until the index changes again.
  if (image_) image_->SetCurrentLayout(0);
}

void TDWG2007Dialog::cbLayoutsChange() {
  // The index is -1 for an empty list, and FillLayouts can be given names without an image, so
  // both bounds are checked against the image itself.
  if (image_ && cbLayouts->currentIndex() >= 0 && cbLayouts->currentIndex() < image_->LayoutCount())
    image_->SetCurrentLayout(cbLayouts->currentIndex());
}

void TDWG2007Dialog::Button2Click() { accept(); }

void TDWG2007Dialog::Button1Click() {
  // Cancelling leaves the name empty, and btnSaveAsTxtClick then falls back on imageFile_, the
  // name that came with the image.
  OpenFileName.clear();
  platform::FileDialogRequest req;
  req.filter = CadFormatsFilter();
  std::string chosen;
  if (!platform::AskFileName(req, chosen)) return;
  OpenFileName = chosen;
  TCadImage::Format format;
  if (!CadFormatOfFile(chosen, format)) {
    platform::ShowMessage(platform::MsgType::Error, "Dieser Dateityp kann nicht importiert werden.");
    return;
  }
  // Loaded into a local image first: if LoadFromFile throws, the dialog keeps the drawing it had.
  auto image = std::make_shared<TCadImage>(format);
  try {
    image->LoadFromFile(chosen);
  } catch (const std::exception& ex) {
    platform::ShowMessage(platform::MsgType::Error, ex.what());
    return;
  }
  // Read before the call, because the arguments may be evaluated in any order and `image` could
  // already be moved from.
  const int selected = image->DefaultLayout();
  TakeImage(std::move(image), chosen, selected);
}

void TDWG2007Dialog::btnSaveAsTxtClick() {
  // The button is enabled only while the dialog holds a drawing.
  if (!image_) return;
  const std::string file = OpenFileName.empty() ? imageFile_ : OpenFileName;
  gImportRunning = 1;
  // Taken before the layer is made, so it is the number of objects before this import.
  gImportStartCount = gObjectCount;
  // The layer is named after the file without its folders, as "plan.dwg" for "/a/b/plan.dwg".
  if (!CreateCadImportLayer(QFileInfo(QString::fromStdString(file)).fileName().toStdString())) {
    gImportRunning = 0;
    return;
  }
  BeginUndoStep();
  std::vector<std::string> dump;
  // The clip frame of this drawing, not of whatever was imported last.
  SetCadClipFromImage(*image_);
  // The conversion comes before the question for a file name; cancelling that dialog drops the
  // dump but undoes nothing here.
  ConvertCadImage(*image_, &dump);
  gLoadStopRest = 0;
  gLoadDiscardAll = 0;
  gImportRunning = 0;
  platform::FileDialogRequest req;
  req.save = true;
  req.filter = "Text file|*.txt";
  std::string target;
  if (!platform::AskFileName(req, target)) return;
  // "plan" becomes "plan.txt", while "plan.dat" and also "v1.2" keep the name as typed, since Qt
  // takes what follows the last dot as the suffix.
  if (QFileInfo(QString::fromStdString(target)).suffix().isEmpty()) target += ".txt";
  std::string reason;
  if (!WriteCadTextDump(dump, target, &reason))
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei " + target + " kann nicht geschrieben werden.\n" + reason);
}

bool WriteCadTextDump(const std::vector<std::string>& dump, const std::string& file, std::string* reason) {
  std::string bytes;
  // The last entry gets its line break too: "a" and "b" give the six bytes "a\r\nb\r\n", and an
  // empty dump gives no bytes.
  for (const std::string& entry : dump) bytes += platform::Utf8ToCp1252(entry) + "\r\n";
  return platform::WriteFileSafely(file, bytes, reason);
}
