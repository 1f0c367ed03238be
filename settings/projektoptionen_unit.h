// The drawing options dialog (form Projektoptionen, caption
// "Zeichnungsoptionen"): sheet format, drawing scale and length unit. The
// sheet commands open it as "Blattoptionen" with a name field, the import
// format dialog for the sheet format alone. It works directly on the
// program-wide values and puts them back when it is not confirmed.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFSpinEdit;

inline constexpr int kDrawingOptionsHelpTopic = 526;

// The printable page of the current printer in mm (width and height, each
// less 2 mm); false when there is no printer or it cannot tell. Tests
// install their own page.
using TPrinterPageSource = std::function<bool(int32_t& width, int32_t& height)>;
bool PrinterPageSizeMm(int32_t& width, int32_t& height);
void SetPrinterPageSource(TPrinterPageSource source);

class TProjektoptionen;
// Connects a new dialog to the main window (its close actions); installed
// by the main window.
inline std::function<void(TProjektoptionen&)> gConnectDrawingOptions;

// The import format dialog's use: the sheet format alone, modally; true on OK.
bool RunSheetFormatDialog();

class TProjektoptionen : public QDialog {
 public:
  explicit TProjektoptionen(QWidget* parent = nullptr);

  // Set by the caller before showing: the sheet dialog "Blattoptionen", and
  // the restriction (0 all groups, 1 the sheet format only).
  bool SheetMode = false;
  int RestrictionMode = 0;

  // Called when the dialog closes confirmed: outside sheet mode to store the
  // sheet into the sheet table; when the scale changed (old, new), to
  // rescale the layers that use it; and at the end, for the main window's
  // refresh of printer page, layer list and view.
  std::function<void()> OnStoreSheet;
  std::function<void(double oldScale, double newScale)> OnScaleChanged;
  std::function<void()> OnConfirmed;
  // The main window's printer set-up dialog ("Drucker einrichten...").
  std::function<void()> OnPrinterSetup;

  void FormShow();
  void FormatClick(int index);  // an entry of the format table, 12 printer, 13 any
  void ScaleClick(int index);   // an entry of the scale table, 11 any
  void RadioGroup1Click();
  void Edit1Change();
  void Edit1Exit();
  void Edit2Exit();
  void Edit3Exit();
  void Button1Click();  // OK
  void Button2Click();  // Abbrechen
  void Button3Click();  // "als &Standard"
  void Button5Click();  // "Drucker einrichten..."
  void done(int result) override;

  // Format buttons in table order, then "vom Drucker vorgegeben" and "beliebiges Format".
  QRadioButton* Formats[14] = {};
  // Scale buttons in table order, then "beliebiger Maßstab".
  QRadioButton* Scales[12] = {};
  QRadioButton* Units[8] = {};
  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *RadioGroup1;
  TFSpinEdit *edit1, *edit2, *edit3;
  QLabel *WidthUnit, *HeightUnit;
  QLineEdit* Edit4;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowSheetSize();
  void SetSizeLimits();
  void CheckRunningClick(QRadioButton* button, const std::function<void()>& click);
  void Restore();

  bool confirmed_ = false;
  uint8_t oldUnit_ = 0;
  double oldFactor_ = 1, oldScale_ = 1;
  std::string oldName_;
  int32_t oldWidth_ = 0, oldHeight_ = 0;
};
