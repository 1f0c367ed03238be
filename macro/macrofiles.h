// The three macro file formats: the source (.PSQ, the editor's lines), its
// backup (.PSB, the source as it stood before it was last saved over) and
// the compiled macro (.MAK, the program list, one token per line). All are
// text in the Windows code page with lines ended by CR LF; a text that holds
// characters beyond the code page is written in UTF-8, and UTF-8 is read.
#pragma once
#include <string>
#include <vector>

// Where the macro file dialogs start: the folder of the macros used last,
// else where the user's drawings are (not the program's folder).
std::string MacroDialogFolder();

// Writes lines, each ended by CR LF, in the Windows code page, whole or not
// at all; with a backup name the file that was there becomes the backup. A
// text with characters the code page does not hold is written in UTF-8,
// which the reader (ReadMacroTextLines) tells apart, rather than with "?".
bool WriteMacroTextLines(const std::string& path, const std::vector<std::string>& lines,
                         std::string* reason = nullptr, const std::string& backup = {});

// The backup name of a source file: its name with the last four characters
// replaced by ".PSB".
std::string MacroBackupName(const std::string& path);

// Saves source lines whole or not at all: an existing file becomes the
// backup once the new one stands (an older backup is replaced). False, with
// the reason in German, when the file cannot be written; the file and its
// backup are then as they were.
bool SaveMacroSource(const std::string& path, const std::vector<std::string>& lines,
                     std::string* reason = nullptr);

// Writes a program list (its end markers included) as a compiled macro, as above.
bool SaveCompiledMacro(const std::string& path, const std::vector<std::string>& program,
                       std::string* reason = nullptr);

// Reads a compiled macro's tokens, one a line, unvalidated. False when the
// file cannot be read.
bool ReadCompiledMacro(const std::string& path, std::vector<std::string>& program);
