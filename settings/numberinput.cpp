// Numeric input normalisation.
#include "settings/numberinput.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/numbers.h"
#include "settings/spinfield.h"

namespace {

void ReplaceAll(std::string& t, char from, char to) {
  for (char& c : t)
    if (c == from) c = to;
}

// Only the first match changes, so "1.2.3" still holds a second separator when the conversion sees
// it.
void ReplaceFirst(std::string& t, char from, char to) {
  if (auto p = t.find(from); p != std::string::npos) t[p] = to;
}

// Step 3: the separator as the system writes it.
void SeparatorToLocale(std::string& t) {
  if (platform::DecimalSeparator() == '.')
    ReplaceFirst(t, ',', '.');
  else
    ReplaceFirst(t, '.', ',');
}

// The value of an expression text, 15 significant digits; false when the
// parser rejects it.
bool EvaluateText(std::string& text) {
  // Works on the shared MathParser1, whose previous text and result are overwritten. The text is
  // replaced only after a successful parse; after a parser error or an exception it stays as it
  // was, and the callers put "0" in its place.
  try {
    MathParser1.ParseString = text;
    MathParser1.Parse();
    if (MathParser1.ParseError) return false;
    text = platform::FloatToText(static_cast<double>(MathParser1.ParseValue));
    return true;
  } catch (...) {
    return false;
  }
}

// Steps 2 to 4 of the edit normalisation; refused tells that the text was an
// expression the parser rejected (the text is then "0").
std::string PrepareEditText(std::string t, bool* refused = nullptr) {
  // Empty text, "0" and a lone "-" bypass the parser and so do not count as refused. Empty text
  // becomes "0" further down, while "-" reaches the caller's conversion unchanged.
  if (!t.empty() && t != "0" && t != "-") {
    ReplaceAll(t, ',', '.');
    // The zero is added only at the very start of the text: ",5+1" becomes "0.5+1" and evaluates
    // to 1.5.
    if (t[0] == '.') t.insert(t.begin(), '0');
    if (!EvaluateText(t)) {
      t = "0";
      if (refused) *refused = true;
    }
  }
  SeparatorToLocale(t);
  if (t.empty()) t = "0";
  return t;
}

double Clamp(double v, double minimum, double maximum) {
  if (v < minimum) return minimum;
  if (v > maximum) return maximum;
  return v;
}

}  // namespace

void eingabeberechnen(std::string& text) {
  if (!EvaluateText(text)) text = "0";
}

void NormaliseEditNumber(QLineEdit* edit, double minimum, double maximum) {
  if (!edit) return;
  const std::string t = PrepareEditText(edit->text().toStdString());
  double v = 0;
  if (!platform::TryStrToFloat(t, v)) {
    edit->setFocus();
    edit->setText("0");
    return;
  }
  // Text within the range is written back as prepared. Outside it the nearer limit is written: 12
  // with a range of 0 to 10 gives 10.
  if (v >= minimum && v <= maximum)
    edit->setText(QString::fromStdString(t));
  else
    edit->setText(QString::fromStdString(platform::FloatToText(Clamp(v, minimum, maximum))));
}

void NormaliseNumberInput(TFSpinEdit* edit, double minimum, double maximum) {
  if (!edit) return;
  const std::string typed = edit->text().toStdString();
  bool refused = false;
  const std::string t = PrepareEditText(typed, &refused);
  double v = 0;
  if (refused) {
    // A failed expression never becomes 0: the field keeps its value.
    edit->RefuseEntry();
    return;
  }
  if (!platform::TryStrToFloat(t, v)) {
    edit->setFocus();
    edit->SetValue(0);
  } else if (v < minimum || v > maximum) {
    edit->SetValue(static_cast<float>(Clamp(v, minimum, maximum)));
  } else if (t != typed) {
    edit->setText(QString::fromStdString(t));
  }
  // Reading the value back from the field lets one rounding step serve every branch that did not
  // return: 0.12346 becomes 1234.6, rounds to 1235 and is stored as 0.1235.
  const double value = edit->Value();
  edit->SetValue(static_cast<float>(platform::Round(value * 10000.0) / 10000.0));
}

void NormaliseComboNumber(QComboBox* combo, double minimum, double maximum) {
  if (!combo) return;
  std::string t = combo->currentText().toStdString();
  SeparatorToLocale(t);
  if (t.empty()) t = "0";
  double v = 0;
  if (!platform::TryStrToFloat(t, v)) {
    combo->setFocus();
    v = 0;
  }
  combo->setCurrentText(QString::fromStdString(platform::FloatToText(Clamp(v, minimum, maximum))));
}

double ReadEditNumber(const QLineEdit* edit, double minimum, double maximum) {
  if (!edit) return 0;
  std::string t = edit->text().toStdString();
  if (t.empty() || t == "0" || t == "-") return 0;
  ReplaceAll(t, ',', '.');
  // A rejected expression turns into "0" here and is then clamped like any other number; "3*4"
  // with a maximum of 10 returns 10.
  eingabeberechnen(t);
  SeparatorToLocale(t);
  if (t.empty()) return 0;
  double v = 0;
  if (!platform::TryStrToFloat(t, v)) return 0;
  return Clamp(v, minimum, maximum);
}

