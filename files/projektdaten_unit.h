// The drawing information dialog (form Projektdaten, caption
// "Zeichnungsinformationen"): the title-block variables of the drawing in
// the grid StringGrid1 (52 rows: name, value, meaning), edited through the
// fields of four tabs. The grid's values are gTitleBlockTable's column 1;
// the dialog copies them into its fields when shown and back on OK.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// The macro language's version, written into row 32 by init.
inline constexpr const char* kMacroLanguageVersion = "9.0";
inline constexpr int kDrawingInformationHelpTopic = 524;

// The table without the dialog: names and meanings of all rows and row 32's
// value; and the values of rows 0..46 emptied.
void InitTitleBlock();
void ClearTitleBlock();

class TProjektdaten : public QDialog {
 public:
  explicit TProjektdaten(QWidget* parent = nullptr);
  ~TProjektdaten() override;

  // Fills names and meanings of all rows and the value of row 32.
  void init();
  // Empties the values of rows 0..46 (before a drawing is opened or started).
  void clear();
  void FormShow();
  void Button1Click();  // OK
  void Button2Click();  // Abbrechen
  void Button3Click();  // Hilfe

  // Called with the help topic by "Hilfe" (the main window connects it).
  std::function<void(int)> OnHelp;

  QTableWidget* StringGrid1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QGroupBox* ChangeGroups[4] = {};

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // The text of the field that edits a row ("" when it has none).
  std::string FieldText(int row) const;
  void SetFieldText(int row, const std::string& text);
  QWidget* Field(int row) const;
  void Lock(QLineEdit* edit, bool locked);
  // Writes the grid's column 1 of a row into the title-block table and back.
  void SyncGridFromTable();
  void SyncTableFromGrid();
};

// The dialog created at start-up (nullptr before).
inline TProjektdaten* Projektdaten = nullptr;
