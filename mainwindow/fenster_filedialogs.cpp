// The file dialogs the main window shows: image export and save options,
// created by name as the window's transient dialog, and the two dialogs of
// the drawing readers (load interruption, missing hatches).
#include "mainwindow/fenster_filedialogs.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

#include "files/imageexportdialog.h"
#include "files/loaddialogs.h"
#include "files/saveoptionsdialog.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/settingspass.h"
#include "settings/settingsfile.h"

namespace {

// Follows the Escape key for the readers, which ask while they read.
class TEscapeWatch : public QObject {
 public:
  bool down = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
        down = event->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(watched, event);
  }
};

TEscapeWatch& EscapeWatch() {
  static TEscapeWatch* watch = [] {
    auto* w = new TEscapeWatch;
    if (qApp) {
      w->setParent(qApp);
      qApp->installEventFilter(w);
    }
    return w;
  }();
  return *watch;
}

template <typename T>
void RegisterTransient(const std::string& name) {
  static QPointer<QWidget> form;
  TDialogClass cls;
  cls.Create = [] { return static_cast<QWidget*>(new T); };
  cls.SetFormVariable = [](QWidget* w) { form = w; };
  cls.FormVariable = []() -> QWidget* { return form.data(); };
  cls.PermanentInstance = []() -> QWidget* { return nullptr; };
  RegisterDialogClass(name, std::move(cls));
}

// Creates the transient dialog of the name and runs it modally; freed afterwards.
template <typename T>
void RunTransient(const std::string& name) {
  RegisterTransient<T>(name);
  if (!CreateDialogByName(name) || !Fenster) return;
  if (auto* dialog = dynamic_cast<T*>(Fenster->TransientDialog.data())) {
    dialog->OnHelp = ShowHelpTopic;
    dialog->exec();
  }
  FreeTransientDialog();
}

}  // namespace

void AlsBildSpeichern1Click() { RunTransient<TBilddialog>("bilddialog"); }

void Speichern1Click() {
  RunTransient<TSpeicherung>("speicherung");
  // The end-of-program choice and the deletion of the autosave copies are
  // read from the options the window keeps.
  LoadSaveOptions(gSaveOptions);
}

bool TFenster::EscapeKeyDown() { return EscapeWatch().down; }

int TFenster::AskLoadAbort() {
  EscapeWatch().down = false;
  return RunLoadInterruptionDialog(this, ShowHelpTopic);
}

void TFenster::ShowMissingHatches(const std::string& label, const std::vector<std::string>& names) {
  ShowMissingHatchesDialog(this, label, names);
}
