// File dialogs over QFileDialog, with a replaceable responder for tests.
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace platform {

namespace {
// Turns a request for a file name into a modal Qt dialog, or hands it to an installed responder,
// and gives back the path and the position of the filter in use. The responder is one process-wide
// object, created on first use, which SetFileDialogResponder replaces and AskFileName looks at
// before it touches any widget. Filters arrive as text and patterns split by "|"; QtFileFilter
// rewrites them for Qt, and AskFileName later maps Qt's answer back to a position in that list.
FileDialogResponder& InstalledFileDialogResponder() {
  static FileDialogResponder responder;
  return responder;
}
}  // namespace

// "Text|*.a;*.B" becomes "Text (*.a *.A *.B *.b)": forms that coincide go in once. A last part
// without a partner is dropped, and an empty filter gives "".
std::string QtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  // The dialog compares names with the patterns case-sensitively: each
  // pattern goes in as given, in lower and in upper case. Its text keeps its
  // own wording; the dialog shows only the text (HideNameFilterDetails).
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QRegularExpression("[;, ]"), Qt::SkipEmptyParts))
      for (const QString& form : {p, p.toLower(), p.toUpper()})
        if (!patterns.contains(form)) patterns << form;
    entries << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;").toStdString();
}

bool AskFileName(const FileDialogRequest& request, std::string& chosen) {
  // Runs ahead of the responder and of the dialog's creation, because directoryEntered reports
  // only folders the user enters, not the start folder.
  if (request.folderChanged && !request.folder.empty()) request.folderChanged(request.folder);
  if (InstalledFileDialogResponder()) return InstalledFileDialogResponder()(request, chosen);
  // Widgets need a QApplication; without one the caller sees the same result as a cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  std::unique_ptr<QFileDialog> made;
  if (request.makeDialog) made = request.makeDialog(QApplication::activeWindow());
  if (!made) made = std::make_unique<QFileDialog>(QApplication::activeWindow());
  QFileDialog& dialog = *made;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.title.empty()) dialog.setWindowTitle(QString::fromStdString(request.title));
  if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
  if (!request.filter.empty()) {
    const QStringList filters = QString::fromStdString(QtFileFilter(request.filter)).split(";;");
    dialog.setNameFilters(filters);
    if (request.startFilter >= 1 && request.startFilter <= filters.size())
      dialog.selectNameFilter(filters[request.startFilter - 1]);
  }
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  // The lambda may hold request by reference because exec() blocks and the dialog dies before this
  // function returns.
  if (request.folderChanged)
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [&request](const QString& folder) { request.folderChanged(folder.toStdString()); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front().toStdString();
  if (request.chosenFilter) {
    // With the details hidden the dialog names the chosen filter by its text alone.
    const QString picked = dialog.selectedNameFilter();
    // -1 when the full entry is not found; then the texts at the even positions are compared, so a
    // match at parts[2] gives index 1 and reports 2. With no match at all, 0 is reported.
    qsizetype index = dialog.nameFilters().indexOf(picked);
    const QStringList parts = QString::fromStdString(request.filter).split('|');
    for (qsizetype i = 0; index < 0 && i < parts.size(); i += 2)
      if (parts[i] == picked) index = i / 2;
    *request.chosenFilter = static_cast<int>(index) + 1;
  }
  return true;
}

void SetFileDialogResponder(FileDialogResponder responder) {
  // An empty responder tests false in AskFileName, which brings the dialog back.
  InstalledFileDialogResponder() = std::move(responder);
}

}  // namespace platform
