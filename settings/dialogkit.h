// Small builders shared by the settings dialogs: every control is created
// with its component name as object name, so that the main window's lookups
// and the tests find it. Also the colour chooser the dialogs' colour panels
// open, replaceable by tests.
#pragma once
#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <string>

#include "settings/spinfield.h"

namespace dialogkit {

inline QString U(const char* text) { return QString::fromUtf8(text); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromUtf8(name));
  return w;
}

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return Named(new QPushButton(U(caption), parent), name);
}
inline QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(U(caption), parent), name);
}
inline QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  return Named(new QRadioButton(U(caption), parent), name);
}
inline QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  return Named(new QLabel(U(caption), parent), name);
}
inline QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  return Named(new QGroupBox(U(caption), parent), name);
}
inline TFSpinEdit* Spin(QWidget* parent, const char* name, float minimum, float maximum, int decimals,
                        float step) {
  auto* f = Named(new TFSpinEdit(parent), name);
  f->MinValue = minimum;
  f->MaxValue = maximum;
  f->Precision = static_cast<uint8_t>(decimals);
  f->Increment = step;
  return f;
}

// The real in a field's text at full precision ("." or ","); the field's
// value when the text is no number.
double FieldReal(const TFSpinEdit* field);
// The whole number in a field's text; its rounded value when the text is none.
int32_t FieldInt(const TFSpinEdit* field);

// What the user typed into a field, at full precision: the text evaluated as
// the normalisation does (either separator, expressions), clamped to the
// range; the field's value when the text is no number. Read before the
// normalisation rounds the text to the field's decimals.
double TypedValue(const TFSpinEdit* field, double minimum, double maximum);

// A field that is switched off shows the button-face colour, an enabled one
// the window colour.
inline void SetFieldEnabled(QWidget* field, bool on) {
  field->setEnabled(on);
  field->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
}

// The index of the checked button of a list (-1: none) and checking one.
template <size_t N>
int CheckedIndex(QRadioButton* const (&items)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (items[i] && items[i]->isChecked()) return static_cast<int>(i);
  return -1;
}
template <size_t N>
void CheckIndex(QRadioButton* const (&items)[N], int index) {
  if (index >= 0 && static_cast<size_t>(index) < N) items[index]->setChecked(true);
}

// Windows colour values (0x00BBGGRR) and Qt colours.
inline QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline int32_t FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A colour panel: a flat button filled with its colour.
void PaintPanel(QWidget* panel, int32_t colour);

}  // namespace dialogkit

// The main window's colour dialog, preset with a colour: true and the chosen
// colour on OK. Tests install a chooser that answers in place of the user.
using TColourChooser = std::function<bool(int32_t& colour)>;
bool ChooseColour(int32_t& colour, QWidget* parent);
void SetColourChooser(TColourChooser chooser);

// "&Hilfe" of the settings dialogs: the main window installs its help (a
// topic number opens the help page); the topic shown last stays for tests.
inline int gLastDialogHelpTopic = 0;
void SetDialogHelp(std::function<void(int)> help);
void ShowDialogHelp(int topic);

// The row of OK (the default button), Cancel and Help at the foot of a
// dialog's layout, named as names gives them: OK runs ok, Cancel rejects the
// dialog, Help shows the help topic.
void AddOkCancelHelp(QDialog* dialog, QBoxLayout* main, int helpTopic,
                     const char* const (&names)[3], QPushButton*& okButton,
                     QPushButton*& cancelButton, QPushButton*& helpButton,
                     std::function<void()> ok);
