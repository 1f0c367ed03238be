// What the command families of the executor share: the operand stack seen
// as the commands see it, the conversions of operand texts to numbers and
// back, and the table that finds the command of a word.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "macro/macrostate.h"

// A failure inside a command that it does not handle itself (an operand
// that is no number, an overflow, an invalid argument): the executor
// reports it as error 13 with the command word.
struct TMacroFailure {};
[[noreturn]] void MacroFail();

// Operands. MacroNeed reports error 1 with the word when fewer than n
// entries are on the stack; MacroTop(0) is the top entry.
bool MacroNeed(size_t n, const std::string& word);
inline std::string& MacroTop(size_t below = 0) {
  return gMacroStack[gMacroStack.size() - 1 - below];
}
inline void MacroPop(size_t n = 1) { gMacroStack.resize(gMacroStack.size() - n); }
inline void MacroPush(std::string text) { gMacroStack.push_back(std::move(text)); }

// A number text ("." or "," as separator, empty is 0); fails for other texts.
double MacroNumber(const std::string& text);
// A 32-bit whole number in decimal ("$" in front: hexadecimal); false for
// other texts.
bool MacroTryWhole(const std::string& text, int32_t& value);
int32_t MacroWhole(const std::string& text);
// The general number text with the system's separator; fails for infinite
// and undefined results.
std::string MacroNumberText(double value);
inline std::string MacroIntText(int64_t value) { return std::to_string(value); }

// A command's action; word is the command word in upper case.
using TMacroCommand = void (*)(const std::string& word);
struct TMacroCommandEntry {
  const char* Word;
  TMacroCommand Action;
};

// The table of every command with an action (the families register theirs).
const std::unordered_map<std::string, TMacroCommand>& MacroCommandTable();

// The command families.
extern const TMacroCommandEntry kMacroStackCommands[];
extern const size_t kMacroStackCommandCount;
extern const TMacroCommandEntry kMacroTextCommands[];
extern const size_t kMacroTextCommandCount;
extern const TMacroCommandEntry kMacroFlowCommands[];
extern const size_t kMacroFlowCommandCount;
extern const TMacroCommandEntry kMacroInputCommands[];
extern const size_t kMacroInputCommandCount;
extern const TMacroCommandEntry kMacroShapeCommands[];
extern const size_t kMacroShapeCommandCount;
extern const TMacroCommandEntry kMacroAttributeCommands[];
extern const size_t kMacroAttributeCommandCount;
extern const TMacroCommandEntry kMacroLayerCommands[];
extern const size_t kMacroLayerCommandCount;
extern const TMacroCommandEntry kMacroDialogCommands[];
extern const size_t kMacroDialogCommandCount;
extern const TMacroCommandEntry kMacroSymbolCommands[];
extern const size_t kMacroSymbolCommandCount;

// Forgets the jump targets found by IF and ELSE (the program list changed).
void ForgetMacroJumps();
