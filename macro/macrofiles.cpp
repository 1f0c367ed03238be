// Macro source, backup and compiled macro files.
#include "macro/macrofiles.h"

#include <filesystem>
#include <fstream>

#include "macro/translator.h"
#include "platform/codepage.h"

namespace {

// Writes lines, each ended by CR LF, in the Windows code page.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines) out << platform::Utf8ToCp1252(line) << "\r\n";
  out.flush();
  return bool(out);
}

}  // namespace

std::string MacroBackupName(const std::string& path) {
  return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".PSB";
}

bool SaveMacroSource(const std::string& path, const std::vector<std::string>& lines) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    const std::string backup = MacroBackupName(path);
    std::filesystem::remove(backup, error);
    std::filesystem::rename(path, backup, error);
  }
  return WriteLines(path, lines);
}

bool SaveCompiledMacro(const std::string& path, const std::vector<std::string>& program) {
  return WriteLines(path, program);
}

bool ReadCompiledMacro(const std::string& path, std::vector<std::string>& program) {
  return ReadMacroTextLines(path, program);
}
