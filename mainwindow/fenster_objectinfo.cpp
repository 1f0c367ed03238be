// The information forms created by name as the main window's transient
// dialog (the window keeps one and frees it when the next is made), and the
// help topics of their "&Hilfe" buttons.
#include "mainwindow/fenster_objectinfo.h"

#include <QPointer>
#include <map>
#include <string>

#include "editing/objectinfo.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"

namespace {

// The form variable of each information form.
std::map<std::string, QPointer<QWidget>>& FormVariables() {
  static std::map<std::string, QPointer<QWidget>> forms;
  return forms;
}

void RegisterInformationForm(const std::string& name) {
  TDialogClass cls;
  cls.Create = [name]() -> QWidget* { return NewInformationDialog(name); };
  cls.SetFormVariable = [name](QWidget* w) { FormVariables()[name] = w; };
  cls.FormVariable = [name]() -> QWidget* { return FormVariables()[name].data(); };
  cls.PermanentInstance = []() -> QWidget* { return nullptr; };
  RegisterDialogClass(name, std::move(cls));
}

}  // namespace

void InstallObjectInformation() {
  gShowInfoHelp = ShowHelpTopic;
  // The dimension dialog is made by name from the first show on (it lists
  // the dimension profiles).
  RegisterInformationForm("vermassung");
  gCreateInformationDialog = [](const std::string& name) -> QDialog* {
    // Registered when first needed, so that the table holds the class even
    // after a reset of the registered classes.
    RegisterInformationForm(name);
    if (!CreateDialogByName(name) || !Fenster) return nullptr;
    return qobject_cast<QDialog*>(Fenster->TransientDialog.data());
  };
}
