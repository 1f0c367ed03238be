// Modal showing of the annotation windows and the number input.
#include "annotation/modal.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/numbers.h"
#include "tools/eingabefenster.h"

namespace {
ModalRunner gRunner;
NumberAsker gAsker;
}  // namespace

int RunModal(QDialog& dialog) {
  if (gRunner) return gRunner(dialog);
  return dialog.exec();
}

void SetModalRunner(ModalRunner runner) { gRunner = std::move(runner); }

double AskNumber(const TNumberQuery& query) {
  if (gAsker) return gAsker(query);
  // The tools' shared number dialog: "&OK" leaves the clamped value in
  // gInputValue, "A&bbrechen" leaves 0 there.
  TEingabefenster& d = InputDialog();
  d.setWindowTitle(QString::fromStdString(query.caption));
  d.Label1->setText(QString::fromStdString(query.prompt));
  d.Label2->setText(QString::fromStdString(query.unit));
  d.Label2->adjustSize();
  gInputMin = query.minimum;
  gInputMax = query.maximum;
  d.Edit1->setText(QString::fromStdString(platform::FloatToText(query.value)));
  gInputValue = 0.0;
  if (RunModal(d) != 1) return 0.0;
  return gInputValue;
}

void SetNumberAsker(NumberAsker asker) { gAsker = std::move(asker); }
