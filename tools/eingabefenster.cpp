// The one-value input dialog of the tools.
#include "tools/eingabefenster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "state/tools.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

namespace {

// The stored result: the nearest multiple of 1/10000, an exact half to the
// even multiple.
double RoundToFourDecimals(double v) { return static_cast<double>(platform::Round(v * 10000.0)) / 10000.0; }

// The dialog made on demand while the program's own does not exist; it
// belongs to the main window and goes with it.
QPointer<TEingabefenster>& SpareDialog() {
  static QPointer<TEingabefenster> dialog;
  return dialog;
}

}  // namespace

bool ReadInputNumber(const std::string& text, double& value) {
  std::string t;
  for (char c : text)
    if (c != ' ') t.push_back(c == ',' ? '.' : c);
  if (t.empty()) return false;
  if (t[0] == '.') t.insert(t.begin(), '0');
  try {
    MathParser1.ParseString = t;
    MathParser1.Parse();
    if (MathParser1.ParseError) return false;
    const double v = static_cast<double>(MathParser1.ParseValue);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
  } catch (...) {
    return false;
  }
}

TEingabefenster::TEingabefenster(QWidget* parent) : QDialog(parent) {
  setObjectName("Eingabefenster");
  setFixedSize(283, 111);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 8, 265, 33);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Edit1 = new QLineEdit("0", this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(8, 48, 97, 21);
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->move(112, 50);
  Button1 = new QPushButton("&OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(8, 80, 65, 21);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  BitBtn2 = new QPushButton("A&bbrechen", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(208, 80, 65, 21);
  BitBtn2->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TEingabefenster::~TEingabefenster() {
  if (Eingabefenster == this) Eingabefenster = nullptr;
}

void TEingabefenster::Button1Click() {
  const std::string typed = Edit1->text().toStdString();
  double v = 0.0;
  if (!ReadInputNumber(typed, v)) {
    platform::ShowMessage(platform::MsgType::Error,
                          "\"" + typed + "\" ist keine gültige Zahl. Bitte geben Sie eine Zahl ein.");
    Edit1->setFocus();
    Edit1->selectAll();
    return;
  }
  if (v < gInputMin) v = gInputMin;
  if (v > gInputMax) v = gInputMax;
  Edit1->setText(QString::fromStdString(platform::FloatToText(v)));
  gInputValue = RoundToFourDecimals(v);
  done(1);
}

void TEingabefenster::BitBtn2Click() {
  gInputValue = 0.0;
  done(2);
}

void TEingabefenster::reject() { BitBtn2Click(); }

void TEingabefenster::showEvent(QShowEvent* event) {
  // The crosshair confinement of the drawing area is released so that the
  // pointer can reach the dialog.
  ToolCursorClip(false);
  QDialog::showEvent(event);
  Edit1->setFocus();
  Edit1->selectAll();
}

void TEingabefenster::done(int result) {
  // The click that closed the dialog does not reach the tool underneath.
  gRedrawPending = 1;
  QDialog::done(result);
}

TEingabefenster& InputDialog() {
  if (Eingabefenster) return *Eingabefenster;
  if (!SpareDialog()) SpareDialog() = new TEingabefenster(dynamic_cast<QWidget*>(ToolWindow()));
  return *SpareDialog();
}
