// The macro editor "Makroeditor": up to ten macro sources in tabs, coloured
// while the user types, searched, saved with a backup or as a compiled
// macro, and run; a debug panel shows the stack, the variables and the
// program list of the last run.
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QWidget;

// The editor's file dialogs, replaceable so that tests answer them. The
// open dialog returns the chosen path ("" when cancelled); the save dialog
// gets the proposed name and returns the path and whether the compiled type
// was chosen.
using TMacroOpenDialog = std::string (*)(const std::string& folder);
using TMacroSaveDialog = std::string (*)(const std::string& folder, const std::string& name,
                                         bool& compiled);
std::string DefaultMacroOpenDialog(const std::string& folder);
std::string DefaultMacroSaveDialog(const std::string& folder, const std::string& name,
                                   bool& compiled);
inline TMacroOpenDialog gMacroOpenDialog = DefaultMacroOpenDialog;
inline TMacroSaveDialog gMacroSaveDialog = DefaultMacroSaveDialog;

// The caption of a tab that holds no file yet.
inline constexpr const char* kNewSourceCaption = "Neuer Quelltext";
inline constexpr int kMacroMaxSources = 10;

class TMakroeditor : public QDialog {
 public:
  explicit TMakroeditor(QWidget* parent = nullptr);

  // Tool bar commands.
  void spbNewClick();
  void spbOpenClick();
  void spbSaveClick();
  void spbcloseClick();
  void RunClick();
  // The user picked tab index (0-based).
  void PageControl1Change(int index);
  // Search in the text, and in the variable table.
  void Button4Click();
  void Button9Click();
  // The recolouring after a change: the changed lines (Timer1), or all.
  void RecolourChanged();
  void RecolourAll();
  // "Quelltextprüfung" switched.
  void CheckSourceClick();
  // The debug panel shows the machine state.
  void ShowMachineState();

  // The editor's lines, as a run or a save takes them.
  std::vector<std::string> SourceLines() const;
  void SetSourceText(const QString& text);

  int OpenSources() const { return openSources_; }
  int ActiveSource() const { return activeSource_; }
  QString TabCaption(int tab) const;  // tab 1..10
  bool TabShown(int tab) const;
  QString TabFolder(int tab) const;

  QToolButton* NewButton;
  QToolButton* OpenButton;
  QToolButton* SaveButton;
  QToolButton* CloseButton;
  QToolButton* CutButton;
  QToolButton* CopyButton;
  QToolButton* PasteButton;
  QToolButton* RunButton;
  QCheckBox* CheckSource;  // "Quelltextprüfung"
  QCheckBox* DebugMode;    // "Debugmodus"
  QLineEdit* SearchEdit;
  QPushButton* SearchButton;
  QTabBar* Tabs;
  QTextEdit* Quelltext;
  QListWidget* Memo1;  // the command words
  QPushButton* HelpButton;
  QWidget* Panel4;
  QListWidget* Stack;
  QTableWidget* Variablen;
  QLineEdit* VariableSearch;
  QPushButton* VariableSearchButton;
  QListWidget* Programm;
  QLabel* TimeCaption;  // "Laufzeit: ", or the help topic of a clicked word
  QLabel* Label10;      // the time
  QLabel* Statuspanel;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void StoreActive();
  void LoadTab(int tab);
  void UpdateEditButtons();
  void ColourLines(int from, int to);
  void TextChanged();
  void ShowLineNumber();
  // Selects a source line (from 1) and names it in the status line as the
  // line a run stopped at with an error.
  void ShowErrorLine(int line);

  int openSources_ = 0;
  int activeSource_ = 1;
  QString texts_[kMacroMaxSources + 1];
  QString captions_[kMacroMaxSources + 1];
  QString folders_[kMacroMaxSources + 1];
  // The text as it stood at the last check; a line equal to its old self
  // needs no recolouring.
  std::vector<QString> puffer_;
  QTimer* Timer1;
  qint64 lastEditTick_ = 0;
  bool colouring_ = false;
};

// The editor window, made on first use and kept for the program's life.
TMakroeditor& MacroEditor();
// True once the editor window exists (it is never made just to ask).
bool MacroEditorMade();
// Shows the editor window again that a run hid (the end of every run calls
// it; nothing happens when none was hidden).
void BringMacroEditorBack();
// True while a run from the editor keeps the editor hidden.
bool MacroEditorAside();
// Closes the editor for good, also one a run hid: closing the main window
// during a run ends the editor with it.
void DismissMacroEditor();
// The editor shown modally until it is closed; a run from it hides it
// meanwhile without ending it.
void OpenMacroEditor();
// "&Editor...": the editor shown modally.
void ShowMacroEditor();
