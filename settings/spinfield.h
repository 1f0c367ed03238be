// The numeric input field of every dialog: a single-line edit with a small
// up/down button at its right edge, holding one real number as text. The
// field filters keys, steps the value, clamps it to its range and shows it
// with a fixed number of decimals; expressions typed into it are evaluated
// by the dialog when it leaves the field (through the expression parser).
#pragma once
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>

class QToolButton;

// The up/down button pair of a spin field.
class TSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinButton(QWidget* parent);

  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// Enter in a field clicks the default push buttons placed directly on its
// form; Escape clicks the push buttons placed directly on it whose dynamic
// property "Cancel" is true.
class TFSpinEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TFSpinEdit(QWidget* parent = nullptr);

  // Range of the value; equal bounds mean no bounds at all.
  float MinValue = 0;
  float MaxValue = 0;
  // Step of one up or down click.
  float Increment = 1.0f;
  // Decimals shown when the value is written.
  uint8_t Precision = 2;
  // When false nothing can be typed, cut or pasted; the buttons still step.
  bool EditorEnabled = true;
  // Select the whole text when the field gets the focus (not by a left click).
  bool AutoSelect = true;

  // Called after every step by the buttons or the arrow keys.
  std::function<void(TFSpinEdit*)> OnUpDownClick;
  // The form's handler for leaving the field; runs before the range check.
  std::function<void(TFSpinEdit*)> OnExit;

  // The value read from the text, with "." or "," as decimal separator; an
  // empty text is 0, a text that is no number gives MinValue. Not clamped.
  float Value() const;
  // Clamps the value and shows it with Precision decimals (7 significant
  // digits) and the system's decimal separator.
  void SetValue(float value);
  // The value clamped to the range (unchanged when the bounds are equal).
  float CheckValue(float value) const;
  // The value SetValue showed last: what the field goes back to when an
  // entry is refused.
  float ShownValue() const { return shownValue_; }
  // Refuses the typed entry: the field shows ShownValue again, beeps, takes
  // the focus and selects its text, so that the user sees what was refused.
  void RefuseEntry();

  // Whether a typed character is accepted.
  virtual bool IsValidChar(char key) const;
  virtual void UpClick(QObject* sender);
  virtual void DownClick(QObject* sender);

  TSpinButton* Button() const { return button_; }

  // Number of refusals signalled with the system's beep (for tests).
  static inline int BeepCount = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static void Beep();
  int MinimumFieldHeight() const;
  bool CanCutOrPaste() const { return EditorEnabled && !isReadOnly(); }

  TSpinButton* button_;
  float shownValue_ = 0;
};
