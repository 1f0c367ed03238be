// The dimension style dialog "Bemaßung" (TVermassung). In settings mode it
// edits the style new dimensions take; with dimensions selected its style
// controls open undecided and only the decided ones go to the selection. In
// object mode it shows one dimension's style and writes it back to it.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

#include "settings/options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class TVermassung : public QDialog {
 public:
  explicit TVermassung(QWidget* parent = nullptr);

  // Settings mode (false) or object mode (true); the angle flag shows the
  // group of angle dimensions.
  void SetObjectMode(bool objectMode, bool angleFlag);
  bool ObjectMode() const { return objectMode_; }
  // Fills the controls as the dialog shows itself.
  void PrepareShow();
  // Copies the controls into the current dimension settings.
  void StoreDimensionSettings();
  // "&OK", "&Übertragen", "als &Standard", "A&bbrechen".
  void Button1Click();
  void Button5Click();
  void Button3Click();
  void CancelClick();

  QCheckBox* Check(const char* name) const;
  QRadioButton* Radio(const char* name) const;
  QLineEdit* Edit(const char* name) const;
  QComboBox* Combo(const char* name) const;

 private:
  void Build();
  void SetUndecided(QLineEdit* edit, bool undecided);
  bool Decided(const char* name) const;
  void UncheckGroup(const std::initializer_list<const char*>& names);
  void ManualPositionChanged();
  void DecimalsChanged();

  bool objectMode_ = false;
  bool angleFlag_ = true;
  int32_t object_ = 0;
  uint8_t keptTerminator_ = 0;
  uint8_t keptTextPosition_ = 0;
  uint8_t keptShiftRight_ = 0;
  bool undecidedShow_ = false;
};

// The menu command "Bemaßung...": the dialog in settings mode, shown modally;
// true when it ended with "&OK".
bool ShowDimensionSettings();
// The current dimension settings from the user's saved defaults, and back.
void ApplyDimensionOptions(const TVermassOpt& options);
TVermassOpt PackDimensionOptions();
