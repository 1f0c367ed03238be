// The colour chooser and the colour panels of the settings dialogs.
#include "settings/dialogkit.h"

#include <QColorDialog>
#include <algorithm>

#include "platform/numbers.h"
#include "settings/numberinput.h"

namespace {
// Shared helpers of the settings dialogs: choosing and showing colours, passing on help requests,
// reading number fields and building the common button row. The colour chooser and the help
// handler are static objects inside accessor functions, created on first use. A chooser that has
// been set replaces Qt's colour dialog; without a help handler a request only records its topic.
TColourChooser& Chooser() {
  static TColourChooser chooser;
  return chooser;
}
}  // namespace

void dialogkit::PaintPanel(QWidget* panel, int32_t colour) {
  // The property keeps the number itself, while the style sheet only makes it visible.
  panel->setProperty("Colour", colour);
  panel->setStyleSheet(QString("background-color: %1;").arg(ToQColor(colour).name()));
}

bool ChooseColour(int32_t& colour, QWidget* parent) {
  if (Chooser()) return Chooser()(colour);
  const QColor chosen = QColorDialog::getColor(dialogkit::ToQColor(colour), parent, "Farbe");
  // Cancelling gives an invalid colour; the caller's value stays untouched.
  if (!chosen.isValid()) return false;
  colour = dialogkit::FromQColor(chosen);
  return true;
}

void SetColourChooser(TColourChooser chooser) { Chooser() = std::move(chooser); }

namespace {
std::function<void(int)>& Help() {
  static std::function<void(int)> help;
  return help;
}
}  // namespace

void SetDialogHelp(std::function<void(int)> help) { Help() = std::move(help); }

void ShowDialogHelp(int topic) {
  gLastDialogHelpTopic = topic;
  if (Help()) Help()(topic);
}

double dialogkit::FieldReal(const TFSpinEdit* field) {
  double v = 0;
  // The text counts first; Value() steps in only when it is not a number.
  if (!platform::TryStrToFloatAnySeparator(field->text().toStdString(), v)) v = field->Value();
  return v;
}

int32_t dialogkit::FieldInt(const TFSpinEdit* field) {
  int64_t n = 0;
  if (platform::TryStrToInt(field->text().toStdString(), n)) return static_cast<int32_t>(n);
  // Reached when the text is not a whole number; the field's value is then rounded.
  return static_cast<int32_t>(platform::Round(field->Value()));
}

double dialogkit::TypedValue(const TFSpinEdit* field, double minimum, double maximum) {
  std::string text = field->text().toStdString();
  for (char& c : text)
    if (c == ',') c = '.';
  double v = 0;
  if (!platform::TryStrToFloatAnySeparator(text, v)) {
    // Text that is no plain number goes through eingabeberechnen, and the result is parsed again.
    eingabeberechnen(text);
    if (!platform::TryStrToFloatAnySeparator(text, v)) v = field->Value();
  }
  // std::clamp needs minimum <= maximum, which the caller must ensure.
  return std::clamp(v, minimum, maximum);
}

void AddOkCancelHelp(QDialog* dialog, QBoxLayout* main, int helpTopic,
                     const char* const (&names)[3], QPushButton*& okButton,
                     QPushButton*& cancelButton, QPushButton*& helpButton,
                     std::function<void()> ok) {
  auto* row = new QHBoxLayout;
  okButton = dialogkit::Button(dialog, names[0], "&OK");
  okButton->setDefault(true);
  cancelButton = dialogkit::Button(dialog, names[1], "A&bbrechen");
  helpButton = dialogkit::Button(dialog, names[2], "&Hilfe");
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  row->addWidget(helpButton);
  main->addLayout(row);
  // Nothing closes the dialog after ok, so the callback has to call accept(). With the dialog as
  // context the connection ends when it is destroyed.
  QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
  QObject::connect(helpButton, &QPushButton::clicked, dialog,
                   [helpTopic] { ShowDialogHelp(helpTopic); });
}
