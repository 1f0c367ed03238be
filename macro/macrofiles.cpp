// Macro source, backup and compiled macro files.
#include "macro/macrofiles.h"

#include <algorithm>

#include "macro/macrostate.h"
#include "macro/translator.h"
#include "platform/codepage.h"
#include "platform/safefile.h"
#include "state/folders.h"

// Writes and reads macro texts as lists of lines, and names their backups. Sources and compiled
// programs take the same path through WriteMacroTextLines, which builds the text in memory and
// hands it to WriteFileSafely in one call; only a source passes a backup name along.
std::string MacroDialogFolder() { return gMacroFolder.empty() ? UserFilesFolder() : gMacroFolder; }

bool WriteMacroTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason,
                         const std::string& backup) {
  // One character outside the code page turns the whole file to UTF-8, since a file must hold one
  // encoding throughout.
  const bool cp1252 =
      std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return platform::FitsCp1252(line); });
  std::string text;
  for (const std::string& line : lines) text += (cp1252 ? platform::Utf8ToCp1252(line) : line) + "\r\n";
  return platform::WriteFileSafely(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                   reason, backup);
}

std::string MacroBackupName(const std::string& path) {
  // "teil.PSQ" gives "teil.PSB"; a path under four characters gives just ".PSB".
  return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".PSB";
}

bool SaveMacroSource(const std::string& path, const std::vector<std::string>& lines, std::string* reason) {
  return WriteMacroTextLines(path, lines, reason, MacroBackupName(path));
}

bool SaveCompiledMacro(const std::string& path, const std::vector<std::string>& program, std::string* reason) {
  return WriteMacroTextLines(path, program, reason);
}

bool ReadCompiledMacro(const std::string& path, std::vector<std::string>& program) {
  return ReadMacroTextLines(path, program);
}
