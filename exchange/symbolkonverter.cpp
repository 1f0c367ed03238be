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
#include <climits>
#include <filesystem>
#include <map>
#include <string_view>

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
#include "platform/system.h"

namespace fs = std::filesystem;

std::vector<std::string> SymbolFolderEntries(const std::string& folder, const std::string& mask,
                                             std::vector<std::string>* others) {
  std::vector<std::string> out;
  const QDir dir(QString::fromStdString(folder));
  if (folder.empty() || !dir.exists()) return out;
  // Regular files only: a named pipe of the mask (or a link to one) would
  // hang the read that waits for its writer.
  for (const QFileInfo& file :
       dir.entryInfoList({QString::fromStdString(mask)}, QDir::Files | QDir::System, QDir::Name)) {
    if (file.isFile())
      out.push_back(file.fileName().toStdString());
    else if (others && !file.isDir())
      others->push_back(file.fileName().toStdString());
  }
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

// The file name an entry's stored name unpacks to: UTF-8 when the bytes are
// valid UTF-8, else Windows-1252 (the older libraries), and only the base
// name, so that an entry never leaves the folder. "" when there is no usable
// name.
std::string LibraryEntryName(std::string_view stored) {
  std::string name = platform::Utf8OrCp1252ToUtf8(stored);
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name == "." || name == ".." || name.find('\0') != std::string::npos) return "";
  return name;
}

// The bytes an entry stores for a file name: Windows-1252 where it holds the
// name and reads back as it, so that older readers find the name too, else
// the UTF-8 of the name. Empty with why when the library cannot hold the
// name as it is: the unpack would give another name, or it is longer than
// the 255 bytes of the name length.
std::string StoredEntryName(const std::string& name, std::string& why) {
  std::string stored = platform::FitsCp1252(name) ? platform::Utf8ToCp1252(name) : name;
  if (LibraryEntryName(stored) != name) stored = name;
  if (LibraryEntryName(stored) != name) {
    why = "die Bibliothek kann den Namen nicht aufnehmen";
    return "";
  }
  if (stored.size() > 255) {
    why = "der Name ist für die Bibliothek zu lang";
    return "";
  }
  return stored;
}

// The libraries an unpack left in place, by path, with the stamp each had
// then: the catalogues unpack one again only when it changed since.
std::map<std::string, std::string>& KeptLibraries() {
  static std::map<std::string, std::string> kept;
  return kept;
}

std::string LibraryKey(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

std::string QuotedNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "\"" : ", \"") + name + "\"";
  return out;
}

}  // namespace

bool Einpacken(int kind, const std::string& folder, TPackReport* report) {
  TPackReport local;
  TPackReport& r = report ? *report : local;
  r = {};
  // Without a folder the library would land in the file system's root.
  if (folder.empty()) {
    r.failure = "es ist kein Ordner gewählt.";
    return false;
  }
  const std::string path = LibraryPath(kind, folder);
  // A library of the name holds files of its own: writing a new one over it
  // would lose them.
  std::error_code statusError;
  const fs::file_type there = fs::symlink_status(path, statusError).type();
  if (there != fs::file_type::not_found && there != fs::file_type::none) {
    r.failure = "im Ordner steht schon eine Bibliothek dieses Namens, die nicht ersetzt wird. Packen Sie sie "
                "zuerst aus.";
    return false;
  }
  struct Packed {
    std::string entry;
    std::size_t at, size;
  };
  std::string library;
  std::vector<Packed> packed;
  std::vector<std::string> others;
  const std::vector<std::string> entries = SymbolFolderEntries(folder, kind == 0 ? "*.krs" : "*.jpg", &others);
  for (const std::string& other : others) r.left.push_back({other, "keine Datei, etwa eine benannte Pipe"});
  for (const std::string& entry : entries) {
    std::string why;
    const std::string name = StoredEntryName(entry, why);
    std::string data;
    if (name.empty()) {
      r.left.push_back({entry, why});
    } else if (!platform::ReadRegularFile(LibraryEntryPath(folder, entry), data)) {
      r.left.push_back({entry, "die Datei kann nicht gelesen werden"});
    } else if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
      r.left.push_back({entry, "die Datei ist für die Bibliothek zu groß"});
    } else {
      library += static_cast<char>(name.size());
      library += name;
      const uint32_t size = static_cast<uint32_t>(data.size());
      for (int k = 0; k < 4; ++k) library += static_cast<char>((size >> (8 * k)) & 0xFF);
      packed.push_back({entry, library.size(), data.size()});
      library += data;
    }
    Host().pause(1);
  }
  std::string reason;
  if (!platform::WriteFileSafely(path, std::string_view(library.data(), library.size()), &reason)) {
    r.failure = "sie konnte nicht geschrieben werden: " + reason;
    return false;
  }
  // The sources go only once the library reads back as written, and each
  // only while it still holds what was packed of it.
  std::string written;
  if (!platform::ReadRegularFile(path, written) || written != library) {
    r.failure = "sie liest sich nicht so zurück, wie sie geschrieben wurde.";
    return false;
  }
  for (const Packed& p : packed) {
    const std::string source = LibraryEntryPath(folder, p.entry);
    std::string now;
    std::error_code ec;
    if (!platform::ReadRegularFile(source, now) || std::string_view(now) != std::string_view(library).substr(p.at, p.size))
      r.left.push_back({p.entry, "die Datei wurde beim Einpacken geändert"});
    else if (!fs::remove(source, ec))
      r.left.push_back({p.entry, "die Datei kann nicht gelöscht werden"});
  }
  return true;
}

std::string PackMessage(int kind, const std::string& folder, const TPackReport& report) {
  const std::string path = LibraryPath(kind, folder);
  if (!report.failure.empty())
    return "Die Bibliothek \"" + path + "\" wurde nicht angelegt: " + report.failure +
           " Keine Datei wurde gelöscht.";
  if (report.left.empty()) return "";
  std::string names;
  for (const auto& [name, why] : report.left) names += (names.empty() ? "\"" : ", \"") + name + "\" (" + why + ")";
  const bool one = report.left.size() == 1;
  return "In die Bibliothek \"" + path + "\" " + (one ? "wurde" : "wurden") + " nicht eingepackt: " + names + ". " +
         (one ? "Die Datei bleibt" : "Die Dateien bleiben") + " im Ordner \"" + folder + "\".";
}

bool PackOrReport(int kind, const std::string& folder) {
  TPackReport report;
  const bool written = Einpacken(kind, folder, &report);
  const std::string message = PackMessage(kind, folder, report);
  if (!message.empty()) platform::ShowMessage(platform::MsgType::Warning, message);
  return written && report.left.empty();
}

bool auspacken(int kind, const std::string& folder, TUnpackReport* report) {
  TUnpackReport local;
  TUnpackReport& r = report ? *report : local;
  r = {};
  const std::string path = LibraryPath(kind, folder);
  std::string library;
  // A named pipe of the library's name is never opened: it would wait.
  if (!platform::ReadRegularFile(path, library, &r.notAFile)) return false;
  std::size_t p = 0;
  while (p < library.size()) {
    const std::size_t n = static_cast<uint8_t>(library[p++]);
    if (p + n + 4 > library.size()) {
      r.damaged = true;
      break;
    }
    const std::string name = LibraryEntryName(std::string_view(library).substr(p, n));
    p += n;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<uint8_t>(library[p++])) << (8 * k);
    const int32_t size = static_cast<int32_t>(u);
    const std::size_t available = library.size() - p;
    const std::size_t take = size < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(size), available);
    if (size < 0 || take < static_cast<std::size_t>(size)) r.damaged = true;
    const std::string_view data(library.data() + p, take);
    const std::string target = LibraryEntryPath(folder, name);
    // A file of the name is never written over: when it holds the entry's
    // bytes the entry is there already, else it is the user's (an earlier
    // copy edited since, or another file) and the entry stays in the
    // library. A link of the name would carry the write out of the folder,
    // and a folder or device of the name is no file to replace.
    std::error_code statusError;
    const fs::file_type existing = fs::symlink_status(target, statusError).type();
    if (name.empty()) {
      r.damaged = true;
    } else if (existing == fs::file_type::regular) {
      std::string present;
      if (!platform::ReadRegularFile(target, present) || present != data) r.kept.push_back(name);
    } else if (existing != fs::file_type::not_found && existing != fs::file_type::none) {
      r.refused.push_back(name);
    } else if (!platform::WriteFileSafely(target, data)) {
      r.damaged = true;
    }
    p += take;
    Host().pause(1);
    if (size < 0) break;
  }
  if (r.damaged || !r.kept.empty() || !r.refused.empty()) return false;
  std::error_code ec;
  fs::remove(path, ec);
  return true;
}

std::string UnpackFailureMessage(int kind, const std::string& folder, const TUnpackReport& report) {
  const std::string path = LibraryPath(kind, folder);
  if (report.notAFile)
    return "\"" + path + "\" ist keine Datei (etwa eine benannte Pipe oder ein Ordner) und wird nicht ausgepackt.";
  if (!report.kept.empty() || !report.refused.empty()) {
    std::string text = "Die Bibliothek \"" + path + "\" wurde nicht ganz ausgepackt; im Ordner \"" + folder +
                       "\" wurde nichts überschrieben: ";
    if (!report.kept.empty())
      text += QuotedNames(report.kept) + (report.kept.size() == 1 ? " steht" : " stehen") +
              " dort schon als Datei mit anderem Inhalt";
    if (!report.refused.empty())
      text += std::string(report.kept.empty() ? "" : "; ") + QuotedNames(report.refused) +
              (report.refused.size() == 1 ? " steht" : " stehen") +
              " dort schon als Verknüpfung oder als etwas anderes als eine Datei";
    text += ".";
    if (report.damaged) text += " Die Bibliothek ist außerdem beschädigt.";
    return text + " Die Bibliothek bleibt erhalten.";
  }
  if (!fs::exists(path)) return "Die Bibliothek \"" + path + "\" wurde nicht gefunden.";
  if (!platform::FolderIsWritable(folder))
    return "Die Bibliothek \"" + path + "\" kann nicht ausgepackt werden: in den Ordner \"" + folder +
           "\" kann nicht geschrieben werden.";
  return "Die Bibliothek \"" + path +
         "\" ist beschädigt: nicht jede Datei darin konnte ausgepackt werden. Die Bibliothek bleibt erhalten.";
}

bool UnpackOrReport(int kind, const std::string& folder) {
  const std::string path = LibraryPath(kind, folder);
  TUnpackReport report;
  if (auspacken(kind, folder, &report)) {
    KeptLibraries().erase(LibraryKey(path));
    return true;
  }
  platform::ShowMessage(platform::MsgType::Warning, UnpackFailureMessage(kind, folder, report));
  const std::string stamp = platform::FileStamp(path);
  if (!stamp.empty()) KeptLibraries()[LibraryKey(path)] = stamp;
  return false;
}

void UnpackChangedLibrary(int kind, const std::string& folder) {
  if (folder.empty()) return;
  const std::string path = LibraryPath(kind, folder);
  const std::string stamp = platform::FileStamp(path);
  if (stamp.empty()) return;  // no library
  const auto kept = KeptLibraries().find(LibraryKey(path));
  if (kept != KeptLibraries().end() && kept->second == stamp) return;
  UnpackOrReport(kind, folder);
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
      PackOrReport(textures_->isChecked() ? 1 : 0, gSourceFolder);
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

void ResetSymbolConverterFolders() {
  gSourceFolder.clear();
  gTargetFolder.clear();
}

void ShowSymbolConverter(QWidget* parent) {
  TSymbolkonverterdialog dialog(parent);
  dialog.exec();
}
