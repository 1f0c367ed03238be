// The multi-line dialog TParallelInfos ("Eigenschaften für Mehrfachlinien"):
// the base line and five parallels with their distance, line style, pen and
// colour, and the named sets of them kept as style files (".MLK") in the
// multi-line folder.
//
// The dialog keeps each distance at full precision in millimetres beside
// its field, which shows it in the drawing's unit: a field the user does not
// touch gives back exactly what it was shown from, whatever its decimals.
// Style files store the distances in millimetres at full precision and say
// so in a last line "mm"; a file without that line is read as written, in
// the unit shown.
#pragma once
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TFSpinEdit;

inline constexpr int kMultiLineHelpTopic = 542;

// The folder of the style files (ending in "/").
std::string MultiLineFolder();

// Shows the dialog modally; true when it was closed with OK.
bool RunMultiLineDialog();

class TParallelInfos : public QDialog {
 public:
  explicit TParallelInfos(QWidget* parent = nullptr);

  void FormShow();
  void RadioButton1Click();  // "Abstände zur Basisstrecke"
  void RadioButton2Click();  // "Abstände zur Nachbarstrecke"
  void ColourClick(int entry);
  void ComboBox1Change();
  void ComboBox1Select();   // a name chosen in the list: read its file
  void SpeicherbuttonClick();
  void OKButtonClick();
  void StandardButtonClick();

  // Loads a style file into the controls; false when it is missing or
  // ends early (what was read stays).
  bool LoadStyleFile(const std::string& path);
  // The file's 30 lines and the unit line, as the controls show them.
  std::string StyleFileText() const;

  QCheckBox* CheckBox[6];
  QComboBox* Art[6];
  QComboBox* Stiftdicke[6];
  QPushButton* farbe[6];
  TFSpinEdit* FSpinEdit[6] = {};  // 1..5
  QLabel* UnitLabel[6] = {};
  QRadioButton *RadioButton1, *RadioButton2;
  QComboBox* ComboBox1;
  QPushButton *Speicherbutton, *OKButton, *CancelButton, *StandardButton, *HilfeButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The millimetres field i stands for; the field shows them times the unit factor.
  void SetDistance(int i, double mm);
  void FieldEdited(int i);
  int32_t colour_[6] = {};
  double mm_[6] = {};
  bool setting_ = false;
};
