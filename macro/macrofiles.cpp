// Macro source, backup and compiled macro files.
#include "macro/macrofiles.h"

#include "macro/translator.h"
#include "platform/codepage.h"
#include "platform/safefile.h"

namespace {

// Writes lines, each ended by CR LF, in the Windows code page, whole or not
// at all; with a backup name the file that was there becomes the backup.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string* reason,
                const std::string& backup = {}) {
  std::string text;
  for (const std::string& line : lines) text += platform::Utf8ToCp1252(line) + "\r\n";
  return platform::WriteFileSafely(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                   reason, backup);
}

}  // namespace

std::string MacroBackupName(const std::string& path) {
  return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".PSB";
}

bool SaveMacroSource(const std::string& path, const std::vector<std::string>& lines, std::string* reason) {
  return WriteLines(path, lines, reason, MacroBackupName(path));
}

bool SaveCompiledMacro(const std::string& path, const std::vector<std::string>& program, std::string* reason) {
  return WriteLines(path, program, reason);
}

bool ReadCompiledMacro(const std::string& path, std::vector<std::string>& program) {
  return ReadMacroTextLines(path, program);
}
