// The three macro file formats: the source (.PSQ, the editor's lines), its
// backup (.PSB, the source as it stood before it was last saved over) and
// the compiled macro (.MAK, the program list, one token per line). All are
// text in the Windows code page with lines ended by CR LF.
#pragma once
#include <string>
#include <vector>

// The backup name of a source file: its name with the last four characters
// replaced by ".PSB".
std::string MacroBackupName(const std::string& path);

// Saves source lines: an existing file first becomes the backup (an older
// backup is deleted). False when the file cannot be written.
bool SaveMacroSource(const std::string& path, const std::vector<std::string>& lines);

// Writes a program list (its end markers included) as a compiled macro.
bool SaveCompiledMacro(const std::string& path, const std::vector<std::string>& program);

// Reads a compiled macro's tokens, one a line, unvalidated. False when the
// file cannot be read.
bool ReadCompiledMacro(const std::string& path, std::vector<std::string>& program);
