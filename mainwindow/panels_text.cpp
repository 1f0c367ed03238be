// The option panel of the text tools: font, height and angle of texts, which
// give the format of the next text, change the text being typed and apply to
// the selected texts; and the leader attributes of note texts (Panel25).
#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <tuple>

#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/settingspass.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

QComboBox* TextCombo(TFenster& w, const char* name) {
  return qobject_cast<QComboBox*>(w.Control(name));
}

// Runs a handler when a widget gets or loses the keyboard focus.
class TFocusHandler : public QObject {
 public:
  TFocusHandler(QObject* parent, std::function<void()> enter, std::function<void()> exit)
      : QObject(parent), enter_(std::move(enter)), exit_(std::move(exit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && enter_) enter_();
    if (event->type() == QEvent::FocusOut && exit_) exit_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> enter_, exit_;
};

void WatchFocus(QWidget* w, std::function<void()> enter, std::function<void()> exit) {
  auto* handler = new TFocusHandler(w, std::move(enter), std::move(exit));
  w->installEventFilter(handler);
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(handler);
}

// The help pages of the panel: the text settings, and the leader of note texts.
constexpr int kTextPanelHelpTopic = 1600;
constexpr int kNoteLeaderHelpTopic = 1604;

// In context-help mode a press on a box of the text panel shows the panel's
// help page and ends the mode, as the boxes of the other bars do; the press
// opens no list and moves no slider, and keys and the wheel change no box
// meanwhile, so the selected texts stay as they are.
class TTextPanelHelpGuard : public QObject {
 public:
  TTextPanelHelpGuard(QObject* parent, int topic) : QObject(parent), topic_(topic) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::Wheel && type != QEvent::KeyPress)
      return false;
    if (!IsContextHelpMode()) return false;
    if (type == QEvent::MouseButtonRelease) {
      ShowHelpTopic(topic_);
      EndContextHelpMode();
    }
    return true;
  }

 private:
  int topic_;
};

// The box's help page; the buttons of the panel show theirs through the
// window's guard of buttons without a help test of their own.
void GuardTextPanelBox(QWidget* box, int topic) {
  box->setProperty("HelpContext", topic);
  auto* guard = new TTextPanelHelpGuard(box, topic);
  box->installEventFilter(guard);
  if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(guard);
}

// Set on the height box when the user types into it or chooses a height.
constexpr const char* kHeightEdited = "HeightEdited";

void NormaliseBoxes(TFenster& w) {
  if (QComboBox* h = TextCombo(w, "TexthoeheCL")) NormaliseComboNumber(h, 0.5, 100);
  if (QComboBox* a = TextCombo(w, "TextwinkelCL")) NormaliseComboNumber(a, -360, 360);
}

uint8_t NoteLeaderStart(TFenster& w) {
  QComboBox* marker = TextCombo(w, "ComboBox31");
  auto* size = qobject_cast<QSlider*>(w.Control("TrackBar6"));
  const int item = marker ? marker->currentIndex() : -1;
  return LineStartOf(item < 0 ? 0 : item, size ? size->value() : 0);
}

// The font list shows each name in its own face at size 8.
class TFontItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, (option.state & QStyle::State_Selected) ? option.palette.highlight()
                                                                      : option.palette.base());
    QFont font(index.data().toString());
    font.setPointSize(8);
    p->setFont(font);
    p->setPen((option.state & QStyle::State_Selected) ? option.palette.highlightedText().color()
                                                       : option.palette.text().color());
    p->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }
};

}  // namespace

uint8_t LineStartOf(int item, int sizePosition) {
  return static_cast<uint8_t>(item + MarkerSizeOffset(sizePosition));
}

void ReformatTypedText(TFenster& w) {
  if (gTypingText != 1) return;
  NormaliseBoxes(w);
  const TTextPanelState panel = w.TextPanel();
  double height = 0;
  if (!platform::TryStrToFloatAnySeparator(panel.HeightText, height)) height = 0.5;
  w.ReflowTypedText(static_cast<int16_t>(platform::Round(height * 1.57 / gZoom)), panel.FontName);
}

void ApplyTextPanelToSelection(TFenster& w, int setting) {
  if (gSelectionPresent != 1) return;
  if (setting >= 4) {
    gApplyTextStyle = static_cast<uint8_t>(1 << (setting - 4));
  } else {
    (setting == 1 ? gApplyFontName : setting == 2 ? gApplyTextHeight : gApplyTextAngle) = 1;
  }
  ApplyTextFormatToSelection();
  ComputeSelectionExtents();
  gPartialRedraw = 0;
  w.Figurzeichnen();
  gApplyFontName = gApplyTextHeight = gApplyTextAngle = gApplyTextStyle = 0;
}

// The height box loses the focus: the menu keys come back, the height is
// normalised and, when the user typed or chose one, applied to the selection
// (clicking into the box and out again changes no text); while typing the
// typed text takes it.
void TextHeightExit(TFenster& w) {
  w.menuein();
  QComboBox* h = TextCombo(w, "TexthoeheCL");
  if (h) NormaliseComboNumber(h, 0.5, 100);
  if (h && h->property(kHeightEdited).toBool()) {
    h->setProperty(kHeightEdited, false);
    ApplyTextPanelToSelection(w, 2);
  }
  if (gTypingText == 1) {
    ReformatTypedText(w);
    w.menuaus();
  }
}

void TextAngleExit(TFenster& w) {
  w.shortcutsein();
  if (QComboBox* a = TextCombo(w, "TextwinkelCL")) NormaliseComboNumber(a, -360, 360);
}

TTextPanelState TFenster::TextPanel() {
  TTextPanelState s;
  auto down = [this](const char* name) {
    auto* b = HasControl(name) ? qobject_cast<QAbstractButton*>(Control(name)) : nullptr;
    return b && b->isChecked();
  };
  s.Bold = down("fettcl");
  s.Italic = down("kursivcl");
  s.Underline = down("underlinecl");
  if (FontlistCL) s.FontName = FontlistCL->currentText().toStdString();
  if (TexthoeheCL) s.HeightText = TexthoeheCL->currentText().toStdString();
  if (QComboBox* a = TextCombo(*this, "TextwinkelCL")) s.AngleText = a->currentText().toStdString();
  return s;
}

void BuildTextPanel(TFenster& w) {
  QWidget* bar = w.Control("Textpanel");
  auto* layout = static_cast<QHBoxLayout*>(bar->layout());
  QComboBox* fonts = w.FontlistCL;
  QComboBox* heights = w.TexthoeheCL;
  fonts->setItemDelegate(new TFontItemDelegate(fonts));
  auto* angles = new QComboBox(bar);
  angles->setObjectName("TextwinkelCL");
  angles->setToolTip("Textwinkel");
  angles->setEditable(true);
  angles->addItems({"0", "45", "90", "135", "180", "225", "270", "315"});
  angles->setFixedWidth(60);
  angles->setFocusPolicy(Qt::ClickFocus);
  layout->insertWidget(layout->indexOf(heights) + 1, angles);
  w.AddControl(angles);
  // Bold, italic and underline of single-line texts: the down state is the
  // setting, a click gives it to the selected texts.
  int at = layout->indexOf(angles);
  for (const auto& [name, hint, caption, setting] : {std::tuple{"fettcl", "Fett", "F", 4},
                                                     std::tuple{"kursivcl", "Kursiv", "K", 5},
                                                     std::tuple{"underlinecl", "Unterstrichen", "U", 6}}) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("HelpContext", kTextPanelHelpTopic);
    layout->insertWidget(++at, b);
    w.AddControl(b);
    QObject::connect(b, &QToolButton::clicked, bar, [&w, setting] { ApplyTextPanelToSelection(w, setting); });
  }
  for (QWidget* box : std::initializer_list<QWidget*>{fonts, heights, angles})
    GuardTextPanelBox(box, kTextPanelHelpTopic);

  // The fonts: a change applies to the selection; a click reformats the typed text.
  QObject::connect(fonts, &QComboBox::activated, bar, [&w] {
    ReformatTypedText(w);
    ApplyTextPanelToSelection(w, 1);
  });
  // The height: a choice from the list reformats the typed text; leaving the
  // box normalises it and applies it to the selection.
  QObject::connect(heights, &QComboBox::activated, bar, [&w, heights] {
    heights->setProperty(kHeightEdited, true);
    ReformatTypedText(w);
    if (gTypingText == 1) w.menuaus();
  });
  if (heights->lineEdit())
    QObject::connect(heights->lineEdit(), &QLineEdit::textEdited, bar,
                     [heights] { heights->setProperty(kHeightEdited, true); });
  WatchFocus(heights, [&w] { if (WindowAlive(w)) w.shortcutsaus(); },
             [&w] { if (WindowAlive(w)) TextHeightExit(w); });
  // The angle: a choice reformats the typed text and applies to the selection.
  QObject::connect(angles, &QComboBox::activated, bar, [&w] {
    ReformatTypedText(w);
    ApplyTextPanelToSelection(w, 3);
  });
  WatchFocus(angles, [&w] { if (WindowAlive(w)) w.shortcutsaus(); },
             [&w] { if (WindowAlive(w)) TextAngleExit(w); });

  // The leader of note texts.
  auto* leader = new QWidget(bar);
  leader->setObjectName("Panel25");
  auto* l = new QHBoxLayout(leader);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(3);
  layout->insertWidget(layout->count() - 1, leader);
  w.AddControl(leader);
  leader->hide();
  auto combo = [&](const char* name, const char* hint, int width) {
    auto* c = new QComboBox(leader);
    c->setObjectName(name);
    c->setToolTip(QString::fromUtf8(hint));
    c->setFixedWidth(width);
    c->setFocusPolicy(Qt::ClickFocus);
    l->addWidget(c);
    w.AddControl(c);
    return c;
  };
  QComboBox* pen = combo("ComboBox29", "Aktueller Zeichenstift", 150);
  for (int p = 0; p <= 24; ++p) pen->addItem(QString::fromStdString(PenItemText(p)));
  pen->setCurrentIndex(gNotePen <= 24 ? gNotePen : -1);
  QComboBox* own = combo("ComboBox30", "Aktueller Linienstil", 130);
  QComboBox* orlek = combo("ComboBox32", "Aktueller Linienstil", 130);
  orlek->hide();
  auto sw = [&](const char* name, const char* hint) {
    auto* b = new QToolButton(leader);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(name[12] == '0' ? "K" : "O");
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setAutoRaise(true);
    l->addWidget(b);
    w.AddControl(b);
    return b;
  };
  QToolButton* ownSwitch = sw("SpeedButton70", "Kelvora-Linienstile verwenden");
  QToolButton* orlekSwitch = sw("SpeedButton71", "Orlek-Linienstile verwenden");
  ownSwitch->setChecked(true);
  QComboBox* marker = combo("ComboBox31", "Aktueller Linienanfang", 70);
  auto* size = new QSlider(Qt::Horizontal, leader);
  size->setObjectName("TrackBar6");
  size->setRange(-2, 2);
  size->setValue(0);
  size->setFixedWidth(60);
  size->setToolTip("Größe der Linienenden");
  l->addWidget(size);
  w.AddControl(size);
  for (QWidget* box : std::initializer_list<QWidget*>{pen, own, orlek, marker, size})
    GuardTextPanelBox(box, kNoteLeaderHelpTopic);
  for (QToolButton* b : {ownSwitch, orlekSwitch}) b->setProperty("HelpContext", kNoteLeaderHelpTopic);

  // A box without a chosen item writes nothing.
  QObject::connect(pen, &QComboBox::activated, leader, [pen] {
    if (pen->currentIndex() >= 0) gNotePen = static_cast<uint8_t>(pen->currentIndex());
  });
  QObject::connect(own, &QComboBox::activated, leader, [own] {
    if (own->currentIndex() >= 0) gNoteStyle = OwnSetStyle(own->currentIndex());
  });
  QObject::connect(orlek, &QComboBox::activated, leader, [orlek] {
    if (orlek->currentIndex() >= 0) gNoteStyle = OrlekSetStyle(orlek->currentIndex());
  });
  // A switch shows the box of its set with the leader's style when that set
  // has it, else with no choice until the user makes one.
  QObject::connect(ownSwitch, &QToolButton::clicked, leader, [own, orlek] {
    own->show();
    orlek->hide();
    own->setCurrentIndex(OwnSetItem(gNoteStyle));
  });
  QObject::connect(orlekSwitch, &QToolButton::clicked, leader, [own, orlek] {
    own->hide();
    orlek->show();
    orlek->setCurrentIndex(OrlekSetItem(gNoteStyle));
  });
  QObject::connect(marker, &QComboBox::activated, leader, [&w, marker] {
    if (marker->currentIndex() >= 0) gNoteArrow = NoteLeaderStart(w);
  });
  QObject::connect(size, &QSlider::valueChanged, leader, [&w, size, marker](int position) {
    static const char* const kHints[] = {"50%", "75%", "100%", "150%", "200%"};
    size->setToolTip(QString("Größe des Endsymbols ") + kHints[position + 2]);
    w.pause(1);
    if (marker->currentIndex() >= 0) gNoteArrow = NoteLeaderStart(w);
  });
}
