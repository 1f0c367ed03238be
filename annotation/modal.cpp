// Modal showing of the annotation windows and the number input.
#include "annotation/modal.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
  QDialog dialog;
  dialog.setObjectName("Eingabefenster");
  dialog.setWindowTitle(QString::fromStdString(query.caption));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString::fromStdString(query.prompt), &dialog));
  auto* row = new QHBoxLayout;
  auto* box = new QDoubleSpinBox(&dialog);
  box->setObjectName("Edit1");
  box->setDecimals(4);
  box->setRange(query.minimum, query.maximum);
  box->setValue(query.value);
  row->addWidget(box);
  row->addWidget(new QLabel(QString::fromStdString(query.unit), &dialog));
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (RunModal(dialog) != QDialog::Accepted) return 0.0;
  return box->value();
}

void SetNumberAsker(NumberAsker asker) { gAsker = std::move(asker); }
