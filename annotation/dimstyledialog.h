// The dimension style dialog "Bemaßung" (TVermassung). In settings mode it
// edits the style new dimensions take; with dimensions selected its style
// controls open undecided and only the decided ones go to the selection. In
// object mode it shows one dimension's style and writes it back to it.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/selectionstate.h"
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
  // group of angle dimensions. In object mode the opener has filled what
  // only it knows before PrepareShow: the value text Edit6, the offset boxes
  // (enabled when the dimension has a manual text position), edit5, Shape1,
  // EbenenBox and whether the "Koten" group shows.
  void SetObjectMode(bool objectMode, bool angleFlag);
  bool ObjectMode() const { return objectMode_; }
  // Driven by a profile choice outside the dialog: "&OK" makes the controls
  // the current settings and the user's defaults, whatever is selected.
  void SetProfileDriven() { profileDriven_ = true; }
  // Fills the controls as the dialog shows itself.
  void PrepareShow();
  // Copies the controls into the current dimension settings.
  void StoreDimensionSettings();
  // "&OK", "&Übertragen", "als &Standard", "A&bbrechen".
  void Button1Click();
  void Button5Click();
  void Button3Click();
  void CancelClick();
  void reject() override;

  QCheckBox* Check(const char* name) const;
  QRadioButton* Radio(const char* name) const;
  QLineEdit* Edit(const char* name) const;
  QComboBox* Combo(const char* name) const;

  // Dimension profiles (".krb"): the controls as 56 lines, and back. The
  // writer replaces the file; false when it cannot be written. The reader
  // does nothing for a missing file and applies nothing unless the whole
  // file reads (43 lines at least); false then.
  bool speichern(const std::string& fileName);
  bool laden(const std::string& fileName);
  // The profile box: the ".krb" files of the program folder.
  void FillProfileBox();
  // "Speichern": the profile named in the box; choosing a name loads it.
  void SpeicherbuttonClick();
  void ComboBox2Click();
  // "Laden..." and "Speichern...": a profile file chosen in a file dialog.
  // The buttons lie outside the dialog's visible area.
  void LoadProfileFileClick();
  void SaveProfileFileClick();
  // The colours of Shape1 (the shown dimension) and Shape2 (edited values);
  // a press on either shape opens the colour dialog.
  int32_t Shape1Colour() const { return shape1Colour_; }
  int32_t Shape2Colour() const { return shape2Colour_; }
  void SetShapeColour(const char* name, int32_t colour);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void BuildProfileControls(class QBoxLayout* layout);
  class QFrame* NewShape(QWidget* parent, const char* name, const char* hint);
  // After a profile was read: the values count as decided.
  void MarkProfileDecided();
  // Object mode, "&OK": the shown dimension's own values go into it.
  void WriteShownDimension();
  void SetUndecided(QLineEdit* edit, bool undecided);
  bool Decided(const char* name) const;
  void UncheckGroup(const std::initializer_list<const char*>& names);
  void ManualPositionChanged();
  void DecimalsChanged();

  // Settings mode with dimensions selected: the decided controls go to them.
  bool SelectionTakesSettings() const { return !profileDriven_ && gSelectionPresent == 1; }

  bool objectMode_ = false;
  bool profileDriven_ = false;
  bool angleFlag_ = true;
  int32_t object_ = 0;
  uint8_t keptTerminator_ = 0;
  uint8_t keptTextPosition_ = 0;
  uint8_t keptShiftRight_ = 0;
  bool undecidedShow_ = false;
  int32_t shape1Colour_ = 0;
  int32_t shape2Colour_ = 0;
  // Object mode: the texts the number boxes and the value box showed when
  // the dialog opened. A box the user left alone keeps the dimension's own
  // value, which the box may show rounded.
  std::vector<std::pair<QLineEdit*, QString>> shownNumbers_;
  QString shownValue_;
  bool Untouched(const char* name) const;
};

// The menu command "Bemaßung...": the dialog in settings mode, shown modally;
// true when it ended with "&OK".
bool ShowDimensionSettings();
// The path of the profile named N: the program folder's file N + ".krb",
// matched without regard to case when one exists.
std::string DimensionProfilePath(const std::string& name);
// Reads a profile file into an unseen dimension dialog and runs its "&OK",
// as choosing the profile in the main window's box or a macro does: the
// profile becomes the current dimension settings and the user's defaults,
// whatever is selected. False (nothing changed) for a missing or unreadable
// file.
bool ApplyDimensionProfile(const std::string& fileName);
// The message for a profile file that exists but cannot be read.
std::string DimensionProfileReadError(const std::string& fileName);
// After a profile could not be loaded: a file that exists (and so is damaged)
// is named in that message, true; a missing one is passed over, false.
bool ReportUnreadableProfile(const std::string& fileName);
// The current dimension settings from the user's saved defaults, and back.
void ApplyDimensionOptions(const TVermassOpt& options);
TVermassOpt PackDimensionOptions();
