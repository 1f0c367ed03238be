// The hatch dialog Tschraffur_dlg ("Schraffuren"): choosing, creating,
// editing and deleting hatch patterns and changing the user hatch code. It
// owns the current pattern that the tools and property dialogs give to new
// or edited objects, and the sorted list of pattern names. The small window
// Tschraffur_name ("Neue Schraffur") asks for a new pattern's name; the
// line-style dialog borrows it for renaming.
#pragma once
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/hatchpattern.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class TFSpinEdit;

inline constexpr int kHatchHelpTopic = 528;

// The current pattern of the hatch dialog (nullptr before the dialog exists).
inline TQZSchraffur* gCurrentHatchPattern = nullptr;
// Set once the current pattern has been handed out or the name list loaded.
inline uint8_t gHatchPatternReady = 0;
// A pattern created in the dialog and not yet accepted with OK.
inline bool gNewHatchPending = false;
inline std::string gNewHatchName;

// The current pattern (sets gHatchPatternReady); nullptr before the dialog exists.
TQZSchraffur* GetCurrentHatchPattern();
// Rebuilds the dialog's name list from the pattern files, selects the
// default pattern of the settings file and loads it.
void RefreshHatchList();
// Shows the hatch dialog modally (creating it on first use); true on OK.
bool RunHatchDialog();

// The line-style list of the dialog's "Art" boxes: item index to style
// number and back (styles 1..31, 71..119, 41, 42, 120..124).
int HatchListStyleOfItem(int item);
int HatchListItemOfStyle(int style);

// The sample of the named pattern for the hatch catalogue: all its line
// groups over a white picture of the size (white alone when the pattern
// cannot be read).
QImage HatchSamplePicture(const std::string& name, int width, int height);
inline constexpr int kHatchStyleItems = 87;

class Tschraffur_name : public QDialog {
 public:
  explicit Tschraffur_name(QWidget* parent = nullptr);
  void Button1Click();

  // Empties the field whenever the window is shown.
  bool ClearOnShow = true;
  QLabel* Label1;
  QLineEdit* schraffurname_neu;
  QPushButton *Button1, *Abbrechen;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The name dialog: asks modally for a name; true and the cleaned name on OK.
// Tests answer in place of the user.
using TNameDialogResponder = std::function<bool(std::string& name)>;
void SetHatchNameResponder(TNameDialogResponder responder);
bool AskHatchName(std::string& name, bool clearField = true, const std::string& caption = "",
                  const std::string& label = "");

class Tschraffur_dlg : public QDialog {
 public:
  explicit Tschraffur_dlg(QWidget* parent = nullptr);
  ~Tschraffur_dlg() override;

  void FormShow();
  void ShowHatchGroup(int group, bool enabled);
  // False (and a message) when the direction is no whole number.
  bool StoreHatchGroup(int group);
  void GroupChanged();  // a line box, list, distance or direction changed
  void TabChanged(int index);
  void CheckBox1Click();
  void NameChosen();
  void CreateClick(bool fromCurrent);
  void DeleteClick();
  void OkClick();
  void CancelClick();
  void reject() override;  // "A&bbrechen" and the close box
  void HelpClick();
  void CodeButtonClick();
  void RefreshList();
  void DrawHatchGroupPreview();
  int SelectedGroup() const;

  // What the dialog reaches of the main window: whether an object
  // information dialog is open, the hatch catalogue (names and selected
  // index) and the restart after a changed hatch code.
  std::function<bool()> IsObjectInfoOpen;
  std::function<void(const std::vector<std::string>&, int)> OnCatalogue;
  std::function<void()> OnRestart;

  QComboBox* bezeichnung_combo;
  QTabBar* TabControl1;
  QComboBox* richtung_combo;
  QCheckBox* Linie[5];
  TFSpinEdit* abstand[5];
  QComboBox* Art[5];
  QComboBox* Stiftdicke[5];
  QLabel* UnitLabel[5];
  QCheckBox* CheckBox1;
  QPushButton *speichern_button, *Button1, *loeschen_button, *ok_button, *abbrechen_button, *hilfe_button;
  QPushButton *standard_button, *linien_button;
  QGroupBox* vorschau_group;
  QWidget* vorschau_paintbox;
  QCheckBox* Kombination;
  QLineEdit* Edit1;
  QPushButton* Button2;
  // The last preview (161 x 161 pixels).
  QImage Preview;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Saves the current pattern; the first time a showing overwrites a file,
  // its old text is kept so that "A&bbrechen" can put it back.
  void SaveCurrent();
  std::map<std::string, std::string> originals_;
  // The distances of the shown group at full precision (the fields show one decimal).
  double distance_[5] = {};
  std::unique_ptr<TQZSchraffur> pattern_;
  int shownGroup_ = 0;
  double distanceFactor_ = 1.0;
  bool guard_ = false;
  int defaultIndex_ = 0;
  bool editingCode_ = false;
};

inline Tschraffur_dlg* Schraffur_dlg = nullptr;
