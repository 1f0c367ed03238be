// The PS+ translator: command words, the line splitter and the pass over a
// source. The translator never fails: every line gives some tokens, and all
// checking happens when the program runs.
#include "macro/translator.h"

#include <fstream>
#include <iterator>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/numbers.h"

const std::vector<std::string> kMacroCommandList = {
    "!", "%", "{", "}", "ABS", "ACOS", "ADD", "ALERT", "AND", "ANGLE", "ARC", "ARCN", "AREA",
    "ASIN", "ATN", "BEGINDIALOG", "BEGINGROUP", "BOX", "BUTTON", "CALL", "CHECKBOX", "CIRCLE",
    "CLEAR", "CLOSEPATH", "CMYCOLOR", "COMBOBOX", "COS", "CREATELAYER", "CREATEMASK",
    "CREATESUBLAYER", "CREATESYMLIST", "CURVETO", "DEC", "DEF", "DEFAULTEDIT", "DISTANCE", "DIV",
    "DUP", "EDIT", "ELLIPSE", "ELSE", "ENDDIALOG", "ENDGROUP", "ENDIF", "EQ", "EQV", "EVEN",
    "EXCH", "EXIT", "FBOX", "FCIRCLE", "FELLIPSE", "FILECLOSE", "FILEOPEN", "FILEREAD",
    "FILEWRITE", "FINDPEN", "FORMAT", "FSPLINE", "GE", "GETARC", "GETCURSOR", "GETCURSORPLUS",
    "GETDATE", "GETFKEY", "GETLINE", "GETLISTINFO", "GETPINFO", "GETSYMINFO", "GETTIME", "GT",
    "HELPBUTTON", "HIDEHINT", "HLSCOLOR", "IDIV", "IF", "IMAGE", "IMAGEBUTTON", "INC", "INCLUDE",
    "INPUT", "INT", "ISTEXT", "LABEL", "LE", "LEFTSTR", "LENGTH", "LINETO", "LISTBOX", "LOADSYM",
    "LOG", "LOG10", "LOG2", "LT", "MAX", "MEASURE", "MEASURELINE", "MIDSTR", "MIN", "MOD",
    "MOVETO", "MUL", "MULTIDUP", "NE", "NEG", "NEWUNDO", "NOT", "ODD", "OR", "PIE", "POP", "POS",
    "RADIOBUTTON", "RADIOGROUP", "RBOX", "RETURN", "RFBOX", "RGBCOLOR", "RIGHTSTR", "RLINETO",
    "RMOVETO", "RND", "ROTATE", "ROUND", "RUNFILE", "SCALEFONT", "SETBORDER", "SETBORDERCOLOR",
    "SETDASH", "SETDEFAULT", "SETDIALOGCOLOR", "SETFONT", "SETFORMAT", "SETGRAY", "SETMASK",
    "SETMASPROFILE", "SETPATTERN", "SETPEN", "SETSPINEDIT", "SETSYMINFO", "SETSYMMASK",
    "SETTEXTSTYLE", "SETTRANS", "SHOW", "SHOWBLOCK", "SHOWHINT", "SIN", "SPINEDIT", "SPLINE",
    "SQR", "STRADD", "SUB", "TAN", "TEXTROTATE", "TEXTWIDTH", "TIMER", "XOR"};

void RebuildMacroCommandWords() {
  gMacroCommandWords.clear();
  for (const std::string& word : kMacroCommandList) gMacroCommandWords += "&$" + word + "$&";
}

std::string MacroUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string MacroLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsMacroCommandWord(std::string_view token) {
  // "&$" appears in the word string only where an entry starts and no word
  // holds a "$", so a token without "$" matches exactly when it equals a
  // word: a set answers that without scanning the string.
  static const std::unordered_set<std::string> words(kMacroCommandList.begin(),
                                                     kMacroCommandList.end());
  const std::string upper = MacroUpper(token);
  if (upper.find('$') == std::string::npos) return words.count(upper) > 0;
  return gMacroCommandWords.find("&$" + upper + "$&") != std::string::npos;
}

namespace {

bool IsCommandForColouring(std::string_view word) {
  if (gMacroCommandWords.empty()) RebuildMacroCommandWords();
  return IsMacroCommandWord(word);
}

// One plain word (not a string): a comment start ends the line, an empty
// word gives nothing. Returns false when the rest of the line is a comment.
bool TakeWord(std::string_view word, size_t start, size_t lineLength,
              std::vector<std::string>& tokens, std::vector<TMacroSpan>* spans) {
  if (word.empty()) return true;
  if (word.front() == '%') {
    if (spans) spans->push_back({TMacroSpanKind::Comment, start, lineLength - start});
    return false;
  }
  tokens.emplace_back(word);
  if (spans && IsCommandForColouring(word))
    spans->push_back({TMacroSpanKind::CommandWord, start, word.size()});
  return true;
}

}  // namespace

void SplitMacroLine(std::string_view source, std::vector<std::string>& tokens,
                    std::vector<TMacroSpan>* spans) {
  std::string line(source);
  for (char& c : line)
    if (c == '\t') c = ' ';

  // A "%" before the first blank and the first "(" (both present) makes the
  // whole line a comment, and so does a line that is exactly "%".
  const size_t percent = line.find('%');
  const size_t blank = line.find(' ');
  const size_t paren = line.find('(');
  if (line == "%" || (percent != std::string::npos && blank != std::string::npos &&
                      paren != std::string::npos && percent < blank && percent < paren)) {
    if (spans) spans->push_back({TMacroSpanKind::Comment, percent, line.size() - percent});
    return;
  }

  size_t pos = 0;  // start of the remaining text
  while (true) {
    const size_t space = line.find(' ', pos);
    if (space == std::string::npos) {
      // The last word never starts a string: "(ab)" at the end stays a word.
      TakeWord(std::string_view(line).substr(pos), pos, line.size(), tokens, spans);
      return;
    }
    if (line[pos] == '(') {
      // A string runs to its matching ")" over blanks and nested parentheses,
      // or to the end of the line.
      int depth = 1;
      size_t i = pos + 1;
      std::string text;
      for (; i < line.size(); ++i) {
        if (line[i] == '(') ++depth;
        if (line[i] == ')') --depth;
        if (depth == 0) break;
        text += line[i];
      }
      tokens.push_back(MacroStringMarker + text);
      if (spans) {
        spans->push_back({TMacroSpanKind::Parenthesis, pos, 1});
        spans->push_back({TMacroSpanKind::StringText, pos + 1, text.size()});
        if (i < line.size()) spans->push_back({TMacroSpanKind::Parenthesis, i, 1});
      }
      pos = i < line.size() ? i + 1 : line.size();
      continue;
    }
    if (!TakeWord(std::string_view(line).substr(pos, space - pos), pos, line.size(), tokens,
                  spans))
      return;
    pos = space + 1;
  }
}

std::vector<std::string> TranslateMacroSource(const std::vector<std::string>& lines,
                                              void (*progress)(int percent),
                                              std::vector<int32_t>* tokenLines) {
  std::vector<std::string> program;
  if (tokenLines) tokenLines->clear();
  const size_t n = lines.size();
  int shownPercent = 0;
  size_t shownIndex = 0;
  // Index n lies past the last line and reads as an empty line.
  for (size_t index = 0; index <= n; ++index) {
    const int percent =
        n < 2 ? 100 : static_cast<int>(platform::Round(double(index) / double(n - 1) * 100.0));
    if (index == n || lines[index].empty()) continue;
    if (progress && percent != shownPercent && index > shownIndex + 20) {
      shownPercent = percent;
      shownIndex = index;
      progress(percent);
    }
    SplitMacroLine(lines[index], program);
    if (tokenLines) tokenLines->resize(program.size(), static_cast<int32_t>(index + 1));
  }
  program.emplace_back("#");
  program.emplace_back("#");
  if (tokenLines) tokenLines->resize(program.size(), 0);
  return program;
}

std::vector<std::string> SplitMacroTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool ReadMacroTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  // Sources come from any editor: UTF-8 when valid, else the Windows code
  // page the program writes.
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  lines = SplitMacroTextLines(platform::Utf8OrCp1252ToUtf8(text));
  return true;
}
