// Symbol information files, the mask list and the mask files.
#include "files/symbolinfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <algorithm>

#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "state/folders.h"

namespace {

constexpr const char* kMaskListFile = "Mask_List.ini";
constexpr const char* kMaskListSection = "Eingabemasken";
constexpr const char* kMaskSection = "Eingabemaske";
// Older information files kept designation, description, material, weight
// and price under these keys; they are the defaults of e1..e5.
constexpr const char* kOldValueKeys[5] = {"N", "B", "M", "G", "P"};
// A damaged list could claim any count; more masks than this no one defines.
constexpr int kMaskListLimit = 10000;

// Line numbers in the files start at 1 while the arrays start at 0, so callers pair LineKey('l',
// n) with index n - 1: "l10" belongs to Labels[9].
std::string LineKey(char prefix, int n) { return std::string(1, prefix) + std::to_string(n); }

// Makes the information folder when it is missing, so a first write succeeds.
void MakeInfoFolder() {
  if (!gSymbolInfoFolder.empty()) QDir().mkpath(QString::fromStdString(gSymbolInfoFolder));
}

}  // namespace

const TInfoLines& DefaultInfoLabels() {
  static const TInfoLines labels = {"Bezeichnung", "Beschreibung", "Material", "Gewicht", "Preis"};
  return labels;
}

// Without a separator the whole name is the key, which is how a plain group name passes through. A
// name that ends in a separator gives an empty key.
std::string SymbolKey(const std::string& symbolName) {
  const size_t slash = symbolName.find_last_of("/\\");
  return slash == std::string::npos ? symbolName : symbolName.substr(slash + 1);
}

std::string CleanFileNamePart(const std::string& name) {
  std::string clean;
  clean.reserve(name.size());
  // The bytes are taken as unsigned so that those of non-ASCII letters (0x80 and above) stay as
  // they are. As signed chars they would be negative, count as below 0x20 and turn into "_".
  for (unsigned char c : name) {
    const bool refused = c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                                                        std::string_view::npos;
    clean += refused ? '_' : static_cast<char>(c);
  }
  // An empty string has no character other than a dot either, so this one test covers "", "." and
  // "..". A name such as "..a" passes unchanged.
  if (clean.find_first_not_of('.') == std::string::npos) return "_";
  return clean;
}

std::string InfoFolderFile(const std::string& fileName) {
  // The folder and the name are joined without a separator, so gSymbolInfoFolder has to end in one
  // already.
  const std::string exact = gSymbolInfoFolder + fileName;
  // The exact spelling wins over a file that differs only in case, and it spares the walk through
  // the folder. The walk matters on file systems that tell "a.ini" from "A.ini".
  if (QFileInfo::exists(QString::fromStdString(exact))) return exact;
  const QDir folder(QString::fromStdString(gSymbolInfoFolder));
  if (folder.exists()) {
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
      const std::string name = entry.toStdString();
      if (platform::SameTextNoCase(name, fileName)) return gSymbolInfoFolder + name;
    }
  }
  // Nothing matches: the writers create the file under this path, and the readers fall back to
  // their defaults.
  return exact;
}

std::string SymbolInfoPath(const std::string& key) {
  // The key keeps its own extension, so "Tür.KRS" is stored in "Tür.KRS.ini".
  return InfoFolderFile(CleanFileNamePart(key) + ".ini");
}

bool SymbolInfoFileExists(const std::string& key) {
  return QFileInfo::exists(QString::fromStdString(SymbolInfoPath(key)));
}

TSymbolInformation ReadSymbolInformation(const std::string& key, const std::string& defaultMask) {
  // WriteSymbolInformation cleans the key in the same way for its section name. The two must stay
  // alike, or stored lines would no longer be found.
  const std::string section = CleanFileNamePart(key);
  const platform::IniFile ini(SymbolInfoPath(key));
  TSymbolInformation info;
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    info.Labels[n - 1] = ini.ReadString(section, LineKey('l', n), DefaultInfoLabels()[n - 1]);
    const std::string old = n <= 5 ? ini.ReadString(section, kOldValueKeys[n - 1], "") : "";
    info.Values[n - 1] = ini.ReadString(section, LineKey('e', n), old);
  }
  info.Mask = ini.ReadString(section, "Mask", defaultMask);
  return info;
}

// Only the l, e and Mask keys are written, never the older value keys. Once e1..e5 are stored,
// they take precedence over N, B, M, G and P on the next read.
bool WriteSymbolInformation(const std::string& key, const TSymbolInformation& info, bool valuesToo) {
  MakeInfoFolder();
  const std::string section = CleanFileNamePart(key);
  platform::IniFile ini(SymbolInfoPath(key));
  for (int n = 1; n <= kSymbolInfoLines; ++n) ini.WriteString(section, LineKey('l', n), info.Labels[n - 1]);
  if (valuesToo)
    for (int n = 1; n <= kSymbolInfoLines; ++n) ini.WriteString(section, LineKey('e', n), info.Values[n - 1]);
  // An empty mask means that none is selected. It is not written, so it does not replace an
  // assignment with an empty name.
  if (!info.Mask.empty()) ini.WriteString(section, "Mask", info.Mask);
  return ini.UpdateFile();
}

std::vector<std::string> ReadMaskList() {
  const std::string path = InfoFolderFile(kMaskListFile);
  if (!QFileInfo::exists(QString::fromStdString(path))) return {"Standard"};
  const platform::IniFile ini(path);
  // The lower bound keeps the reserve below from receiving a negative number turned into a huge
  // size: a count of -3 gives an empty list, one of 50000 gives 10000 names.
  const int count = std::clamp(ini.ReadInteger(kMaskListSection, "Anzahl", 1), 0, kMaskListLimit);
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) names.push_back(ini.ReadString(kMaskListSection, std::to_string(n), "Standard"));
  return names;
}

bool WriteMaskList(const std::vector<std::string>& names) {
  MakeInfoFolder();
  platform::IniFile ini(InfoFolderFile(kMaskListFile));
  // Without the erasure a shorter list would leave old entries behind: going from five names to
  // three would keep the keys 4 and 5.
  ini.EraseSection(kMaskListSection);
  ini.WriteInteger(kMaskListSection, "Anzahl", static_cast<int>(names.size()));
  for (size_t n = 0; n < names.size(); ++n) ini.WriteString(kMaskListSection, std::to_string(n + 1), names[n]);
  return ini.UpdateFile();
}

// A missing label reads as empty here, not as one of DefaultInfoLabels, because an empty label is
// what makes the dialog hide a line that the mask does not use.
TInfoLines ReadMaskLabels(const std::string& mask) {
  const platform::IniFile ini(InfoFolderFile("MASK_" + CleanFileNamePart(mask) + ".ini"));
  TInfoLines labels;
  for (int n = 1; n <= kSymbolInfoLines; ++n) labels[n - 1] = ini.ReadString(kMaskSection, LineKey('l', n), "");
  return labels;
}

bool WriteMaskLabels(const std::string& mask, const TInfoLines& labels) {
  MakeInfoFolder();
  platform::IniFile ini(InfoFolderFile("MASK_" + CleanFileNamePart(mask) + ".ini"));
  // Empty labels are written too, so a line cleared in the dialog replaces the label stored
  // before.
  for (int n = 1; n <= kSymbolInfoLines; ++n) ini.WriteString(kMaskSection, LineKey('l', n), labels[n - 1]);
  return ini.UpdateFile();
}

void SortMaskNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Names that differ only in case fall back to a byte comparison, so their order does not
    // depend on the input: "ABC" comes before "abc".
    const std::string fa = platform::FoldCase(a), fb = platform::FoldCase(b);
    return fa != fb ? fa < fb : a < b;
  });
}

// This is only a quick look at the first four characters, cheap enough for each keystroke. "Httpx"
// passes as well; the real check follows on the click, in CheckedWebAddress.
bool ValueShowsWebButton(const std::string& value) {
  return value.size() >= 4 && platform::SameTextNoCase(value.substr(0, 4), "HTTP");
}

std::string CheckedWebAddress(const std::string& value) {
  const QString text = QString::fromStdString(value).trimmed();
  // Blanks around the value were trimmed and do no harm, but one inside it means that there is
  // more than an address, so the whole value is refused.
  for (QChar c : text)
    if (c.isSpace() || c.category() == QChar::Other_Control) return "";
  // Strict mode makes the parser reject malformed text instead of repairing it into an address
  // that the user did not type.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return "";
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https") return "";
  // The encoded form is returned, not the typed text, so characters outside ASCII reach the opener
  // already escaped.
  return url.toString(QUrl::FullyEncoded).toStdString();
}

bool OpenWebValue(const std::string& value) {
  const std::string address = CheckedWebAddress(value);
  if (address.empty()) {
    platform::ShowMessage(platform::MsgType::Warning, "\"" + value + "\" ist keine gültige Internetadresse.");
    return false;
  }
  // The replacement gets the same checked address as the desktop would, and its result becomes the
  // result of the click.
  if (gOpenWebAddress) return gOpenWebAddress(address);
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}
