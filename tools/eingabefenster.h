// The small modal dialog in which the tools ask for one number (a fixed
// distance, an opening height). The caller fills in the caption, the
// question (Label1), the unit (Label2), the proposed value (Edit1) and the
// bounds gInputMin, gInputMax, shows it modally and reads gInputValue.
#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The result: the typed number, clamped to the bounds and rounded to four
// decimals, after "&OK"; 0 after "A&bbrechen".
inline double gInputValue = 0.0;
// The bounds "&OK" clamps the typed number to; the caller sets them.
inline double gInputMin = 0.0;
inline double gInputMax = 0.0;

class TEingabefenster : public QDialog {
 public:
  explicit TEingabefenster(QWidget* parent = nullptr);
  ~TEingabefenster() override;

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QPushButton* Button1;
  QPushButton* BitBtn2;

  // "&OK" (also Enter): a number or an arithmetic expression ("," or "." as
  // separator) is clamped, rounded to four decimals, written back into
  // Edit1, stored in gInputValue, and the dialog closes with result 1. A
  // text that is no number is refused with a message; the dialog stays open.
  void Button1Click();
  // "A&bbrechen" (also Esc): gInputValue := 0, result 2; Edit1 keeps its text.
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void done(int result) override;
};

// The program's dialog, created at start-up; nullptr before that.
inline TEingabefenster* Eingabefenster = nullptr;
// The program's dialog, or a dialog made for this question when there is none.
TEingabefenster& InputDialog();

// The value of a typed number text as the dialog reads it: "," or "." as
// separator, a leading point, arithmetic expressions. False when it is no number.
bool ReadInputNumber(const std::string& text, double& value);
