// The user macro menus and the commands of the menu "&Makros".
#include "macro/macromenus.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <filesystem>

#include "commands/filecommands.h"
#include "commands/layercommands.h"
#include "macro/interpreter.h"
#include "macro/macrofiles.h"
#include "macro/macrohooks.h"
#include "macro/makroeditor.h"
#include "macro/runtimedialogs.h"
#include "macro/translator.h"
#include "platform/messages.h"
#include "state/folders.h"
#include "state/settings.h"
#include "settings/dialogkit.h"

namespace {

using dialogkit::Q;
// The case is changed in a QString, so umlauts are raised too, which a byte-wise toupper on UTF-8
// would not do.
std::string CaptionUpper(const std::string& s) { return Q(s).toUpper().toStdString(); }

bool FileExists(const std::string& path) {
  std::error_code error;
  // With the error code a path that cannot be examined counts as missing instead of throwing; a
  // folder does not count as a file.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Calling an empty std::function throws, so the hook is tested first; without one the answer is
// false and the command runs.
bool MacroMenuHelpShown(int topic) { return gMacroMenuHelpShown && gMacroMenuHelpShown(topic); }

std::string FolderWithSlash(const std::string& path) {
  // parent_path drops the slash: "/m/a.MAK" gives "/m", returned as "/m/". The root keeps its
  // slash, hence the test, and a bare file name gives "".
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The next line of a menu file, false at its end.
struct TLineReader {
  std::vector<std::string> lines;
  size_t next = 0;
  // At the end line keeps its old text, so callers must go by the result.
  bool Read(std::string& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  }
};

// Adds an entry read from a menu file: one whose file is missing is kept and
// marked rather than dropped.
void AddReadEntry(int menu, int submenu, const std::string& caption, const std::string& file) {
  const int j = AddMacroEntry(menu, submenu, caption, file);
  // A refused entry has the number 0. A number above 0 also proves that menu and submenu exist, so
  // the indexing holds.
  if (j > 0) gMacroMenus[menu - 1].Submenus[submenu - 1].Entries[j - 1].Missing = !FileExists(file);
}

// The caption without its first "&", upper case: how the supplement finds a
// submenu or an entry of the same name.
std::string MatchKey(const std::string& caption) {
  QString text = Q(caption);
  const int amp = text.indexOf('&');
  if (amp >= 0) text.remove(amp, 1);
  return text.toUpper().toStdString();
}

// Null while no lookup is installed, so callers test the action before they use it.
QAction* MenuAction(const std::string& name) {
  return gMenuItemLookup ? gMenuItemLookup(name) : nullptr;
}

}  // namespace

std::string MacroMenuFile() {
  return gMenuStructureFile.empty() ? gProgramFolder + "standard.krm" : gMenuStructureFile;
}
std::string MacroMenuFileToRead() {
  const std::string own = MacroMenuFile();
  // Only reading falls back to the program folder's file; writing goes to MacroMenuFile, so the
  // first save creates the user's own file.
  return FileExists(own) ? own : gProgramFolder + "standard.krm";
}
std::string MacroSupplementFile() {
  return gMenuSupplementFile.empty() ? gProgramFolder + "standard.tme" : gMenuSupplementFile;
}

int AddMacroMenu(const std::string& caption) {
  // The result 0 doubles as "false" for the commands, and the Add functions below refuse it as a
  // menu or submenu number.
  if (int(gMacroMenus.size()) >= kMacroMenuLimit) return 0;
  gMacroMenus.push_back({caption, false, {}});
  return int(gMacroMenus.size());
}

int AddMacroSubmenu(int menu, const std::string& caption) {
  if (menu < 1 || menu > int(gMacroMenus.size())) return 0;
  auto& submenus = gMacroMenus[menu - 1].Submenus;
  if (int(submenus.size()) >= kMacroSubmenuLimit) return 0;
  submenus.push_back({caption, {}});
  return int(submenus.size());
}

int AddMacroEntry(int menu, int submenu, const std::string& caption, const std::string& file) {
  if (menu < 1 || menu > int(gMacroMenus.size())) return 0;
  auto& submenus = gMacroMenus[menu - 1].Submenus;
  if (submenu < 1 || submenu > int(submenus.size())) return 0;
  auto& entries = submenus[submenu - 1].Entries;
  if (int(entries.size()) >= kMacroEntryLimit) return 0;
  entries.push_back({caption, file, false});
  return int(entries.size());
}

std::string MacroMenuFilePath(const std::string& line) {
  // A colon is taken as the sign of a drive. "m/a.MAK" is put behind the program folder, which
  // must therefore end in a separator.
  const bool full = line.find(':') != std::string::npos || (!line.empty() && line[0] == '/');
  return full ? line : gProgramFolder + line;
}

// Appends to gMacroMenus, so the caller empties it first. A menu "Teile" with a submenu "M8" and
// one macro is stored as "Teile", "M8", the macro's caption, its file, then two empty lines: one
// ends the entries, the other the submenus.
void ReadMacroMenuStructure(const std::string& path) {
  TLineReader in;
  if (!FileExists(path) || !ReadMacroTextLines(path, in.lines)) return;
  std::string line;
  if (!in.Read(line) || line != "KRM") return;
  for (int slot = 1; slot <= kMacroMenuLimit; ++slot) {
    if (!in.Read(line)) return;
    // An empty line is an unused slot and makes no menu, so later menus move up: with slot 1
    // empty, slot 2 becomes menu 1.
    if (line.empty()) continue;
    const int menu = AddMacroMenu(line);
    // Submenus until an empty line, each followed by its entries and an
    // empty line.
    std::string submenuCaption;
    while (in.Read(submenuCaption) && !submenuCaption.empty()) {
      // Past the limit this is 0. The entries are still read, and refused one by one, so that the
      // reader keeps its place in the file.
      const int submenu = AddMacroSubmenu(menu, submenuCaption);
      std::string caption, file;
      while (in.Read(caption) && !caption.empty()) {
        // A caption with no file line after it means the file was cut short; what was read up to
        // there stays.
        if (!in.Read(file)) return;
        AddReadEntry(menu, submenu, caption, MacroMenuFilePath(file));
      }
    }
  }
}

bool WriteMacroMenuStructure(const std::string& path) {
  std::vector<std::string> lines{"KRM"};
  for (int slot = 0; slot < kMacroMenuLimit; ++slot) {
    // A slot without a menu to keep is one empty line, which the reader skips. Five slots are
    // written whatever the model holds: one menu without submenus gives "KRM", its caption, its
    // closing empty line and four more.
    if (slot >= int(gMacroMenus.size()) || gMacroMenus[slot].Marked ||
        gMacroMenus[slot].Caption.empty()) {
      lines.emplace_back();
      continue;
    }
    const TMacroMenu& menu = gMacroMenus[slot];
    lines.push_back(menu.Caption);
    for (const TMacroSubmenu& submenu : menu.Submenus) {
      lines.push_back(submenu.Caption);
      for (const TMacroMenuEntry& entry : submenu.Entries) {
        lines.push_back(entry.Caption);
        // Entries marked Missing are written as well, with the full path, which MacroMenuFilePath
        // hands back unchanged.
        lines.push_back(entry.File);
      }
      lines.emplace_back();
    }
    lines.emplace_back();
  }
  return WriteMacroTextLines(path, lines);
}

std::string MacroSupplementStampName(const std::string& path, const QDateTime& now) {
  // Twelve characters are the length of "standard.tme", so what remains is the folder with its
  // slash.
  const std::string folder = path.size() >= 12 ? path.substr(0, path.size() - 12) : std::string();
  const QString stamp = now.toString("ddMMyyyy_HH_mm");
  std::string name = folder + stamp.toStdString() + ".tme";
  std::error_code error;
  // The first name taken leads to one ending in "_2.tme". If the check itself fails, exists
  // returns false and the loop ends.
  for (int k = 2; std::filesystem::exists(name, error); ++k)
    name = folder + stamp.toStdString() + "_" + std::to_string(k) + ".tme";
  return name;
}

// The supplement nests like the structure file but ends its levels with marks: "§§§" the entries,
// "$$$" the submenus, "&&&" the menus. On each level a caption already in the model is reused and
// an unknown one added. The result is also "" when the renaming failed; the file then keeps its
// name and is merged again next time.
std::string MergeMacroMenuSupplement(const std::string& path, const QDateTime& now) {
  if (!FileExists(path)) return "";
  TLineReader in;
  ReadMacroTextLines(path, in.lines);
  std::string line;
  if (in.Read(line) && line == "TME") {
    while (in.Read(line) && line != "&&&") {
      int menu = 0;
      // Numbers count from 1, so 0 stands for "not found"; of several equal captions the last one
      // wins. An "&" counts here, unlike for submenus and entries.
      for (size_t k = 0; k < gMacroMenus.size(); ++k)
        if (CaptionUpper(gMacroMenus[k].Caption) == CaptionUpper(line)) menu = int(k) + 1;
      if (!menu) menu = AddMacroMenu(line);
      std::string submenuCaption;
      while (in.Read(submenuCaption) && submenuCaption != "$$$") {
        int submenu = 0;
        // With all five menus taken, menu is 0 and submenu stays 0. The block is still read up to
        // its marks, or its lines would be taken for menu captions.
        if (menu) {
          const auto& submenus = gMacroMenus[menu - 1].Submenus;
          for (size_t k = 0; k < submenus.size(); ++k)
            if (MatchKey(submenus[k].Caption) == CaptionUpper(submenuCaption)) submenu = int(k) + 1;
          if (!submenu) submenu = AddMacroSubmenu(menu, submenuCaption);
        }
        std::string caption, file;
        while (in.Read(caption) && caption != "§§§") {
          if (!in.Read(file)) break;
          if (!submenu) continue;  // beyond the limits: refused
          const std::string full = MacroMenuFilePath(file);
          auto& entries = gMacroMenus[menu - 1].Submenus[submenu - 1].Entries;
          // An index is kept rather than a pointer, because adding an entry may move the vector's
          // elements.
          int match = 0;
          for (size_t k = 0; k < entries.size(); ++k)
            if (MatchKey(entries[k].Caption) == CaptionUpper(caption)) match = int(k) + 1;
          if (!FileExists(full)) {
            // A missing file never replaces a working one; a new entry is
            // kept and marked.
            if (!match) AddReadEntry(menu, submenu, caption, full);
            continue;
          }
          if (match) {
            // Only the file changes; the entry keeps its place and its caption, with any "&" the
            // user gave it.
            entries[match - 1].File = full;
            entries[match - 1].Missing = false;
          } else {
            AddMacroEntry(menu, submenu, caption, full);
          }
        }
      }
    }
  }
  // The renaming makes the merge happen once. It is also done for a file without the "TME"
  // heading, from which nothing was taken.
  const std::string renamed = MacroSupplementStampName(path, now);
  std::error_code error;
  std::filesystem::rename(path, renamed, error);
  return error ? "" : renamed;
}

// ---------------------------------------------------------------------------
// The menu bar

namespace {

QIcon RemovalMark() {
  QPixmap mark(12, 12);
  // A new QPixmap holds undefined pixels, so it must be filled before drawing.
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(2, 2, 10, 10);
  p.drawLine(10, 2, 2, 10);
  return QIcon(mark);
}

}  // namespace

// Carries the model over to the five menus that already stand in the menu bar, rebuilding their
// items from scratch. Commands that change the model must call it afterwards, since the items hold
// positions in gMacroMenus.
void RefreshMacroMenus() {
  if (QAction* create = MenuAction("NeuesMenerstellen1"))
    create->setEnabled(int(gMacroMenus.size()) < kMacroMenuLimit);
  for (int m = 1; m <= kMacroMenuLimit; ++m) {
    // The item of menu 3 is named "M31".
    QAction* top = MenuAction("M" + std::to_string(m) + "1");
    if (!top || !top->menu()) continue;
    QMenu* menu = top->menu();
    const bool used = m <= int(gMacroMenus.size());
    top->setVisible(used);
    // Everything after the two fixed entries is made anew.
    const QList<QAction*> actions = menu->actions();
    // actions is a copy of the list, so removing items from the menu does not disturb the loop.
    for (int k = 2; k < actions.size(); ++k) {
      menu->removeAction(actions[k]);
      if (actions[k]->menu()) actions[k]->menu()->deleteLater();
      // The refresh may run inside the triggered signal of one of these items, as after "Makro
      // hinzufügen...". Deleting at once would destroy the sender in the middle of its signal;
      // deleteLater waits for the event loop.
      actions[k]->deleteLater();
    }
    if (!used) continue;
    const TMacroMenu& model = gMacroMenus[m - 1];
    top->setText(Q(model.Caption));
    // The empty icon takes the cross away again once the mark is lifted.
    top->setIcon(model.Marked ? RemovalMark() : QIcon());
    if (QAction* remove = MenuAction("DiesesMenentfernen" + std::to_string(m)))
      remove->setText(QString::fromUtf8(model.Marked ? "Dieses Menü nicht entfernen"
                                                     : "Dieses Menü entfernen"));
    if (model.Submenus.empty()) continue;
    menu->addSeparator();
    for (size_t s = 0; s < model.Submenus.size(); ++s) {
      const TMacroSubmenu& sub = model.Submenus[s];
      QMenu* submenu = menu->addMenu(Q(sub.Caption));
      QAction* add = submenu->addAction(QString::fromUtf8("Makro hinzufügen..."));
      // The numbers are captured by value, as the loop variables are gone when the item is
      // clicked. The commands count from 1, hence s + 1.
      QObject::connect(add, &QAction::triggered, [m, s] { NeuesmakroClick(m, int(s) + 1); });
      if (!sub.Entries.empty()) submenu->addSeparator();
      for (size_t j = 0; j < sub.Entries.size(); ++j) {
        QAction* entry = submenu->addAction(Q(sub.Entries[j].Caption));
        // Missing is not looked up again here: a file that has come back is noticed when the
        // structure is next read.
        entry->setEnabled(!sub.Entries[j].Missing);
        if (sub.Entries[j].Missing)
          entry->setToolTip(QString::fromUtf8("Fehlende Datei: ") + Q(sub.Entries[j].File));
        QObject::connect(entry, &QAction::triggered,
                         [m, s, j] { MakroexecuteClick(m, int(s) + 1, int(j) + 1); });
      }
    }
  }
}

std::string DefaultMacroMenuAsk(const std::string& caption, const std::string& question) {
  TDateneingabe dialog;
  dialog.setWindowTitle(Q(caption));
  dialog.Frage->setText(Q(question));
  dialog.Antwort->clear();
  dialog.exec();
  return dialog.Antwort->text().toStdString();
}

// A cancelled dialog returns a null QString, which becomes the "" that callers take as cancelled.
std::string DefaultMacroMenuOpen(const std::string& title, const std::string& folder) {
  // Sources are listed too: a run translates them first.
  return QFileDialog::getOpenFileName(nullptr, Q(title), Q(folder),
                                      "Makros und Quelltexte (*.MAK *.mak *.PSQ *.psq)")
      .toStdString();
}

// ---------------------------------------------------------------------------
// Commands

void Editor1Click() { ShowMacroEditor(); }

void Makroausfhren1Click() {
  // A name typed for a file that is not there is reported by the run.
  const std::string file = gMacroMenuOpen("Makro einbinden", MacroDialogFolder());
  if (!file.empty()) RunMacroFile(file);
}

// NewDrawingCommand stands first in the condition so that the drawing is made even when no
// autostart macro is set.
void NewDrawingWithAutostart() {
  // The autostart macro belongs to the new drawing: a drawing kept because
  // the save question was cancelled is not run over.
  if (NewDrawingCommand() && !gAutostartMacro.empty()) RunMacroFile(gAutostartMacro);
}

void AutostartMakros1Click() {
  const std::string kept = gMacroFolder;
  const std::string folder =
      gAutostartMacro.empty() ? MacroDialogFolder() : FolderWithSlash(gAutostartMacro);
  const std::string file = gMacroMenuOpen("Makro einbinden", folder);
  // A cancelled dialog gives "", which is no file, so it clears the autostart macro and disables
  // its removal below.
  gAutostartMacro = FileExists(file) ? file : std::string();
  if (QAction* remove = MenuAction("Autostartmakroentfernen1"))
    remove->setEnabled(!gAutostartMacro.empty());
  // Choosing an autostart macro leaves the folder where the other macro dialogs start as it was.
  gMacroFolder = kept;
}

void Autostartmakroentfernen1Click() {
  if (platform::ShowMessage(platform::MsgType::Confirmation,
                            "Soll das Autostartmakro entfernt werden?",
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  // The item is enabled only while there is a macro to remove, so both are reset together.
  if (QAction* remove = MenuAction("Autostartmakroentfernen1")) remove->setEnabled(false);
  gAutostartMacro.clear();
}

void NeuesMenerstellen1Click() {
  const std::string name = gMacroMenuAsk("Neues Menü für Makros erstellen",
                                         "Bitte geben Sie den Namen für das neue Menü ein");
  // An empty name means cancelled. It could not be stored either, as an empty line marks an unused
  // slot in the structure file.
  if (name.empty() || !AddMacroMenu(name)) return;
  RefreshMacroMenus();
}

void NeueGruppeerstellenClick(int menu) {
  const std::string name = gMacroMenuAsk("Neues Untermenü erstellen",
                                         "Bitte geben Sie den Namen für das neue Untermenü ein");
  // Here too an empty caption must not reach the model: in the file it would end the list of
  // submenus.
  if (name.empty() || !AddMacroSubmenu(menu, name)) return;
  RefreshMacroMenus();
}

void NeuesmakroClick(int menu, int submenu) {
  // Asked before anything else, so that in help mode no dialog opens and the model stays
  // untouched.
  if (MacroMenuHelpShown(19998)) return;
  const std::string name =
      gMacroMenuAsk("Neues Makro einbinden", "Bitte geben Sie den Namen für das Makro ein");
  if (name.empty()) return;
  const std::string file = gMacroMenuOpen("Makro einbinden", MacroDialogFolder());
  // The file is checked first because AddMacroEntry already changes the model; a refused entry
  // leaves the menu bar as it is.
  if (!FileExists(file) || !AddMacroEntry(menu, submenu, name, file)) return;
  RefreshMacroMenus();
}

void MakroexecuteClick(int menu, int submenu, int entry) {
  if (MacroMenuHelpShown(19997)) return;
  if (menu < 1 || menu > int(gMacroMenus.size())) return;
  const auto& submenus = gMacroMenus[menu - 1].Submenus;
  if (submenu < 1 || submenu > int(submenus.size())) return;
  const auto& entries = submenus[submenu - 1].Entries;
  // Missing is not tested here; such an entry is held back by its disabled menu item.
  if (entry < 1 || entry > int(entries.size())) return;
  RunMacroFile(entries[entry - 1].File);
}

void DiesesMenentfernenClick(int menu) {
  if (menu < 1 || menu > int(gMacroMenus.size())) return;
  TMacroMenu& model = gMacroMenus[menu - 1];
  // The notice appears only when the mark is set; lifting it is silent.
  if (!model.Marked)
    platform::ShowMessage(platform::MsgType::Information,
                          "Dieses Menü ist zum Löschen markiert und wird beim nächsten Neustart "
                          "entfernt.",
                          platform::MsgButtons::Ok);
  // The menu stays in gMacroMenus, so the numbers held by other items remain right. It also still
  // counts towards the limit of five.
  model.Marked = !model.Marked;
  RefreshMacroMenus();
}

void Menstrukturladen1Click() {
  if (QAction* remove = MenuAction("Autostartmakroentfernen1"))
    remove->setEnabled(!gAutostartMacro.empty());
  // The reader appends, so without this a second load would double the menus. Changes not yet
  // saved are lost.
  gMacroMenus.clear();
  ReadMacroMenuStructure(MacroMenuFileToRead());
  RefreshMacroMenus();
}

// Must run after Menstrukturladen1Click, which empties the model: in the other order the merged
// entries would be lost while the supplement is already renamed.
void menustrukturergaenzen() {
  MergeMacroMenuSupplement(MacroSupplementFile(), QDateTime::currentDateTime());
  RefreshMacroMenus();
}

// Only this makes merged entries last, because the renamed supplement is not read again.
void Menspeichern1Click() { WriteMacroMenuStructure(MacroMenuFile()); }
