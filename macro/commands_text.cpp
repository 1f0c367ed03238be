// Commands on texts and variables, the length unit, system values and the
// two text files a macro reads and writes.
#include <QDate>
#include <QFileDialog>
#include <QLocale>
#include <QString>
#include <QTime>
#include <cmath>
#include <filesystem>

#include "kernel/geometry.h"
#include "kernel/texts_store.h"
#include "macro/executor.h"
#include "platform/filedialog.h"
#include "macro/interpreter.h"
#include "macro/textfiles.h"
#include "macro/translator.h"
#include "state/attributes.h"
#include "settings/options.h"
#include "state/settings.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "state/settings.h"
#include "settings/dialogkit.h"

namespace {

// ---- Strings (positions count characters, not bytes)

using dialogkit::Q;
// Handles texts and variables on the macro stack, reports system and drawing values, and reads and
// writes text files. Commands that count positions convert the UTF-8 entries to QString and back,
// while the files themselves hold Windows-1252 text. One file for reading and one for writing can
// be open at the same time. FILEOPEN sets the open flags that FILEREAD, FILEWRITE and FILECLOSE
// test, and a written file is committed when it is closed.
std::string S(const QString& s) { return s.toStdString(); }

void StrAdd(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  std::string r = MacroTop(1) + MacroTop(0);
  MacroPop();
  MacroTop() = std::move(r);
}

void Format(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const double a = MacroNumber(MacroTop(1));
  const double n = MacroNumber(MacroTop(0));
  if (!std::isfinite(a)) MacroFail();
  // The number of decimals is rounded and limited to 0 to 18 before the cast, so an oversized
  // operand cannot overflow the int. 3.14159 with 2 gives 3.14.
  const int decimals = static_cast<int>(std::clamp(std::nearbyint(n), 0.0, 18.0));
  std::string r = platform::FloatToTextFixed(a, decimals, '.');
  MacroPop();
  MacroTop() = std::move(r);
}

// LEFTSTR and RIGHTSTR: a count that is no whole number leaves s as it is.
void Side(const std::string& w, bool left) {
  if (!MacroNeed(2, w)) return;
  int32_t n = 0;
  const bool whole = MacroTryWhole(MacroTop(), n);
  MacroPop();
  if (!whole) return;
  const QString s = Q(MacroTop());
  // QString returns the whole text for a negative count, so the limit at 0 is what makes -1 give
  // an empty text.
  const int count = std::clamp<int>(n, 0, s.size());
  MacroTop() = S(left ? s.left(count) : s.right(count));
}
void LeftStr(const std::string& w) { Side(w, true); }
void RightStr(const std::string& w) { Side(w, false); }

// Takes text, start and count, with positions starting at 1: "Symbol" 2 3 gives "ymb". If either
// number is unreadable, both are removed and the text stays whole.
void MidStr(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t from = 0, count = 0;
  const bool whole = MacroTryWhole(MacroTop(1), from) && MacroTryWhole(MacroTop(0), count);
  MacroPop(2);
  if (!whole) return;
  const QString s = Q(MacroTop());
  // A start below 1 counts as 1. Taking the maximum first also keeps the subtraction from
  // overflowing.
  const int start = std::max(from, 1) - 1;
  if (start >= s.size() || count <= 0) {
    MacroTop().clear();
    return;
  }
  MacroTop() = S(s.mid(start, std::min<int>(count, s.size() - start)));
}

void Pos(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const QString s = Q(MacroTop(1)), t = Q(MacroTop(0));
  // An empty search text is treated as not found, where indexOf would report a hit at 0. Adding 1
  // below turns "not found" into 0 and the b in "Symbol" into 4.
  const int at = t.isEmpty() ? -1 : s.indexOf(t);
  MacroPop();
  MacroTop() = MacroIntText(at + 1);
}

void Length(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  MacroTop() = MacroIntText(Q(MacroTop()).size());
}

void IsText(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  double v = 0;
  // The question is whether the entry fails to read as a number: "12" gives "0", "12a" gives "-1".
  MacroTop() = platform::TryStrToFloatAnySeparator(MacroTop(), v) ? "0" : "-1";
}

// ---- Variables

// The unit words of "einheit"; feet and miles take the true factors.
struct TMacroUnit {
  // Must be lower case, because DEF lowers the macro's word before comparing.
  const char* Word;
  TLengthUnit Unit;
  // The length of one millimetre in this unit, for example 0.1 for cm.
  double Factor;
  const char* Name;
};
const TMacroUnit kUnits[] = {
    {"mm", kUnitMM, 1.0, "mm"},
    {"cm", kUnitCM, 0.1, "cm"},
    {"m", kUnitM, 0.001, "m"},
    {"km", kUnitKM, 1e-06, "km"},
    {"inch", kUnitInch, 0.03937, "in"},
    {"yard", kUnitYard, 0.001094, "yd"},
    {"feet", kUnitFeet, kLengthUnits[kUnitFeet - 1].Factor, "ft"},
    {"miles", kUnitMiles, kLengthUnits[kUnitMiles - 1].Factor, "mls"},
};

// Stores the top entry under the name below it, without a leading slash and in lower case, so /Len
// and len are one variable. With fewer than two entries it does nothing and reports nothing.
void Def(const std::string&) {
  if (gMacroStack.size() < 2) return;
  std::string name = MacroTop(1);
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  name = MacroLower(name);
  // This refers to the entry on the stack and does not copy it, so the pop has to wait until the
  // variable is set.
  const std::string& value = MacroTop(0);
  // This variable also switches the length unit of the program and sets "umrfaktor" to match. An
  // unknown unit word is merely stored as the value.
  if (name == "einheit") {
    const std::string unit = MacroLower(value);
    for (const TMacroUnit& u : kUnits) {
      if (unit != u.Word) continue;
      gUnitIndex = u.Unit;
      gUnitFactor = u.Factor;
      gUnitName = u.Name;
      MacroSetVariable("umrfaktor", MacroNumberText(u.Factor));
      break;
    }
  }
  MacroSetVariable(name, value);
  MacroPop(2);
}

// ---- System values

void GetDate(const std::string&) {
  MacroPush(S(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

void GetTime(const std::string&) {
  // The long time format without the time zone that some locales add.
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove('t');
  MacroPush(S(QTime::currentTime().toString(format.trimmed())));
}

void Timer(const std::string&) {
  // The tick count is cut to 32 bits and read as signed, so its amount rises to 2147483648 and
  // then falls again. Macros that subtract two readings depend on both lying on the same slope.
  const int32_t ticks = static_cast<int32_t>(static_cast<uint32_t>(platform::TickCount()));
  // Widening to 64 bits first matters for the lowest 32-bit value, whose amount does not fit in 32
  // bits.
  MacroPush(MacroIntText(std::llabs(int64_t(ticks))));
}

// The rows of the drawing information that GETPINFO reaches.
constexpr int kTitleBlockRows = 52;

// A negative index writes and a non-negative one reads: -5 with a text stores the text in row 5.
// Row 0 can therefore be read but not written.
void GetPInfo(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  int32_t i = 0, v = 0;
  if (!MacroTryWhole(MacroTop(1), i)) {
    MacroError(5, w);
    return;
  }
  if (i < 0) {
    // A row beyond the table is refused rather than written past its end.
    if (-int64_t(i) >= kTitleBlockRows) MacroFail();
    gTitleBlockTable[-i][1] = MacroTop(0);
    MacroPop(2);
    return;
  }
  if (!MacroTryWhole(MacroTop(0), v)) {
    MacroError(5, w);
    return;
  }
  MacroPop(2);
  // The red part lies in the lowest byte, then green, then blue, which the indexes 51 to 53 pick
  // out.
  const int32_t colour = ColourToRgb(gCurrentColour);
  switch (i) {
    // The switch comes before the table, so this index answers with a fixed text and never with
    // its table row.
    case 32: MacroPush("9.0"); return;
    case 48: MacroPush(gMacroFolder); return;
    case 49: MacroPush(MacroIntText(gCurrentPen)); return;
    case 50: MacroPush(MacroIntText(gCurrentLineStyle)); return;
    case 51: MacroPush(MacroIntText(colour & 0xFF)); return;
    case 52: MacroPush(MacroIntText((colour >> 8) & 0xFF)); return;
    case 53: MacroPush(MacroIntText((colour >> 16) & 0xFF)); return;
    case 54: MacroPush(MacroIntText(gCurrentLayer)); return;
    case 55: MacroPush(MacroIntText(gCurrentSubLayer)); return;
    default: break;
  }
  // A second operand below 1 selects column 1, which is the one written by negative indexes; 1 or
  // more selects column 0. An index above 55 pushes nothing, though both operands are gone.
  if (i <= 47) MacroPush(gTitleBlockTable[i][v < 1 ? 1 : 0]);
}

// ---- Text files

// A name without a folder lies in the macro's folder.
std::string MacroPath(const std::string& name) {
  // A drive letter with its colon or a leading slash marks a full path.
  if ((name.size() > 1 && name[1] == ':') || (!name.empty() && name[0] == '/')) return name;
  // No separator is inserted, so the folder must already end in one.
  return (gMacroFolder.empty() ? gMacroDefaultFolder : gMacroFolder) + name;
}

bool OpenForWriting(const std::string& path) {
  gMacroWriteFile = std::make_unique<platform::SafeFileWriter>(path);
  // A writer that failed is dropped, so the flag and the pointer agree.
  if (!gMacroWriteFile->ok()) gMacroWriteFile.reset();
  // Kept for the message in CloseMacroWriteFile.
  gMacroWritePath = path;
  gMacroWriteOpen = gMacroWriteFile != nullptr;
  return gMacroWriteOpen;
}

bool OpenForReading(const std::string& path) {
  std::error_code error;
  gMacroReadFile.close();
  // Closing does not reset the end-of-file state left by an earlier file, and reading would stop
  // at once with it.
  gMacroReadFile.clear();
  // Directories and missing paths are left unopened. Binary mode keeps the carriage returns, which
  // FILEREAD removes itself.
  if (std::filesystem::is_regular_file(path, error)) gMacroReadFile.open(path, std::ios::binary);
  gMacroReadOpen = gMacroReadFile.is_open();
  return gMacroReadOpen;
}

// Expects name, title and mode, where 0 means reading. The answer is the opened path, or "Error"
// if opening failed.
void FileOpen(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  const std::string name = MacroTop(2), title = MacroTop(1);
  const bool reading = MacroNumber(MacroTop(0)) == 0;
  MacroPop(3);
  std::string path;
  // Without a title the name is used directly and no dialog appears.
  if (title.empty() || title == " ") {
    path = MacroPath(name);
  } else {
    const std::string folder = gMacroFolder.empty() ? gMacroDefaultFolder : gMacroFolder;
    std::string extension = std::filesystem::path(name).extension().string();
    // The filter has the form label|pattern: a name ending in .txt gives ".txt-Dateien|*.txt".
    const std::string filter = extension == ".*" || extension.empty()
                                   ? "Alle Dateien|*.*"
                                   : extension + "-Dateien|*" + extension;
    // After a cancelled dialog nothing is pushed, so the macro finds its three operands gone and
    // no answer in their place.
    if (!gMacroFileDialog(reading, title, folder, name, filter, path)) return;
    std::error_code error;
    if (reading && !std::filesystem::is_regular_file(path, error)) return;
  }
  if (reading) {
    if (gMacroReadOpen) {
      MacroError(28, w);
      return;
    }
    MacroPush(OpenForReading(path) ? path : "Error");
  } else {
    if (gMacroWriteOpen) {
      MacroError(27, w);
      return;
    }
    MacroPush(OpenForWriting(path) ? path : "Error");
  }
}

void FileClose(const std::string& w) {
  if (gMacroStack.empty()) MacroFail();
  const int32_t mode = MacroWhole(MacroTop());
  MacroPop();
  // 0 closes the file being read, any other number the one being written.
  if (mode == 0) {
    if (!gMacroReadOpen) {
      MacroError(29, w);
      return;
    }
    gMacroReadFile.close();
    gMacroReadOpen = false;
  } else {
    if (!gMacroWriteOpen) {
      MacroError(30, w);
      return;
    }
    CloseMacroWriteFile();
  }
}

// Pushes the next line that holds text. Empty lines are passed over and indentation is lost, while
// blanks at the end of a line remain.
void FileRead(const std::string& w) {
  if (!gMacroReadOpen) {
    MacroError(29, w);
    return;
  }
  std::istream& in = gMacroReadFile;
  // Blanks, tabs and line ends before the text are skipped.
  int c;
  while ((c = in.peek()) == ' ' || c == '\t' || c == '\r' || c == '\n') in.get();
  if (!in.good() || c == std::char_traits<char>::eof()) {
    MacroPush("EOF");
    return;
  }
  std::string line;
  std::getline(in, line);
  // Lines ended by CR and LF leave the CR behind, as getline stops at the LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (in.bad()) {
    MacroPush("EOF");
    return;
  }
  MacroPush(platform::Cp1252ToUtf8(line));
}

void FileWrite(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  // Tested before the pop, so the text stays on the stack when no file is open.
  if (!gMacroWriteOpen) {
    MacroError(30, w);
    return;
  }
  const std::string text = platform::Utf8ToCp1252(MacroTop());
  MacroPop();
  const std::string line = text + "\r\n";
  gMacroWriteFile->Write(line.data(), line.size());
}

}  // namespace

void CloseMacroWriteFile() {
  gMacroWriteOpen = false;
  if (!gMacroWriteFile) return;
  // Moving the writer into a local empties the global before the commit and any message box, and
  // the writer is destroyed on return. Without an open file the function has already returned, so
  // an extra call does no harm.
  const auto file = std::move(gMacroWriteFile);
  if (!file->Commit())
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei \"" + gMacroWritePath + "\" konnte nicht gespeichert werden: " + file->Reason());
}

bool DefaultMacroFileDialog(bool reading, const std::string& title, const std::string& folder,
                            const std::string& name, const std::string& filter,
                            std::string& chosen) {
  // A filter in the label|pattern form is translated for Qt; one without the bar is passed on
  // unchanged.
  const QString qtFilter =
      filter.find('|') == std::string::npos ? Q(filter) : Q(platform::QtFileFilter(filter));
  const QString start = Q(folder) + Q(name);
  const auto options = QFileDialog::HideNameFilterDetails;
  const QString file =
      reading ? QFileDialog::getOpenFileName(nullptr, Q(title), start, qtFilter, nullptr, options)
              : QFileDialog::getSaveFileName(nullptr, Q(title), start, qtFilter, nullptr, options);
  // On cancel the caller's path is left untouched.
  if (file.isEmpty()) return false;
  chosen = S(file);
  return true;
}

const TMacroCommandEntry kMacroTextCommands[] = {
    {"STRADD", StrAdd},       {"FORMAT", Format},       {"LEFTSTR", LeftStr},
    {"RIGHTSTR", RightStr},   {"MIDSTR", MidStr},       {"POS", Pos},
    {"LENGTH", Length},       {"ISTEXT", IsText},       {"DEF", Def},
    {"GETDATE", GetDate},     {"GETTIME", GetTime},     {"TIMER", Timer},
    {"GETPINFO", GetPInfo},   {"FILEOPEN", FileOpen},   {"FILECLOSE", FileClose},
    {"FILEREAD", FileRead},   {"FILEWRITE", FileWrite},
};
// Taken from the array itself, so it follows when entries are added or removed.
const size_t kMacroTextCommandCount = std::size(kMacroTextCommands);
