// Options of lines drawn in the freehand look: overhang (relative divisor or
// absolute millimetres), deflection points and deflection factor, and the
// accelerated screen display. The dialog Tfreihand_form edits them; the
// accepted values (state/drawing.h) are what the painter and the file writers read.
#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

#include "state/drawing.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// Section "FreihandLinien" of the settings file; false when the file has no name.
// A value that is not a number throws and ends the reading at that key.
bool SaveFreehandOptions(const TFreehandOptions& options);
bool LoadFreehandOptions(TFreehandOptions& options);
// At start-up: the stored options become the accepted ones, and the
// accelerated display switch follows them. A value that is no number ends
// the reading there; the keys read before it count, the rest keep their defaults.
void AcceptStoredFreehandOptions();

// The dialog "Freihandlinien". Nothing is applied before "&OK".
class Tfreihand_form : public QDialog {
 public:
  explicit Tfreihand_form(QWidget* parent = nullptr);
  // Shows the accepted values in the fields.
  void ShowAccepted();
  // "&OK": stores the fields in the settings file and accepts them.
  void Apply();

  QLineEdit* ueb_val;
  QLineEdit* ueb_val2;
  QLineEdit* ausl_val;
  QLineEdit* faktor_val;
  QRadioButton* relativeItem;
  QRadioButton* absoluteItem;
  QCheckBox* CheckBox1;
  // "&Hilfe" shows this topic through the function the window gives.
  static constexpr int kHelpTopic = 511;
  std::function<void(int)> OnHelp;
};

// The window, made at start-up and kept for the program's life.
inline QPointer<Tfreihand_form> freihand_form;
// "&Freihandlinien...": the window shown modally; true when closed with "&OK".
bool ShowFreehandOptionsDialog();
