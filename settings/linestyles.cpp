// Line-style tables, their defaults, "Linien.ini" and the ".tlm" files.
#include "settings/linestyles.h"

#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <vector>

#include "state/attributes.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "platform/safefile.h"

namespace {

// The built-in patterns with the total length stored with each (for style 9
// it is 35, not the sum of its lengths; the painter uses the lengths).
struct BuiltInDashes {
  int style;
  // Only this many lengths are copied by SetDashDefaults; the unused ones are zero.
  int count;
  double total;
  double dashes[6];
};
constexpr BuiltInDashes kBuiltIn[] = {
    {2, 2, 14, {8, 6}},           {3, 2, 7, {4, 3}},           {4, 2, 4, {0, 4}},
    {5, 2, 21, {12, 9}},          {6, 4, 11, {4, 3, 1, 3}},    {7, 4, 21, {8, 6, 1, 6}},
    {8, 6, 24, {4, 6, 1, 6, 1, 6}}, {9, 6, 35, {8, 9, 1, 9, 1, 9}},
};

// Used for a style without an "Abstand" entry: the lengths 2 to 7, which add up to 27.
constexpr const char* kDefaultAbstand = "2,00;3,00;4,00;5,00;6,00;7,00;";

bool FileExists(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).isFile();
}

// Built-in entries 2..9, and simple entries 12..31 with their names.
void SetDashDefaults() {
  // Clearing everything first also resets entries that get no default below, and lengths beyond a
  // pattern's count.
  for (TDashEntry& e : gDashTable) e = TDashEntry{};
  for (const BuiltInDashes& b : kBuiltIn) {
    TDashEntry& e = gDashTable[b.style];
    e.DashCount = b.count;
    e.TotalLength = b.total;
    for (int i = 0; i < b.count; ++i) e.Dashes[i] = b.dashes[i];
  }
  for (int n = 1; n <= 20; ++n) {
    // User style n lives at index 11 + n, so 1 to 20 occupy 12 to 31. Six lengths of 2 give the
    // total of 12.
    TDashEntry& e = gDashTable[11 + n];
    e.TotalLength = 12;
    e.DashCount = 6;
    for (int i = 0; i < 6; ++i) e.Dashes[i] = 2;
    UserStyleNames[n] = "Selbstdefiniert " + std::to_string(n);
  }
}

// Pattern names and complex patterns back to their defaults.
void SetPatternDefaults() {
  for (int n = 1; n <= 20; ++n) {
    LinePatternNames[n] = "Komplexes Muster " + std::to_string(n);
    // One name table serves both kinds: 1 to 20 are complex patterns, 21 to 40 simple ones.
    LinePatternNames[20 + n] = "Einfaches Muster " + std::to_string(n);
    gComplexPatterns[n] = TComplexLinePattern{};
    // SectionCodes counts patterns from 0, unlike the neighbouring tables, which count from 1.
    for (uint8_t& code : SectionCodes[n - 1]) code = 0;
  }
}

// The lines of a text file in Windows-1252, as UTF-8, line ends removed.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(platform::Cp1252ToUtf8(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line end; a file that ends with a line end yields no extra empty
  // line.
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(platform::Cp1252ToUtf8(line));
  }
  return true;
}

// Reads the lines one after another; past the end there is nothing to read.
class LineReader {
 public:
  // Keeps a reference only, so the vector must outlive the reader.
  explicit LineReader(const std::vector<std::string>& lines) : lines_(lines) {}
  bool Next(std::string& line) {
    if (pos_ >= lines_.size()) return false;
    line = lines_[pos_++];
    return true;
  }
  // Either decimal separator: a file written under one locale reads under
  // the other.
  bool NextReal(double& v) {
    std::string line;
    return Next(line) && ReadReal(line, v);
  }
  static bool ReadReal(const std::string& line, double& v) {
    return !line.empty() && platform::TryStrToFloatAnySeparator(line, v);
  }
  // False can mean the end of the lines or text that is no number; in the second case the line is
  // already consumed.
  bool NextInt(int64_t& v) {
    std::string line;
    return Next(line) && platform::TryStrToInt(line, v);
  }

 private:
  const std::vector<std::string>& lines_;
  size_t pos_ = 0;
};

std::string Upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which the bytes of UTF-8
  // text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// False means that the file is missing or has another version. Styles beyond the names listed keep
// what SetDashDefaults gave them.
bool LoadLineStyleFile() {
  const std::string path = SettingsFolderFile(kLineStyleFileName);
  if (!FileExists(path)) return false;
  if (!IniVersionMatches(path, "Linien", "Version", "1.03")) return false;
  const platform::IniFile ini(path);
  const std::vector<std::string> names = ini.ReadSection("Namen");
  // There are places for 20 user styles; a longer list is ignored as a whole, yet still returns
  // true.
  if (names.size() > 20) return true;
  for (size_t r = 1; r <= names.size(); ++r) {
    UserStyleNames[r] = names[r - 1];
    double lengths[6] = {};
    TextToRealArray(ini.ReadString(names[r - 1], "Abstand", kDefaultAbstand), lengths);
    TDashEntry& e = gDashTable[11 + r];
    double total = 0;
    for (int i = 0; i < 6; ++i) {
      e.Dashes[i] = static_cast<double>(platform::Round(lengths[i]));
      // Sums the rounded lengths, so that the total agrees with what is stored.
      total += e.Dashes[i];
    }
    e.TotalLength = static_cast<double>(platform::Round(total));
    e.DashCount = 6;
  }
  return true;
}

// The order matters: defaults come first because both files may fill the tables only partly.
// "standard.tlm" is read last and writes the same dash entries 12 to 31, so its values replace
// those from "Linien.ini".
void LoadLinePatterns() {
  gCurrentLineStyle = 1;
  SetDashDefaults();
  try {
    LoadLineStyleFile();
  } catch (const std::exception&) {
    // A faulty list in "Linien.ini" keeps the styles read before it; the
    // line-pattern file is still read.
  }
  // Runs before "standard.tlm" is read, so it works with the dashes of "Linien.ini" or the
  // defaults.
  if (gRenderLinePatternPictures) gRenderLinePatternPictures();
  SetPatternDefaults();
  const std::string tlm = ProgramFolderPath() + "standard.tlm";
  if (FileExists(tlm)) ReadLinePatternFile(tlm);
}

// Expects 601 lines: the mark, then twice 20 blocks of 15 lines. Values go straight into the
// tables, so a file that stops early still returns true and leaves the rest unchanged. False means
// that the file cannot be read or lacks the mark.
bool ReadLinePatternFile(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines) || lines.empty() || lines[0] != "TLM") return false;
  LineReader in(lines);
  std::string line;
  in.Next(line);  // "TLM"

  for (int n = 1; n <= 20; ++n) {
    if (!in.Next(line)) return true;
    LinePatternNames[n] = line;
    if (!in.Next(line)) return true;
    // Every text other than FALSE, in either case, counts as true.
    gComplexPatterns[n].FixedSectionLength = Upper(line) == "FALSE" ? 0 : 1;
    if (!in.Next(line)) return true;
    double length = 0;
    // A length that is no number keeps the old value and reading goes on, whereas a bad section
    // code ends it.
    if (LineReader::ReadReal(line, length)) gComplexPatterns[n].SectionLength = static_cast<float>(length);
    for (int i = 0; i < 12; ++i) {
      int64_t code = 0;
      if (!in.NextInt(code)) return true;
      // Only the low byte is kept, so 300 would become 44.
      SectionCodes[n - 1][i] = static_cast<uint8_t>(code & 0xFF);
    }
  }

  for (int n = 1; n <= 20; ++n) {
    if (!in.Next(line)) return true;
    LinePatternNames[20 + n] = line;
    TDashEntry& e = gDashTable[11 + n];
    double v = 0;
    if (!in.NextReal(v)) return true;
    e.TotalLength = v;
    if (!in.NextReal(v)) return true;
    e.DashCount = v;
    for (int i = 0; i < 12; ++i) {
      if (!in.NextReal(v)) return true;
      e.Dashes[i] = v;
    }
  }
  return true;
}

// Has to write the lines in exactly the order in which ReadLinePatternFile takes them, since
// nothing but position identifies a value.
bool WriteLinePatternFile(const std::string& path) {
  std::string text = "TLM\r\n";
  auto add = [&text](const std::string& line) { text += line + "\r\n"; };
  for (int n = 1; n <= 20; ++n) {
    add(LinePatternNames[n]);
    add(gComplexPatterns[n].FixedSectionLength ? "TRUE" : "FALSE");
    add(SingleText(gComplexPatterns[n].SectionLength));
    for (int i = 0; i < 12; ++i) add(std::to_string(SectionCodes[n - 1][i]));
  }
  for (int n = 1; n <= 20; ++n) {
    const TDashEntry& e = gDashTable[11 + n];
    add(LinePatternNames[20 + n]);
    add(platform::FloatToText(e.TotalLength));
    add(platform::FloatToText(e.DashCount));
    for (int i = 0; i < 12; ++i) add(platform::FloatToText(e.Dashes[i]));
  }
  const std::string bytes = platform::Utf8ToCp1252(text);
  return platform::WriteFileOrReport(path, std::string_view(bytes.data(), bytes.size()));
}

// The list skips the style numbers 32 to 70: items 0 to 30 are styles 1 to 31, and items 31 to 50
// are 71 to 90. An item outside the list gives 0, which is no style of the list.
int LineStyleOfListItem(int item) {
  if (item < 0 || item > 50) return 0;
  return item <= 30 ? item + 1 : item + 40;
}

// The inverse of LineStyleOfListItem: style 71 gives item 31, and a style that is not listed, such
// as 40, gives -1.
int ListItemOfLineStyle(int style) {
  if (style >= 1 && style <= 31) return style - 1;
  if (style >= 71 && style <= 90) return style - 40;
  return -1;
}
