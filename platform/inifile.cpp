// Ini files with the behaviour of the Windows profile functions, and the
// registry stand-in kept in one of them.
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fstream>
#include <iterator>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/safefile.h"

namespace platform {

namespace {

// Only spaces and tabs count as blank here. The result points into the caller's characters, so it
// must not outlive them; a text of blanks alone gives an empty view.
std::string_view TrimView(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
  return t.substr(a, b - a);
}

// The form in which names are compared: blanks around a name and the case of its letters make no
// difference to a lookup.
std::string Fold(std::string_view s) { return FoldCase(TrimView(s)); }

// A line break inside a value would split it into two lines of the file, so each of its characters
// becomes a space: "a\r\nb" turns into "a", two spaces and "b".
std::string NoLineBreaks(std::string_view v) {
  std::string s(v);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

// A file that cannot be opened gives an object holding just the section without a header. That
// first section is never erased, so sections_.back() is valid everywhere below.
IniFile::IniFile(std::string path) : path_(std::move(path)) {
  sections_.push_back(Section{});  // lines before the first section
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = Cp1252ToUtf8(raw);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line break still counts; pos then goes past the end and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;

    const std::string_view t = TrimView(line);
    if (!t.empty() && t.front() == '[') {
      const size_t close = t.find(']');
      Section s;
      // For "[abc]" close is 4 and three characters are taken from index 1; for "[abc" without a
      // bracket the length is 4 - 1, which gives "abc" as well.
      s.name = std::string(TrimView(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
      s.folded = FoldCase(s.name);
      s.hasHeader = true;
      sections_.push_back(std::move(s));
      continue;
    }
    // The text is kept as it was read, blanks included, because UpdateFile writes the text and not
    // key and value. Comments, blank lines and untouched keys thus come back unchanged.
    Line l;
    l.text = std::string(line);
    const size_t eq = t.find('=');
    // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c". A
    // line starting with a semicolon is kept as mere text.
    if (eq != std::string_view::npos && t.front() != ';') {
      l.isKey = true;
      l.key = std::string(TrimView(t.substr(0, eq)));
      l.folded = FoldCase(l.key);
      l.value = std::string(TrimView(t.substr(eq + 1)));
    }
    sections_.back().lines.push_back(std::move(l));
  }
}

// Of several sections with the same name the first is found. The pointer leads into sections_ and
// no longer holds once a section is added or erased.
IniFile::Section* IniFile::Find(std::string_view section) {
  const std::string f = Fold(section);
  for (Section& s : sections_)
    if (s.hasHeader && s.folded == f) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  // The cast lets both forms share one search, which itself changes nothing.
  return const_cast<IniFile*>(this)->Find(section);
}

// The caller passes the key already folded, since it is compared with the folded form stored in
// each line. Of duplicate keys the first counts.
const IniFile::Line* IniFile::FindKey(const Section& s, const std::string& foldedKey) {
  for (const Line& l : s.lines)
    if (l.isKey && l.folded == foldedKey) return &l;
  return nullptr;
}

// Null means that the section or key is absent; a key with nothing after its equals sign gives a
// pointer to an empty string. The pointer holds only until the lines change.
const std::string* IniFile::Value(std::string_view section, std::string_view key) const {
  if (const Section* s = Find(section))
    if (const Line* l = FindKey(*s, Fold(key))) return &l->value;
  return nullptr;
}

// Notes a default that stood in for an absent value. Reading stays const for callers although
// defaults_ grows with each such read.
void IniFile::TookDefault(std::string_view section, std::string_view key, std::string text) const {
  defaults_.push_back({std::string(section), std::string(key), std::move(text)});
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  if (const std::string* v = Value(section, key)) return *v;
  // The note holds the text as WriteString would store it, while the caller gets its default back
  // untouched.
  TookDefault(section, key, NoLineBreaks(TrimView(def)));
  return std::string(def);
}

// The default is noted only when the key is absent. A value that is no number, or one outside the
// range of int such as 3000000000, also yields def but leaves no note.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const std::string* t = Value(section, key);
  if (!t) TookDefault(section, key, std::to_string(def));
  int64_t v = 0;
  if (!t || !TryStrToInt(*t, v) || v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<int>(v);
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  const std::string* t = Value(section, key);
  if (!t) TookDefault(section, key, FloatToText(def));
  double v = 0;
  // An empty value counts as no number and gives the default, though the key exists and nothing is
  // noted.
  if (!t || t->empty() || !TryStrToFloatAnySeparator(*t, v)) return def;
  return v;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any whole number but 0 is true, so "-1" is too; a text such as "yes" is no number and gives
  // def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  modified_ = true;
  const std::string v = NoLineBreaks(TrimView(value));
  // The change is noted even if the value is the same as before; the notes stay until UpdateFile
  // succeeds.
  changes_.push_back({std::string(section), std::string(key), v});
  Section* s = Find(section);
  if (!s) {
    // A new section at the end of the file, after a blank line.
    const Section& last = sections_.back();
    // No blank line is added at the top of an empty file, nor where the last section already ends
    // with one.
    if ((last.hasHeader || !last.lines.empty()) &&
        (last.lines.empty() || !TrimView(last.lines.back().text).empty()))
      sections_.back().lines.push_back(Line{});
    Section n;
    n.name = NoLineBreaks(TrimView(section));
    n.folded = FoldCase(n.name);
    n.hasHeader = true;
    sections_.push_back(std::move(n));
    // Taken only after push_back, which may move all sections and would leave an earlier pointer
    // dangling.
    s = &sections_.back();
  }
  const std::string f = Fold(key);
  for (Line& l : s->lines) {
    if (l.isKey && l.folded == f) {
      l.value = v;
      // Text and value must change together, as the text is what gets written. The key keeps the
      // spelling of the file, but blanks around the equals sign go: "Width = 5" set to 7 becomes
      // "Width=7".
      l.text = l.key + "=" + v;
      return;
    }
  }
  Line l;
  l.isKey = true;
  l.key = NoLineBreaks(TrimView(key));
  l.folded = f;
  l.value = v;
  l.text = l.key + "=" + v;
  // After the last line that is not blank, so that a blank line before the
  // next section stays where it is.
  size_t at = s->lines.size();
  while (at > 0 && TrimView(s->lines[at - 1].text).empty()) --at;
  // With the lines "a=1" and "" the new key goes in at index 1, before the blank line; in a
  // section of blank lines alone it goes first.
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToText(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

// Unlike the Read methods this notes no default, and a key with an empty value exists.
bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && FindKey(*s, Fold(key));
}

// Names come in file order and as spelled there; a section that occurs twice is listed twice.
std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> out;
  for (const Section& s : sections_)
    if (s.hasHeader) out.push_back(s.name);
  return out;
}

// Looks only into the first section of the name, but lists a key as often as it occurs there.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = Find(section))
    for (const Line& l : s->lines)
      if (l.isKey) out.push_back(l.key);
  return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Section* s = Find(section))
    for (const Line& l : s->lines)
      if (l.isKey) out.emplace_back(l.key, l.value);
  return out;
}

void IniFile::EraseSection(std::string_view section) {
  // An empty key without a value stands for the whole section. The note is made even if no such
  // section exists, whereas modified_ is set only when one was removed.
  changes_.push_back({std::string(section), {}, std::nullopt});
  const std::string f = Fold(section);
  // Every section of the name is removed, not just the first. Going backwards keeps the indexes
  // still to be visited right after an erase.
  for (size_t i = sections_.size(); i-- > 0;) {
    if (sections_[i].hasHeader && sections_[i].folded == f) {
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
      modified_ = true;
    }
  }
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  changes_.push_back({std::string(section), std::string(key), std::nullopt});
  Section* s = Find(section);
  if (!s) return;
  const std::string f = Fold(key);
  for (size_t i = 0; i < s->lines.size(); ++i) {
    // Removes the line that a read would have found, the first with this key.
    if (s->lines[i].isKey && s->lines[i].folded == f) {
      s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(i));
      modified_ = true;
      return;
    }
  }
}

// Writes the whole file from memory, each line ending in CR LF, whether or not anything changed.
// On failure modified_ and changes_ stay as they were, so the call can be repeated, and failure_
// is left to the safe writer to fill.
bool IniFile::UpdateFile() {
  std::string text;
  for (const Section& s : sections_) {
    if (s.hasHeader) text += "[" + s.name + "]\r\n";
    for (const Line& l : s.lines) text += l.text + "\r\n";
  }
  const std::string bytes = Utf8ToCp1252(text);
  failure_.clear();
  if (!WriteFileSafely(path_, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &failure_))
    return false;
  modified_ = false;
  changes_.clear();
  return true;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

// Turns a key into the name of its section: "/Software/App/" under the current user becomes
// "HKEY_CURRENT_USER\Software\App". Both kinds of slash are accepted, and an empty key names the
// root itself.
std::string RegistrySection(RegistryRoot root, std::string_view key) {
  std::string path(key);
  for (char& c : path)
    if (c == '/') c = '\\';
  while (!path.empty() && path.front() == '\\') path.erase(path.begin());
  while (!path.empty() && path.back() == '\\') path.pop_back();
  std::string s = root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  if (!path.empty()) s += "\\" + path;
  return s;
}

bool SaveRegistry(IniFile& ini) {
  const QFileInfo info(QString::fromStdString(ini.FileName()));
  // The folder may not exist before the first write; mkpath also succeeds when it is already
  // there.
  if (!QDir().mkpath(info.absolutePath())) return false;
  return ini.UpdateFile();
}

// True for the section of the key itself and for the sections of keys below it.
bool IsKeyOrBelow(const std::string& section, const std::string& keySection) {
  const std::string f = FoldCase(section);
  const std::string k = FoldCase(keySection);
  // The added backslash keeps neighbours apart: for the key "App" the section "App\View" matches,
  // "AppX" does not.
  return f == k || f.compare(0, k.size() + 1, k + "\\") == 0;
}

}  // namespace

std::string RegistryFile() {
  if (!gRegistryFileOverride.empty()) return gRegistryFileOverride;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
         "/kelvora/registry.ini";
}

// Takes effect with the next call, as each registry function asks for the path and reads the file
// anew. An empty path brings back the default place.
void SetRegistryFile(const std::string& path) { gRegistryFileOverride = path; }

void ResetRegistry() { gRegistryFileOverride.clear(); }

// A key also exists when only keys below it have a section, as a parent gets none of its own by a
// write to its child.
bool RegistryKeyExists(RegistryRoot root, std::string_view key) {
  const std::string section = RegistrySection(root, key);
  for (const std::string& s : IniFile(RegistryFile()).ReadSections())
    if (IsKeyOrBelow(s, section)) return true;
  return false;
}

bool RegistryValueExists(RegistryRoot root, std::string_view key, std::string_view name) {
  return IniFile(RegistryFile()).ValueExists(RegistrySection(root, key), name);
}

std::string RegistryReadString(RegistryRoot root, std::string_view key, std::string_view name,
                               std::string_view def) {
  return IniFile(RegistryFile()).ReadString(RegistrySection(root, key), name, def);
}

int RegistryReadInteger(RegistryRoot root, std::string_view key, std::string_view name, int def) {
  return IniFile(RegistryFile()).ReadInteger(RegistrySection(root, key), name, def);
}

bool RegistryReadBool(RegistryRoot root, std::string_view key, std::string_view name, bool def) {
  return IniFile(RegistryFile()).ReadBool(RegistrySection(root, key), name, def);
}

// Reads the whole file, changes one value and writes it all back before returning. False means the
// folder or the file could not be written.
bool RegistryWriteString(RegistryRoot root, std::string_view key, std::string_view name,
                         std::string_view value) {
  IniFile ini(RegistryFile());
  ini.WriteString(RegistrySection(root, key), name, value);
  return SaveRegistry(ini);
}

bool RegistryWriteInteger(RegistryRoot root, std::string_view key, std::string_view name, int value) {
  return RegistryWriteString(root, key, name, std::to_string(value));
}

// Stored as 1 or 0, which RegistryReadBool reads back as a number.
bool RegistryWriteBool(RegistryRoot root, std::string_view key, std::string_view name, bool value) {
  return RegistryWriteString(root, key, name, value ? "1" : "0");
}

bool RegistryDeleteValue(RegistryRoot root, std::string_view key, std::string_view name) {
  IniFile ini(RegistryFile());
  const std::string section = RegistrySection(root, key);
  // An absent value ends the call here, without rewriting the file; false therefore means either
  // nothing to delete or a failed write.
  if (!ini.ValueExists(section, name)) return false;
  ini.DeleteKey(section, name);
  return SaveRegistry(ini);
}

bool RegistryDeleteKey(RegistryRoot root, std::string_view key) {
  IniFile ini(RegistryFile());
  const std::string section = RegistrySection(root, key);
  bool found = false;
  // ReadSections returns copies of the names, so erasing sections does not disturb the loop. Keys
  // below the given one go too.
  for (const std::string& s : ini.ReadSections()) {
    if (IsKeyOrBelow(s, section)) {
      ini.EraseSection(s);
      found = true;
    }
  }
  // The file is written once, after all sections are gone, and not at all if none matched.
  return found && SaveRegistry(ini);
}

}  // namespace platform
