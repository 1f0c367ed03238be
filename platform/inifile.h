// Windows-style ini files, as the settings store and the style files rely on
// them, and a small registry kept in an ini file.
//
// IniFile reads the whole file when it is made and keeps it in memory; reads
// and writes work on that copy, and UpdateFile writes the whole file back
// (Windows-1252 on disk, CR LF line ends). Nothing is written without
// UpdateFile. The rules of the Windows profile functions:
//  - sections and keys are found without regard to case (letters of
//    Windows-1252, umlauts included); the first match counts;
//  - the value is the text after the first "=", without surrounding blanks;
//  - a missing file, section or key gives the caller's default;
//  - writing replaces the value of an existing key in place, appends a new
//    key at the end of its section and a new section at the end of the file;
//  - comment lines (";"), blank lines and lines without "=" are kept as
//    they are and are no keys.
// Text in the API is UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
 public:
  // Reads `path` when it exists; otherwise the file starts empty.
  explicit IniFile(std::string path);

  const std::string& FileName() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // Decimal text; a value that is no whole number in the 32-bit range gives def.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // Accepts "." and "," as decimal separator; empty or no number gives def.
  double ReadFloat(std::string_view section, std::string_view key, double def) const;
  // Read as an integer: any integer but 0 is true; no integer gives def.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Line breaks in a value would break the file; they are written as blanks.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  // The shortest text with up to 15 digits and the system's decimal separator.
  void WriteFloat(std::string_view section, std::string_view key, double value);
  // "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The section names of the file, in order.
  std::vector<std::string> ReadSections() const;
  // The key names of a section, in order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The keys of a section with their values, in order.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

  // Removes every section of that name with all its lines.
  void EraseSection(std::string_view section);
  // Removes the key from the (first) section of that name.
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the whole file through SafeFileWriter, so that a failed write
  // never leaves a cut-off file. False on failure; WriteFailure says why.
  bool UpdateFile();
  // Why the last UpdateFile failed (German), "" after a good one.
  const std::string& WriteFailure() const { return failure_; }
  // True when something was written since the file was read or saved.
  bool Modified() const { return modified_; }

  // What the writes, deletions and erasures since the file was read did, in
  // their order, so that they can be made again on the file as another
  // program left it in the meantime (key empty: the section was erased;
  // no value: the key was deleted).
  struct Change {
    std::string section, key;
    std::optional<std::string> value;
  };
  const std::vector<Change>& Changes() const { return changes_; }
  // The keys the reads asked for that the file does not hold, in their
  // order, each with the default the reader took, as the matching write
  // would write it: what a caller holds that the file did not give it.
  const std::vector<Change>& DefaultsTaken() const { return defaults_; }

 private:
  struct Line {
    std::string text;    // the line as it stands (for key lines rebuilt on write)
    std::string key;     // key name (empty for lines that are no key)
    std::string folded;  // key name folded for comparison
    std::string value;
    bool isKey = false;
  };
  struct Section {
    std::string name;    // empty for the lines before the first section
    std::string folded;
    bool hasHeader = false;
    std::vector<Line> lines;
  };

  Section* Find(std::string_view section);
  const Section* Find(std::string_view section) const;
  static const Line* FindKey(const Section& s, const std::string& foldedKey);
  // The value of the key; nullptr when the file does not hold it.
  const std::string* Value(std::string_view section, std::string_view key) const;
  void TookDefault(std::string_view section, std::string_view key, std::string text) const;

  std::string path_;
  std::vector<Section> sections_;
  bool modified_ = false;
  std::vector<Change> changes_;
  mutable std::vector<Change> defaults_;
  std::string failure_;
};

// ---------------------------------------------------------------------------
// Registry: keys are paths such as "Kelvora\Schraffur" below a root; each
// key is a section of one ini file, named after the root and the path
// ("HKEY_CURRENT_USER\Kelvora\Schraffur"). Paths may use "\" or "/" and are
// found without regard to case. Every write saves the file at once.

enum class RegistryRoot { CurrentUser, LocalMachine };

// The registry file: the user's configuration folder + "/kelvora/registry.ini"
// unless SetRegistryFile chose another.
inline std::string gRegistryFileOverride;

std::string RegistryFile();
void SetRegistryFile(const std::string& path);
// Back to the default registry file.
void ResetRegistry();

bool RegistryKeyExists(RegistryRoot root, std::string_view key);
bool RegistryValueExists(RegistryRoot root, std::string_view key, std::string_view name);
std::string RegistryReadString(RegistryRoot root, std::string_view key, std::string_view name,
                               std::string_view def);
int RegistryReadInteger(RegistryRoot root, std::string_view key, std::string_view name, int def);
bool RegistryReadBool(RegistryRoot root, std::string_view key, std::string_view name, bool def);
// The writes create the key and the folder of the file as needed; false
// when the file cannot be written.
bool RegistryWriteString(RegistryRoot root, std::string_view key, std::string_view name,
                         std::string_view value);
bool RegistryWriteInteger(RegistryRoot root, std::string_view key, std::string_view name, int value);
bool RegistryWriteBool(RegistryRoot root, std::string_view key, std::string_view name, bool value);
bool RegistryDeleteValue(RegistryRoot root, std::string_view key, std::string_view name);
// Deletes the key with its values and all keys below it.
bool RegistryDeleteKey(RegistryRoot root, std::string_view key);

}  // namespace platform
