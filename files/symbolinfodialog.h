// The dialog "Symbolinformationen": shows and edits the ten information
// lines of the symbol named by gSymbolInfoFile, assigns it a data mask and
// lets the user define masks ("Maske anpassen" / "Maske speichern"). The
// macro language drives the same dialog without showing it.
#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TSymbolinfo : public QDialog {
 public:
  explicit TSymbolinfo(QWidget* parent = nullptr);

  // Fills the mask box, the status line, the labels and values from the
  // symbol's information file, and selects its mask.
  void FormShow();
  // A mask was chosen: its labels replace the shown ones; the values stay.
  void ComboBox3Change();
  // "&OK": stores labels, values (unless gSymbolInfoMaskOnly) and mask, then
  // closes. A failed write is reported and the dialog stays open, so that
  // nothing typed is lost. True when stored.
  bool Button1Click();
  // "Maske anpassen": the labels become editable.
  void Button3Click();
  // "Maske speichern": the edited labels are stored as the named mask.
  void Button5Click();
  // The web button of line n (1..10).
  void SpeedButtonClick(int n);
  // True while a mask is being edited (OK and Cancel disabled, no closing).
  bool EditingMask() const;
  // Cancel and Escape: refused while a mask is being edited.
  void reject() override;

  QLabel* Label[11] = {};
  QLineEdit* Edit[22] = {};  // 1..10 values, 11..20 label editors, 21 mask name
  QToolButton* SpeedButton[11] = {};
  QComboBox* ComboBox3 = nullptr;
  QPushButton* Button1 = nullptr;  // "&OK"
  QPushButton* Button2 = nullptr;  // "A&bbrechen"
  QPushButton* Button3 = nullptr;  // "Maske anpassen"
  QPushButton* Button4 = nullptr;  // "&Hilfe"
  QPushButton* Button5 = nullptr;  // "Maske speichern"
  QLabel* Panel1 = nullptr;        // status line
  // "&Hilfe" shows topic 10501 through this.
  std::function<void(int)> OnHelp;
  // The main window's symbol label, given the symbol key on each show.
  std::function<void(const std::string&)> OnSymbolKey;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Value field n (and its web button) shown when label n is not empty.
  void ShowValueFields();
  void ShowWebButton(int n);
  // The label of line n as it stands (the label editor's text while editing).
  std::string LineLabel(int n) const;
};

// The dialog made at start-up (null before).
inline QPointer<TSymbolinfo> Symbolinfo;
