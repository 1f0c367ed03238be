// The two group dialogs: "Gruppieren von Objekten" asks for the name of the
// group the selection becomes (refusing the names the wall and opening tools
// keep for their own groups), and "Gruppe auswählen" lists the names of the
// drawing's top-level groups so that every group of one name can be selected.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

inline constexpr int kGroupNameHelpTopic = 10211;
inline constexpr int kGroupNameBaseHelpTopic = 9958;
inline constexpr int kGroupChoiceHelpTopic = 513;

// "Gruppe auswählen" lists the wall groups (kWallGroupName) under this name.
inline constexpr const char* kWallShownName = "Wand";

// The name chosen in "Gruppe auswählen" (empty: none).
inline std::string gChosenGroupName;

// True for a name the wall and opening tools keep for their groups ("Wand",
// "Mauerlinien", "Mauer", "Raum", "Fenster", "Tür", "Mauerdurchbruch"; exact).
bool IsReservedGroupName(const std::string& name);

// The one-line input form the group name dialog is made from.
class Tmaseingabe : public QDialog {
 public:
  Tmaseingabe();
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Abbrechen
  QPushButton* BitBtn3;  // Hilfe
  virtual void FormShow();
  virtual void BitBtn3Click();
};

class TGruppendialog : public Tmaseingabe {
 public:
  TGruppendialog();
  void FormShow() override;
  void BitBtn3Click() override;
  void Edit1Change();
  // Groups the selection under the typed name as one undo step.
  void BitBtn1Click();
};

class Tgruppenauswahl : public QDialog {
 public:
  Tgruppenauswahl();
  QListWidget* ListBox1;
  QPushButton* BitBtn1;  // "&OK"
  QPushButton* BitBtn2;  // "A&bbrechen"
  QPushButton* Button1;  // "&Hilfe"
  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  // Drawing-area clicks wait for the next redraw, however the dialog closes.
  void done(int result) override;
};

// The names of the visible top-level groups of the drawing in the order of
// their first occurrence, without empty names and repeats; the wall groups
// ("Mauerlinien") are listed as "Wand".
std::vector<std::string> TopLevelGroupNames();

// "Gruppieren" with a name: the name dialog, which groups on OK.
void GroupWithNameDialog();
