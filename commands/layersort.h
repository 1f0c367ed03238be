// Reordering layers and sub-layers by swapping two numbers, and the small
// dialogs of the layer commands: "Ebenen sortieren", "Unterebenen sortieren",
// "Ebene aktivieren" (whether the marked objects go along to another layer)
// and the list choice "Unterebene".
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The list position chosen in TEbenendialog, 1-based; 0 when nothing was chosen.
inline uint8_t gListChoice = 0;

// Swaps layers p and q (1..64) with everything that belongs to the number:
// names, scale, active sub-layer, shown, protected and display-mode state,
// the sub-layer tables, the layer byte of every table entry (hidden undo
// copies too), the stored views and the menus. The active layer keeps its
// content under its new number. Marks the drawing as changed.
void SwapLayers(int p, int q);
// The same for sub-layers p and q of the current layer: names, shown and
// protected flags, the sub-layer byte of the layer's entries, the views.
void SwapSubLayers(int p, int q);

// "Ebenen sortieren" and "Unterebenen sortieren": one list of the names in
// number order, so that list position p (from 1) is the number p.
class TLayerSortDialog : public QDialog {
  Q_OBJECT
 public:
  QListWidget* ListBox1 = nullptr;
  QPushButton* Button4 = nullptr;  // "&Tauschen"
  QPushButton* Button5 = nullptr;  // "Nach &oben"
  QPushButton* Button6 = nullptr;  // "Nach &unten"
  QPushButton* Button1 = nullptr;  // "&Schließen"
  QPushButton* Button2 = nullptr;  // "&Hilfe"
  QLabel* Label1 = nullptr;        // the two positions of the last swap (hidden)
  QLabel* Label2 = nullptr;

  // Fills the list with the named entries in number order.
  void FormShow();
  void ListBox1Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  // The number of entries in the list.
  int EntryCount() const { return count_; }

 protected:
  TLayerSortDialog(const QString& title, int helpTopic);
  void showEvent(QShowEvent* event) override;
  // The name of entry number k (empty: unused) and the swap of two numbers.
  virtual std::string EntryName(int k) const = 0;
  virtual void tauschen(int p, int q) = 0;

 private:
  void SelectPositions(std::initializer_list<int> positions);
  int count_ = 0;
};

class TEbenensortieren : public TLayerSortDialog {
  Q_OBJECT
 public:
  TEbenensortieren();

 protected:
  std::string EntryName(int k) const override;
  void tauschen(int p, int q) override;
};

class TUnterebenensortieren : public TLayerSortDialog {
  Q_OBJECT
 public:
  TUnterebenensortieren();

 protected:
  std::string EntryName(int k) const override;
  void tauschen(int p, int q) override;
};

// "Ebene aktivieren": asked by the layer activation while objects are
// selected. Its answer is gLayerTransferMode; the two check boxes are kept
// in the settings with the choice.
class TPlanteilaktivieren : public QDialog {
  Q_OBJECT
 public:
  TPlanteilaktivieren();
  QRadioButton* RadioButtons[3] = {};  // the radio group's items 0..2
  QCheckBox* CheckBox1 = nullptr;      // "Objekte auf neuen Ebenenmaßstab skalieren"
  QCheckBox* CheckBox2 = nullptr;      // "Objekte duplizieren und nur die Duplikate übertragen"
  QPushButton* Button2 = nullptr;      // "&OK"
  QPushButton* Button1 = nullptr;      // "A&bbrechen"
  QPushButton* Button3 = nullptr;      // "&Hilfe"

  void FormShow();
  void Button2Click();
  void Button1Click();
  // The radio group's item index, -1 when none is checked.
  int ItemIndex() const;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The list choice dialog "Unterebene": gListChoice is the chosen position.
class TEbenendialog : public QDialog {
  Q_OBJECT
 public:
  TEbenendialog();
  QListWidget* ListBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "&OK"
  void BitBtn1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
};

// Shows "Ebene aktivieren" modally and returns gLayerTransferMode (3 when
// the dialog was closed without "&OK").
uint8_t AskLayerTransfer();
// The menu commands "Ebenen s&ortieren..." and "Unterebenen sortieren...".
void Ebenensortieren1Click();
void Unterebenensortieren1Click();
