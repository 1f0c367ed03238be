// The PS+ translator: the command words of the language, the line splitter
// that turns source lines into tokens (and tells the editor what to colour),
// the pass over a whole source that builds the program list, and the reader
// of compiled macro files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The three characters "$@§" that start a string token (bytes 24 40 A7 in
// the files, which store Windows-1252).
inline const std::string MacroStringMarker = "$@\u00A7";

// The 157 command words in the order of the editor's list "Befehle"; the
// position plus 20000 is the word's help topic.
extern const std::vector<std::string> kMacroCommandList;

// "&$" + word + "$&" for every command word, in list order; rebuilt by
// RebuildMacroCommandWords.
inline std::string gMacroCommandWords;
void RebuildMacroCommandWords();

// Upper case of the letters a to z only (the command words' rule).
std::string MacroUpper(std::string_view text);
// Lower case of the letters A to Z only (the variable names' rule).
std::string MacroLower(std::string_view text);

// True when "&$", the token in upper case and "$&" stand together in
// gMacroCommandWords.
bool IsMacroCommandWord(std::string_view token);

// What the colouring of a source line marks: characters [Start, Start+Length)
// of the line (tabs count as one character each).
enum class TMacroSpanKind { Comment, Parenthesis, StringText, CommandWord };
struct TMacroSpan {
  TMacroSpanKind Kind;
  size_t Start;
  size_t Length;
};

// Splits one source line (TMakroeditor.checkzeile): appends its tokens to
// tokens and, when spans is given, the parts to colour.
void SplitMacroLine(std::string_view line, std::vector<std::string>& tokens,
                    std::vector<TMacroSpan>* spans = nullptr);

// Translates a whole source (TMakroeditor.checksource in translation mode):
// the tokens of every line, then "#" twice. progress, when given, receives
// the percentage now and then (at most once per step and per 20 lines);
// tokenLines, when given, receives the source line (from 1) of each token,
// 0 for the two end markers.
std::vector<std::string> TranslateMacroSource(const std::vector<std::string>& lines,
                                              void (*progress)(int percent) = nullptr,
                                              std::vector<int32_t>* tokenLines = nullptr);

// Reads a text file's lines (UTF-8 when it is valid UTF-8, a byte order mark
// dropped, else Windows-1252; lines ended by CR LF or LF; a final line end
// adds no line). False when the file cannot be read.
bool ReadMacroTextLines(const std::string& path, std::vector<std::string>& lines);
// Splits a text into lines the same way.
std::vector<std::string> SplitMacroTextLines(std::string_view text);
