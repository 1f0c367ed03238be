// The folder chooser (see pathdialog.h).
#include "settings/pathdialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {
// Lets the user pick a folder in a Qt dialog, or takes the answer from an installed responder
// instead. The setters store their values and, while the dialog is open, pass them on to it
// through shown_. Execute builds the dialog from the stored values, runs OnInit and the modal
// loop, and keeps the chosen folder or puts the former one back.
TPathDialogResponder& Responder() {
  static TPathDialogResponder responder;
  return responder;
}

// Null when the dialog has no button box or no Open button, so callers test the result.
QPushButton* OkButton(QFileDialog* d) {
  auto* box = d->findChild<QDialogButtonBox*>();
  return box ? box->button(QDialogButtonBox::Open) : nullptr;
}
}  // namespace

void SetPathDialogResponder(TPathDialogResponder responder) { Responder() = std::move(responder); }

TPathDialog::TPathDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

void TPathDialog::SetStatusText(const std::string& text) {
  statusText_ = text;
  if (shown_)
    if (auto* label = shown_->findChild<QLabel*>("StatusText"))
      label->setText(QString::fromStdString(text));
}

void TPathDialog::SetPathName(const std::string& path) {
  pathName_ = path;
  if (shown_) shown_->setDirectory(QString::fromStdString(path));
}

void TPathDialog::SetEnableOk(bool enable) {
  enableOk_ = enable;
  if (shown_)
    if (QPushButton* ok = OkButton(shown_)) ok->setEnabled(enable);
}

bool TPathDialog::Execute() {
  if (Responder()) {
    std::string chosen;
    if (!Responder()(*this, chosen)) return false;
    pathName_ = chosen;
    return true;
  }
  QFileDialog dialog(owner_, QString::fromStdString(Title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // The status line needs a dialog of our own rather than the desktop's.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!pathName_.empty()) dialog.setDirectory(QString::fromStdString(pathName_));
  const bool status = Options.count(TPathOption::poStatusText) || !statusText_.empty();
  if (status && dialog.layout()) {
    auto* label = new QLabel(QString::fromStdString(statusText_), &dialog);
    label->setObjectName("StatusText");
    dialog.layout()->addWidget(label);
  }
  // The selection handler below overwrites pathName_ while the user browses; a cancelled dialog
  // needs the value from before.
  const std::string before = pathName_;
  // Set before OnInit runs, so that setters called there reach the open dialog.
  shown_ = &dialog;
  if (QPushButton* ok = OkButton(&dialog)) ok->setEnabled(enableOk_);
  QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& path) {
    if (!OnSelChanged) return;
    pathName_ = path.toStdString();
    OnSelChanged(this);
  });
  if (OnInit) OnInit(this);
  const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // The dialog is a local object; later setter calls must not reach it.
  shown_ = nullptr;
  if (!ok) {
    pathName_ = before;
    return false;
  }
  pathName_ = dialog.selectedFiles().first().toStdString();
  return true;
}
