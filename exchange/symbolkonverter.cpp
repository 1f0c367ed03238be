// The symbol converter and the packed libraries.
#include "exchange/symbolkonverter.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/cadimport.h"
#include "exchange/rud.h"
#include "files/symbolfile.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/codepage.h"
#include "settings/dialogkit.h"
#include "settings/pathdialog.h"
#include "platform/messages.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/view.h"
#include "state/attributes.h"
#include "state/window.h"
#include "kernel/geometry.h"
#include "kernel/texts.h"
#include "platform/safefile.h"

namespace fs = std::filesystem;

std::vector<std::string> SymbolFolderEntries(const std::string& folder, const std::string& mask) {
  std::vector<std::string> out;
  const QDir dir(QString::fromStdString(folder));
  if (folder.empty() || !dir.exists()) return out;
  for (const QString& name : dir.entryList({QString::fromStdString(mask)}, QDir::Files, QDir::Name))
    out.push_back(name.toStdString());
  return out;
}

std::string SymbolTargetName(const std::string& entry) {
  return (entry.size() > 4 ? entry.substr(0, entry.size() - 4) : std::string()) + ".KRS";
}

int ConvertSymbolFolder(TSymbolSource format, const std::string& source, const std::string& target, int dxfScale,
                        const std::function<void(const std::string&, const std::string&)>& shown) {
  static const char* const kMasks[] = {"*.sy2", "*.det", "*.dxf"};
  const auto entries = SymbolFolderEntries(source, kMasks[static_cast<int>(format)]);
  gSymbolConversionRunning = 1;
  // Each symbol is read in a step of its own and taken away again by the
  // count of objects before it: the undone steps go first, so that no step
  // drops entries in between.
  DropUndoneSteps();
  int converted = 0;
  for (const std::string& entry : entries) {
    const std::string from = source + "/" + entry;
    const std::string to = target + "/" + SymbolTargetName(entry);
    if (shown) shown(entry, SymbolTargetName(entry));
    const int32_t before = gObjectCount;
    const int8_t undoStep = gCurrentUndoStep, redoTop = gRedoTop;
    DeselectAll();
    gSymbolOpenFileName = from;
    bool read = false;
    if (format == TSymbolSource::Sy2) {
      read = ImportRudSymbol(from);
    } else if (format == TSymbolSource::Det) {
      read = LoadSymbolFile() > 0;
    } else {
      gSymbolScale = dxfScale;
      read = ImportCadFile(from);
      gImportRunning = 0;
    }
    // Only what this read added is the symbol.
    DeselectAll();
    for (int32_t i = before + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) SetSelected(i, 1);
    bool saved = false;
    if (read && gObjectCount > before) {
      ComputeSelectionExtents();
      const double s = gLayerScale[gCurrentLayer] != 0.0 ? gLayerScale[gCurrentLayer] : gDrawingScale;
      if (s > 0 && s != gSymbolScale) {
        ScaleSelection(gSymbolScale / s, gSymbolScale / s);
        ComputeSelectionExtents();
      }
      ComputeSelectionExtents();
      gSymbolSaveFileName = to;
      saved = SaveSymbolFile();
    }
    while (gObjectCount > before) RemoveObject(gObjectCount);
    gCurrentUndoStep = undoStep;
    gRedoTop = redoTop;
    DeselectAll();
    Host().pause(1);
    if (!saved) break;
    ++converted;
  }
  gSymbolConversionRunning = 0;
  return converted;
}

namespace {

// A file of the folder; the catalogues hand their folders over with the
// closing "/", the dialog without.
std::string LibraryEntryPath(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string LibraryPath(int kind, const std::string& folder) {
  return LibraryEntryPath(folder, kind == 0 ? "Symbole.krk" : "Texturen.krk");
}

std::string Slurp(const std::string& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  ok = static_cast<bool>(f);
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ok = ok && !f.bad();
  return data;
}

}  // namespace

bool Einpacken(int kind, const std::string& folder) {
  // Without a folder the library would land in the file system's root.
  if (folder.empty()) return false;
  const auto entries = SymbolFolderEntries(folder, kind == 0 ? "*.krs" : "*.jpg");
  std::string library;
  std::vector<std::string> packed;
  for (const std::string& entry : entries) {
    const std::string name = platform::Utf8ToCp1252(entry);
    if (name.size() > 255) continue;  // does not fit the name length: stays unpacked
    bool ok = false;
    const std::string data = Slurp(LibraryEntryPath(folder, entry), ok);
    if (!ok) break;
    library += static_cast<char>(name.size());
    library += name;
    const uint32_t size = static_cast<uint32_t>(data.size());
    for (int k = 0; k < 4; ++k) library += static_cast<char>((size >> (8 * k)) & 0xFF);
    library += data;
    packed.push_back(entry);
    Host().pause(1);
  }
  if (!platform::WriteFileOrReport(LibraryPath(kind, folder), std::string_view(library.data(), library.size())))
    return false;
  // The sources go only once the library holds them.
  for (const std::string& entry : packed) {
    std::error_code ec;
    fs::remove(LibraryEntryPath(folder, entry), ec);
  }
  return true;
}

bool auspacken(int kind, const std::string& folder, std::vector<std::string>* refused) {
  const std::string path = LibraryPath(kind, folder);
  bool ok = false;
  const std::string library = Slurp(path, ok);
  if (!ok) return false;
  std::size_t p = 0;
  bool whole = true;
  while (p < library.size()) {
    const std::size_t n = static_cast<uint8_t>(library[p++]);
    if (p + n + 4 > library.size()) {
      whole = false;
      break;
    }
    const std::string stored = library.substr(p, n);
    p += n;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<uint8_t>(library[p++])) << (8 * k);
    const int32_t size = static_cast<int32_t>(u);
    // Only the base name: an entry never leaves the folder.
    std::string name = platform::Cp1252ToUtf8(stored);
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t available = library.size() - p;
    const std::size_t take = size < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(size), available);
    if (size < 0 || take < static_cast<std::size_t>(size)) whole = false;
    const std::string target = LibraryEntryPath(folder, name);
    // A link of the entry's name would carry the write out of the folder,
    // and a folder or device of the name is no file to replace.
    std::error_code statusError;
    const fs::file_type existing = fs::symlink_status(target, statusError).type();
    const bool taken = existing != fs::file_type::not_found && existing != fs::file_type::regular &&
                       existing != fs::file_type::none;
    if (name.empty() || name == "." || name == "..") {
      whole = false;
    } else if (taken) {
      whole = false;
      if (refused) refused->push_back(name);
    } else {
      if (!platform::WriteFileSafely(target, std::string_view(library.data() + p, take))) whole = false;
    }
    p += take;
    Host().pause(1);
    if (size < 0) break;
  }
  if (!whole) return false;
  std::error_code ec;
  fs::remove(path, ec);
  return true;
}

std::string UnpackFailureMessage(int kind, const std::string& folder, const std::vector<std::string>& refused) {
  const std::string path = LibraryPath(kind, folder);
  if (!refused.empty()) {
    std::string names;
    for (const std::string& name : refused) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    const bool one = refused.size() == 1;
    return "Die Bibliothek \"" + path + "\" wurde nicht ganz ausgepackt: " + names + (one ? " steht" : " stehen") +
           " im Ordner \"" + folder +
           "\" schon als Verknüpfung oder als etwas anderes als eine Datei und " + (one ? "wurde" : "wurden") +
           " nicht überschrieben. Die Bibliothek bleibt erhalten.";
  }
  if (!fs::exists(path)) return "Die Bibliothek \"" + path + "\" wurde nicht gefunden.";
  if (!platform::FolderIsWritable(folder))
    return "Die Bibliothek \"" + path + "\" kann nicht ausgepackt werden: in den Ordner \"" + folder +
           "\" kann nicht geschrieben werden.";
  return "Die Bibliothek \"" + path +
         "\" ist beschädigt: nicht jede Datei darin konnte ausgepackt werden. Die Bibliothek bleibt erhalten.";
}

bool UnpackOrReport(int kind, const std::string& folder) {
  std::vector<std::string> refused;
  if (auspacken(kind, folder, &refused)) return true;
  platform::ShowMessage(platform::MsgType::Warning, UnpackFailureMessage(kind, folder, refused));
  return false;
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

// The folders are kept for the program run.
std::string gSourceFolder;
std::string gTargetFolder;

const char* const kConverterMasks[] = {"*.sy2", "*.det", "*.dxf"};

class TSymbolkonverterdialog : public QDialog {
 public:
  explicit TSymbolkonverterdialog(QWidget* parent) : QDialog(parent) {
    using namespace dialogkit;
    setObjectName("Symbolkonverterdialog");
    setWindowTitle(U("Symbolkonverter"));
    auto* top = new QVBoxLayout(this);
    auto* format = Group(this, "RadioGroup1", "Quellformat");
    auto* fl = new QHBoxLayout(format);
    const char* const items[] = {"SY2-Dateien", "DET-Dateien", "DXF-Dateien"};
    for (int k = 0; k < 3; ++k) {
      formats_[k] = Radio(format, items[k], items[k]);
      fl->addWidget(formats_[k]);
    }
    formats_[0]->setChecked(true);
    top->addWidget(format);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, "QuelleLabel", "Quelle:"), 0, 0);
    source_ = new QLineEdit(QString::fromStdString(gSourceFolder), this);
    source_->setObjectName("Edit1");
    source_->setReadOnly(true);
    grid->addWidget(source_, 0, 1);
    auto* b2 = Button(this, "Button2", "Ändern...");
    grid->addWidget(b2, 0, 2);
    grid->addWidget(Label(this, "ZielLabel", "Ziel:"), 1, 0);
    target_ = new QLineEdit(QString::fromStdString(gTargetFolder), this);
    target_->setObjectName("Edit2");
    target_->setReadOnly(true);
    grid->addWidget(target_, 1, 1);
    auto* b3 = Button(this, "Button3", "Ändern...");
    grid->addWidget(b3, 1, 2);
    grid->addWidget(Label(this, "MassstabLabel", "DXF-Symbole liegen vor im Maßstab 1:"), 2, 0, 1, 2);
    scale_ = new QSpinBox(this);
    scale_->setObjectName("SpinEdit1");
    scale_->setRange(1, 100000000);
    scale_->setValue(1);
    grid->addWidget(scale_, 2, 2);
    top->addLayout(grid);
    auto* status = Group(this, "StatusGroup", "Status");
    auto* sl = new QHBoxLayout(status);
    label1_ = Label(status, "Label1", "");
    label2_ = Label(status, "Label2", "");
    sl->addWidget(label1_);
    sl->addWidget(Label(status, "NachLabel", "wird konvertiert nach:"));
    sl->addWidget(label2_);
    top->addWidget(status);
    auto* kinds = Group(this, "Radiogroup2", "Quellformat");
    auto* kl = new QHBoxLayout(kinds);
    symbols_ = Radio(kinds, "Symbole", "Symbole");
    textures_ = Radio(kinds, "Texturen", "Texturen");
    symbols_->setChecked(true);
    kl->addWidget(symbols_);
    kl->addWidget(textures_);
    pack_ = Button(kinds, "Button5", "Einpacken");
    unpack_ = Button(kinds, "Button6", "Auspacken");
    kl->addWidget(pack_);
    kl->addWidget(unpack_);
    top->addWidget(kinds);
    auto* row = new QHBoxLayout;
    convert_ = Button(this, "Button1", "Konvertieren");
    QFont bold = convert_->font();
    bold.setBold(true);
    convert_->setFont(bold);
    auto* close = Button(this, "Button4", "Schließen");
    row->addStretch(1);
    row->addWidget(convert_);
    row->addWidget(close);
    top->addLayout(row);
    folders_ = new TPathDialog(this);
    folders_->Options = {TPathOption::poReturnOnlyFsDirs};

    // Every control exists before the first handler can run.
    for (QRadioButton* choice : formats_) connect(choice, &QRadioButton::toggled, this, [this] { Check(); });
    connect(b2, &QPushButton::clicked, this, [this] {
      Choose("Quellverzeichnis für Symbolkonvertierung auswählen", gSourceFolder, source_);
    });
    connect(b3, &QPushButton::clicked, this, [this] {
      Choose("Zielverzeichnis für Symbolkonvertierung auswählen", gTargetFolder, target_);
    });
    connect(convert_, &QPushButton::clicked, this, [this] {
      const std::size_t files = SymbolFolderEntries(gSourceFolder, kConverterMasks[Format()]).size();
      std::string last;
      const int converted = ConvertSymbolFolder(
          static_cast<TSymbolSource>(Format()), gSourceFolder, gTargetFolder, scale_->value(),
          [this, &last](const std::string& entry, const std::string& name) {
            last = entry;
            label1_->setText(QString::fromStdString(entry));
            label2_->setText(QString::fromStdString(name));
          });
      // The conversion ends at the first file it cannot convert: the user
      // learns which one, and how many were converted before it.
      if (static_cast<std::size_t>(converted) < files)
        platform::ShowMessage(platform::MsgType::Warning,
                              "Die Datei \"" + last + "\" konnte nicht in ein Symbol umgewandelt werden. Die "
                              "Konvertierung endet bei dieser Datei; " + std::to_string(converted) + " von " +
                                  std::to_string(files) + " Dateien wurden konvertiert.");
      Check();
    });
    connect(pack_, &QPushButton::clicked, this, [this] {
      Einpacken(textures_->isChecked() ? 1 : 0, gSourceFolder);
      Check();
    });
    connect(unpack_, &QPushButton::clicked, this, [this] {
      const int kind = textures_->isChecked() ? 1 : 0;
      UnpackOrReport(kind, gSourceFolder);
      Check();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Check();
  }

 private:
  int Format() const {
    for (int k = 0; k < 3; ++k)
      if (formats_[k]->isChecked()) return k;
    return 0;
  }
  void Choose(const char* title, std::string& folder, QLineEdit* edit) {
    folders_->Title = title;
    folders_->SetPathName(folder);
    if (!folders_->Execute() || folders_->PathName().empty()) return;
    folder = folders_->PathName();
    edit->setText(QString::fromStdString(folder));
    Check();
  }
  // "Konvertieren" needs both folders and a file to convert; packing and
  // unpacking work in the source folder, and wait until there is one.
  void Check() {
    convert_->setEnabled(!gSourceFolder.empty() && !gTargetFolder.empty() &&
                         !SymbolFolderEntries(gSourceFolder, kConverterMasks[Format()]).empty());
    pack_->setEnabled(!gSourceFolder.empty());
    unpack_->setEnabled(!gSourceFolder.empty());
  }
  QRadioButton* formats_[3] = {};
  QRadioButton* symbols_ = nullptr;
  QRadioButton* textures_ = nullptr;
  QLineEdit* source_ = nullptr;
  QLineEdit* target_ = nullptr;
  QSpinBox* scale_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* convert_ = nullptr;
  QPushButton* pack_ = nullptr;
  QPushButton* unpack_ = nullptr;
  TPathDialog* folders_ = nullptr;
};

}  // namespace

void ShowSymbolConverter(QWidget* parent) {
  TSymbolkonverterdialog dialog(parent);
  dialog.exec();
}
