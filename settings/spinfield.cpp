// The numeric spin field: key filter, stepping, range check, value text.
#include "settings/spinfield.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/numbers.h"

namespace {

// Used for the button's place as well as for the text margin, so both move together when it
// changes. The height below is only a starting size, as the field's resizeEvent sets the real one.
constexpr int kButtonWidth = 15;
constexpr int kButtonHeight = 16;

// The form a field sits on: its top-level window, none when the field is one itself.
QWidget* ParentForm(QWidget* field) {
  QWidget* form = field->window();
  return form == field ? nullptr : form;
}

// Push buttons placed directly on the form, in the order of its children.
template <typename Pred>
std::vector<QPushButton*> FormButtons(QWidget* form, Pred pred) {
  // The list is completed before the caller clicks anything, so a click handler that adds or
  // removes children does not disturb the walk over children(). Buttons nested in a group box or
  // panel are not found.
  std::vector<QPushButton*> buttons;
  for (QObject* child : form->children()) {
    auto* button = qobject_cast<QPushButton*>(child);
    if (button && pred(button)) buttons.push_back(button);
  }
  return buttons;
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  setObjectName("SpinButton");
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // Without this a click could take the focus from the edit and so trigger its OnExit handler
    // and range check in the middle of stepping.
    b->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow down repeats clicked, and with it the step.
    b->setAutoRepeat(true);
  }
  // The callback is looked up at each click, so it may be assigned after construction or left
  // empty.
  connect(up_, &QToolButton::clicked, this, [this] { if (OnUpClick) OnUpClick(); });
  connect(down_, &QToolButton::clicked, this, [this] { if (OnDownClick) OnDownClick(); });
  resize(kButtonWidth, kButtonHeight);
}

void TSpinButton::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The lower button takes the odd pixel: a height of 17 gives 8 above and 9 below.
  down_->setGeometry(0, half, width(), height() - half);
}

TFSpinEdit::TFSpinEdit(QWidget* parent) : QLineEdit(parent) {
  setText("0");
  // Dropped text would enter the field without passing the key filter.
  setAcceptDrops(false);
  button_ = new TSpinButton(this);
  button_->setCursor(Qt::ArrowCursor);
  // The buttons act on the field and give it the focus, as a spin button
  // whose focus control is the field.
  button_->OnUpClick = [this] {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    UpClick(this);
  };
  button_->OnDownClick = [this] {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    DownClick(this);
  };
  // Keeps the text from running under the buttons; the extra 2 matches the gap at the right edge
  // in resizeEvent.
  setTextMargins(0, 0, kButtonWidth + 2, 0);
  setMinimumHeight(MinimumFieldHeight());
}

void TFSpinEdit::Beep() {
  ++BeepCount;
  QApplication::beep();
}

// With a range of 0 to 10, 12 becomes 10 and -1 becomes 0. A NaN fails both comparisons and comes
// back unchanged, which is why SetValue tests the result.
float TFSpinEdit::CheckValue(float value) const {
  if (MaxValue != MinValue) {
    if (value < MinValue) return MinValue;
    if (value > MaxValue) return MaxValue;
  }
  return value;
}

float TFSpinEdit::Value() const {
  std::string s = text().toStdString();
  const char sep = platform::DecimalSeparator();
  const char other = sep == '.' ? ',' : '.';
  const size_t at = s.find(other);
  // Only the first foreign separator is exchanged. With "." as system separator "1,234" is read as
  // 1.234, so a comma never groups thousands.
  if (at != std::string::npos) s[at] = sep;
  if (s.empty()) s = "0";
  double v = 0;
  // The size is tested while the value is still a double, because converting one beyond the float
  // range is undefined.
  if (!platform::TryStrToFloat(s, v, sep) || std::fabs(v) > FLT_MAX) return MinValue;
  return static_cast<float>(v);
}

// Clamping comes first, so an infinity becomes a bound if there is a range and is dropped
// otherwise. shownValue_ keeps the unrounded number: with Precision 2, 1.234 is remembered while
// the text says 1.23, and Value() then returns 1.23.
void TFSpinEdit::SetValue(float value) {
  const float v = CheckValue(value);
  if (!std::isfinite(v)) return;  // nothing sensible to show; the text stays
  shownValue_ = v;
  setText(QString::fromStdString(platform::FloatToTextFixed(v, Precision, 0, 7)));
}

// The old value goes through SetValue and is clamped to the range as it is now. The text is
// replaced before selectAll, so that the selection covers what is finally shown.
void TFSpinEdit::RefuseEntry() {
  SetValue(shownValue_);
  Beep();
  setFocus();
  selectAll();
}

// Lets through what an expression needs: digits, lower-case letters, operators and brackets, plus
// control codes such as Backspace. Capitals and carriage return (13) are refused. With
// EditorEnabled off, printable characters and Backspace (8) are refused too.
bool TFSpinEdit::IsValidChar(char key) const {
  const unsigned char c = static_cast<unsigned char>(key);
  bool ok = (c < 32 && c != 13) || std::string_view("()*+-./").find(key) != std::string_view::npos ||
            (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') ||
            key == platform::DecimalSeparator();
  if (ok && !EditorEnabled && (c >= 32 || c == 8)) ok = false;
  return ok;
}

void TFSpinEdit::UpClick(QObject*) {
  if (isReadOnly()) {
    Beep();
    return;
  }
  // Steps from the text as it stands, even if it was typed and not yet checked. Text that is no
  // number counts as MinValue, so "abc" with MinValue 1 and Increment 1 becomes 2. At the upper
  // bound the value stays, but OnUpDownClick is still called.
  SetValue(Value() + Increment);
  if (OnUpDownClick) OnUpDownClick(this);
}

void TFSpinEdit::DownClick(QObject*) {
  if (isReadOnly()) {
    Beep();
    return;
  }
  SetValue(Value() - Increment);
  if (OnUpDownClick) OnUpDownClick(this);
}

void TFSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    if (event->key() == Qt::Key_Up) UpClick(this);
    else DownClick(this);
    event->accept();
    return;
  }
  // Handled before the character filter, which knows nothing of shortcuts. A blocked cut or paste
  // is swallowed without a beep.
  if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
    if (CanCutOrPaste()) QLineEdit::keyPressEvent(event);
    else event->accept();
    return;
  }

  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* form = ParentForm(this);
  // On a form named "fTextEditor" Enter clicks no button and goes on to the character filter,
  // which refuses it with a beep.
  if (enter && !(form && form->objectName() == "fTextEditor")) {
    event->accept();
    if (!form) return;
    try {
      for (QPushButton* b : FormButtons(form, [](QPushButton* b) { return b->isDefault(); }))
        b->click();
      return;
    } catch (...) {
      // A failing button hands the key on to the character check below.
    }
  } else if (event->key() == Qt::Key_Escape && form) {
    event->accept();
    // A button without the "Cancel" property yields an invalid variant, which reads as false, so
    // it is not clicked.
    for (QPushButton* b : FormButtons(form, [](QPushButton* b) { return b->property("Cancel").toBool(); }))
      b->click();
    return;
  }

  // Keys that type no character (cursor keys, Delete, Home, ...) are the
  // edit's own business; characters pass the filter first.
  const QString typed = event->text();
  // Delete is named separately because it can carry the character 127, which the filter would
  // refuse.
  if (typed.isEmpty() || event->key() == Qt::Key_Delete) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Text of several characters or beyond ASCII becomes 0 and is refused, instead of being cut down
  // to a char that might look valid.
  const char key = (enter ? '\r' : (typed.size() == 1 && typed[0].unicode() < 128)
                                       ? static_cast<char>(typed[0].unicode())
                                       : '\0');
  if (key == '\0' || !IsValidChar(key)) {
    Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TFSpinEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // With the left button down the user is placing the cursor, and selecting everything would undo
  // that.
  if (AutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TFSpinEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The handler runs first because it may replace a typed expression with its result; the value is
  // read only afterwards.
  if (OnExit) OnExit(this);
  const float v = Value();
  // Rewrites the text only when clamping changes the value. With a range of 0 to 10, "12" is
  // replaced by 10, while "5" stays as typed and is not reformatted.
  if (CheckValue(v) != v) SetValue(CheckValue(v));
}

int TFSpinEdit::MinimumFieldHeight() const {
  const int own = fontMetrics().height();
  const int system = QFontMetrics(QApplication::font()).height();
  const int border = std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
  // With both fonts 16 pixels high and a border of 1 this gives 16 + 4 + 4 + 2 = 26.
  return own + std::min(system, own) / 4 + 4 * border + 2;
}

void TFSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int minHeight = MinimumFieldHeight();
  if (height() < minHeight) {
    // Resizing brings a new resize event with sufficient height, and that one places the buttons;
    // hence the return.
    resize(width(), minHeight);
    return;
  }
  button_->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, std::max(1, height() - 4));
}

void TFSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (!CanCutOrPaste()) {
    for (QAction* action : menu->actions()) {
      // These are the object names Qt gives the standard actions, so the test does not depend on
      // the translated menu text.
      const QString name = action->objectName();
      if (name == "edit-cut" || name == "edit-paste") action->setEnabled(false);
    }
  }
  // popup() returns at once and the caller owns the menu, so it has to delete itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The third way to paste besides shortcut and context menu, held to the same CanCutOrPaste rule.
void TFSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11.
  if (event->button() == Qt::MiddleButton && !CanCutOrPaste()) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}
