// The user's own macro menus: up to five menus in the main menu bar, each
// with submenus that list compiled macros under names of the user's choice.
// Their structure is kept in "standard.krm" in the program folder; a
// supplement "standard.tme" delivered beside it is merged in once at start
// and then renamed with a date stamp. Also here: the fixed commands of the
// menu "&Makros" (editor, run a macro, the autostart macro).
#pragma once
#include <QDateTime>
#include <string>
#include <vector>

inline constexpr int kMacroMenuLimit = 5;
inline constexpr int kMacroSubmenuLimit = 50;
inline constexpr int kMacroEntryLimit = 50;

struct TMacroMenuEntry {
  std::string Caption;
  std::string File;  // full path
  // The file was missing when the entry was read: it stays in the structure
  // (and in the file written at the end) but cannot run until it is back.
  bool Missing = false;
};
struct TMacroSubmenu {
  std::string Caption;
  std::vector<TMacroMenuEntry> Entries;
};
struct TMacroMenu {
  std::string Caption;
  // "Dieses Menü entfernen": the menu works on, but the structure file
  // written at the end leaves it out.
  bool Marked = false;
  std::vector<TMacroSubmenu> Submenus;
};

// The user menus in the order of creation (gMacroMenuCount of them).
inline std::vector<TMacroMenu> gMacroMenus;

// The user's structure file (gMenuStructureFile: in the settings folder,
// where the program keeps the user's own files) and the supplement in the
// program folder.
std::string MacroMenuFile();
std::string MacroSupplementFile();
// The structure file the menus are read from: the user's, or before the
// user has one the program folder's, which holds the menus a new user starts with.
std::string MacroMenuFileToRead();

// ---- The model (no windows)
// Each returns the new item's number (1-based), 0 when the limit is reached.
int AddMacroMenu(const std::string& caption);
int AddMacroSubmenu(int menu, const std::string& caption);
int AddMacroEntry(int menu, int submenu, const std::string& caption, const std::string& file);
// A macro file named in a menu file: relative names lie in the program folder.
std::string MacroMenuFilePath(const std::string& line);
// Reads the structure file: nothing happens when it is missing or does not
// begin with "KRM".
void ReadMacroMenuStructure(const std::string& path);
// Writes the structure file; marked menus are left out. Captions the
// Windows code page cannot hold make it a UTF-8 file, which reads back whole.
bool WriteMacroMenuStructure(const std::string& path);
// Merges the supplement, when there is one, and renames it with the stamp of
// now; the new name, "" when there was no supplement.
std::string MergeMacroMenuSupplement(const std::string& path, const QDateTime& now);
// The name the supplement gets: its folder, then day, month and year, "_",
// hour, "_", minute, each padded to two digits (the year to four), and
// ".tme"; a counter keeps it from replacing an earlier one.
std::string MacroSupplementStampName(const std::string& path, const QDateTime& now);

// ---- The menu bar
// Shows the user menus as the model holds them (their items, submenus and
// entries), and enables "Neues Menü erstellen..." while fewer than five exist.
void RefreshMacroMenus();

// The name dialog (caption, question) and the macro file dialog (title,
// folder), replaceable so that tests answer them; "" cancels.
using TMacroMenuAsk = std::string (*)(const std::string& caption, const std::string& question);
using TMacroMenuOpen = std::string (*)(const std::string& title, const std::string& folder);
std::string DefaultMacroMenuAsk(const std::string& caption, const std::string& question);
std::string DefaultMacroMenuOpen(const std::string& title, const std::string& folder);
inline TMacroMenuAsk gMacroMenuAsk = DefaultMacroMenuAsk;
inline TMacroMenuOpen gMacroMenuOpen = DefaultMacroMenuOpen;

// ---- Commands
void Editor1Click();
void Makroausfhren1Click();
void AutostartMakros1Click();
// "&Neue Zeichnung ": a new drawing, then the autostart macro on it.
void NewDrawingWithAutostart();
void Autostartmakroentfernen1Click();
void NeuesMenerstellen1Click();
void NeueGruppeerstellenClick(int menu);
void NeuesmakroClick(int menu, int submenu);
void MakroexecuteClick(int menu, int submenu, int entry);
void DiesesMenentfernenClick(int menu);
// Read at the first showing of the main window, written at the end.
void Menstrukturladen1Click();
void menustrukturergaenzen();
void Menspeichern1Click();
