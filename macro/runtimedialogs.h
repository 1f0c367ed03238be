// How a running macro talks to the user outside the drawing: the dialog it
// builds from its own controls (and the values those controls hand back as
// variables), the one-question input window "Dateneingabe", starting a
// program and waiting for its end, and the recursive file search.
#pragma once
#include <QDialog>
#include <QGroupBox>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// A radio group of a run-time dialog: a frame with its items.
class TMacroRadioGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  std::vector<QRadioButton*> Items;
  // The checked item counted from 0, -1 when none is checked.
  int ItemIndex() const;
};

// The dialog a running macro builds. Each kind of control keeps its list in
// the order the macro added them (numbered from 1 in the result variables).
class TMacroDialog : public QDialog {
 public:
  explicit TMacroDialog(QWidget* parent = nullptr);
  std::vector<QPushButton*> Buttons;
  std::vector<QAbstractButton*> ImageButtons;
  std::vector<QRadioButton*> RadioButtons;
  std::vector<QLineEdit*> Edits;
  std::vector<QDoubleSpinBox*> SpinEdits;
  std::vector<QCheckBox*> CheckBoxes;
  std::vector<QComboBox*> ComboBoxes;
  std::vector<QListWidget*> ListBoxes;
  std::vector<TMacroRadioGroup*> RadioGroups;
  std::vector<QLabel*> Labels;
  std::vector<QLabel*> Images;
  // The kind of the control SETDEFAULT presets ("radiobutton", "checkbox",
  // "edit", "spinedit", "combobox", "listbox", "radiogroup"; "" at first).
  std::string LastControlKind;
};

// The dialog of the running macro, nullptr when none exists.
inline TMacroDialog* gMacroDialog = nullptr;
// The file that the dialog's help button opens (in gMacroFolder).
inline std::string gMacroHelpFile;

// Destroys the macro's dialog, if any, and forgets it.
void DestroyMacroDialog();
// A button or image button of the dialog was pressed (psbuttonClick): the
// result variables are written and the dialog closes.
void MacroDialogButtonClick(QAbstractButton* pressed);
// The dialog's help button (helpbuttonClick): opens gMacroFolder +
// gMacroHelpFile through the desktop; the dialog stays open.
void MacroDialogHelpClick();

// The one-question input window of INPUT.
class TDateneingabe : public QDialog {
 public:
  explicit TDateneingabe(QWidget* parent = nullptr);
  QLabel* Frage;
  QLineEdit* Antwort;
  QPushButton* Button1;

 protected:
  void showEvent(QShowEvent* event) override;
};
// Asks the question modally and returns the text of the answer field,
// however the window was closed.
std::string AskMacroInput(const std::string& question);

// Starts a file with parameters and waits until it ends (ExecuteAndWait):
// -2 file not found, -3 nothing can open it, -1 another start failure,
// 1 after the program ended, 0 when waiting failed. Esc held while the
// application is active, or gMacroAbort, stop the waiting (Esc also sets
// gMacroAbort); the program keeps running.
int MacroExecuteAndWait(const std::string& file, const std::string& parameters);
// Opens a file without waiting: a program is started, any other file is
// handed to the desktop. False when that fails.
bool MacroOpenFile(const std::string& file, const std::string& parameters);

// Appends the full names of the files matching the path's file name (with
// wildcards) in its folder, then in every folder below it, depth first
// (GetAllFiles). Hidden files count; hidden folders and folders whose name
// begins with "." are not searched.
void MacroFindAllFiles(const std::string& path, std::vector<std::string>& list);
