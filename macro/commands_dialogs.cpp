// The dialog a macro builds at run time: BEGINDIALOG makes the window, the
// control commands place labels, buttons, radio buttons, check boxes, edits,
// spin edits, lists, radio groups and images on it, SETDEFAULT presets the
// control made last, and ENDDIALOG shows it until one of its buttons closes
// it (which hands the controls' values to the macro as variables).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "macro/executor.h"
#include "macro/interpreter.h"
#include "macro/macrohooks.h"
#include "macro/runtimedialogs.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/settings.h"
#include "settings/dialogkit.h"

namespace {

using dialogkit::Q;

// The lowest byte is red, the next green and the third blue, so 0x0080FF gives red 255, green 128,
// blue 0. SetDialogColor packs its value in the same order.
QColor WindowsColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The dialog being defined, after the count check: nullptr after error 1 or 8.
TMacroDialog* Defining(size_t operands, const std::string& w) {
  // The operand count is checked before the dialog, so a command that fails both ways reports
  // error 1 only. Nothing is popped here: on nullptr the caller returns at once and its operands
  // stay on the stack.
  if (!MacroNeed(operands, w)) return nullptr;
  if (!gMacroDialog) {
    MacroError(8, w);
    return nullptr;
  }
  return gMacroDialog;
}

// Gives a widget the dialog colour in force at this moment; a later SETDIALOGCOLOR does not reach
// widgets already made. The background fill has to be switched on, because a child widget does not
// otherwise paint the Window colour of its palette by itself.
void Colour(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, WindowsColour(gMacroDialogColour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Takes title, width and height, the height being on top of the stack. The new window is published
// in gMacroDialog only once it is set up, and from then on the control commands find it through
// Defining or ListItems.
void BeginDialog(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  // A second BEGINDIALOG before ENDDIALOG throws away the dialog under construction and opens no
  // new one, so control commands that follow it get error 8.
  if (gMacroDialog) {
    DestroyMacroDialog();
    gMacroDialogOpen = false;
    MacroError(7, w);
    return;
  }
  const std::string title = MacroTop(2);
  const int32_t width = MacroWhole(MacroTop(1)), height = MacroWhole(MacroTop(0));
  MacroPop(3);
  // No parent: the window active now may be a dialog on its way out, which
  // would take this one with it.
  auto* d = new TMacroDialog(nullptr);
  d->setObjectName("Makrodialog");
  d->setWindowTitle(Q(title));
  d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint);
  // The size is held at 1 pixel or more, so a width of 0 or below still gives a valid window.
  d->setFixedSize(std::max(width, 1), std::max(height, 1));
  QFont font = d->font();
  // A size in pixels keeps the text in step with the pixel positions the macro gives. The controls
  // inherit this font, and Choice measures captions with it.
  font.setPixelSize(12);
  d->setFont(font);
  Colour(d);
  gMacroDialog = d;
  gMacroDialogOpen = true;
}

void Label(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  const std::string text = MacroTop(2);
  const int32_t left = MacroWhole(MacroTop(1)), top = MacroWhole(MacroTop(0));
  MacroPop(3);
  auto* label = new QLabel(Q(text), d);
  label->setWordWrap(false);
  label->move(left, top);
  // The label sits in no layout, so it has to be sized to its text here; without word wrap the
  // text keeps its own line breaks only.
  label->adjustSize();
  Colour(label);
  d->Labels.push_back(label);
}

void Button(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  const std::string caption = MacroTop(2);
  const int32_t left = MacroWhole(MacroTop(1)), top = MacroWhole(MacroTop(0));
  MacroPop(3);
  auto* button = new QPushButton(Q(caption), d);
  button->move(left, top);
  // The button pointer is captured by value, since the local variable is gone by the time of the
  // click. It tells the handler which button was pressed.
  QObject::connect(button, &QPushButton::clicked, [button] { MacroDialogButtonClick(button); });
  d->Buttons.push_back(button);
}

void HelpButton(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  const std::string file = MacroTop(2);
  const int32_t left = MacroWhole(MacroTop(1)), top = MacroWhole(MacroTop(0));
  MacroPop(3);
  // There is one help file name for all help buttons: a further HELPBUTTON replaces it, and the
  // click handler is given no button to tell them apart.
  gMacroHelpFile = file;
  auto* button = new QPushButton("&Hilfe", d);
  button->move(left, top);
  QObject::connect(button, &QPushButton::clicked, [] { MacroDialogHelpClick(); });
}

// RADIOBUTTON and CHECKBOX: caption left top, as wide as the caption + 20.
template <typename Control>
Control* Choice(TMacroDialog* d, const char* kind) {
  const std::string caption = MacroTop(2);
  const int32_t left = MacroWhole(MacroTop(1)), top = MacroWhole(MacroTop(0));
  MacroPop(3);
  auto* control = new Control(Q(caption), d);
  control->move(left, top);
  // The width is measured in the dialog's font: a caption 80 pixels wide gives a control 100
  // pixels wide. The height is the control's own preferred one.
  control->resize(d->fontMetrics().horizontalAdvance(Q(caption)) + 20,
                  control->sizeHint().height());
  Colour(control);
  // SetDefault compares this text to choose its branch, so the string passed in must match the one
  // tested there exactly.
  d->LastControlKind = kind;
  return control;
}

void RadioButton(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  auto* radio = Choice<QRadioButton>(d, "radiobutton");
  d->RadioButtons.push_back(radio);
  // The button is already in the list, so the size is 1 just for the first one. That one starts
  // checked, and later ones start unchecked and leave the choice alone.
  radio->setChecked(d->RadioButtons.size() == 1);
}

void CheckBox(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  d->CheckBoxes.push_back(Choice<QCheckBox>(d, "checkbox"));
}

// The parameters follow the macro's operand order, width before left and top, whereas setGeometry
// wants left and top first.
QLineEdit* NewEdit(TMacroDialog* d, int32_t width, int32_t left, int32_t top,
                   const std::string& text) {
  auto* edit = new QLineEdit(Q(text), d);
  edit->setGeometry(left, top, width, edit->sizeHint().height());
  d->Edits.push_back(edit);
  return edit;
}

void Edit(const std::string& w) {
  TMacroDialog* d = Defining(3, w);
  if (!d) return;
  const int32_t width = MacroWhole(MacroTop(2)), left = MacroWhole(MacroTop(1)),
                top = MacroWhole(MacroTop(0));
  MacroPop(3);
  NewEdit(d, width, left, top, "");
  d->LastControlKind = "edit";
}

void DefaultEdit(const std::string& w) {
  TMacroDialog* d = Defining(4, w);
  if (!d) return;
  const int32_t width = MacroWhole(MacroTop(3)), left = MacroWhole(MacroTop(2)),
                top = MacroWhole(MacroTop(1));
  const std::string text = MacroTop(0);
  MacroPop(4);
  NewEdit(d, width, left, top, text);
}

// Needs no open dialog. The two values stay in force for the spin edits made after this command,
// until the next SETSPINEDIT; spin edits already placed keep theirs.
void SetSpinEdit(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  const int32_t decimals = MacroWhole(MacroTop(1));
  const double step = MacroNumber(MacroTop(0));
  MacroPop(2);
  gMacroSpinDecimals = decimals;
  gMacroSpinStep = step;
}

void SpinEdit(const std::string& w) {
  TMacroDialog* d = Defining(6, w);
  if (!d) return;
  const int32_t width = MacroWhole(MacroTop(5)), left = MacroWhole(MacroTop(4)),
                top = MacroWhole(MacroTop(3));
  const double value = MacroNumber(MacroTop(2)), low = MacroNumber(MacroTop(1)),
               high = MacroNumber(MacroTop(0));
  MacroPop(6);
  auto* spin = new QDoubleSpinBox(d);
  // Decimals come first, then range, then value, because Qt rounds the range and the value to the
  // decimals set and clamps the value to the range. With the default range up to 99.99, a value of
  // 250 set too early would end as 99.99.
  spin->setDecimals(std::clamp(gMacroSpinDecimals, 0, 15));
  spin->setRange(low, high);
  spin->setSingleStep(gMacroSpinStep);
  spin->setValue(value);
  spin->setGeometry(left, top, width, spin->sizeHint().height());
  d->SpinEdits.push_back(spin);
  d->LastControlKind = "spinedit";
}

// The lists: n on top, the fixed operands below it, the items below those.
// The item pushed last becomes item 1. Returns the items, or false after an
// error (error 1 when the stack cannot hold n entries besides n itself).
bool ListItems(const std::string& w, size_t fixed, std::vector<std::string>& fixedOperands,
               QStringList& items) {
  if (!MacroNeed(1 + fixed, w)) return false;
  if (!gMacroDialog) {
    MacroError(8, w);
    return false;
  }
  const int32_t n = MacroWhole(MacroTop());
  // A negative count would become a huge number in the size_t comparison below, so it is refused
  // first.
  if (n < 0) MacroFail();
  if (gMacroStack.size() - 1 < size_t(n)) {
    MacroError(1, w);
    return false;
  }
  MacroPop();
  // The fixed operands are copied in the order they were pushed, so index 0 is the deepest one.
  // For COMBOBOX that is width, left, top.
  fixedOperands.assign(gMacroStack.end() - fixed, gMacroStack.end());
  MacroPop(fixed);
  for (int32_t i = 0; i < n; ++i) {
    // The size check above also counted the fixed operands, so the items can still run out here.
    // With 5 entries, n = 3 and 3 fixed operands, 4 >= 3 passes, but only one item is left for the
    // loop.
    if (gMacroStack.empty()) MacroFail();
    // Popping reverses the order: items pushed as A, B, C are listed as C, B, A.
    items << Q(MacroTop());
    MacroPop();
  }
  return true;
}

void ComboBox(const std::string& w) {
  std::vector<std::string> f;
  QStringList items;
  if (!ListItems(w, 3, f, items)) return;
  TMacroDialog* d = gMacroDialog;
  auto* combo = new QComboBox(d);
  combo->addItems(items);
  // The operands are width, left, top; the height is the box's own preferred one.
  combo->setGeometry(MacroWhole(f[1]), MacroWhole(f[2]), MacroWhole(f[0]),
                     combo->sizeHint().height());
  if (!items.isEmpty()) combo->setCurrentIndex(0);
  d->ComboBoxes.push_back(combo);
  d->LastControlKind = "combobox";
}

void ListBox(const std::string& w) {
  std::vector<std::string> f;
  QStringList items;
  if (!ListItems(w, 4, f, items)) return;
  TMacroDialog* d = gMacroDialog;
  auto* list = new QListWidget(d);
  list->addItems(items);
  // The operands are width, height, left, top, in that order on the stack.
  list->setGeometry(MacroWhole(f[2]), MacroWhole(f[3]), MacroWhole(f[0]), MacroWhole(f[1]));
  if (!items.isEmpty()) list->setCurrentRow(0);
  d->ListBoxes.push_back(list);
  d->LastControlKind = "listbox";
}

void RadioGroup(const std::string& w) {
  std::vector<std::string> f;
  QStringList items;
  if (!ListItems(w, 5, f, items)) return;
  TMacroDialog* d = gMacroDialog;
  auto* group = new TMacroRadioGroup(Q(f[0]), d);
  group->setGeometry(MacroWhole(f[3]), MacroWhole(f[4]), MacroWhole(f[1]), MacroWhole(f[2]));
  auto* layout = new QVBoxLayout(group);
  for (const QString& item : items) {
    // The group is the parent, so Qt makes these buttons exclude one another without touching the
    // dialog's loose radio buttons or other groups.
    auto* radio = new QRadioButton(item, group);
    layout->addWidget(radio);
    group->Items.push_back(radio);
  }
  if (!group->Items.empty()) group->Items[0]->setChecked(true);
  d->RadioGroups.push_back(group);
  d->LastControlKind = "radiogroup";
}

// IMAGE and IMAGEBUTTON: file left top width height stretch.
void Picture(const std::string& w, bool button) {
  TMacroDialog* d = Defining(6, w);
  if (!d) return;
  const std::string file = MacroTop(5);
  const int32_t left = MacroWhole(MacroTop(4)), top = MacroWhole(MacroTop(3)),
                width = MacroWhole(MacroTop(2)), height = MacroWhole(MacroTop(1));
  const std::string stretch = MacroTop(0);
  MacroPop(6);
  const std::string path = gMacroFolder + file;
  const bool exists = QFileInfo(Q(path)).isFile();
  platform::PictureRead read;
  if (exists) read = platform::ReadPictureFile(path);
  QPixmap picture = QPixmap::fromImage(read.picture);
  // Only the exact text "1" stretches. Width and height are then met without keeping the
  // proportions, and both are held at 1 or more because scaling to 0 would give an empty picture.
  if (stretch == "1" && !picture.isNull())
    picture = picture.scaled(std::max(width, 1), std::max(height, 1));
  if (button) {
    auto* b = new QPushButton(d);
    b->setFlat(true);
    b->setGeometry(left, top, width, height);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(width, height));
    QObject::connect(b, &QPushButton::clicked, [b] { MacroDialogButtonClick(b); });
    d->ImageButtons.push_back(b);
  } else {
    auto* image = new QLabel(d);
    image->setGeometry(left, top, width, height);
    image->setPixmap(picture);
    d->Images.push_back(image);
  }
  if (!exists)
    MacroError(6, path);
  else if (const std::string note = platform::PictureNote(path, read); !note.empty())
    // The control shows what was read, or stays empty.
    platform::ShowMessage(platform::MsgType::Warning, note);
}
void Image(const std::string& w) { Picture(w, false); }
void ImageButton(const std::string& w) { Picture(w, true); }

// The value is popped before its kind is known, and one that does not fit, such as a number out of
// range or text for a list, is dropped without an error. Macro positions count from 1 and Qt's
// from 0, so "2" selects index 1.
void SetDefault(const std::string& w) {
  TMacroDialog* d = Defining(1, w);
  if (!d) return;
  const std::string value = MacroTop();
  MacroPop();
  const std::string& kind = d->LastControlKind;
  int32_t n = 0;
  const bool whole = MacroTryWhole(value, n);
  if (kind == "combobox" && whole && !d->ComboBoxes.empty()) {
    QComboBox* c = d->ComboBoxes.back();
    if (n >= 1 && n <= c->count()) c->setCurrentIndex(n - 1);
  } else if (kind == "listbox" && whole && !d->ListBoxes.empty()) {
    QListWidget* l = d->ListBoxes.back();
    if (n >= 1 && n <= l->count()) l->setCurrentRow(n - 1);
  } else if (kind == "radiogroup" && whole && !d->RadioGroups.empty()) {
    TMacroRadioGroup* g = d->RadioGroups.back();
    if (n >= 1 && n <= int(g->Items.size())) g->Items[n - 1]->setChecked(true);
  } else if (kind == "radiobutton" && whole) {
    // The number counts all loose radio buttons of the dialog from the first one made, not from
    // the latest.
    if (n >= 1 && n <= int(d->RadioButtons.size())) d->RadioButtons[n - 1]->setChecked(true);
  } else if (kind == "checkbox" && !d->CheckBoxes.empty()) {
    // Everything except the exact text "0" checks the box, so "1" and "yes" do the same.
    d->CheckBoxes.back()->setChecked(value != "0");
  } else if (kind == "edit" && !d->Edits.empty()) {
    d->Edits.back()->setText(Q(value));
  } else if (kind == "spinedit" && !d->SpinEdits.empty()) {
    double v = 0;
    if (platform::TryStrToFloatAnySeparator(value, v)) d->SpinEdits.back()->setValue(v);
  }
}

// Works without an open dialog. Set before BEGINDIALOG it colours the window too; set later, only
// the coloured controls that follow. All three components are tested before anything is popped or
// changed.
void SetDialogColor(const std::string& w) {
  if (!MacroNeed(3, w)) return;
  int32_t r = 0, g = 0, b = 0;
  if (!MacroTryWhole(MacroTop(2), r) || !MacroTryWhole(MacroTop(1), g) ||
      !MacroTryWhole(MacroTop(0), b)) {
    MacroError(5, w);
    return;
  }
  MacroPop(3);
  // Only the low byte of each component counts, so 300 becomes 44. Red 255, green 128, blue 0
  // gives 33023.
  gMacroDialogColour = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

void EndDialog(const std::string& w) {
  if (!gMacroDialog) {
    MacroError(8, w);
    return;
  }
  // Cleared before the dialog is shown, so that a dialog closed without a button does not leave
  // the macro with the answer of an earlier one.
  for (const char* name : {"psbutton", "psimagebutton", "psradiobutton"})
    MacroSetVariable(name, "0");
  if (gMacroEnableAbortButton) gMacroEnableAbortButton(false);
  TMacroDialog* d = gMacroDialog;
  // Blocks in its own event loop until the dialog closes; the click handlers run during this call.
  // The abort button is disabled before it and enabled again afterwards.
  d->exec();
  // The global may have changed while the dialog ran, so it is destroyed only if it is still the
  // current one. After exec, d is compared but not dereferenced.
  if (gMacroDialog == d) DestroyMacroDialog();
  gMacroDialogOpen = false;
  if (gMacroEnableAbortButton) gMacroEnableAbortButton(true);
}

}  // namespace

// Ties each macro word to its handler. A handler gets the word itself as its argument, for use in
// error messages, and takes its operands from the macro stack.
const TMacroCommandEntry kMacroDialogCommands[] = {
    {"BEGINDIALOG", BeginDialog}, {"LABEL", Label},
    {"BUTTON", Button},           {"HELPBUTTON", HelpButton},
    {"RADIOBUTTON", RadioButton}, {"CHECKBOX", CheckBox},
    {"EDIT", Edit},               {"DEFAULTEDIT", DefaultEdit},
    {"SETSPINEDIT", SetSpinEdit}, {"SPINEDIT", SpinEdit},
    {"COMBOBOX", ComboBox},       {"LISTBOX", ListBox},
    {"RADIOGROUP", RadioGroup},   {"IMAGE", Image},
    {"IMAGEBUTTON", ImageButton}, {"SETDEFAULT", SetDefault},
    {"SETDIALOGCOLOR", SetDialogColor}, {"ENDDIALOG", EndDialog},
};
// Computed from the table, so a new row needs no second change here.
const size_t kMacroDialogCommandCount = std::size(kMacroDialogCommands);
