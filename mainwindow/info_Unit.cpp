// The about box and the update check.
#include "mainwindow/info_Unit.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdio>

#include "mainwindow/dialogs.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "resources/stringtable.h"
#include "state/settings.h"
#include "state/tools.h"

namespace {

// The pointer empties itself when the dialog is destroyed, so a reader of the form variable gets
// null afterwards and no dangling address. As a function-local static it is built on first use.
QPointer<QWidget>& FormVariable() {
  static QPointer<QWidget> form;
  return form;
}

}  // namespace

Tinfo::Tinfo(QWidget* parent) : QDialog(parent) {
  setObjectName("info");
  setWindowTitle(QString::fromStdString(LoadStringById(50000)));
  auto* layout = new QVBoxLayout(this);
  subversion = new QLabel(QString::fromStdString(LoadStringById(50020)), this);
  subversion->setObjectName("subversion");
  version = new QLabel("Version 7.04", this);
  version->setObjectName("version");
  Label4 = new QLabel("Build 23.02.2016", this);
  Label4->setObjectName("Label4");
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setPlainText(QString::fromStdString(LoadStringById(50030) + "\r\n" + LoadStringById(50040)));
  CheckBox1 = new QCheckBox("Beim Start automatisch nach neuen Versionen suchen (erfordert Internetzugang)", this);
  CheckBox1->setObjectName("CheckBox1");
  Label5 = new QLabel("Import von CAD-Zeichnungen mit eigener Bibliothek", this);
  Label5->setObjectName("Label5");
  for (QWidget* w : {static_cast<QWidget*>(subversion), static_cast<QWidget*>(version),
                     static_cast<QWidget*>(Label4), static_cast<QWidget*>(RichEdit1),
                     static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(Label5)})
    layout->addWidget(w);
  // Created without a parent; addLayout below hands the row to the dialog's layout, which then
  // owns it.
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("Button1");
  // Enter presses this button, so it stores the switch just as a click does.
  ok->setDefault(true);
  auto* help = new QPushButton("&Hilfe", this);
  help->setObjectName("Button2");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(help, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// Run from showEvent, so a tick changed but not confirmed is replaced by the stored setting when
// the box is shown again.
void Tinfo::FormShow() {
  CheckBox1->setChecked(gUpdateCheckOn);
  QFont f = Label5->font();
  f.setUnderline(true);
  Label5->setFont(f);
}

// The setting is written before accept(), which closes the box by way of done().
void Tinfo::Button1Click() {
  gUpdateCheckOn = CheckBox1->isChecked();
  accept();
}

void Tinfo::Button2Click() { ShowHelpTopic(10904); }

void Tinfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// QDialog sends accept() and reject() through here, so the redraw flag is set whether the box was
// confirmed or cancelled.
void Tinfo::done(int result) {
  // The next click into the drawing area waits for the redraw the box leaves.
  gRedrawPending = 1;
  QDialog::done(result);
}

// The dialog is created without a parent, and no permanent instance is offered. The form
// variable's setter and getter share the one static pointer above.
void RegisterInfoDialog() {
  TDialogClass cls;
  cls.Create = []() -> QWidget* { return new Tinfo; };
  cls.SetFormVariable = [](QWidget* w) { FormVariable() = w; };
  cls.FormVariable = []() -> QWidget* { return FormVariable().data(); };
  cls.PermanentInstance = []() -> QWidget* { return nullptr; };
  RegisterDialogClass("info", std::move(cls));
}

std::string UpdateRequestAddress(const std::string& page, int year, int month, int day, int hour,
                                 int minute, int second, int millisecond) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d%03d", year, month, day, hour, minute,
                second, millisecond);
  return page + "?timestamp=" + stamp;
}

void checkupdate() {
  if (!gUpdateCheckOn) return;
  try {
    // Date and time come from a single clock reading; two readings around midnight could pair the
    // old day with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // No update site exists: the address is built as the check would load
    // it, and nothing is sent.
    gLastUpdateRequest = UpdateRequestAddress("update.html", d.year(), d.month(), d.day(), t.hour(),
                                              t.minute(), t.second(), t.msec());
  } catch (...) {
  }
}

int UpdatePageLoaded(const std::string& html) {
  try {
    int c = 0;
    const std::size_t p = html.find("A70");
    if (p != std::string::npos) {
      // The number starts one character after the three-character marker: in "A70=7050" found at
      // 0, substr(4, 4) yields "7050". Without this test, substr would throw when the page ends
      // right at the marker.
      if (p + 4 > html.size()) return 0;
      const std::string digits = html.substr(p + 4, 4);
      int64_t value = 0;
      if (!platform::TryStrToInt(digits, value)) return 0;
      c = static_cast<int>(value);
    }
    // With 7050 against 7040 the message names 7.05; a decimal comma becomes a point, matching the
    // version label. An equal or lower number shows nothing.
    if (c > kProgramVersion) {
      std::string shown = platform::FloatToText(c / 1000.0);
      if (const std::size_t comma = shown.find(','); comma != std::string::npos) shown[comma] = '.';
      platform::ShowMessage(platform::MsgType::Information,
                            "Es steht ein kostenloses Update auf Version " + shown +
                                " zum Download bereit.\n\r\n\rMöchten Sie die Supportseite besuchen?",
                            platform::MsgButtons::YesNo);
    }
    // The number read is returned even when it is not newer; without a marker it is still 0.
    return c;
  } catch (...) {
    return 0;
  }
}
