// The dialog "Ansicht definieren" of the stored views.
#include "mainwindow/projektmanager_unit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/storedviews.h"
#include "state/drawing.h"
#include "state/window.h"

// Lets the user name views and store the current one, editing only the widgets until OK. Showing
// the dialog runs FormShow, which loads the rows from gViewNames; clicks and typing then adjust
// which edits and whether OK are enabled. Button25Click writes all rows back to gViewNames, while
// Cancel merely closes, since the next FormShow reloads the rows anyway.
TProjektmanager::TProjektmanager(QWidget* parent) : QDialog(parent) {
  setObjectName("Projektmanager");
  setWindowTitle("Ansicht definieren");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  setFixedSize(384, 423);
  auto* outer = new QHBoxLayout(this);
  auto* group = new QGroupBox("Ansichten", this);
  group->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(1);
  grid->addWidget(new QLabel("Nr.", group), 0, 0);
  grid->addWidget(new QLabel("Beschreibung", group), 0, 1);
  // n is at once the view slot, the array index and the grid row: row 0 holds the headings, and
  // element 0 of both arrays stays null.
  for (int n = 1; n <= kViewSlots; ++n) {
    RadioButton[n] = new QRadioButton(QString::number(n), group);
    RadioButton[n]->setObjectName(QString("RadioButton%1").arg(n));
    Edit[n] = new QLineEdit(group);
    Edit[n]->setObjectName(QString("Edit%1").arg(n));
    Edit[n]->setFrame(false);
    Edit[n]->setFixedSize(240, 14);
    grid->addWidget(RadioButton[n], n, 0);
    grid->addWidget(Edit[n], n, 1);
    connect(RadioButton[n], &QRadioButton::clicked, this, [this, n] { RadioButtonClick(n); });
    connect(Edit[n], &QLineEdit::textChanged, this, [this, n] { EditChange(n); });
  }
  outer->addWidget(group);
  auto* buttons = new QVBoxLayout;
  auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
  };
  button(Button25, "Button25", "&OK");
  button(Button26, "Button26", "A&bbrechen");
  button(Button28, "Button28", "&Hilfe");
  buttons->addStretch(1);
  button(Button1, "Button1", "&Löschen");
  outer->addLayout(buttons);
  connect(Button25, &QPushButton::clicked, this, [this] { Button25Click(); });
  connect(Button26, &QPushButton::clicked, this, [this] { Button26Click(); });
  connect(Button28, &QPushButton::clicked, this, [this] { Button28Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TProjektmanager::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TProjektmanager::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Done on hiding, so the menu item is unchecked however the dialog was closed.
  if (Fenster)
    if (QAction* item = Fenster->Action("Ansichtmerken1")) item->setChecked(false);
}

int TProjektmanager::CheckedRow() const {
  for (int n = 1; n <= kViewSlots; ++n)
    if (RadioButton[n]->isChecked()) return n;
  return 0;
}

void TProjektmanager::FormShow() {
  int first = 0;
  for (int n = 1; n <= kViewSlots; ++n) {
    Edit[n]->setText(QString::fromStdString(gViewNames[n]));
    Edit[n]->setEnabled(!gViewNames[n].empty());
    // Proposes the lowest free slot: with views 1, 2 and 4 defined it is 3, with all slots taken
    // it falls back to 1.
    if (first == 0 && gViewNames[n].empty()) first = n;
  }
  if (first == 0) first = 1;
  RadioButton[first]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand.
  RadioButtonClick(first);
  setzeeditstatus();
  Edit[first]->setFocus();
}

void TProjektmanager::setzeeditstatus() {
  for (int n = 1; n <= kViewSlots; ++n) {
    // Tests the stored name, not the typed text: a defined view whose description was just emptied
    // stays editable.
    const bool on = RadioButton[n]->isChecked() || !gViewNames[n].empty();
    Edit[n]->setEnabled(on);
    QPalette p = Edit[n]->palette();
    p.setColor(QPalette::Text, on ? Qt::black : palette().color(QPalette::Inactive, QPalette::WindowText));
    Edit[n]->setPalette(p);
  }
}

void TProjektmanager::RadioButtonClick(int row) {
  // Enabling comes first because a disabled edit cannot take the focus.
  setzeeditstatus();
  Edit[row]->setFocus();
  Button25->setEnabled(!Edit[row]->text().isEmpty());
}

void TProjektmanager::EditChange(int row) {
  // Typing in an unchecked row leaves OK as it is.
  if (RadioButton[row]->isChecked()) Button25->setEnabled(!Edit[row]->text().isEmpty());
}

void TProjektmanager::Button1Click() {
  if (const int row = CheckedRow()) Edit[row]->clear();
  // Clearing the text runs EditChange, which disables OK; it is enabled again so that the deletion
  // can be confirmed.
  Button25->setEnabled(true);
}

void TProjektmanager::Button25Click() {
  // The names go first because the tabs are rebuilt from them.
  for (int n = 1; n <= kViewSlots; ++n) gViewNames[n] = Edit[n]->text().toStdString();
  RefreshViewTabs();
  if (const int row = CheckedRow()) StoreCurrentView(row);
  // The stored views are saved with the drawing.
  gDrawingChanged = 1;
  close();
}

void TProjektmanager::Button26Click() { close(); }
void TProjektmanager::Button28Click() { ShowHelpTopic(525); }
