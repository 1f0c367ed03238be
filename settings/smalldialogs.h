// Three small modal dialogs of the main window: the scope of the search for
// duplicate objects (TDuplikate), the clipboard export format
// (Tzwischenablage, "Einstellungen der Zwischenablage") and the screen colours
// and tool marking (TDarstellung, "Bildschirmdarstellung"). The values live in
// program-wide variables; the clipboard format and the four colour choices
// are saved in the settings file when the dialog is confirmed.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

inline constexpr int kDuplicateHelpTopic = 10210;
inline constexpr int kClipboardHelpTopic = 536;
inline constexpr int kDisplayHelpTopic = 505;

// Set when the duplicate dialog was closed with OK; any other close clears it.
inline bool gDuplicateSearchConfirmed = false;

// What the duplicate search looks for; it gives the dialog its captions.
enum class TDuplicateKind { Lines, Arcs, Polygons };

// The entry points: each shows its dialog modally; true when confirmed.
// RunDuplicateDialog leaves the scope in gDuplicateSearchRange and
// gDuplicateIdenticalParametersOnly for the search.
bool RunDuplicateDialog(TDuplicateKind kind);
bool RunClipboardDialog();
bool RunDisplayDialog();

class TDuplikate : public QDialog {
 public:
  explicit TDuplikate(QWidget* parent = nullptr);
  // Caption and radio group caption by the kind searched.
  void SetKind(TDuplicateKind kind);
  void FormShow();
  void OKClick();
  void done(int result) override;

  QGroupBox* RadioGroup1;
  QRadioButton* Scope[3];
  QCheckBox* CheckBox1;
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;
};

class Tzwischenablage : public QDialog {
 public:
  explicit Tzwischenablage(QWidget* parent = nullptr);
  void FormShow();
  void OKClick();

  QGroupBox* RadioGroup1;
  QRadioButton* Format[3];
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;
};

class TDarstellung : public QDialog {
 public:
  explicit TDarstellung(QWidget* parent = nullptr);
  void FormShow();
  void ModeClick();    // "&blinkend" / "&farbig" switch the swatch
  void SwatchClick();  // the colour dialog
  void OKClick();

  // "Farbe des Fadenkreuzes", "Farbe des Referenzpunktes", "Farbe beim
  // Zeichnen von Objekten", "Farbe von markierten Objekten", "Bei
  // ausgeblendeten Schraffuren".
  QGroupBox* RadioGroup[5];
  QRadioButton* Items[5][4] = {};
  QRadioButton* RadioButton1;  // "&blinkend"
  QRadioButton* RadioButton2;  // "&farbig"
  QPushButton* Farbfeld;       // the swatch of "&farbig"
  int32_t SwatchColour = 0;
  QPushButton *Button1, *Button2, *Button3;

 protected:
  void showEvent(QShowEvent* event) override;
};
