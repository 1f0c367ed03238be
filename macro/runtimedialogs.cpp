// Run-time dialogs of a macro, the input window, starting programs and the
// recursive file search.
#include "macro/runtimedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QUrl>

#include "kernel/host.h"
#include "macro/executor.h"
#include "macro/macrostate.h"
#include "state/settings.h"

// Returns the position from 0, or -1 when nothing is chosen. MacroDialogButtonClick() adds 1, so
// the macro sees 0 for no choice.
int TMacroRadioGroup::ItemIndex() const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

TMacroDialog::TMacroDialog(QWidget* parent) : QDialog(parent) {}

void DestroyMacroDialog() {
  if (!gMacroDialog) return;
  TMacroDialog* dialog = gMacroDialog;
  // The global is cleared first, so code running from here on no longer finds the dialog. The
  // object itself is deleted by the event loop, which allows a call from within one of the
  // dialog's own signals.
  gMacroDialog = nullptr;
  dialog->hide();
  dialog->deleteLater();
}

namespace {

// Gives the place counted from 1, or 0 if the control is not in the list. As a template it
// compares a pressed QAbstractButton with lists of different button types.
template <typename List, typename Control>
int NumberIn(const List& list, Control* control) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == control) return static_cast<int>(i) + 1;
  return 0;
}

std::string N(size_t i) { return std::to_string(i + 1); }

}  // namespace

// Copies the state of all controls into macro variables and then closes the dialog. Numbers count
// from 1: the second edit field fills "psedit2", and a list without a selection yields -1 + 1 = 0.
void MacroDialogButtonClick(QAbstractButton* pressed) {
  TMacroDialog* d = gMacroDialog;
  if (!d) return;
  // Both button variables are set on each press. The one whose list does not hold the pressed
  // button gets 0, which tells the macro which kind was used and removes the number of an earlier
  // press.
  MacroSetVariable("psbutton", MacroIntText(NumberIn(d->Buttons, pressed)));
  MacroSetVariable("psimagebutton", MacroIntText(NumberIn(d->ImageButtons, pressed)));
  if (!d->RadioButtons.empty()) {
    int checked = 0;
    for (size_t i = 0; i < d->RadioButtons.size(); ++i)
      if (d->RadioButtons[i]->isChecked()) checked = static_cast<int>(i) + 1;
    MacroSetVariable("psradiobutton", MacroIntText(checked));
  }
  for (size_t i = 0; i < d->Edits.size(); ++i)
    MacroSetVariable("psedit" + N(i), d->Edits[i]->text().toStdString());
  for (size_t i = 0; i < d->SpinEdits.size(); ++i)
    MacroSetVariable("psspinedit" + N(i), MacroNumberText(d->SpinEdits[i]->value()));
  for (size_t i = 0; i < d->CheckBoxes.size(); ++i)
    MacroSetVariable("pscheck" + N(i), d->CheckBoxes[i]->isChecked() ? "-1" : "0");
  for (size_t i = 0; i < d->ComboBoxes.size(); ++i)
    MacroSetVariable("pscombobox" + N(i), MacroIntText(d->ComboBoxes[i]->currentIndex() + 1));
  for (size_t i = 0; i < d->ListBoxes.size(); ++i)
    MacroSetVariable("pslistbox" + N(i), MacroIntText(d->ListBoxes[i]->currentRow() + 1));
  for (size_t i = 0; i < d->RadioGroups.size(); ++i)
    MacroSetVariable("psradiogroup" + N(i), MacroIntText(d->RadioGroups[i]->ItemIndex() + 1));
  d->accept();
}

void MacroDialogHelpClick() {
  // The two parts are joined without a separator, so gMacroFolder has to end in a slash.
  const std::string path = gMacroFolder + gMacroHelpFile;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// ---------------------------------------------------------------------------
// The input window

TDateneingabe::TDateneingabe(QWidget* parent) : QDialog(parent) {
  setObjectName("Dateneingabe");
  setWindowTitle("Dateneingabe");
  setFixedSize(335, 95);
  Frage = new QLabel(this);
  Frage->setObjectName("Frage");
  Frage->setGeometry(8, 8, 321, 17);
  Antwort = new QLineEdit(this);
  Antwort->setObjectName("Antwort");
  Antwort->setGeometry(8, 28, 321, 21);
  Button1 = new QPushButton("&OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(130, 60, 75, 25);
  // As the default button it also answers to Enter in the input field.
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TDateneingabe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window is reused, so the focus may still be on the button from the last question.
  Antwort->setFocus();
}

std::string AskMacroInput(const std::string& question) {
  static TDateneingabe* window = nullptr;
  // Made once and kept: no parent, since the window active now may go
  // before the program does and would take this one with it.
  if (!window) window = new TDateneingabe(nullptr);
  window->setWindowTitle("Dateneingabe");
  window->Frage->setText(QString::fromStdString(question));
  // Removes the answer to the previous question, which would otherwise be returned if the user
  // closes the window without typing.
  window->Antwort->clear();
  window->exec();
  // The result of exec() is not consulted: whatever stands in the field is the answer, also when
  // the window was closed without OK.
  return window->Antwort->text().toStdString();
}

// ---------------------------------------------------------------------------
// Starting programs

namespace {

// How the desktop would start a file: a program directly, any other file
// through the desktop's opener. False (with the code) when nothing can.
bool StartCommand(const std::string& file, const std::string& parameters, QString& program,
                  QStringList& arguments, int& failure) {
  const QString name = QString::fromStdString(file);
  const QFileInfo info(name);
  // Quotes keep words together: the parameters a "b c" become the two arguments a and b c.
  arguments = QProcess::splitCommand(QString::fromStdString(parameters));
  if (info.exists() && info.isFile() && info.isExecutable()) {
    program = info.absoluteFilePath();
    return true;
  }
  if (!info.exists()) {
    // A bare program name is looked up on the search path.
    const QString found = name.contains('/') ? QString() : QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
      failure = -2;
      return false;
    }
    program = found;
    return true;
  }
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  // The file exists but is not executable. Without an opener, or for a folder, the answer is -3.
  if (opener.isEmpty() || info.isDir()) {
    failure = -3;
    return false;
  }
  program = opener;
  // The opener receives the file's path alone; the split parameters are replaced.
  arguments = QStringList{info.absoluteFilePath()};
  return true;
}

}  // namespace

// Returns 1 when the program ended or the wait was aborted, 0 when waiting failed, -1 when the
// program did not start, and -2 or -3 from StartCommand().
int MacroExecuteAndWait(const std::string& file, const std::string& parameters) {
  QString program;
  QStringList arguments;
  int failure = -1;
  if (!StartCommand(file, parameters, program, arguments, failure)) return failure;
  // Created on the heap because it may have to outlive this function when the wait is aborted.
  auto* process = new QProcess();
  process->start(program, arguments);
  if (!process->waitForStarted(5000)) {
    delete process;
    return -1;
  }
  int result = 1;
  while (true) {
    // Waiting in slices of 20 ms lets the loop handle messages and the Escape key in between, so
    // the windows stay responsive.
    if (process->waitForFinished(20)) break;
    if (process->state() == QProcess::NotRunning) break;
    // A slice that ran out reports Timedout, the normal case while the program is still working.
    // Other errors, apart from UnknownError, end the wait.
    if (process->error() != QProcess::Timedout && process->error() != QProcess::UnknownError) {
      result = 0;
      break;
    }
    Host().ProcessPendingMessages();
    // Escape counts only while a window of this application is active; pressed in the started
    // program, it belongs to that program.
    if (QApplication::activeWindow() && Host().EscapeKeyDown()) gMacroAbort = true;
    if (gMacroAbort) break;
  }
  // Deleting a QProcess whose program is still running would kill the program.
  if (process->state() != QProcess::NotRunning) {
    // The program runs on after the wait; the process object goes when it ends.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  } else {
    delete process;
  }
  return result;
}

bool MacroOpenFile(const std::string& file, const std::string& parameters) {
  QString program;
  QStringList arguments;
  int failure = -1;
  if (!StartCommand(file, parameters, program, arguments, failure)) return false;
  // A detached program is independent of this one, so no process object has to be kept; true means
  // that it was started.
  return QProcess::startDetached(program, arguments);
}

// ---------------------------------------------------------------------------
// File search

void MacroFindAllFiles(const std::string& path, std::vector<std::string>& list) {
  const QFileInfo info(QString::fromStdString(path));
  QString folder = info.path();
  if (!folder.endsWith('/')) folder += '/';
  const QDir dir(folder);
  const QFileInfoList files =
      dir.entryInfoList(QStringList{info.fileName()}, QDir::Files | QDir::Hidden,
                        QDir::Name);
  // Results are appended and the list is not cleared, which lets the recursive calls share it.
  // Files of a folder come before those of its subfolders, each group sorted by name.
  for (const QFileInfo& f : files) list.push_back((folder + f.fileName()).toStdString());
  const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& sub : folders) {
    // A linked folder may point back to one of its parents, and following it could repeat the
    // search without end.
    if (sub.fileName().startsWith('.') || sub.isSymLink()) continue;
    MacroFindAllFiles((folder + sub.fileName() + "/" + info.fileName()).toStdString(), list);
  }
}
