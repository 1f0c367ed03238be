// The symbol information dialog.
#include "files/symbolinfodialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "files/symbolinfo.h"
#include "platform/messages.h"
#include "settings/dialogkit.h"

namespace {
using dialogkit::Q;
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

TSymbolinfo::TSymbolinfo(QWidget* parent) : QDialog(parent) {
  setObjectName("Symbolinfo");
  setWindowTitle("Symbolinformationen");
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComboBox3 = new QComboBox(this);
  ComboBox3->setObjectName("ComboBox3");
  ComboBox3->setToolTip("Eingabemasken");
  top->addWidget(ComboBox3, 1);
  Edit[21] = new QLineEdit(this);
  Edit[21]->setObjectName("Edit21");
  Edit[21]->hide();
  top->addWidget(Edit[21], 1);
  outer->addLayout(top);

  auto* grid = new QGridLayout;
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    Label[n] = new QLabel(this);
    Label[n]->setObjectName(QString("Label%1").arg(n));
    Edit[n + 10] = new QLineEdit(this);
    Edit[n + 10]->setObjectName(QString("Edit%1").arg(n + 10));
    // Whether this editor is hidden also tells LineLabel where the current label is, so it must
    // start hidden.
    Edit[n + 10]->hide();
    Edit[n] = new QLineEdit(this);
    Edit[n]->setObjectName(QString("Edit%1").arg(n));
    SpeedButton[n] = new QToolButton(this);
    SpeedButton[n]->setObjectName(QString("SpeedButton%1").arg(n));
    SpeedButton[n]->setToolTip("Webseite aufrufen");
    SpeedButton[n]->setText("...");
    SpeedButton[n]->hide();
    grid->addWidget(Label[n], n, 0);
    grid->addWidget(Edit[n + 10], n, 1);
    grid->addWidget(Edit[n], n, 2);
    grid->addWidget(SpeedButton[n], n, 3);
    connect(Edit[n], &QLineEdit::textChanged, this, [this, n] { ShowWebButton(n); });
    // A label typed while a mask is edited shows or hides its value field at once.
    connect(Edit[n + 10], &QLineEdit::textChanged, this, [this] { ShowValueFields(); });
    connect(SpeedButton[n], &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
  }
  outer->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the one that has the focus. With this off, Enter goes to the OK button set as default below.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  };
  button(Button3, "Button3", "Maske anpassen");
  button(Button5, "Button5", "Maske speichern");
  Button5->hide();
  buttons->addStretch(1);
  button(Button1, "Button1", "&OK");
  button(Button2, "Button2", "A&bbrechen");
  button(Button4, "Button4", "&Hilfe");
  Button1->setDefault(true);
  outer->addLayout(buttons);
  Panel1 = new QLabel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  outer->addWidget(Panel1);

  // The activated signal comes only from a choice by the user, not from setCurrentIndex. FormShow
  // can therefore select the stored mask without its labels overwriting those read from the
  // symbol's file.
  connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
  connect(Edit[21], &QLineEdit::textChanged, this,
          [this] { Button5->setEnabled(!Edit[21]->text().isEmpty()); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(10501);
  });
}

void TSymbolinfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The enabled state of the OK button is itself the mode flag: Button3Click turns it off and
// Button5Click on again. Disabling the button for another reason would also block closing.
bool TSymbolinfo::EditingMask() const { return !Button1->isEnabled(); }

void TSymbolinfo::closeEvent(QCloseEvent* event) {
  if (EditingMask()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape reaches the dialog through reject and not through a click on the disabled Cancel button,
// so the mode has to be tested here as well.
void TSymbolinfo::reject() {
  if (!EditingMask()) QDialog::reject();
}

std::string TSymbolinfo::LineLabel(int n) const {
  // isHidden reports an explicit hide, even while the dialog itself is not on screen. isVisible
  // would be false for each child then, and the macro language, which works without showing the
  // dialog, would get the wrong label.
  return S(Edit[n + 10]->isHidden() ? Label[n]->text() : Edit[n + 10]->text());
}

void TSymbolinfo::ShowWebButton(int n) {
  SpeedButton[n]->setVisible(!Edit[n]->isHidden() && ValueShowsWebButton(S(Edit[n]->text())));
}

void TSymbolinfo::ShowValueFields() {
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    // The field is switched before its web button, because ShowWebButton looks at whether the
    // field is hidden. A hidden field keeps its text.
    Edit[n]->setVisible(!LineLabel(n).empty());
    ShowWebButton(n);
  }
}

void TSymbolinfo::FormShow() {
  ComboBox3->clear();
  std::vector<std::string> masks = ReadMaskList();
  SortMaskNames(masks);
  for (const std::string& m : masks) ComboBox3->addItem(Q(m));
  Panel1->setText(Q(gSymbolInfoFile));
  const std::string key = SymbolKey(gSymbolInfoFile);
  if (OnSymbolKey) OnSymbolKey(key);
  const TSymbolInformation info = ReadSymbolInformation(key);
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    Label[n]->setText(Q(info.Labels[n - 1]));
    Edit[n]->setText(Q(info.Values[n - 1]));
  }
  // A mask that is missing from the list gives index -1, so nothing is selected. Button1Click then
  // passes an empty mask, which is not written.
  ComboBox3->setCurrentIndex(ComboBox3->findText(Q(info.Mask), Qt::MatchExactly | Qt::MatchCaseSensitive));
  // Needed after the loop because a QLabel sends no signal when its text changes, so the new
  // labels alone would not update the fields.
  ShowValueFields();
}

void TSymbolinfo::ComboBox3Change() {
  if (ComboBox3->currentIndex() < 0) return;
  // Where the mask has an empty label, the value field disappears but its text stays. Button1Click
  // still stores it, and choosing a mask that labels this line brings it back.
  const TInfoLines labels = ReadMaskLabels(S(ComboBox3->currentText()));
  for (int n = 1; n <= kSymbolInfoLines; ++n) Label[n]->setText(Q(labels[n - 1]));
  ShowValueFields();
}

bool TSymbolinfo::Button1Click() {
  const std::string key = SymbolKey(gSymbolInfoFile);
  // With an empty key there is no file to write to; the dialog then just closes and the result is
  // true.
  if (!key.empty()) {
    TSymbolInformation info;
    for (int n = 1; n <= kSymbolInfoLines; ++n) {
      info.Labels[n - 1] = S(Label[n]->text());
      info.Values[n - 1] = S(Edit[n]->text());
    }
    if (ComboBox3->currentIndex() >= 0) info.Mask = S(ComboBox3->currentText());
    if (!WriteSymbolInformation(key, info, !gSymbolInfoMaskOnly)) {
      platform::ShowMessage(platform::MsgType::Error,
                            "Die Symbolinformationen konnten nicht gespeichert werden:\n" + SymbolInfoPath(key));
      return false;
    }
  }
  accept();
  return true;
}

void TSymbolinfo::Button3Click() {
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    // The editors start with the shown labels, so the user changes the current mask and does not
    // begin from empty lines.
    Edit[n + 10]->setText(Label[n]->text());
    Label[n]->hide();
    Edit[n + 10]->show();
  }
  Button5->show();
  Button3->hide();
  // From here on EditingMask is true: OK, Cancel, Escape and the window's close button stay
  // blocked until Button5Click.
  Button1->setEnabled(false);
  Button2->setEnabled(false);
  Edit[21]->setText(ComboBox3->currentIndex() >= 0 ? ComboBox3->currentText() : QString());
  Edit[21]->show();
  // Set explicitly because textChanged is not sent when the name field already held the same text,
  // for instance on editing the same mask twice.
  Button5->setEnabled(!Edit[21]->text().isEmpty());
  ShowValueFields();
}

void TSymbolinfo::Button5Click() {
  // Editing ends before anything is written and whatever the outcome. If a write fails, the new
  // labels still stand in the dialog and only the message tells of it.
  Button1->setEnabled(true);
  Button2->setEnabled(true);
  Button3->show();
  Button5->hide();
  TInfoLines labels;
  for (int n = 1; n <= kSymbolInfoLines; ++n) {
    labels[n - 1] = S(Edit[n + 10]->text());
    Label[n]->setText(Edit[n + 10]->text());
    Label[n]->show();
    Edit[n + 10]->hide();
  }
  Edit[21]->hide();
  const QString name = Edit[21]->text();
  bool stored = !name.isEmpty() && WriteMaskLabels(S(name), labels);
  int at = ComboBox3->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // Only a new name is added, and the box is refilled so that it lands in its sorted place. An
  // existing name keeps its entry and just has its mask file rewritten. The comparison respects
  // case, so "holz" beside "Holz" counts as new.
  if (at < 0 && !name.isEmpty()) {
    std::vector<std::string> names;
    for (int k = 0; k < ComboBox3->count(); ++k) names.push_back(S(ComboBox3->itemText(k)));
    names.push_back(S(name));
    SortMaskNames(names);
    ComboBox3->clear();
    for (const std::string& m : names) ComboBox3->addItem(Q(m));
    at = ComboBox3->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  ComboBox3->setCurrentIndex(at);
  if (!name.isEmpty()) {
    std::vector<std::string> names;
    for (int k = 0; k < ComboBox3->count(); ++k) names.push_back(S(ComboBox3->itemText(k)));
    // The list is written first in the expression so that it happens even when the mask file
    // failed; with the operands swapped, a false stored would skip it. Either failure leads to the
    // one message below.
    stored = WriteMaskList(names) && stored;
    if (!stored)
      platform::ShowMessage(platform::MsgType::Error,
                            "Die Eingabemaske \"" + S(name) + "\" konnte nicht gespeichert werden.");
  }
  ShowValueFields();
}

// The result is not needed here, since OpenWebValue itself tells the user when the value is no web
// address.
void TSymbolinfo::SpeedButtonClick(int n) { OpenWebValue(S(Edit[n]->text())); }
