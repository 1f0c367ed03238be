// The dialog "Eigenschaften ersetzen": in six sections (pens, line styles,
// font sizes, fonts, colours, hatches) a value X is replaced by a value Y in
// the selected objects of one class; with a section's "Alle" every selected
// object of the class gets Y. All sections apply in one undo step.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;

inline constexpr int kReplacePropertiesHelpTopic = 542;

class TEigenschaftendialog : public QDialog {
 public:
  TEigenschaftendialog();

  // Pens: X, Y, class, "Alle".
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  QCheckBox* CheckBox4;
  // Line styles.
  QComboBox *ComboBox4, *ComboBox5, *ComboBox6;
  QCheckBox* CheckBox5;
  // Font sizes (editable boxes).
  QComboBox *ComboBox7, *ComboBox8, *ComboBox9;
  QCheckBox* CheckBox2;
  // Fonts.
  QComboBox *ComboBox10, *ComboBox11, *ComboBox12;
  QCheckBox* CheckBox3;
  // Colours: two swatches.
  QFrame *Shape1, *Shape2;
  QComboBox* ComboBox15;
  QCheckBox* CheckBox1;
  // Hatches.
  QComboBox *ComboBox13, *ComboBox14, *ComboBox16;
  QCheckBox* CheckBox6;
  QPushButton *BitBtn2, *BitBtn3, *BitBtn4;

  void FormShow();
  // The class box of the line styles: "Hilfslinien" shows the five
  // construction styles in both value boxes, any other class the line styles.
  void ComboBox6Change();
  void BitBtn2Click();

 private:
  bool guideStylesShown_ = false;
};

// "Eigenschaften ersetzen...": the dialog on the current selection, modal.
void ShowReplacePropertiesDialog();
