// "Texteigenschaften": font, size, alignment, line spacing and character
// styles of every selected flow text at once. Every control starts in a
// state that means "no change"; only what the user touches is written.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

inline constexpr int kTextPropertiesHelpTopic = 543;

class TTextEigenschaften : public QDialog {
 public:
  TTextEigenschaften();

  QComboBox* Fontlist;
  QComboBox* Texthoehe;
  QToolButton *linksbuendig, *zentriert, *rechtsbuendig;
  QSpinBox* SpinEdit1;
  // "Fett", "Kursiv", "Unterstrichen", "Durchgestrichen", "Hochgestellt",
  // "Tiefgestellt", "Gefüllter Hintergrund".
  QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox1, *CheckBox5, *CheckBox6, *CheckBox7;
  QPushButton *OKButton, *BitBtn2, *BitBtn3;

  // What the user changed, and the values chosen.
  bool FontChanged = false;
  bool SizeChanged = false;
  bool AlignmentChanged = false;
  bool LineSpacingChanged = false;
  uint8_t Alignment = 0;  // 0 left, 1 centred, 2 right
  // Per style bit (1 bold .. 64 subscript): changed, and ticked.
  uint8_t StylesChanged = 0;
  uint8_t StylesOn = 0;

  void FormShow();
  void AlignmentClick(QToolButton* button, uint8_t value);

 private:
  void StyleChanged(QCheckBox* box, uint8_t bit, int state);
  bool loading_ = false;
};

// "&Texteigenschaften...": the dialog, then the chosen properties go to every
// selected flow text after one undo copy (a changed line spacing is a second
// undo step).
void EditSelectedTextProperties();
// The style string of one line with the changed bits set or cleared.
std::string ApplyStyleBits(const std::string& styles, uint8_t changed, uint8_t on);
