// Dialogs created on demand by their lower-case name, the dialogs that live
// for the whole run, the context-help mode and the help topics.
//
// The main window keeps at most one dialog created by name (the transient
// dialog) and frees it before it creates the next. Each dialog class is
// reached through its form variable; a class that also has a permanent
// instance gets its form variable pointed back at that instance when the
// transient one is freed, so the variable never points at a freed dialog and
// the permanent instance is never freed by this module.
#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// How a dialog class is created and reached. Filled by the dialog's owner
// (RegisterDialogClass); a name whose class is not registered creates nothing.
struct TDialogClass {
  // Creates a new instance without a parent (owned by the caller).
  std::function<QWidget*()> Create;
  // Points the class's form variable at an instance (nullptr: at none).
  std::function<void(QWidget*)> SetFormVariable;
  // The class's form variable as it stands.
  std::function<QWidget*()> FormVariable;
  // The instance created at start-up, or nullptr when the class has none.
  std::function<QWidget*()> PermanentInstance;
};

// The 30 names CreateDialogByName knows, in the order of its table.
const std::vector<std::string>& DialogNames();
// Registers the class of a name of the table (false for another name).
bool RegisterDialogClass(const std::string& name, TDialogClass dialogClass);
// Forgets every registered class.
void ResetDialogClasses();

// Frees the transient dialog, then creates the dialog of the lower-cased name
// as the new transient dialog and through its form variable. True when a
// dialog now exists; a name that is not in the table (or whose class is not
// there yet) creates nothing. A dialog that cannot be created shows
// "FATAL ERROR: Can not create Form " + name and runs the emergency save.
bool CreateDialogByName(const std::string& name);
// Frees the transient dialog; true.
bool FreeTransientDialog();

// The dialogs that live for the whole run, created by the program's main block
// in this order after the main window. Each entry creates its dialog and sets
// its form variable; an entry whose dialog class is not there yet is empty.
struct TPermanentDialog {
  const char* className;
  std::function<QWidget*()> Create;
};
std::vector<TPermanentDialog>& PermanentDialogs();
// Creates the permanent dialogs that exist, in order; FreePermanentDialogs
// deletes them again at the end of the run.
void CreatePermanentDialogs();
void FreePermanentDialogs();

// ---- Context help and help topics

// True while "Kontextsensitive Hilfe" is down.
bool IsContextHelpMode();
// Releases "Kontextsensitive Hilfe" and gives the main window the arrow cursor.
void EndContextHelpMode();
// Opens help topic n (a page of the help folder where one exists).
void ShowHelpTopic(int topic);
// A tool-bar button in context-help mode shows its topic; the mode stays on.
// False outside the mode (the button then runs its command).
class TToolButton;
bool ButtonHelpShown(TToolButton* button);
// The topic shown last (0: none yet), for tests and the help key.
inline int gLastHelpTopic = 0;
