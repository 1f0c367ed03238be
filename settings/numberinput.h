// Normalisation of the numbers typed into edit, spin and combo fields: either
// decimal separator is accepted, a missing leading zero is added, an
// arithmetic expression is evaluated, the value is clamped to the caller's
// range and written back with the system's decimal separator, so that the
// separator-dependent conversions accept it. No routine raises: what cannot
// be read becomes 0 (and the field gets the focus, so the user sees where).
#pragma once
#include <string>

#include "settings/expression.h"

class QComboBox;
class QLineEdit;
class TFSpinEdit;

// The main window's expression parser.
inline TMathParser MathParser1;

// Replaces an expression text by its value (15 significant digits, the
// system's separator); "0" when the parser rejects it.
void eingabeberechnen(std::string& text);

// Plain edits: normalises the text and writes it back.
void NormaliseEditNumber(QLineEdit* edit, double minimum, double maximum);
// Spin fields: as NormaliseEditNumber through the field's value, which ends
// rounded to four decimals.
void NormaliseNumberInput(TFSpinEdit* edit, double minimum, double maximum);
// Combo boxes with numbers: only the separator; no expressions.
void NormaliseComboNumber(QComboBox* combo, double minimum, double maximum);
// The clamped value of the edit as NormaliseEditNumber would read it; the
// edit's text and focus stay.
double ReadEditNumber(const QLineEdit* edit, double minimum, double maximum);

