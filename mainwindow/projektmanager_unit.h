// The dialog "Ansicht definieren": 24 rows of a radio button and a
// description; OK stores the current view under the checked row and takes
// over every edited or emptied description.
#pragma once
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TProjektmanager : public QDialog {
 public:
  explicit TProjektmanager(QWidget* parent = nullptr);

  void FormShow();
  // Enables the edit of the checked row and of every defined view.
  void setzeeditstatus();
  void RadioButtonClick(int row);
  void EditChange(int row);
  void Button1Click();   // "&Löschen"
  void Button25Click();  // "&OK"
  void Button26Click();  // "A&bbrechen"
  void Button28Click();  // "&Hilfe"
  // The checked row (1..24), 0 when none is.
  int CheckedRow() const;

  QRadioButton* RadioButton[25] = {};
  QLineEdit* Edit[25] = {};
  QPushButton* Button1 = nullptr;
  QPushButton* Button25 = nullptr;
  QPushButton* Button26 = nullptr;
  QPushButton* Button28 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

// The dialog made with the main window (null before and after it).
inline QPointer<TProjektmanager> Projektmanager;
