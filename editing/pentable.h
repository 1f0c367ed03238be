// The pen table dialog "Stiftbreiten": widths and colours of pens 1 to 24,
// the standard widths of pens 1 to 8 ("Normstifte"), saved in the settings
// file; on OK the main window's pen boxes list the new widths.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QFrame;
class QPushButton;
class TFSpinEdit;

inline constexpr int kPenTableHelpTopic = 530;

// Widths of pens 1..8 (mm) that "Normstifte" sets.
inline constexpr double kNormPenWidths[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};

class TStifte : public QDialog {
 public:
  TStifte();

  TFSpinEdit* Edit[25] = {};   // edit1 .. edit24 (index 0 unused)
  QFrame* Shape[25] = {};      // Shape1 .. Shape24
  QCheckBox* CheckBox1;        // "Normstifte"
  QPushButton* BitBtn2;        // "&OK"
  QPushButton* BitBtn3;        // "A&bbrechen"
  QPushButton* BitBtn4;        // "&Hilfe"
  QPushButton* Button1;        // "als &Standard" (hidden)

  void FormShow();
  void CheckBox1Click();
  void BitBtn2Click();
  void Button1Click();
  // Widths and colours of the fields into the pen table.
  void ReadBack();
  // The Normstifte state the box shows (written to the table only on OK).
  bool NormPens() const;
};

// The item text of pen n in the pen boxes: "Haarlinie" for 0, else
// "Stift n   w mm" with the width in the system's decimal separator.
std::string PenBoxItemText(int pen);
// Refills the main window's pen boxes from the pen table; each keeps its
// chosen pen, the boxes of the current pen show gCurrentPen.
void RefillMainWindowPenBoxes();

// "&Stifte...": the pen table dialog, modal.
void ShowPenTableDialog();
