// Hatch patterns: defaults, the ".TSC" file format, the file names of
// patterns, the older definition file and the start-up work on the folders.
#include "render/hatchpattern.h"

#include <QString>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "kernel/hatchnames.h"
#include "state/folders.h"
#include "platform/safefile.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"

namespace fs = std::filesystem;

namespace {

// The starting angle of each of the six groups, in degrees. ResetPattern applies them, and
// LoadFromHatchIni falls back on the same six values when "Richtung" is missing.
constexpr int kDefaultAngles[6] = {0, 45, 90, 135, 30, 60};
constexpr uint8_t kDefaultPens[6] = {0, 1, 2, 3, 3, 3};
// One line for the scale flag, one for the angles and four for each of the six groups: 1 + 1 + 6 *
// 4 = 26.
constexpr int kTscLines = 26;

bool Contains(const std::string& text, const std::string& part) {
  // An empty part counts as not contained, although find would report it at position 0. So while
  // gHatchCode is empty, no name passes as carrying the code.
  return !part.empty() && text.find(part) != std::string::npos;
}

// Each item followed by ";".
template <typename T, typename Fmt>
std::string ListText(const T* values, int count, Fmt fmt) {
  std::string s;
  // The last item gets its ";" too, so the default angles become "0;45;90;135;30;60;".
  for (int i = 0; i < count; ++i) s += fmt(values[i]) + ";";
  return s;
}

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  // A line end at the very end of the text adds no empty line, so what HatchPatternText writes
  // comes back as exactly kTscLines lines.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void ReadIntList(const std::string& text, int32_t (&values)[6]) { TextToIntArray(text, values); }

// Five whole numbers stored in their low bytes, or five reals (a missing
// item reads 0; an item that is no number raises).
void ReadByteList(const std::string& text, uint8_t THatchLine::*field, THatchLine (&lines)[5]) {
  // The field pointer lets one reader serve Active, Style and Pen. Values outside a byte wrap
  // instead of failing: 257 is stored as 1, -1 as 255.
  int32_t v[5] = {};
  TextToIntArray(text, v);
  for (int j = 0; j < 5; ++j) lines[j].*field = static_cast<uint8_t>(v[j] & 0xFF);
}

void ReadDistanceList(const std::string& text, THatchLine (&lines)[5]) {
  double v[5] = {};
  TextToRealArray(text, v);
  for (int j = 0; j < 5; ++j) lines[j].Distance = v[j];
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Gives the groups THatchSubPattern's own defaults; the angle and pen tables above come in only
// through ResetPattern.
TQZSchraffur::TQZSchraffur() {
  for (THatchSubPattern& g : SubPatterns) g = THatchSubPattern{};
}

void TQZSchraffur::ResetPattern(const std::string& name) {
  Name = name;
  ScaleDependent = 0;
  for (int g = 0; g < 6; ++g) {
    SubPatterns[g].Angle = kDefaultAngles[g];
    // The line starts with Active 0 and a distance of 5.0, so a freshly reset pattern draws
    // nothing until a line is switched on.
    for (THatchLine& l : SubPatterns[g].Lines) l = THatchLine{0, 5.0, 0, kDefaultPens[g]};
  }
}

// Builds the path from the cleaned name. Only a read of a name that has "()" but not gHatchCode
// goes to the drawing folder; every write and every other read uses the standard folder. The
// folder is put in front as it stands, so it must already end with a separator.
std::string HatchPatternPath(const std::string& name, THatchFileUse use) {
  const std::string clean = clrschraffurbezeichnung(name);
  const bool own = Contains(clean, gHatchCode);
  const bool coded = clean.find("()") != std::string::npos;
  const std::string& folder =
      use == THatchFileUse::Read && !own && coded ? gHatchDrawingFolder : gHatchStandardFolder;
  // An empty path means that there is no place for the pattern: SaveToTsc raises on it,
  // LoadFromTsc returns false and DeleteTsc does nothing.
  if (folder.empty() || clean.empty()) return std::string();
  // A name that already has a code or "()" is kept, so saving a loaded pattern again does not
  // append a second code. A plain "Holz" becomes "Holz()" followed by gHatchCode and ".TSC".
  if (own || coded) return folder + clean + ".TSC";
  return folder + clean + "()" + gHatchCode + ".TSC";
}

// ParseHatchPatternText finds the lines by position, so their order here must change together with
// it. The pattern's name is not written; it lives in the file name alone.
std::string HatchPatternText(const TQZSchraffur& p) {
  std::string s = std::to_string(p.ScaleDependent) + "\r\n";
  int32_t angles[6];
  for (int g = 0; g < 6; ++g) angles[g] = p.SubPatterns[g].Angle;
  s += ListText(angles, 6, [](int32_t v) { return std::to_string(v); }) + "\r\n";
  for (const THatchSubPattern& g : p.SubPatterns) {
    uint8_t active[5], style[5], pen[5];
    double distance[5];
    for (int j = 0; j < 5; ++j) {
      active[j] = g.Lines[j].Active;
      distance[j] = g.Lines[j].Distance;
      style[j] = g.Lines[j].Style;
      pen[j] = g.Lines[j].Pen;
    }
    auto whole = [](uint8_t v) { return std::to_string(v); };
    s += ListText(active, 5, whole) + "\r\n";
    // Only two decimals survive a save: a distance of 1.234 is loaded again as 1.23.
    s += ListText(distance, 5, [](double v) { return platform::FloatToTextFixed(v, 2); }) + "\r\n";
    s += ListText(style, 5, whole) + "\r\n";
    s += ListText(pen, 5, whole) + "\r\n";
  }
  return s;
}

bool ParseHatchPatternText(const std::string& text, TQZSchraffur& pattern) {
  const std::vector<std::string> lines = TextLines(text);
  if (static_cast<int>(lines.size()) < kTscLines) return false;
  // Everything is read into a copy first: a file that fails half-way leaves
  // the pattern as it was.
  TQZSchraffur p = pattern;
  try {
    int64_t scale = 0;
    // A first line that is no number does not reject the text; the pattern then keeps the flag it
    // had.
    if (platform::TryStrToInt(lines[0], scale)) p.ScaleDependent = static_cast<uint8_t>(scale & 0xFF);
    int32_t angles[6] = {};
    ReadIntList(lines[1], angles);
    for (int g = 0; g < 6; ++g) {
      THatchSubPattern& sub = p.SubPatterns[g];
      sub.Angle = angles[g];
      const int base = 2 + 4 * g;
      ReadByteList(lines[base], &THatchLine::Active, sub.Lines);
      ReadDistanceList(lines[base + 1], sub.Lines);
      ReadByteList(lines[base + 2], &THatchLine::Style, sub.Lines);
      ReadByteList(lines[base + 3], &THatchLine::Pen, sub.Lines);
    }
  } catch (const std::exception&) {
    return false;
  }
  // Name is left out, since the text has none; LoadFromTsc sets it afterwards.
  for (int g = 0; g < 6; ++g) pattern.SubPatterns[g] = p.SubPatterns[g];
  pattern.ScaleDependent = p.ScaleDependent;
  return true;
}

bool TQZSchraffur::SaveToTsc() {
  // The cleaned name stays in the object even when the write below fails. Failure is reported by
  // an exception, never by a false result.
  Name = clrschraffurbezeichnung(Name);
  const std::string path = HatchPatternPath(Name, THatchFileUse::Write);
  if (path.empty()) throw std::runtime_error("Der Ordner der Schraffuren ist nicht bekannt.");
  std::string reason;
  if (!platform::WriteFileSafely(path, HatchPatternText(*this), &reason))
    throw std::runtime_error("Die Datei " + path + " kann nicht geschrieben werden: " + reason);
  return true;
}

bool TQZSchraffur::LoadFromTsc(const std::string& name) {
  const std::string path = HatchPatternPath(name, THatchFileUse::Read);
  if (path.empty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec || size == 0 || size > 64 * 1024) return false;  // a pattern file is a few hundred bytes
  // Binary mode keeps the bytes read equal to the file size; the CR characters that remain are
  // dropped in TextLines.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (!in) return false;
  if (!ParseHatchPatternText(text, *this)) return false;
  Name = name;
  return true;
}

void TQZSchraffur::DeleteTsc(const std::string& name) {
  // The write path always lies in the standard folder, so patterns in the drawing folder are not
  // deleted here.
  const std::string path = HatchPatternPath(name, THatchFileUse::Write);
  if (path.empty()) return;
  std::error_code ec;
  fs::remove(path, ec);
}

// Needs SetLegacyIniPath first. The values go into a copy that replaces the pattern only at the
// end, so an exception on the way leaves it unchanged.
bool TQZSchraffur::LoadFromHatchIni(const std::string& name) {
  if (LegacyIniPath.empty() || name.empty()) return false;
  try {
    std::error_code ec;
    if (!fs::is_regular_file(LegacyIniPath, ec)) return false;
    const platform::IniFile ini(LegacyIniPath);
    const std::vector<std::string> names = ini.ReadSection("Schraffur-Namen");
    const bool listed = std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return SameNameIgnoringCase(n, name); });
    // A name that is not listed still succeeds, with the values of this standard section, and the
    // pattern then takes the section's name too.
    const std::string section = listed ? name : "Windows-Standard 1";
    TQZSchraffur p = *this;
    p.Name = section;
    p.ScaleDependent = static_cast<uint8_t>(ini.ReadInteger(section, "Masstab", 0) & 0xFF);
    int32_t angles[6] = {};
    ReadIntList(ini.ReadString(section, "Richtung", "0;45;90;135;30;60"), angles);
    for (int g = 0; g < 6; ++g) {
      THatchSubPattern& sub = p.SubPatterns[g];
      // The keys count from 1: group 0 reads "Aktiv1", "Abstand1", "Art1" and "Stiftdicke1".
      const std::string n = std::to_string(g + 1);
      sub.Angle = angles[g];
      ReadByteList(ini.ReadString(section, "Aktiv" + n, "0;0;0;0;0"), &THatchLine::Active, sub.Lines);
      ReadDistanceList(ini.ReadString(section, "Abstand" + n, "1,50;5,00;5,00;5,00;5,00;"), sub.Lines);
      ReadByteList(ini.ReadString(section, "Art" + n, "0;0;0;0;0;"), &THatchLine::Style, sub.Lines);
      ReadByteList(ini.ReadString(section, "Stiftdicke" + n, "1;0;0;0;0;"), &THatchLine::Pen, sub.Lines);
    }
    *this = p;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------
// Start-up work on the pattern files

namespace {

// The pattern files of a folder (extension ".TSC" in any case).
std::vector<fs::path> PatternFiles(const std::string& folder) {
  // The complete list is gathered before anything is renamed, because changing a folder during its
  // iteration may skip or repeat entries. Sorting makes the outcome of name clashes independent of
  // the folder's own order.
  std::vector<fs::path> files;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file(ec) && ext.size() == 4 && SameNameIgnoringCase(ext, ".TSC"))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Renames the file to the name in its folder (an existing file of that name
// is deleted first when replace is set); false when that fails.
bool RenameTo(fs::path& file, const std::string& name, bool replace) {
  const fs::path target = file.parent_path() / name;
  if (target == file) return true;
  std::error_code ec;
  if (fs::exists(target, ec)) {
    if (!replace) return false;
    fs::remove(target, ec);
  }
  fs::rename(file, target, ec);
  if (ec) return false;
  // The caller's path follows the file, so later steps can go on using it.
  file = target;
  return true;
}

// The cleaned file name of a pattern file. Only the name before the
// extension is cleaned, so that ".tsc" in lower case keeps its extension.
std::string CleanFileName(const fs::path& file) {
  return clrschraffurbezeichnung(file.stem().string()) + ".TSC";
}

// Turns each named section of the older file into a pattern file of its own. The older file is
// renamed only after the loop has finished; when the user declines it stays, and the question
// returns at the next start.
void ConvertLegacyHatchFile() {
  const std::string ini = SettingsFolderFile(kLegacyHatchFileName);
  std::error_code ec;
  if (ini.empty() || !fs::is_regular_file(ini, ec)) return;
  if (platform::ShowMessage(platform::MsgType::Confirmation,
                            "Soll die vorhanden Schraffur.ini konvertiert werden?",
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  TQZSchraffur pattern;
  pattern.SetLegacyIniPath(ini);
  for (const std::string& name : platform::IniFile(ini).ReadSection("Schraffur-Namen")) {
    // A section that cannot be read is skipped and does not stop the conversion of the others.
    if (!pattern.LoadFromHatchIni(name)) continue;
    try {
      pattern.SaveToTsc();
    } catch (const std::exception& e) {
      platform::ShowMessage(platform::MsgType::Error, e.what());
      return;  // the older file stays for the next start
    }
  }
  // An earlier backup is removed first to make room for the rename.
  const std::string old = SettingsFolderFile("schraffur.old");
  fs::remove(old, ec);
  fs::rename(ini, old, ec);
}

}  // namespace

// The order matters: the folders must exist before the conversion saves into them, and the
// conversion runs before the loops so that its new files are checked as well.
void InitHatchPatternFiles() {
  // Both folders must exist: patterns are saved into the one and taken out
  // of drawings into the other.
  for (const std::string* folder : {&gHatchStandardFolder, &gHatchDrawingFolder}) {
    std::error_code ec;
    if (!folder->empty()) fs::create_directories(*folder, ec);
  }
  ConvertLegacyHatchFile();
  for (fs::path file : PatternFiles(gHatchDrawingFolder))
    RenameTo(file, CleanFileName(file), false);
  for (fs::path file : PatternFiles(gHatchStandardFolder)) {
    // When the cleaned name is already taken, the file keeps its old name and skips the remaining
    // steps, the size check included.
    if (!RenameTo(file, CleanFileName(file), false)) continue;
    const std::string name = file.filename().string();
    // A plain "Holz.TSC" is renamed to the form that HatchPatternPath builds for "Holz", otherwise
    // a load by the plain name would not find it. A file already there under the coded name is
    // replaced.
    if (!Contains(name, gHatchCode) && name.find("()") == std::string::npos && !gHatchCode.empty() &&
        !RenameTo(file, name.substr(0, name.size() - 4) + "()" + gHatchCode + ".TSC", true))
      continue;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Fewer than 10 bytes cannot hold the 26 lines that the parser demands, so such a file could
    // never be loaded.
    if (ec || size < 10) fs::remove(file, ec);
  }
}
