// The settings store: file name, value helpers, list codec, and the load and
// save routine of every settings group.
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

#include "state/attributes.h"
#include "state/folders.h"
#include "state/tools.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/safefile.h"
#include "platform/system.h"
#include "state/display.h"
#include "state/files.h"
#include "state/settings.h"
#include "state/walls.h"

using platform::IniFile;

namespace {

// ---------------------------------------------------------------------------
// Value helpers

int64_t TextToInt(const std::string& text) {
  // Throws TSettingsValueError, carrying the text, when the text is no whole number, so a load
  // that uses it breaks off instead of going on with a made-up value.
  int64_t v = 0;
  if (!platform::TryStrToInt(text, v)) throw TSettingsValueError(text);
  return v;
}

// A text-int key: read as text with a default text, converted here.
int64_t ReadTextInt(const IniFile& ini, std::string_view section, std::string_view key,
                    std::string_view def) {
  // The default goes through the same conversion as a stored text, so it must itself be a valid
  // number text.
  return TextToInt(ini.ReadString(section, key, def));
}

// A real key: read as text, either decimal separator, empty = 0.
double ReadReal(const IniFile& ini, std::string_view section, std::string_view key,
                std::string_view def) {
  // Defaults may therefore be written with a comma or a point, as in "1,5" and "3.5".
  return IniTextToFloat(ini.ReadString(section, key, def));
}

}  // namespace

// Gives a float the text of its shortest decimal form. 1.4 held as a float widens to about
// 1.39999997615814 as a double; to_chars yields "1.4" instead, which from_chars reads as the
// double 1.4 for FloatToText. to_chars writes no terminating zero, so res.ptr marks the end of the
// digits.
std::string SingleText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  double widened = 0;
  std::from_chars(buf, res.ptr, widened);
  return platform::FloatToText(widened);
}

namespace {

// Float fields are saved through here rather than with WriteFloat, to keep the extra digits of the
// widened value out of the file.
void WriteSingle(IniFile& ini, std::string_view section, std::string_view key, float v) {
  ini.WriteString(section, key, SingleText(v));
}

void WriteIntText(IniFile& ini, std::string_view section, std::string_view key, int64_t v) {
  ini.WriteString(section, key, std::to_string(v));
}

// What this run knows the settings file holds: the file as the run first
// read it, the default the run took for a key the file did not hold when
// the run first read it, and what the run wrote since. A value the run
// writes as it knows it was not changed by the run, and must not undo what
// another running copy of the program wrote meanwhile.
struct TKnownSettings {
  // The file name that the picture in ini belongs to; KnownSettings starts a new picture when
  // another name comes.
  std::string name;
  std::unique_ptr<IniFile> ini;
};
// A function-local static, built at its first use; ResetSettingsStore drops the picture it holds.
TKnownSettings& KnownSettingsStore() {
  static TKnownSettings known;
  return known;
}
// Reads the file at the first call for a name and hands out the same copy after that, so callers
// see what this run knows and not the present state of the disk. The reference holds until the
// name changes or the store is reset.
IniFile& KnownSettings(const std::string& name) {
  TKnownSettings& known = KnownSettingsStore();
  if (!known.ini || known.name != name) {
    known.name = name;
    try {
      known.ini = std::make_unique<IniFile>(name);
    } catch (...) {
      // A file that cannot be read (a folder under its name) is known empty.
      known.ini = std::make_unique<IniFile>(std::string());
    }
  }
  return *known.ini;
}

// The defaults a read of the settings file took for keys it did not hold:
// the run holds them as read, unless it knew the key before.
void TakeDefaultsRead(IniFile& known, const IniFile& read) {
  // Keys already known are left alone, so a second load with another default does not replace the
  // first one taken.
  for (const IniFile::Change& c : read.DefaultsTaken())
    if (c.value && !known.ValueExists(c.section, c.key)) known.WriteString(c.section, c.key, *c.value);
}

// Whether two texts of the settings file hold the same value: the same
// text, or the same number ("0.001" and "0,001", "1.0" and "1").
bool SameSettingsValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  double x = 0, y = 0;
  // Empty texts are kept out of the number comparison, so "" and "0" count as different values.
  return !a.empty() && !b.empty() && platform::TryStrToFloatAnySeparator(a, x) &&
         platform::TryStrToFloatAnySeparator(b, y) && x == y;
}

// A change takes one of three forms: an empty key means the whole section is erased, a key with a
// value is written, and a key without a value is deleted. The empty key has to be tested first,
// since an erased section has no key to write or delete.
void ApplySettingsChange(IniFile& ini, const IniFile::Change& c) {
  if (c.key.empty())
    ini.EraseSection(c.section);
  else if (c.value)
    ini.WriteString(c.section, c.key, *c.value);
  else
    ini.DeleteKey(c.section, c.key);
}

// Opens the settings file for one load; false when there is no file name.
// Conversion errors leave the routine through an exception.
template <typename Body>
bool LoadGroup(Body body) {
  // Without a file name body is not called at all, so the caller's record keeps the values it had.
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  // Fetched before the file is opened for this load, so the first load of a run also fixes what
  // the run knows of the file.
  IniFile& known = KnownSettings(name);
  const IniFile ini(name);
  body(ini);
  // Not reached when body throws: defaults taken by a load that broke off do not become known.
  TakeDefaultsRead(known, ini);
  return true;
}

// Tells the user, the first time in a run, that the settings file of that
// name cannot be written.
void ReportSettingsWriteFailure(const std::string& name, const std::string& reason = {}) {
  // The flag lasts until ResetSettingsStore, so when many groups are saved in a row the user sees
  // one warning and not one for each group.
  if (!gSettingsWriteFailureReported) {
    gSettingsWriteFailureReported = true;
    platform::ShowMessage(platform::MsgType::Warning,
                          "Die Einstellungen können nicht gespeichert werden: Die Datei " + name +
                              " kann nicht geschrieben werden." + (reason.empty() ? "" : " " + reason) +
                              "\nÄnderungen gelten nur bis zum Programmende.");
  }
}

// Opens the settings file for one save; a failed write is reported once.
template <typename Body>
bool SaveGroup(Body body) {
  // The result says whether there was a file name; a failed write shows in the warning and not in
  // the result.
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  try {
    // A scratch copy: body writes its values into it, and WriteSettingsFile carries the changes
    // over to a fresh reading of the file. Nothing reaches the disk through this object itself.
    IniFile ini(name);
    body(ini);
    WriteSettingsFile(ini, name);
  } catch (...) {
    // The program goes on; the file keeps what it held.
    ReportSettingsWriteFailure(name);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Settings groups as tables. A regular group is a list of keys, each bound to
// one field of its option record with the way it is stored; load and save
// walk the same list, so a key can never be read under one name and written
// under another.

enum class TFieldKind : uint8_t {
  Bool,     // ReadBool/WriteBool, default "1" or "0"
  TextInt,  // read as text and converted (a bad text fails the load), written as text
  Integer,  // ReadInteger/WriteInteger (a bad text gives the default)
  Real,     // read as text with either separator, written with WriteFloat
  String,
};
using F = TFieldKind;

template <typename T>
struct TSettingsField {
  // Key in the section, used by LoadFields and SaveFields alike. Values stored under an old name
  // are no longer found when it is changed.
  const char* key;
  TFieldKind kind;
  // The type of the member decides how the field is read and written; kind is looked at for the
  // integer members alone.
  std::variant<bool T::*, uint8_t T::*, int32_t T::*, double T::*, std::string T::*> field;
  // The default as a text, converted as the field asks: "1" is true for a bool, an Integer field
  // takes it through atoi, and a TextInt or real field converts it like a stored text.
  const char* def;
};

template <typename T>
void LoadFields(const IniFile& ini, const char* section, std::span<const TSettingsField<T>> fields,
                T& o) {
  // Each value goes straight into the record. When a conversion throws, fields earlier in the
  // table already hold the file's values, while the later ones keep what they had.
  for (const TSettingsField<T>& f : fields) {
    // visit unpacks the member pointer and calls the lambda with its real type. if constexpr then
    // compiles just the branch that fits this type, since the other assignments need not compile
    // for it.
    std::visit(
        [&](auto member) {
          using V = std::remove_reference_t<decltype(o.*member)>;
          if constexpr (std::is_same_v<V, std::string>) {
            o.*member = ini.ReadString(section, f.key, f.def);
          } else if constexpr (std::is_same_v<V, bool>) {
            o.*member = ini.ReadBool(section, f.key, std::string_view(f.def) == "1");
          } else if constexpr (std::is_same_v<V, double>) {
            o.*member = ReadReal(ini, section, f.key, f.def);
          } else if (f.kind == TFieldKind::TextInt) {
            // The cast cuts the number to the member's width: 300 read for a uint8_t field becomes
            // 44.
            o.*member = static_cast<V>(ReadTextInt(ini, section, f.key, f.def));
          } else {
            o.*member = static_cast<V>(ini.ReadInteger(section, f.key, std::atoi(f.def)));
          }
        },
        f.field);
  }
}

template <typename T>
void SaveFields(IniFile& ini, const char* section, std::span<const TSettingsField<T>> fields,
                const T& o) {
  for (const TSettingsField<T>& f : fields) {
    // The record is const here, so the member type comes out const as well. remove_cvref_t strips
    // that; with the const left on, is_same_v would miss the string, bool and double members and
    // they would end in the integer branches.
    std::visit(
        [&](auto member) {
          using V = std::remove_cvref_t<decltype(o.*member)>;
          if constexpr (std::is_same_v<V, std::string>) {
            ini.WriteString(section, f.key, o.*member);
          } else if constexpr (std::is_same_v<V, bool>) {
            ini.WriteBool(section, f.key, o.*member);
          } else if constexpr (std::is_same_v<V, double>) {
            ini.WriteFloat(section, f.key, o.*member);
          } else if (f.kind == TFieldKind::TextInt) {
            WriteIntText(ini, section, f.key, o.*member);
          } else {
            ini.WriteInteger(section, f.key, o.*member);
          }
        },
        f.field);
  }
}

// The key is the position in the list, "Button0" onwards. A null entry is skipped but keeps its
// number, so a dropped button has to leave a null behind if the keys of the ones after it are to
// stay the same. count is cut to the length of the list. setChecked sends toggled when the state
// changes, but not clicked.
void ReadButtons(const IniFile& ini, const std::string& section,
                 const std::vector<QAbstractButton*>& buttons, int count, bool def) {
  const int n = std::min<int>(count, static_cast<int>(buttons.size()));
  for (int i = 0; i < n; ++i)
    if (buttons[static_cast<size_t>(i)])
      buttons[static_cast<size_t>(i)]->setChecked(ini.ReadBool(section, "Button" + std::to_string(i), def));
}

// Must use the numbering of ReadButtons. The key of a null entry is not written, so a value
// already in the file stays there.
void WriteButtons(IniFile& ini, const std::string& section, const std::vector<QAbstractButton*>& buttons,
                  int count) {
  const int n = std::min<int>(count, static_cast<int>(buttons.size()));
  for (int i = 0; i < n; ++i)
    if (buttons[static_cast<size_t>(i)])
      ini.WriteBool(section, "Button" + std::to_string(i), buttons[static_cast<size_t>(i)]->isChecked());
}

// Splits a list into its items: each is followed by ";"; a last item
// without ";" counts as an item too.
std::vector<std::string> ListItems(const std::string& text, size_t maxItems) {
  // "1;2;" gives two items, "1;;3" gives three with an empty one in the middle, and an empty text
  // gives none. Items past maxItems are dropped, so callers can index their target array without a
  // further check.
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < text.size() && items.size() < maxItems) {
    const size_t end = text.find(';', pos);
    if (end == std::string::npos) {
      items.push_back(text.substr(pos));
      break;
    }
    items.push_back(text.substr(pos, end - pos));
    // After a closing ";" this equals the length of the text and the loop ends, so no empty item
    // is added behind the last separator.
    pos = end + 1;
  }
  return items;
}

template <typename T, typename Format>
std::string ListText(std::span<const T> values, size_t count, Format format) {
  std::string out;
  // A count beyond the span is cut, so callers can pass a fixed number. The last value gets its
  // ";" too, the form ListItems takes apart again: 1, 2 and 3 become "1;2;3;".
  count = std::min(count, values.size());
  for (size_t i = 0; i < count; ++i) out += format(values[i]) + ";";
  return out;
}

// An empty folder stays empty: a separator added to it would turn "no folder" into the root
// folder.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// Looks for both kinds of separator, whatever the platform. A path without one is returned whole,
// and a path that ends in one gives "".
std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// gActivePrinterName changes just when the stored name is among the printers present now, so a
// printer that has since been removed does not become the current one. An empty name leaves the
// choice as it is.
void SelectStoredPrinter(const std::string& name) {
  if (name.empty()) return;
  try {
    // Every equal entry becomes the current printer; the last one wins.
    for (const QString& printer : QPrinterInfo::availablePrinterNames())
      if (printer.toStdString() == name) gActivePrinterName = name;
  } catch (...) {
    // No printer list: the current printer stays.
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Store state and the file name

void ResetSettingsStore() {
  gSettingsFolder.clear();
  // Back at 0, the next call of SettingsFileName reads the command line again.
  gSettingsFileNameCalls = 0;
  gSettingsUserNameOverridden = false;
  gSettingsUserNameOverride.clear();
  gSettingsConfigFolderOverride.clear();
  gSettingsWriteFailureReported = false;
  // The next access reads the file anew. The values loaded from it are not touched here;
  // ResetSettingsValues sets those.
  KnownSettingsStore().ini.reset();
}

// An explicit gProgramFile goes first, then the folder in KELVORA_HOME joined with the file name
// of the running program, then the running program itself. Without a QCoreApplication the running
// program is not known: with the variable set a fixed file name is used, otherwise the result is
// "".
std::string ProgramFilePath() {
  if (!gProgramFile.empty()) return gProgramFile;
  std::string exe;
  if (QCoreApplication::instance()) exe = QCoreApplication::applicationFilePath().toStdString();
  if (const char* home = std::getenv("KELVORA_HOME"); home && *home)
    return WithSeparator(home) + (exe.empty() ? std::string("kelvora") : FileNamePart(exe));
  return exe;
}

// The result ends in a separator or is empty, so callers append names directly, as
// LoadDefaultPaths does with "Texturen/".
std::string ProgramFolderPath() {
  if (!gProgramFolder.empty()) return WithSeparator(gProgramFolder);
  const std::string file = ProgramFilePath();
  if (file.empty()) return "";
  return WithSeparator(QFileInfo(QString::fromStdString(file)).absolutePath().toStdString());
}

// Names the folder but does not create it; SettingsFileName does that when the file is to lie
// there. The override goes before the platform's folder, and "" means the platform has none.
std::string UserConfigFolder() {
  if (!gSettingsConfigFolderOverride.empty()) return WithSeparator(gSettingsConfigFolderOverride);
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) return "";
  return base.toStdString() + "/kelvora/";
}

std::string UserDataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return base.isEmpty() ? std::string() : base.toStdString() + "/kelvora/";
}

// A folder that exists and can be written is returned as it was given. Otherwise the same place is
// made below the user's data folder: with the program in "/opt/plan/", the folder
// "/opt/plan/Symbole/Bad" becomes "Symbole/Bad/" there. A folder outside the program's own leads
// to the data folder itself.
std::string WritableSaveFolder(const std::string& folder) {
  if (!folder.empty() && QFileInfo(QString::fromStdString(folder)).isDir() && platform::FolderIsWritable(folder))
    return folder;
  const std::string program = ProgramFolderPath();
  // rfind with position 0 tests for a prefix. program ends in a separator, so "/opt/plan2" does
  // not pass for a folder below "/opt/plan/".
  std::string below = !program.empty() && folder.rfind(program, 0) == 0 ? folder.substr(program.size()) : "";
  const std::string own = UserDataFolder() + below;
  QDir().mkpath(QString::fromStdString(own));
  return WithSeparator(own);
}

// "/opt/plan.exe" with the user name "u1" and the settings folder "/cfg" gives "/cfg/plan_u1.ini";
// without a user name it is "/cfg/plan.ini". The program's own folder does not enter the result.
// configFolder counts when settingsFolder is empty, and "" means there is no place for the file.
std::string SettingsFileNameFor(const std::string& programPath, const std::string& userName,
                                const std::string& settingsFolder,
                                const std::string& configFolder) {
  if (programPath.empty()) return "";
  // The program path without its extension.
  std::string base = programPath;
  const size_t slash = base.find_last_of("/\\");
  const size_t dot = base.find_last_of('.');
  // The dot must lie inside the file name and not at its start: in "/opt/v1.2/plan" it belongs to
  // a folder, and "/opt/.plan" keeps its whole name.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.erase(dot);
  const std::string name = base + (userName.empty() ? "" : "_" + userName) + ".ini";
  // A folder given without its final separator still holds the file.
  const std::string& folder = settingsFolder.empty() ? configFolder : settingsFolder;
  if (folder.empty()) return "";
  return WithSeparator(folder) + FileNamePart(name);
}

// Takes the argument after "-i" or "-I" as the folder. The search runs to the end, so the last one
// wins. An "-i" with nothing after it empties the folder, which brings the configuration folder
// back into use.
void TakeSettingsFolderArgument(const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string lower = arguments[i];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "-i") gSettingsFolder = i + 1 < arguments.size() ? arguments[i + 1] : "";
  }
}

// Works the name out anew at each call from program, user and folder. The load and save routines
// take an empty result as a reason to do nothing.
std::string SettingsFileName() {
  ++gSettingsFileNameCalls;
  // The command line is read at the first call alone, so the application object must exist by
  // then. Later calls go by gSettingsFolder as it stands and do not overwrite a folder set in
  // between.
  if (gSettingsFileNameCalls == 1 && QCoreApplication::instance()) {
    const QStringList args = QCoreApplication::arguments();
    std::vector<std::string> rest;
    // Starts at 1, since argument 0 is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) rest.push_back(args[i].toStdString());
    if (!rest.empty()) TakeSettingsFolderArgument(rest);
  }
  const std::string program = ProgramFilePath();
  const std::string user = gSettingsUserNameOverridden ? gSettingsUserNameOverride : platform::UserName();
  const std::string config = UserConfigFolder();
  const std::string name = SettingsFileNameFor(program, user, gSettingsFolder, config);
  // The configuration folder may not exist yet; the first save needs it.
  // When it cannot be made there is no place for the file at all.
  if (!name.empty() && gSettingsFolder.empty()) {
    // A folder from the command line does not come this way: it is neither made nor checked here.
    const QString folder = QString::fromStdString(config);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) return "";
  }
  return name;
}

// The saves here all end in this routine. The lock is taken before the file is read and held until
// the write is done, so two running copies cannot both start from the old content and lose one of
// the two changes. change gets the file as it is on the disk now, not as the run knows it.
bool UpdateSettingsFile(const std::string& name, const std::function<void(IniFile&)>& change) {
  const platform::FileLock lock(name + ".lock");
  std::vector<IniFile::Change> changes;
  try {
    IniFile disk(name);
    change(disk);
    // Without a change the file is not rewritten, and the call still counts as successful. The
    // kept-drawing routines rely on this when they find nothing to do.
    if (!disk.Modified()) return true;
    // Kept for the known copy, which takes them over once the write has succeeded.
    changes = disk.Changes();
    if (!disk.UpdateFile()) {
      ReportSettingsWriteFailure(name, disk.WriteFailure());
      return false;
    }
  } catch (...) {
    // The program goes on; the file keeps what it held.
    ReportSettingsWriteFailure(name);
    return false;
  }
  IniFile& known = KnownSettings(name);
  // Done after a successful write alone. A change that did not reach the disk stays unknown, so
  // the next save still sees it as a change and tries again.
  for (const IniFile::Change& c : changes) ApplySettingsChange(known, c);
  return true;
}

// Merges three states: what the run knew, what it writes now and what the disk holds. Known "1",
// written "1", disk "0" from another copy: the disk keeps "0". Known "1", written "0": the file
// gets "0". Known and written "1" with the key missing on the disk: "1" is added.
bool WriteSettingsFile(platform::IniFile& ini, const std::string& name) {
  IniFile& known = KnownSettings(name);
  TakeDefaultsRead(known, ini);
  // A value the run writes as it knows it is no change of this run; it is
  // written only where the file on the disk lacks the key.
  return UpdateSettingsFile(name, [&](IniFile& disk) {
    for (const IniFile::Change& c : ini.Changes()) {
      // Erased sections and deleted keys carry no value to compare, so they count as changes of
      // this run. So does a key the run has not known before.
      const bool unchanged = c.value && !c.key.empty() && known.ValueExists(c.section, c.key) &&
                             SameSettingsValue(known.ReadString(c.section, c.key, ""), *c.value);
      if (!unchanged || !disk.ValueExists(c.section, c.key)) ApplySettingsChange(disk, c);
    }
  });
}

// With its final separator, or "" when there is no settings file. The call goes through
// SettingsFileName and so may create the configuration folder.
std::string SettingsFolderPath() {
  const std::string name = SettingsFileName();
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

namespace {

// The file of the given name in folder, whatever the case of its name; ""
// when there is none.
std::string FileInFolderAnyCase(const std::string& folder, const std::string& name) {
  // The name serves as a wildcard pattern here, so it must not hold characters such as * or ?. If
  // several files differ in case alone, the first of Qt's listing is taken.
  const QStringList found =
      QDir(QString::fromStdString(folder))
          .entryList({QString::fromStdString(name)}, QDir::Files);  // name filters ignore case
  return found.isEmpty() ? std::string() : WithSeparator(folder) + found.front().toStdString();
}

}  // namespace

// Without a match the name is returned as given in the settings folder, so the result also serves
// for a file yet to be created. "" means there is no settings folder.
std::string SettingsFolderFile(const std::string& name) {
  const std::string folder = SettingsFolderPath();
  if (folder.empty()) return "";
  const std::string found = FileInFolderAnyCase(folder, name);
  return found.empty() ? folder + name : found;
}

// Fills a separate settings folder with the files the program brings. Nothing is overwritten: a
// file already there, whatever the case of its name, stays, and the hatch folder is filled just
// when it does not exist yet.
void CopyProgramDataToSettingsFolder(const std::string& programFolder) {
  const std::string folder = SettingsFolderPath();
  if (folder.empty() || programFolder.empty()) return;
  const QString from = QDir(QString::fromStdString(programFolder)).canonicalPath();
  // Canonical paths resolve links and "..", so one folder under two spellings is recognised and
  // not copied onto itself. An empty path means that the program folder does not exist.
  if (from.isEmpty() || from == QDir(QString::fromStdString(folder)).canonicalPath()) return;
  for (const char* name : {kLineStyleFileName, kLegacyHatchFileName}) {
    const std::string source = FileInFolderAnyCase(programFolder, name);
    if (!source.empty() && FileInFolderAnyCase(folder, name).empty())
      QFile::copy(QString::fromStdString(source), QString::fromStdString(folder + name));
  }
  // The hatch patterns a user saves and takes out of drawings are the
  // user's own: the patterns the program brings are copied once.
  const QString standard = QString::fromStdString(folder) + "Schraffuren/Standard";
  // The folder itself is the mark that the copy was made, so patterns the user deletes later do
  // not come back at the next start.
  if (QDir(standard).exists()) return;
  QDir().mkpath(standard);
  const QDir shipped(from + "/Schraffuren/Standard");
  for (const QString& file : shipped.entryList(QDir::Files))
    QFile::copy(shipped.filePath(file), standard + "/" + file);
}

// Unlike the warning about a failed write, this message is not limited to one a run: it comes at
// each call that finds no file name.
bool CheckSettingsFileName() {
  if (!SettingsFileName().empty()) return true;
  platform::ShowMessage(platform::MsgType::Error, kMsgNoSettingsFileName);
  return false;
}

// ---------------------------------------------------------------------------
// Helpers

double IniTextToFloat(const std::string& text) { return platform::StrToFloatAnySeparator(text); }

// A missing file section or key reads as "keine Version", so it gives false unless that very text
// is expected.
bool IniVersionMatches(const std::string& fileName, const std::string& section, const std::string& key,
                       const std::string& expected) {
  return IniFile(fileName).ReadString(section, key, "keine Version") == expected;
}

// Turns a colour into plain red, green and blue before it is saved, so that the file holds no
// system colour, whose look depends on the desktop. System colours have the top bit set and
// therefore arrive as negative numbers; the others are returned as they are.
int32_t ColourToRgb(int32_t colour) {
  if (colour >= 0) return colour;
  // System colours: 0x80000000 plus the index of the Windows colour table.
  QPalette::ColorRole role = QPalette::Window;
  // The low byte holds the index. An index without a case of its own keeps the window background
  // set above.
  switch (colour & 0xFF) {
    case 4: role = QPalette::Window; break;          // menu
    case 5: role = QPalette::Base; break;            // window
    case 7: role = QPalette::WindowText; break;      // menu text
    case 8: role = QPalette::Text; break;            // window text
    case 13: role = QPalette::Highlight; break;
    case 14: role = QPalette::HighlightedText; break;
    case 15: role = QPalette::Button; break;         // button face
    case 16: role = QPalette::Dark; break;           // button shadow
    case 18: role = QPalette::ButtonText; break;
    default: break;
  }
  // There is no palette to ask without a GUI application; white is used then, which gives
  // 16777215.
  const QColor c = QGuiApplication::instance() ? QGuiApplication::palette().color(role) : QColor(Qt::white);
  // Red goes into the low byte and blue into the third: pure red is 255, pure blue 16711680.
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Values for which the text has no item keep what they held, so a short list changes the front of
// the array alone. Callers that need fixed values behind it must set them first.
bool TextToRealArray(const std::string& text, std::span<double> values) {
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i) values[i] = IniTextToFloat(items[i]);
  return true;
}

bool TextToIntArray(const std::string& text, std::span<int32_t> values) {
  // Unlike the other list readers this one clears the array first and passes over bad items:
  // "7;x;9" gives 7, 0, 9. A number outside 32 bits also stays 0 instead of being cut.
  std::fill(values.begin(), values.end(), 0);
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i) {
    int64_t v = 0;
    if (platform::TryStrToInt(items[i], v) && v >= INT32_MIN && v <= INT32_MAX)
      values[i] = static_cast<int32_t>(v);
  }
  return true;
}

// An item that is no number throws out of the load; the items before it are stored by then, and
// the rest of the array keeps its old values.
bool TextToColourArray(const std::string& text, std::span<int32_t> values) {
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i) values[i] = static_cast<int32_t>(TextToInt(items[i]));
  return true;
}

// Just the number 1 is true; 0, 2 or -1 read as false.
bool TextToBoolArray(const std::string& text, std::span<bool> values) {
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i) values[i] = TextToInt(items[i]) == 1;
  return true;
}

// The mask accepts both spellings of a byte: "255" and "-1" give 255. The second is what
// ByteArrayToText writes for it.
bool TextToByteArray(const std::string& text, std::span<uint8_t> values) {
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i) values[i] = static_cast<uint8_t>(TextToInt(items[i]) & 0xFF);
  return true;
}

// Gives the signed reading of the same eight bits, so "200" and "-56" both become -56.
bool TextToByteArray(const std::string& text, std::span<int8_t> values) {
  const std::vector<std::string> items = ListItems(text, values.size());
  for (size_t i = 0; i < items.size(); ++i)
    values[i] = static_cast<int8_t>(static_cast<uint8_t>(TextToInt(items[i]) & 0xFF));
  return true;
}

std::string RealArrayToText(std::span<const double> values, size_t count) {
  return ListText(values, count, [](double v) { return platform::FloatToTextFixed(v, 2, 0, 7); });
}

std::string IntArrayToText(std::span<const int32_t> values, size_t count) {
  return ListText(values, count, [](int32_t v) { return std::to_string(v); });
}

std::string ColourArrayToText(std::span<const int32_t> values, size_t count) {
  return ListText(values, count, [](int32_t v) { return std::to_string(v); });
}

std::string BoolArrayToText(std::span<const bool> values, size_t count) {
  return ListText(values, count, [](bool v) { return std::string(v ? "1" : "0"); });
}

// Unsigned bytes are written as signed numbers, 255 as "-1" and 200 as "-56". The mask in
// TextToByteArray turns them back into the same bytes.
std::string ByteArrayToText(std::span<const uint8_t> values, size_t count) {
  return ListText(values, count, [](uint8_t v) { return std::to_string(static_cast<int8_t>(v)); });
}

std::string ByteArrayToText(std::span<const int8_t> values, size_t count) {
  return ListText(values, count, [](int8_t v) { return std::to_string(v); });
}

// ---------------------------------------------------------------------------
// "Projektoptionen"

namespace {
constexpr const char* kProjekt = "Projektoptionen";
}

// Asks for the section in the file itself. Reading the options with their defaults does not create
// it; a save does.
bool DrawingOptionsStored() {
  const std::string name = SettingsFileName();
  return !name.empty() && IniFile(name).SectionExists(kProjekt);
}

bool LoadDrawingOptions(TProjektopt& o) {
  return LoadGroup([&](const IniFile& ini) {
    // A side the record cannot keep (a damaged file) gives the standard
    // sheet's, where it was cut to 16 bits and could turn negative.
    const auto side = [&ini](std::string_view key, int16_t standard) {
      // 40000 is a valid number but above 32767, so the standard side takes its place. A text that
      // is no number at all throws and ends the load.
      const int64_t mm = ReadTextInt(ini, kProjekt, key, std::to_string(standard));
      return mm >= 1 && mm <= INT16_MAX ? static_cast<int16_t>(mm) : standard;
    };
    o.SheetWidth = side("varBlattformatBreite:", 390);
    o.SheetHeight = side("varBlattformatHöhe:", 270);
    o.UnitName = ini.ReadString(kProjekt, "Einheitenname", "m");
    TLengthUnit unit = static_cast<TLengthUnit>(ReadTextInt(ini, kProjekt, "Einheit", "3"));
    // Number and name are replaced together, so that both go on telling the same unit.
    if (unit >= 9 && unit <= 127) {
      unit = kUnitM;
      o.UnitName = "m";
    }
    o.Unit = unit;
    double factor = ReadReal(ini, kProjekt, "Faktor", "0.001");
    // The exact comparison works because the stored text "0.0001" reads to the same double as the
    // literal.
    if (factor == 0.0001) factor = 0.001;
    o.UnitFactor = UpgradeStoredUnitFactor(unit, factor);
    o.DrawingScale = ReadReal(ini, kProjekt, "Maßstab", "100");
    // The printer values go into program-wide variables and not into the record, and
    // SaveDrawingOptions does not write them back.
    SelectStoredPrinter(ini.ReadString("Druckereinstellungen", "Aktiver Drucker)", ""));
    gPrinterPaperWidth = ReadReal(ini, "Druckereinstellungen", "Papierbreite", "0");
    gPrinterPaperHeight = ReadReal(ini, "Druckereinstellungen", "Papierhöhe", "0");
    gPrinterPaperDrawing = ini.ReadString("Druckereinstellungen", "Papier für Zeichnung", "");
    gPrinterPaperSheetWidth =
        static_cast<int32_t>(ReadTextInt(ini, "Druckereinstellungen", "Papier für Blattbreite", "0"));
    gPrinterPaperSheetHeight =
        static_cast<int32_t>(ReadTextInt(ini, "Druckereinstellungen", "Papier für Blatthöhe", "0"));
  });
}

bool SaveDrawingOptions(const TProjektopt& o) {
  return SaveGroup([&](IniFile& ini) {
    WriteIntText(ini, kProjekt, "varBlattformatBreite:", o.SheetWidth);
    WriteIntText(ini, kProjekt, "varBlattformatHöhe:", o.SheetHeight);
    ini.WriteString(kProjekt, "Einheitenname", o.UnitName);
    WriteIntText(ini, kProjekt, "Einheit", o.Unit);
    ini.WriteFloat(kProjekt, "Faktor", o.UnitFactor);
    ini.WriteFloat(kProjekt, "Maßstab", o.DrawingScale);
  });
}

// ---------------------------------------------------------------------------
// "Stiftbreiten" and "Stifte"

namespace {
constexpr const char* kPenWidths = "Stiftbreiten";
constexpr const char* kPens = "Stifte";
// Default widths for the pens 1 to 8. Pen 0 has no entry, hence the pen - 1 at the lookup.
constexpr double kStandardPenWidths[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
// Default colours indexed by the pen number itself, pen 0 included, so there is one entry more
// than in the widths.
constexpr int32_t kStandardPenColours[9] = {8421504, 33023, 0, 65535, 255, 16711680, 16711935, 16776960, 65280};

std::string PenKey(const char* prefix, int pen) { return prefix + std::to_string(pen); }
}  // namespace

// Widths are held as whole ten-thousandths: the stored 0.35 becomes 3500, and SavePenWidths
// divides by 10000 again. Pens above lastPen or beyond the end of a span are not touched. An empty
// span gives a last index of -1, so its loop does not run.
bool LoadPenSettings(std::span<int32_t> penWidths, int lastPen, bool& normWidth,
                     std::span<int32_t> penColours) {
  return LoadGroup([&](const IniFile& ini) {
    normWidth = ini.ReadBool(kPenWidths, "Normbreite", true);
    const int lastWidth = std::min<int>(lastPen, static_cast<int>(penWidths.size()) - 1);
    for (int pen = 1; pen <= lastWidth; ++pen) {
      // Pens above 8 start with "1.0", which ends up as 10000.
      const std::string def = pen <= 8 ? platform::FloatToText(kStandardPenWidths[pen - 1]) : "1.0";
      penWidths[static_cast<size_t>(pen)] = static_cast<int32_t>(
          platform::Round(ReadReal(ini, kPenWidths, PenKey("StiftBreite", pen), def) * 10000));
    }
    // Pen 0 has width 0 whatever the file says, although SavePenWidths writes a key for it. The
    // test keeps an empty span from being written to.
    if (lastWidth >= 0) penWidths[0] = 0;
    const int lastColour = std::min<int>(lastPen, static_cast<int>(penColours.size()) - 1);
    for (int pen = 0; pen <= lastColour; ++pen) {
      const std::string key = PenKey("StiftFarbe", pen);
      // For the pens 0 to 8 a bad text gives the default colour; for the ones above it throws and
      // ends the load.
      penColours[static_cast<size_t>(pen)] =
          pen <= 8 ? ini.ReadInteger(kPenWidths, key, kStandardPenColours[pen])
                   : static_cast<int32_t>(ReadTextInt(ini, kPenWidths, key, "8421504"));
    }

    // From here on pens and styles go into program-wide values, which SavePenAssignments writes
    // under the same keys. SavePenWidths does not touch them.
    gCurrentPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Zeichenstift", 3));
    gFreehandPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Freihandstift", 5));
    gFreehandSmoothing = ini.ReadBool(kPens, "Freihandglätten", false);
    gWallPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Wandstift", 3));
    gWallStyle = static_cast<int16_t>(ini.ReadInteger(kPens, "Wandstil", 1));
    gDoorPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Tuerstift", 3));
    gDoorStyle = static_cast<int16_t>(ini.ReadInteger(kPens, "Tuerstil", 1));
    gWindowPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Fensterstift", 3));
    gWindowStyle = static_cast<int16_t>(ini.ReadInteger(kPens, "Fensterstil", 1));
    gNichePen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Nischenstift", 3));
    gNicheStyle = static_cast<int16_t>(ini.ReadInteger(kPens, "Nischenstil", 1));
    gSillPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Brüstungsstift", 3));
    gDoorSwingPen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Türbogenstift", 0));
    gNotePen = static_cast<uint8_t>(ini.ReadInteger(kPens, "Hinweisstift", 3));
    gNoteStyle = static_cast<int16_t>(ini.ReadInteger(kPens, "Hinweisstil", 0));
    gNoteArrow = static_cast<uint8_t>(ini.ReadInteger(kPens, "Hinweispfeil", 4));
    gWallBackgroundColour = ini.ReadInteger(kPens, "Hintergrundfarbe", 16776960);
    gWallBackground = ini.ReadBool(kPens, "Hintergrund", false) ? 1 : 0;
  });
}

// Both lists are checked against their own length for each pen, so they may differ in size and may
// be shorter than lastPen asks for. Unlike the load it does not leave out pen 0.
bool SavePenWidths(std::span<const int32_t> penWidths, int lastPen, bool normWidth,
                   std::span<const int32_t> penColours) {
  return SaveGroup([&](IniFile& ini) {
    ini.WriteBool(kPenWidths, "Normbreite", normWidth);
    for (int pen = 0; pen <= lastPen; ++pen) {
      if (static_cast<size_t>(pen) < penWidths.size())
        ini.WriteFloat(kPenWidths, PenKey("StiftBreite", pen), penWidths[static_cast<size_t>(pen)] / 10000.0);
      // A system colour is stored as the colour it shows at this moment; a later change of the
      // desktop's colours no longer affects the pen.
      if (static_cast<size_t>(pen) < penColours.size())
        ini.WriteInteger(kPenWidths, PenKey("StiftFarbe", pen), ColourToRgb(penColours[static_cast<size_t>(pen)]));
    }
  });
}

// The buttons go into the section the caller names, the pens and styles into "Stifte". All of it
// is one save, so another running copy cannot see one part without the other.
bool SavePenAssignments(const std::string& section, const std::vector<QAbstractButton*>& buttons, int count) {
  return SaveGroup([&](IniFile& ini) {
    WriteButtons(ini, section, buttons, count);
    ini.WriteInteger(kPens, "Zeichenstift", gCurrentPen);
    ini.WriteInteger(kPens, "Freihandstift", gFreehandPen);
    ini.WriteBool(kPens, "Freihandglätten", gFreehandSmoothing);
    ini.WriteInteger(kPens, "Wandstift", gWallPen);
    ini.WriteInteger(kPens, "Wandstil", gWallStyle);
    ini.WriteInteger(kPens, "Tuerstift", gDoorPen);
    ini.WriteInteger(kPens, "Fensterstift", gWindowPen);
    ini.WriteInteger(kPens, "Nischenstift", gNichePen);
    ini.WriteInteger(kPens, "Nischenstil", gNicheStyle);
    ini.WriteInteger(kPens, "Brüstungsstift", gSillPen);
    ini.WriteInteger(kPens, "Türbogenstift", gDoorSwingPen);
    ini.WriteInteger(kPens, "Hinweisstift", gNotePen);
    // The built-in symbol styles (90 and above) are not kept for notes.
    if (gNoteStyle < 90) ini.WriteInteger(kPens, "Hinweisstil", gNoteStyle);
    ini.WriteInteger(kPens, "Hinweispfeil", gNoteArrow);
    ini.WriteInteger(kPens, "Wandstil", gWallStyle);
    ini.WriteInteger(kPens, "Nischenstil", gNicheStyle);
    ini.WriteInteger(kPens, "Tuerstil", gDoorStyle);
    ini.WriteInteger(kPens, "Fensterstil", gWindowStyle);
    ini.WriteInteger(kPens, "Hintergrundfarbe", gWallBackgroundColour);
    ini.WriteBool(kPens, "Hintergrund", gWallBackground != 0);
  });
}

// ---------------------------------------------------------------------------
// "Werkzeugeinstellungen"

namespace {
constexpr const char* kTools = "Werkzeugeinstellungen";
// A missing key gives the default of the last column. Load and save share this table, so a new
// field needs one line here and no change to the two routines.
constexpr TSettingsField<TToolOpt> kToolFields[] = {
    {"Abrundungsradius:", F::Real, &TToolOpt::FilletRadius, "5"},
    {"Fasenlänge:", F::Real, &TToolOpt::ChamferLength, "5"},
    {"Blinkmodus", F::Bool, &TToolOpt::BlinkMode, "0"},
    {"Farbe", F::Integer, &TToolOpt::Colour, "65280"},
    {"Nuraktive", F::Bool, &TToolOpt::OnlyActive, "0"},
};
}  // namespace

bool LoadToolSettings(TToolOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    LoadFields<TToolOpt>(ini, kTools, kToolFields, o);
    // A program-wide value and no field of the record, so the table cannot hold it;
    // SaveToolSettings has to use the same key.
    gAdoptProperties = ini.ReadBool(kTools, "Übernehmen", false);
  });
}

bool SaveToolSettings(const TToolOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    SaveFields<TToolOpt>(ini, kTools, kToolFields, o);
    ini.WriteBool(kTools, "Übernehmen", gAdoptProperties);
  });
}

// ---------------------------------------------------------------------------
// "Vermassung"

namespace {
constexpr const char* kDim = "Vermassung";
}

// Fills the record and several program-wide values in one pass. A text that cannot be converted
// throws, and what comes after it then keeps its former value.
bool LoadDimensionOptions(TVermassOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    o.ArchitectDisplay = static_cast<uint8_t>(ReadTextInt(ini, kDim, "&architektengerechte Darstellung", "4"));
    o.AutoTextPlacement = static_cast<uint8_t>(ReadTextInt(ini, kDim, "&Maßtext automatisch positionieren", "0"));
    o.DimLineOvershoot = static_cast<float>(ReadReal(ini, kDim, "MaßlinienÜberstand:", "1,5"));
    o.DimLinePen = static_cast<uint8_t>(ReadTextInt(ini, kDim, "MaßlinienStift:", "3"));
    o.ExtLinePen = static_cast<uint8_t>(ReadTextInt(ini, kDim, "MaßlinienHilfslinienstift", "3"));
    o.ExtLineLength = static_cast<float>(ReadReal(ini, kDim, "MaßhilfslinienLänge:", "2,5"));
    o.ExtLineOvershoot = static_cast<float>(ReadReal(ini, kDim, "MaßhilfslinienÜberstand:", "2,5"));
    o.TerminatorSize = static_cast<float>(ReadReal(ini, kDim, "MaßlinienbegrenzungenGröße:", "1,414"));
    o.TerminatorPen = static_cast<uint8_t>(ReadTextInt(ini, kDim, "MaßlinienbegrenzungenStift:", "3"));
    o.SymbolLength = ReadReal(ini, kDim, "Symbollänge:", "20");
    o.FontName = ini.ReadString(kDim, "Font:", "Arial");
    o.TextHeight = static_cast<float>(ReadReal(ini, kDim, "Texthöhe:", "3.5"));
    o.SecondTextHeight = static_cast<float>(ReadReal(ini, kDim, "tth", "2.5"));
    o.EditColour = static_cast<int32_t>(ReadTextInt(ini, kDim, "EditFarbe", "16711871"));
    o.EditPrint = ini.ReadBool(kDim, "EditDrucken", false);
    o.TextHeightFollowsScale = ini.ReadBool(kDim, "mastexthoeheabhaengig", false);
    gDimUseForMeasuring = ini.ReadBool(kDim, "AuchbeimMessen", false);
    // A bad text here does not cost the rest of the load: the spacing becomes 10 and the reading
    // goes on with the keys below.
    try {
      o.DimLineSpacing = ReadReal(ini, kDim, "Masslinienabstand", "10");
    } catch (const std::exception&) {
      o.DimLineSpacing = 10;
    }
    o.Mtp = static_cast<uint8_t>(ReadTextInt(ini, kDim, "mtp", "0"));
    o.Flags = static_cast<uint8_t>(ReadTextInt(ini, kDim, "flags", "0"));
    o.Tol = static_cast<uint8_t>(ReadTextInt(ini, kDim, "tol", "0"));
    o.Ende = static_cast<uint8_t>(ReadTextInt(ini, kDim, "ende", "0"));
    o.Tol1 = ini.ReadString(kDim, "tol1", "");
    o.Tol2 = ini.ReadString(kDim, "tol2", "");
    o.DimLineSpacing2 = ReadReal(ini, kDim, "mlabstand", "10");
    o.LevelMarkSize = ReadReal(ini, kDim, "kotengroesse", "4");
    // The window height, like the plaster thickness at the end, is read here but written by
    // SaveMainWindowSettings.
    gDimWindowHeight = ReadReal(ini, kDim, "Fensterhoehe", "1000");
    gMeasureTextPixels = static_cast<int16_t>(ReadTextInt(ini, kDim, "messtexthoehe", "16"));
    gDimTextBeforeOn = ini.ReadBool(kDim, "Vortextflag", false);
    gDimTextAfterOn = ini.ReadBool(kDim, "Nachtextflag", false);
    gDimTextBefore = ini.ReadString(kDim, "Vortext", "");
    gDimTextAfter = ini.ReadString(kDim, "Nachtext", "");
    gPlasterThickness = ReadReal(ini, kDim, "Putz", "5");
  });
}

// Float fields go through WriteSingle and doubles through WriteFloat. A float of 1.414 would
// otherwise reach the file with the digits of its widened value.
bool SaveDimensionOptions(const TVermassOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    WriteIntText(ini, kDim, "&architektengerechte Darstellung", o.ArchitectDisplay);
    WriteIntText(ini, kDim, "&Maßtext automatisch positionieren", o.AutoTextPlacement);
    WriteSingle(ini, kDim, "MaßlinienÜberstand:", o.DimLineOvershoot);
    WriteIntText(ini, kDim, "MaßlinienStift:", o.DimLinePen);
    WriteIntText(ini, kDim, "MaßlinienHilfslinienstift", o.ExtLinePen);
    WriteSingle(ini, kDim, "MaßhilfslinienLänge:", o.ExtLineLength);
    WriteSingle(ini, kDim, "MaßhilfslinienÜberstand:", o.ExtLineOvershoot);
    WriteSingle(ini, kDim, "MaßlinienbegrenzungenGröße:", o.TerminatorSize);
    WriteIntText(ini, kDim, "MaßlinienbegrenzungenStift:", o.TerminatorPen);
    ini.WriteFloat(kDim, "Symbollänge:", o.SymbolLength);
    ini.WriteString(kDim, "Font:", o.FontName);
    WriteSingle(ini, kDim, "Texthöhe:", o.TextHeight);
    WriteSingle(ini, kDim, "tth", o.SecondTextHeight);
    WriteIntText(ini, kDim, "EditFarbe", ColourToRgb(o.EditColour));
    ini.WriteBool(kDim, "EditDrucken", o.EditPrint);
    ini.WriteBool(kDim, "mastexthoeheabhaengig", o.TextHeightFollowsScale);
    ini.WriteBool(kDim, "AuchbeimMessen", gDimUseForMeasuring);
    ini.WriteFloat(kDim, "Masslinienabstand", o.DimLineSpacing);
    WriteIntText(ini, kDim, "mtp", o.Mtp);
    WriteIntText(ini, kDim, "flags", o.Flags);
    WriteIntText(ini, kDim, "tol", o.Tol);
    WriteIntText(ini, kDim, "ende", o.Ende);
    ini.WriteString(kDim, "tol1", o.Tol1);
    ini.WriteString(kDim, "tol2", o.Tol2);
    ini.WriteFloat(kDim, "mlabstand", o.DimLineSpacing2);
    ini.WriteFloat(kDim, "kotengroesse", o.LevelMarkSize);
    WriteIntText(ini, kDim, "messtexthoehe", gMeasureTextPixels);
    ini.WriteBool(kDim, "Vortextflag", gDimTextBeforeOn);
    ini.WriteBool(kDim, "Nachtextflag", gDimTextAfterOn);
    ini.WriteString(kDim, "Vortext", gDimTextBefore);
    ini.WriteString(kDim, "Nachtext", gDimTextAfter);
  });
}

// ---------------------------------------------------------------------------
// Main window: buttons, "Texteinstellungen", catalogue, groups, print, zoom,
// protection, and the measuring values of "Vermassung"

namespace {
constexpr const char* kText = "Texteinstellungen";
}

// Font, text height, line and paragraph values are kept as texts and not converted, so a bad one
// among them does not stop the load. The buttons start unchecked when nothing is stored for them.
bool LoadMainWindowSettings(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                            int count) {
  return LoadGroup([&](const IniFile& ini) {
    ReadButtons(ini, section, buttons, count, false);
    DefaultTextFontName = ini.ReadString(kText, "DefFontName", "Arial");
    DefaultTextHeightText = ini.ReadString(kText, "DefTextHeigth", "3,5");
    DefaultLineWidthText = ini.ReadString(kText, "Zeilenbreite", "150");
    DefaultLineSpacingText = ini.ReadString(kText, "Zeilenabstand", "100");
    DefaultParagraphFormatText = ini.ReadString(kText, "Absatzformat", "4");
    int64_t v = 0;
    // A bad zoom text gives 5, the same as a missing key, instead of ending the load.
    gEditorZoomIndex = platform::TryStrToInt(ini.ReadString(kText, "Editorzoom", "5"), v)
                           ? static_cast<int32_t>(v) : 5;
    int64_t c1 = 0, c2 = 0;
    // The two colours belong together: when either text is bad both become 0, so a stored colour
    // is not paired with a default.
    if (platform::TryStrToInt(ini.ReadString(kText, "Farbe1", "0"), c1) &&
        platform::TryStrToInt(ini.ReadString(kText, "Farbe2", "0"), c2)) {
      gTextPrimaryColour = static_cast<int32_t>(c1);
      gTextSecondaryColour = static_cast<int32_t>(c2);
    } else {
      gTextPrimaryColour = 0;
      gTextSecondaryColour = 0;
    }
    gSymbolCatalogueShown = ini.ReadBool("Symbolkatalog", "zeigen", false);
    gGroupsWithNames = ini.ReadBool("Gruppen", "mit Namen", true);
    gHideConstructionLinesInPrint = ini.ReadBool("Drucken", "Keine Hilfslinien", false);
    gZoomWithMouseWheel = ini.ReadBool("Zoom", "Mausrad", true);
    gProtectedNoDrawing = ini.ReadBool("Schutz", "nicht zeichnen", false);
    gPerimeterOn = ini.ReadBool(kDim, "Umfang", false);
    gPlasterDeductionOn = ini.ReadBool(kDim, "Putzan", false);
    // LoadDimensionOptions reads this key as well; the load that runs last sets the value.
    gPlasterThickness = ReadReal(ini, kDim, "Putz", "2");
  });
}

bool SaveMainWindowSettings(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                            int count) {
  return SaveGroup([&](IniFile& ini) {
    WriteButtons(ini, section, buttons, count);
    ini.WriteString(kText, "DefFontName", DefaultTextFontName);
    ini.WriteString(kText, "DefTextHeigth", DefaultTextHeightText);
    ini.WriteString(kText, "Zeilenbreite", DefaultLineWidthText);
    ini.WriteString(kText, "Zeilenabstand", DefaultLineSpacingText);
    ini.WriteString(kText, "Absatzformat", DefaultParagraphFormatText);
    WriteIntText(ini, kText, "Editorzoom", gEditorZoomIndex);
    WriteIntText(ini, kText, "Farbe1", gTextPrimaryColour);
    WriteIntText(ini, kText, "Farbe2", gTextSecondaryColour);
    ini.WriteBool("Symbolkatalog", "zeigen", gSymbolCatalogueShown);
    ini.WriteBool("Gruppen", "mit Namen", gGroupsWithNames);
    ini.WriteBool("Drucken", "Keine Hilfslinien", gHideConstructionLinesInPrint);
    ini.WriteBool("Zoom", "Mausrad", gZoomWithMouseWheel);
    ini.WriteBool("Schutz", "nicht zeichnen", gProtectedNoDrawing);
    // This key and the three below belong to "Vermassung" but are written here alone;
    // SaveDimensionOptions leaves them out.
    ini.WriteFloat(kDim, "Fensterhoehe", gDimWindowHeight);
    ini.WriteBool(kDim, "Umfang", gPerimeterOn);
    ini.WriteBool(kDim, "Putzan", gPlasterDeductionOn);
    ini.WriteFloat(kDim, "Putz", gPlasterThickness);
  });
}

// Buttons without a stored state come up checked, where LoadMainWindowSettings leaves them
// unchecked.
bool LoadToolbarButtonStates(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                             int count) {
  return LoadGroup([&](const IniFile& ini) { ReadButtons(ini, section, buttons, count, true); });
}

// ---------------------------------------------------------------------------
// "Dateien"

bool LoadRecentFiles(std::span<std::string> files, int count) {
  return LoadGroup([&](const IniFile& ini) {
    // A negative count is taken as 0, before the cast could turn it into a huge number, and a
    // count beyond the span is cut. Slots past n are not touched.
    const size_t n = std::min(files.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) {
      files[i] = ini.ReadString("Dateien", "Datei" + std::to_string(i), "");
      // What a relative name means depends on the current folder, so it is emptied. The slot
      // itself stays, and the names after it keep their places.
      if (QFileInfo(QString::fromStdString(files[i])).isRelative()) files[i].clear();
    }
  });
}

// Merges this run's list with what other running copies saved meanwhile. It calls
// UpdateSettingsFile directly, because WriteSettingsFile compares key by key, while here a file
// moves from one numbered key to another whenever the order changes.
bool SaveRecentFiles(std::span<const std::string> files, int count) {
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  // One slot for each key, empty names included. Its size fixes how many keys are read and written
  // below.
  const std::vector<std::string> mine(
      files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min(
                                         files.size(), static_cast<size_t>(std::max(count, 0)))));
  const auto has = [](const std::vector<std::string>& list, const std::string& f) {
    return std::find(list.begin(), list.end(), f) != list.end();
  };
  // Reads as many keys as there are slots and leaves out the empty ones, so the result may be
  // shorter than mine.
  const auto listed = [&mine](const IniFile& ini) {
    std::vector<std::string> list;
    for (size_t i = 0; i < mine.size(); ++i)
      if (std::string f = ini.ReadString("Dateien", "Datei" + std::to_string(i), ""); !f.empty())
        list.push_back(std::move(f));
    return list;
  };
  // The list as this run knows it: read once, then kept up to date by the run's own writes.
  const std::vector<std::string> known = listed(KnownSettings(name));
  // The list as the run read it, without the files it no longer lists.
  std::vector<std::string> read;
  // Positions in read are compared with positions in mine below, so files this run has dropped
  // must not take up a place.
  for (const std::string& f : known)
    if (has(mine, f)) read.push_back(f);
  return UpdateSettingsFile(name, [&](IniFile& ini) {
    // What other running copies put into the list since this run read it.
    std::vector<std::string> others;
    // A file this run knew but no longer lists was dropped by this run itself. It must not come
    // back as news from another copy, hence the test against known.
    for (std::string& f : listed(ini))
      if (!has(known, f) && !has(mine, f)) others.push_back(std::move(f));
    std::vector<std::string> merged = mine;
    // Without news from other copies this run's list is written as it stands.
    if (!others.empty()) {
      // This run's own files first (new in its list, or higher in it than
      // in the list it read), then the others', then the rest of its list.
      merged.clear();
      // Suppose mine is N, A, B, this run had read A, B, C, and another copy added X. N is not in
      // read and goes first; A and B have merely slid down and wait. X follows, then A and B, and
      // with three slots the file gets N, X, A.
      for (size_t i = 0; i < mine.size(); ++i) {
        const auto at = std::find(read.begin(), read.end(), mine[i]);
        // A file that moved up counts as this run's own too: with A, B read and B, A in mine, B
        // stands at 1 in read but at 0 here.
        if (!mine[i].empty() && (at == read.end() || static_cast<size_t>(at - read.begin()) > i))
          merged.push_back(mine[i]);
      }
      merged.insert(merged.end(), others.begin(), others.end());
      for (const std::string& f : mine)
        if (!f.empty() && !has(merged, f)) merged.push_back(f);
    }
    // Back to the number of slots: surplus files drop off the end, and missing ones become "",
    // which clears their keys.
    merged.resize(mine.size());
    for (size_t i = 0; i < merged.size(); ++i) {
      const std::string key = "Datei" + std::to_string(i);
      // Equal keys are not written, so an unchanged list leaves the file alone.
      if (ini.ReadString("Dateien", key, "") != merged[i])
        ini.WriteString("Dateien", key, merged[i]);
    }
  });
}

// ---------------------------------------------------------------------------
// "Zeichenhilfen"

namespace {
constexpr const char* kAids = "Zeichenhilfen";
using A = TDrawingAidsOpt;
// The primary and secondary colours are not in the table, because SaveDrawingAids takes them from
// the program's current colours and not from the record.
constexpr TSettingsField<A> kAidsFields[] = {
    {"Koordinaten in", F::TextInt, &A::CoordinatesIn, "1"},
    {"Größenangaben", F::Bool, &A::SizeDisplay, "1"},
    {"Fadenkreuz", F::Bool, &A::Crosshair, "1"},
    {"Refpoint", F::Bool, &A::ReferencePoint, "1"},
    {"Nullpunkt sichtbar", F::Bool, &A::OriginVisible, "1"},
    {"Blattrand", F::Bool, &A::SheetBorder, "1"},
    {"Heftrandlinks", F::Bool, &A::FilingMarginLeft, "0"},
    {"Layoutmodus", F::Bool, &A::LayoutMode, "1"},
    {"Rasterabstand", F::Real, &A::GridSpacing, "10"},
    {"YRasterabstand", F::Real, &A::GridSpacingY, "10"},
    {"Rasterwinkel", F::Real, &A::GridAngle, "0"},
    {"RasterMasstabsabhaengig", F::Bool, &A::GridFixedSize, "0"},
    {"WinkelRaster", F::Bool, &A::AngleGrid, "0"},
    {"Schrittweite", F::Real, &A::AngleStep, "15"},
    {"ImmerBenutzen", F::Bool, &A::AlwaysUse, "0"},
    {"Orthogonal", F::Bool, &A::Orthogonal, "0"},
    {"LaengenRaster", F::Bool, &A::LengthGrid, "0"},
    {"Fangaktiv", F::Bool, &A::SnapOn, "1"},
    {"Fangradius", F::TextInt, &A::SnapRadius, "5"},
    {"Fangen_afap", F::Bool, &A::SnapActiveSubLayer, "1"},
    {"Fangen_sfap", F::Bool, &A::SnapActiveLayer, "1"},
    {"Fangen_sfsp", F::Bool, &A::SnapAllLayers, "1"},
    {"a1", F::Bool, &A::SelectActiveSubLayer, "1"},
    {"a2", F::Bool, &A::SelectActiveLayer, "1"},
    {"a3", F::Bool, &A::SelectAllLayers, "0"},
    {"a4", F::Bool, &A::SelectActivatesLayer, "1"},
    {"a5", F::Bool, &A::SelectScopeNotForBulk, "0"},
    {"EditierteVermassung", F::Bool, &A::EditedDimensions, "1"},
    {"Gruppen", F::Bool, &A::Groups, "1"},
    {"Projektdaten", F::Bool, &A::ProjectData, "0"},
};
}  // namespace

bool LoadDrawingAids(TDrawingAidsOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    LoadFields<TDrawingAidsOpt>(ini, kAids, kAidsFields, o);
    gUpdateCheckOn = ini.ReadBool("Updates", "automatisch", false);
    o.PrimaryColour = ini.ReadInteger(kAids, "Primärfarbe", 0);
    o.SecondaryColour = ini.ReadInteger(kAids, "Sekundärfarbe", 16581375);
  });
}

bool SaveDrawingAids(const TDrawingAidsOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    SaveFields<TDrawingAidsOpt>(ini, kAids, kAidsFields, o);
    ini.WriteInteger(kAids, "Primärfarbe", gCurrentColour);
    ini.WriteInteger(kAids, "Sekundärfarbe", gFillColour);
    ini.WriteBool("Updates", "automatisch", gUpdateCheckOn);
  });
}

// ---------------------------------------------------------------------------
// Import scaling

namespace {
constexpr const char* kImport = "Skalierungs-Maßstab oder Blattformat einstellen";
}

bool LoadImportScaling(TImportScalingOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    // Index and factor belong together: when a conversion fails both go back to 0 and 1000, so an
    // index is not left with the factor of another unit. The load goes on after that.
    try {
      o.UnitIndex = ini.ReadInteger(kImport, "Import-EinheitIndex", 0);
      o.Factor = ReadReal(ini, kImport, "Import-EinheitFaktor", "1000");
    } catch (const std::exception&) {
      o.UnitIndex = 0;
      o.Factor = 1000;
    }
    // Written back by SaveDefaultPaths, not by SaveImportScaling.
    gImportFilterIndex = ini.ReadInteger(kImport, "Importfilter", 1);
  });
}

bool SaveImportScaling(const TImportScalingOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    ini.WriteInteger(kImport, "Import-EinheitIndex", o.UnitIndex);
    ini.WriteFloat(kImport, "Import-EinheitFaktor", o.Factor);
  });
}

// ---------------------------------------------------------------------------
// "Standardpfade"

namespace {
constexpr const char* kPaths = "Standardpfade";
}

bool LoadDefaultPaths(TDefaultPaths& p) {
  return LoadGroup([&](const IniFile& ini) {
    // The defaults depend on the folder that is current at the load. A path missing from the file
    // is written by the next SaveDefaultPaths even when it is unchanged, so from then on the
    // folder found at that time stays in use.
    const std::string current = QDir::currentPath().toStdString();
    // Comes with a final separator, while current has none, hence the different ways they are
    // joined with names below.
    const std::string program = ProgramFolderPath();
    p.Drawing = ini.ReadString(kPaths, "Standard_Zeichnung", current + "/Zeichnungen/");
    p.Import = ini.ReadString(kPaths, "Standard_Import", current);
    p.Textures3 = ini.ReadString(kPaths, "Texturen_3", "");
    p.Textures2 = ini.ReadString(kPaths, "Texturen_2", "");
    p.Textures1 = ini.ReadString(kPaths, "Texturen_1", "");
    p.Textures = ini.ReadString(kPaths, "Texturen", program + "Texturen/");
    p.Library3 = ini.ReadString(kPaths, "Bibliothek_3", "");
    p.Library2 = ini.ReadString(kPaths, "Bibliothek_2", "");
    p.Library1 = ini.ReadString(kPaths, "Bibliothek_1", "");
    p.Symbols = ini.ReadString(kPaths, "Standard_Symbole", program + "Symbole/Architektur/Bad/");
    p.Bitmaps = ini.ReadString(kPaths, "Standard_Bitmaps", current);
    p.MacroFolder = ini.ReadString(kPaths, "PSQ", "");
    p.Autostart = ini.ReadString(kPaths, "Autostart", "");
  });
}

bool SaveDefaultPaths(const TDefaultPaths& p) {
  return SaveGroup([&](IniFile& ini) {
    ini.WriteString(kPaths, "Standard_Zeichnung", p.Drawing);
    ini.WriteString(kPaths, "Standard_Import", p.Import);
    ini.WriteString(kPaths, "Texturen_3", p.Textures3);
    ini.WriteString(kPaths, "Texturen_2", p.Textures2);
    ini.WriteString(kPaths, "Texturen_1", p.Textures1);
    ini.WriteString(kPaths, "Texturen", p.Textures);
    ini.WriteString(kPaths, "Bibliothek_3", p.Library3);
    ini.WriteString(kPaths, "Bibliothek_2", p.Library2);
    ini.WriteString(kPaths, "Bibliothek_1", p.Library1);
    ini.WriteString(kPaths, "Standard_Symbole", p.Symbols);
    ini.WriteString(kPaths, "Standard_Bitmaps", p.Bitmaps);
    ini.WriteString(kPaths, "PSQ", p.MacroFolder);
    ini.WriteString(kPaths, "Autostart", p.Autostart);
    ini.WriteInteger(kImport, "Importfilter", gImportFilterIndex);
  });
}

// ---------------------------------------------------------------------------
// "Speichern", "PLA-Export", "Drucken"

namespace {
constexpr const char* kSave = "Speichern";
constexpr const char* kPrint = "Drucken";
using S = TSpeicherOptionen;
// The number fields are of the kind TextInt, so a damaged interval or mode ends the load with an
// exception instead of reading as a default.
constexpr TSettingsField<S> kSaveFields[] = {
    {"Automatisch speichern", F::Bool, &S::AutosaveOn, "1"},
    {"Alle", F::TextInt, &S::AutosaveInterval, "600000"},
    {"Sicherheitskopie anlegen", F::Bool, &S::BackupCopy, "1"},
    {"Autosave loeschen", F::Bool, &S::DeleteAutosaveFile, "0"},
    {"bei Programmende", F::TextInt, &S::AtProgramEnd, "1"},
    {"DXFSplinemodus", F::TextInt, &S::DxfSplineMode, "1"},
    {"DXFSchraffur", F::Bool, &S::DxfHatches, "1"},
    {"DXFHilfslinien", F::Bool, &S::DxfConstructionLines, "1"},
    {"DXFunsichtbar", F::Bool, &S::DxfHiddenObjects, "1"},
    {"Autosaveverzeichnis", F::Bool, &S::OtherAutosaveFolder, "0"},
    {"Autosavepfad", F::String, &S::AutosaveFolder, ""},
    {"Bogen360", F::Bool, &S::HighResolutionArcs, "0"},
};
}  // namespace

bool LoadSaveOptions(TSpeicherOptionen& o) {
  return LoadGroup([&](const IniFile& ini) {
    LoadFields<TSpeicherOptionen>(ini, kSave, kSaveFields, o);
    gPlaExportVisible = ini.ReadBool("PLA-Export", "aktiv", false);
    gPrintMethod = static_cast<int32_t>(ReadTextInt(ini, kPrint, "Funktion", "0"));
    // Every system we run on is of the NT family: one segment by default.
    const int64_t segments = ReadTextInt(ini, kPrint, "Segmente", "1");
    // More than 2 segments count as 1, so a stored 5 gives 1; smaller numbers stay as stored.
    gPrintBandSize = segments > 2 ? 1 : static_cast<int32_t>(segments);
    gLimitTextures64K = ini.ReadBool(kPrint, "Texturgrenze", true);
    gHideConstructionLinesInPrint = ini.ReadBool(kPrint, "Hilfslinien", false);
    gPrintForPdf = ini.ReadBool(kPrint, "PDFoptimieren", false);
    // Has no key in the file; each load switches both stretch values off.
    gPrintStretch0 = false;
    gPrintStretch1 = false;
  });
}

// Writes the table of the record alone. The print and export values that LoadSaveOptions sets
// beside it are not saved here.
bool SaveSaveOptions(const TSpeicherOptionen& o) {
  return SaveGroup([&](IniFile& ini) {
    SaveFields<TSpeicherOptionen>(ini, kSave, kSaveFields, o);
  });
}

// ---------------------------------------------------------------------------
// "Hilfslinien"

namespace {
constexpr const char* kGuides = "Hilfslinien";
}

bool LoadConstructionLineOptions(TConstructionLineOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    o.Kind = ini.ReadInteger(kGuides, "Art", 5);
    o.Movable = ini.ReadBool(kGuides, "verschiebbar", true);
    o.Colour = static_cast<int32_t>(ReadTextInt(ini, kGuides, "Farbe", "0"));
    o.Division = ReadReal(ini, kGuides, "Teilung", "50.0");
    o.Angle = ReadReal(ini, kGuides, "Winkel", "45.0");
  });
}

bool SaveConstructionLineOptions(const TConstructionLineOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    ini.WriteInteger(kGuides, "Art", o.Kind);
    ini.WriteBool(kGuides, "verschiebbar", o.Movable);
    WriteIntText(ini, kGuides, "Farbe", ColourToRgb(o.Colour));
    ini.WriteFloat(kGuides, "Teilung", o.Division);
    ini.WriteFloat(kGuides, "Winkel", o.Angle);
    // This and the next three are program-wide values that share the section with the record.
    // LoadGreyDisplaySettings reads them, not LoadConstructionLineOptions.
    ini.WriteFloat(kGuides, "Abstand", gConstructionLineSpacing);
    ini.WriteFloat(kGuides, "PAbstand", gConstructionLineParallelSpacing);
    ini.WriteFloat(kGuides, "kwinkel", gConstructionLineAngle);
    ini.WriteFloat(kGuides, "kteiler", gConstructionLineDivision);
  });
}

// ---------------------------------------------------------------------------
// "BitmapSpeichern"

namespace {
constexpr const char* kBitmap = "BitmapSpeichern";
using B = TBitmapExportOpt;
// The numbers are of the kind Integer, so a bad text gives the default and the other fields are
// still read.
constexpr TSettingsField<B> kBitmapFields[] = {
    {"Breite", F::Integer, &B::Width, "640"},
    {"Hoehe", F::Integer, &B::Height, "480"},
    {"Aufloesung", F::Integer, &B::SizeChoice, "4"},
    {"Format", F::Integer, &B::FormatChoice, "0"},
    {"Farben", F::Integer, &B::ColourChoice, "0"},
    {"Qualitaet", F::Integer, &B::QualityChoice, "0"},
    {"AlsBlatt", F::Bool, &B::SaveSheet, "0"},
    {"DPI", F::Integer, &B::ResolutionChoice, "0"},
};
}  // namespace

bool LoadBitmapExportOptions(TBitmapExportOpt& o) {
  return LoadGroup([&](const IniFile& ini) {
    LoadFields<TBitmapExportOpt>(ini, kBitmap, kBitmapFields, o);
  });
}

bool SaveBitmapExportOptions(const TBitmapExportOpt& o) {
  return SaveGroup([&](IniFile& ini) {
    SaveFields<TBitmapExportOpt>(ini, kBitmap, kBitmapFields, o);
  });
}

// ---------------------------------------------------------------------------
// Small groups

bool SaveUndoStepCount(uint8_t count) {
  return SaveGroup([&](IniFile& ini) { ini.WriteInteger("Undoschritte", "Anzahl", count); });
}

bool LoadUndoStepCount(uint8_t& count) {
  return LoadGroup([&](const IniFile& ini) {
    // The caller's own value is the default, so count must be set before the call. The cast keeps
    // the low eight bits of what the file holds.
    count = static_cast<uint8_t>(ini.ReadInteger("Undoschritte", "Anzahl", count));
  });
}

bool LoadGreyDisplaySettings(uint8_t& subLayers, uint8_t& layers) {
  return LoadGroup([&](const IniFile& ini) {
    // Mind the order: "Planteile" goes with layers, the second parameter, and "Folien" with
    // subLayers, the first. Swapped arguments would compile, as both are of one type.
    layers = ini.ReadBool("Graueinstellungen", "Planteile", false) ? 1 : 0;
    subLayers = ini.ReadBool("Graueinstellungen", "Folien", false) ? 1 : 0;
    // Belongs to the construction lines, as do the next three; SaveConstructionLineOptions writes
    // them, and SaveGreyDisplaySettings does not.
    gConstructionLineSpacing = ReadReal(ini, kGuides, "Abstand", "1.0");
    gConstructionLineParallelSpacing = ReadReal(ini, kGuides, "PAbstand", "1.0");
    gConstructionLineAngle = ReadReal(ini, kGuides, "kwinkel", "45");
    gConstructionLineDivision = ReadReal(ini, kGuides, "kteiler", "50");
  });
}

bool SaveGreyDisplaySettings(uint8_t subLayers, uint8_t layers) {
  return SaveGroup([&](IniFile& ini) {
    ini.WriteBool("Graueinstellungen", "Planteile", layers != 0);
    ini.WriteBool("Graueinstellungen", "Folien", subLayers != 0);
  });
}

// Works on the text alone: the file need not exist, and links are not followed. An empty name
// stays empty, because SaveKeptDrawing tells by it that nothing is to be kept.
std::string AbsoluteFileName(const std::string& name) {
  if (name.empty()) return name;
  return QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(name)))
      .toStdString();
}

namespace {

constexpr const char* kKept = "Wiederherstellen";

// An empty name does not count as relative, so a record without a drawing name is not given the
// name of a folder.
bool IsRelativeName(const std::string& name) {
  return !name.empty() && QFileInfo(QString::fromStdString(name)).isRelative();
}

// Rewrites record n with its relative names taken from folder.
void MakeKeptNamesAbsolute(IniFile& ini, const std::string& n, TKeptDrawing& record,
                           const QDir& folder) {
  // Changes the record in memory together with the keys in the file, so a caller that goes on with
  // the record has the names now stored. Names that are already absolute stay as they are.
  for (auto [key, name] :
       {std::pair{"Kopie", &record.copy}, std::pair{"Zeichnung", &record.drawing}}) {
    if (!IsRelativeName(*name)) continue;
    *name = QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(*name))).toStdString();
    ini.WriteString(kKept, key + n, *name);
  }
}

// The records of the section with the number their keys end in ("" for
// the one record of older versions).
std::vector<std::pair<std::string, TKeptDrawing>> KeptRecords(const IniFile& ini) {
  std::vector<std::pair<std::string, TKeptDrawing>> records;
  // The keys of one record share a number: "Kopie2", "Zeichnung2", "Prozess2" and so on. A record
  // exists through its "Kopie" key and is passed over when that is empty. The result is a copy, so
  // callers may write and delete keys while they go through it.
  for (const auto& [key, value] : ini.ReadSectionValues(kKept)) {
    if (key.rfind("Kopie", 0) != 0 || value.empty()) continue;
    // 5 is the length of "Kopie", so "Kopie12" gives "12".
    const std::string n = key.substr(5);
    TKeptDrawing kept{value, ini.ReadString(kKept, "Zeichnung" + n, ""), 0,
                      ini.ReadBool(kKept, "Abgelehnt" + n, false),
                      ini.ReadString(kKept, "Lauf" + n, ""), ini.ReadString(kKept, "Ordner" + n, "")};
    int64_t process = 0;
    // A declined record has no holder, whatever number the file still gives. A missing or bad
    // number leaves the 0 set above, which also means no holder.
    if (!kept.declined && platform::TryStrToInt(ini.ReadString(kKept, "Prozess" + n, ""), process))
      kept.process = process;
    records.emplace_back(n, kept);
  }
  return records;
}

using TKeptRecords = std::vector<std::pair<std::string, TKeptDrawing>>;

void EraseKeptRecord(IniFile& ini, const std::string& n) {
  // Must name each key a record can have, or stray keys of the erased record would stay in the
  // file.
  for (const char* key : {"Kopie", "Zeichnung", "Prozess", "Abgelehnt", "Lauf", "Ordner"})
    ini.DeleteKey(kKept, key + n);
}

// A number no record uses.
std::string FreeKeptNumber(const TKeptRecords& records) {
  // Takes the lowest free number from 1 up: with 1 and 3 in use it is 2. Records erased since the
  // list was read still count as in use.
  for (int k = 1;; ++k) {
    const std::string n = std::to_string(k);
    if (std::none_of(records.begin(), records.end(), [&n](const auto& r) { return r.first == n; }))
      return n;
  }
}

// An empty value deletes the key, so that the entry of an earlier holder does not stay behind
// under the same number.
void WriteOrDeleteKeptKey(IniFile& ini, const std::string& key, const std::string& value) {
  if (value.empty())
    ini.DeleteKey(kKept, key);
  else
    ini.WriteString(kKept, key, value);
}

// Asks for the folder the copy lies in, not for the copy itself.
std::string KeptFolderIdentity(const std::string& copy) {
  return platform::FileIdentity(QFileInfo(QString::fromStdString(copy)).absolutePath().toStdString());
}

// Writes record n as held by this run.
void WriteHeldKeptRecord(IniFile& ini, const std::string& n, const std::string& copy,
                         const std::string& drawing) {
  // Sets or deletes each of the six keys, so it serves a fresh number as well as a record taken
  // over from an ended run, whose run identity and refusal must not remain.
  const int64_t me = platform::ProcessNumber();
  ini.WriteString(kKept, "Kopie" + n, copy);
  ini.WriteString(kKept, "Zeichnung" + n, drawing);
  ini.WriteString(kKept, "Prozess" + n, std::to_string(me));
  ini.DeleteKey(kKept, "Abgelehnt" + n);
  WriteOrDeleteKeptKey(ini, "Lauf" + n, platform::RunIdentity(me));
  WriteOrDeleteKeptKey(ini, "Ordner" + n, KeptFolderIdentity(copy));
}

// Marks record n declined: no run holds it any more.
void WriteDeclinedKeptRecord(IniFile& ini, const std::string& n) {
  // Leaves the names and the folder key alone. A caller that makes a new record with it has to
  // write those itself, as DeclineKeptCopy does.
  ini.WriteString(kKept, "Prozess" + n, "0");
  ini.DeleteKey(kKept, "Lauf" + n);
  ini.WriteBool(kKept, "Abgelehnt" + n, true);
}

}  // namespace

// Reads inside UpdateSettingsFile, so the records come from the disk under the lock and not from
// what the run knows. Without atStart nothing is changed and therefore nothing is written. The
// list is filled before the write, so a failed write does not empty it.
std::vector<TKeptDrawing> LoadKeptDrawings(bool atStart) {
  const std::string name = SettingsFileName();
  std::vector<TKeptDrawing> kept;
  if (name.empty()) return kept;
  UpdateSettingsFile(name, [&](IniFile& ini) {
    for (auto& [n, record] : KeptRecords(ini)) {
      // At the start this run has stored nothing yet, so a record with its process number comes
      // from an ended run whose number the system gave out again. It is released, or
      // KeptByRunningCopy would take it for a record of this run.
      if (atStart && record.process == platform::ProcessNumber()) {
        ini.WriteString(kKept, "Prozess" + n, "0");
        ini.DeleteKey(kKept, "Lauf" + n);
        record.process = 0;
        record.run.clear();
      }
      // Relative names are tied to the current folder just when the copy is found there; the
      // others stay relative for ResolveKeptNamesOf.
      if (atStart && IsRelativeName(record.copy) &&
          QFileInfo(QString::fromStdString(record.copy)).isFile())
        MakeKeptNamesAbsolute(ini, n, record, QDir::current());
      // Added after the corrections, so the caller gets the record as it is now to be stored.
      kept.push_back(record);
    }
  });
  return kept;
}

// The checks go from the certain to the vague. A declined record or one without a process is held
// by nobody, and one with this process number by this run. After that the stored run identity
// tells a process from a later one that got the same number.
bool KeptByRunningCopy(const TKeptDrawing& kept) {
  if (kept.declined || kept.process == 0) return false;
  if (kept.process == platform::ProcessNumber()) return true;
  if (!kept.run.empty()) return platform::RunGoesOn(kept.process, kept.run);
  // A record of an older version: its process holds it while it may have
  // written the copy (one started later was given the number again).
  const QFileInfo copy(QString::fromStdString(kept.copy));
  // If the copy is gone there is no write time to compare with, and the present time takes its
  // place.
  return platform::ProcessMayStillWrite(kept.process, copy.exists()
                                                          ? copy.lastModified().toSecsSinceEpoch()
                                                          : QDateTime::currentSecsSinceEpoch());
}

// Completes relative names once the absolute path of a drawing is known. "/plans/house/a.x" ends
// in "/house/a.x", the tail made from the stored "house/a.x", so the folder is "/plans/", and a
// relative copy name is taken from there too.
void ResolveKeptNamesOf(const std::string& drawing) {
  const std::string name = SettingsFileName();
  if (name.empty() || drawing.empty()) return;
  UpdateSettingsFile(name, [&](IniFile& ini) {
    for (auto& [n, record] : KeptRecords(ini)) {
      // The leading "/" makes the match begin at a folder boundary: a stored "a.x" must not fit
      // "/plans/data.x".
      const std::string tail = "/" + record.drawing;
      if (!IsRelativeName(record.drawing) || drawing.size() <= tail.size() ||
          drawing.compare(drawing.size() - tail.size(), tail.size(), tail) != 0)
        continue;
      // The + 1 keeps the separator before the tail, so a drawing directly in the root still gives
      // "/" and not an empty folder.
      const QDir folder(
          QString::fromStdString(drawing.substr(0, drawing.size() - tail.size() + 1)));
      // Another drawing of the same name elsewhere has no copy there.
      if (IsRelativeName(record.copy) &&
          !QFileInfo(folder, QString::fromStdString(record.copy)).isFile())
        continue;
      MakeKeptNamesAbsolute(ini, n, record, folder);
    }
  });
}

// Makes the given copy the one this run keeps; with an empty copy name the run keeps none. Records
// of the same copy left by ended runs go as well, while one held by another running copy stays.
bool SaveKeptDrawing(const std::string& givenCopy, const std::string& givenDrawing) {
  // Made absolute before the update, so the stored names do not depend on the current folder of a
  // later run.
  const std::string copy = AbsoluteFileName(givenCopy), drawing = AbsoluteFileName(givenDrawing);
  const std::string name = SettingsFileName();
  if (name.empty()) return false;
  const int64_t me = platform::ProcessNumber();
  return UpdateSettingsFile(name, [&](IniFile& ini) {
    const TKeptRecords records = KeptRecords(ini);
    std::string mine;
    for (const auto& [n, record] : records) {
      const bool own = record.process == me;
      // The first record of this run is used again and keeps its number; further ones are erased
      // below. With an empty copy name none is set aside, so all of them are erased.
      if (own && mine.empty() && !copy.empty()) {
        mine = n;
        continue;
      }
      if (own || (!copy.empty() && record.copy == copy && !KeptByRunningCopy(record)))
        EraseKeptRecord(ini, n);
    }
    if (copy.empty()) return;
    // A new number is needed when the run has no record yet. When its record already holds the
    // same names, run and folder, the routine returns without a write, so repeated saves of one
    // drawing do not rewrite the file.
    if (mine.empty())
      mine = FreeKeptNumber(records);
    else if (ini.ReadString(kKept, "Kopie" + mine, "") == copy &&
             ini.ReadString(kKept, "Zeichnung" + mine, "") == drawing &&
             ini.ReadString(kKept, "Lauf" + mine, "") == platform::RunIdentity(me) &&
             ini.ReadString(kKept, "Ordner" + mine, "") == KeptFolderIdentity(copy))
      return;
    WriteHeldKeptRecord(ini, mine, copy, drawing);
  });
}

// The empty copy name makes SaveKeptDrawing erase this run's own records and write no new one.
void ForgetKeptDrawing() { SaveKeptDrawing("", ""); }

void ForgetKeptCopy(const std::string& copy) {
  const std::string name = SettingsFileName();
  if (name.empty()) return;
  UpdateSettingsFile(name, [&](IniFile& ini) {
    // Goes by the name of the copy and not by the holder. This run's own record stays as well,
    // since KeptByRunningCopy counts it as held; ForgetKeptDrawing is the call for that one.
    for (const auto& [n, record] : KeptRecords(ini))
      if (record.copy == copy && !KeptByRunningCopy(record)) EraseKeptRecord(ini, n);
  });
}

// Makes this run the holder of a copy that an ended run left behind. Declined records and those of
// other running copies stay as they are. If no record can be taken over, a new one is written from
// kept.
void AdoptKeptCopy(const TKeptDrawing& kept) {
  const std::string name = SettingsFileName();
  if (name.empty()) return;
  const int64_t me = platform::ProcessNumber();
  UpdateSettingsFile(name, [&](IniFile& ini) {
    const TKeptRecords records = KeptRecords(ini);
    bool taken = false;
    for (const auto& [n, record] : records) {
      // A run holds one record, so what it kept before gives way to the adopted copy.
      if (record.process == me) {
        EraseKeptRecord(ini, n);
      } else if (record.copy == kept.copy && !record.declined && !KeptByRunningCopy(record)) {
        // Records of several ended runs of one copy are one piece of work.
        if (taken)
          EraseKeptRecord(ini, n);
        else
          WriteHeldKeptRecord(ini, n, record.copy, record.drawing);
        taken = true;
      }
    }
    // The list was read before the erasures above, so the number chosen here differs from those
    // just erased.
    if (!taken) WriteHeldKeptRecord(ini, FreeKeptNumber(records), kept.copy, kept.drawing);
  });
}

// Leaves the copy with a declined record, so that the refusal is remembered. If there is one
// already, the records of ended runs for this copy are erased; otherwise the first of them is
// turned into it. Records of running copies are not touched.
void DeclineKeptCopy(const TKeptDrawing& kept) {
  const std::string name = SettingsFileName();
  if (name.empty()) return;
  UpdateSettingsFile(name, [&](IniFile& ini) {
    const TKeptRecords records = KeptRecords(ini);
    bool declined = std::any_of(records.begin(), records.end(), [&kept](const auto& r) {
      return r.second.copy == kept.copy && r.second.declined;
    });
    for (const auto& [n, record] : records) {
      if (record.copy != kept.copy || record.declined || KeptByRunningCopy(record)) continue;
      if (declined) {
        EraseKeptRecord(ini, n);
      } else {
        WriteDeclinedKeptRecord(ini, n);
        // From here on further records of the same copy are erased instead of being marked as
        // well.
        declined = true;
      }
    }
    if (declined) return;
    // There was no record to mark, so a new one is written from kept, with the folder key that
    // WriteDeclinedKeptRecord does not set.
    const std::string n = FreeKeptNumber(records);
    ini.WriteString(kKept, "Kopie" + n, kept.copy);
    ini.WriteString(kKept, "Zeichnung" + n, kept.drawing);
    WriteDeclinedKeptRecord(ini, n);
    WriteOrDeleteKeptKey(ini, "Ordner" + n, KeptFolderIdentity(kept.copy));
  });
}

bool LoadClipboardExportFormat() {
  return LoadGroup([](const IniFile& ini) {
    gClipboardExportFormat = ini.ReadInteger("Clipboard", "Clipboardexport", 0);
  });
}

bool SaveClipboardExportFormat() {
  return SaveGroup([](IniFile& ini) { ini.WriteInteger("Clipboard", "Clipboardexport", gClipboardExportFormat); });
}

bool LoadLayerActivationOptions() {
  return LoadGroup([](const IniFile& ini) {
    gLayerActivationTransfer = ini.ReadInteger("Ebene aktivieren", "Objekttransfer", 0);
    gLayerActivationRescale = ini.ReadBool("Ebene aktivieren", "anpassen", true);
    gLayerActivationCopy = ini.ReadBool("Ebene aktivieren", "kopieren", true);
  });
}

bool SaveLayerActivationOptions() {
  return SaveGroup([](IniFile& ini) {
    ini.WriteInteger("Ebene aktivieren", "Objekttransfer", gLayerActivationTransfer);
    ini.WriteBool("Ebene aktivieren", "anpassen", gLayerActivationRescale);
    ini.WriteBool("Ebene aktivieren", "kopieren", gLayerActivationCopy);
  });
}

bool LoadDisplayColours() {
  return LoadGroup([](const IniFile& ini) {
    gCrosshairColourChoice = ini.ReadInteger("Darstellung", "Fadenkreuz", 0);
    gReferencePointColourChoice = ini.ReadInteger("Darstellung", "Referenzpunkt", 0);
    gObjectColourChoice = ini.ReadInteger("Darstellung", "Objekte", 2);
    gSelectionColourChoice = static_cast<uint8_t>(ini.ReadInteger("Darstellung", "Markierung", 3));
  });
}

bool SaveDisplayColours() {
  return SaveGroup([](IniFile& ini) {
    ini.WriteInteger("Darstellung", "Fadenkreuz", gCrosshairColourChoice);
    ini.WriteInteger("Darstellung", "Referenzpunkt", gReferencePointColourChoice);
    ini.WriteInteger("Darstellung", "Objekte", gObjectColourChoice);
    ini.WriteInteger("Darstellung", "Markierung", gSelectionColourChoice);
  });
}

namespace {
constexpr const char* kMulti = "Mehrfachlinien";
}

// The defaults are lists in the stored form and go through the same converters. A stored list with
// fewer than six items leaves the rest of its array as it was, and an item that cannot be
// converted ends the load, with the lists before it already taken over.
bool LoadMultiLineSettings() {
  return LoadGroup([](const IniFile& ini) {
    TextToBoolArray(ini.ReadString(kMulti, "darstellen", "1;1;1;1;1;1;"), gMultiLineVisible);
    TextToRealArray(ini.ReadString(kMulti, "Abstand", "0,00;5,00;10,00;15,00;20,00;25,00;"), gMultiLineDistance);
    // The explicit span type picks the unsigned reader here and the signed one for the styles
    // below.
    TextToByteArray(ini.ReadString(kMulti, "Stift", "1;1;1;1;1;1;"), std::span<uint8_t>(gMultiLinePen));
    TextToByteArray(ini.ReadString(kMulti, "Stil", "1;1;2;3;4;5;"), std::span<int8_t>(gMultiLineStyle));
    TextToColourArray(ini.ReadString(kMulti, "Farbe", "0;0;0;0;0;0;"), gMultiLineColour);
    gMultiLineFromNeighbour = ini.ReadBool(kMulti, "Flag", false);
  });
}

// Writes the first six values of each array, each followed by ";", the form the load takes apart.
// The pens come out as signed numbers, which its byte reader masks back.
bool SaveMultiLineSettings() {
  return SaveGroup([](IniFile& ini) {
    ini.WriteString(kMulti, "darstellen", BoolArrayToText(gMultiLineVisible, 6));
    ini.WriteString(kMulti, "Abstand", RealArrayToText(gMultiLineDistance, 6));
    ini.WriteString(kMulti, "Stift", ByteArrayToText(std::span<const uint8_t>(gMultiLinePen), 6));
    ini.WriteString(kMulti, "Stil", ByteArrayToText(std::span<const int8_t>(gMultiLineStyle), 6));
    ini.WriteString(kMulti, "Farbe", ColourArrayToText(gMultiLineColour, 6));
    ini.WriteBool(kMulti, "Flag", gMultiLineFromNeighbour);
  });
}

// ---------------------------------------------------------------------------

void ResetSettingsValues() {
  // Sets program-wide values to fixed defaults and touches neither the file nor what the run knows
  // of it. The numbers repeat defaults of the load routines, so a default changed there has to be
  // changed here too. The plaster thickness of 2 is the one of LoadMainWindowSettings.
  gFreehandSmoothing = false;
  gWallPen = 3; gWallStyle = 1;
  gDoorPen = 3; gDoorStyle = 1;
  gWindowPen = 3; gWindowStyle = 1;
  gNichePen = 3; gNicheStyle = 1;
  gSillPen = 3; gDoorSwingPen = 0;
  gNotePen = 3; gNoteStyle = 0; gNoteArrow = 4;
  gWallBackgroundColour = 16776960; gWallBackground = 0;
  gAdoptProperties = false;
  gDimUseForMeasuring = false; gMeasureTextPixels = 16;
  gDimTextBeforeOn = false; gDimTextAfterOn = false;
  gDimTextBefore.clear(); gDimTextAfter.clear();
  gDimWindowHeight = 1000;
  gPerimeterOn = false; gPlasterDeductionOn = false; gPlasterThickness = 2;
  DefaultTextFontName = "Arial"; DefaultTextHeightText = "3,5";
  DefaultLineWidthText = "150"; DefaultLineSpacingText = "100"; DefaultParagraphFormatText = "4";
  gEditorZoomIndex = 5; gTextPrimaryColour = 0; gTextSecondaryColour = 0;
  gSymbolCatalogueShown = false; gGroupsWithNames = true;
  gZoomWithMouseWheel = true; gProtectedNoDrawing = false;
  gPrintMethod = 0; gPrintBandSize = 1; gLimitTextures64K = true;
  gHideConstructionLinesInPrint = false; gPrintForPdf = false;
  gPrintStretch0 = false; gPrintStretch1 = false; gPlaExportVisible = false;
  gActivePrinterName.clear();
  gPrinterPaperWidth = gPrinterPaperHeight = 0.0;
  gPrinterPaperDrawing.clear();
  gPrinterPaperSheetWidth = gPrinterPaperSheetHeight = 0;
  gUpdateCheckOn = false;
  gMacroFolder.clear(); gAutostartMacro.clear();
  gImportFilterIndex = 1;
  gConstructionLineSpacing = 1.0; gConstructionLineParallelSpacing = 1.0;
  gConstructionLineAngle = 45; gConstructionLineDivision = 50;
  gClipboardExportFormat = 0;
  gLayerActivationTransfer = 0; gLayerActivationRescale = true; gLayerActivationCopy = true;
  gCrosshairColourChoice = 0; gReferencePointColourChoice = 0; gObjectColourChoice = 2;
  // The six values of each list match the default texts in LoadMultiLineSettings.
  const bool visible[6] = {true, true, true, true, true, true};
  const double distance[6] = {0, 5, 10, 15, 20, 25};
  const int8_t style[6] = {1, 1, 2, 3, 4, 5};
  for (int i = 0; i < 6; ++i) {
    gMultiLineVisible[i] = visible[i];
    gMultiLineDistance[i] = distance[i];
    gMultiLinePen[i] = 1;
    gMultiLineStyle[i] = style[i];
    gMultiLineColour[i] = 0;
  }
  gMultiLineFromNeighbour = false;
}
