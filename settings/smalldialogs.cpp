// The duplicate, clipboard and display dialogs (see smalldialogs.h).
#include "settings/smalldialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kernel/host.h"
#include "settings/dialogkit.h"
#include "settings/settingsfile.h"
#include "state/display.h"
#include "state/duplicates.h"
#include "state/settings.h"
#include "state/tools.h"

using namespace dialogkit;

namespace {

// Builds a titled box with one button per caption and stores the buttons in `out` in caption
// order. The index of a button is therefore the number the settings variables hold, so reordering
// captions changes the meaning of stored values. `out` needs room for N pointers.
template <size_t N>
QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, const char* caption, const char* const (&items)[N],
                      QRadioButton** out) {
  QGroupBox* g = Group(parent, name, caption);
  auto* l = new QVBoxLayout(g);
  for (size_t i = 0; i < N; ++i) {
    // The group box is the parent of its buttons, and Qt keeps sibling radio buttons exclusive.
    // Each group thus has its own checked button, independent of the other groups in the dialog.
    out[i] = new QRadioButton(U(items[i]), g);
    // The name joins group and index, for example "RadioGroup1Item0" for the first button of
    // RadioGroup1.
    out[i]->setObjectName(QString("%1Item%2").arg(name).arg(i));
    l->addWidget(out[i]);
  }
  return g;
}

// Turns a group back into the number to store: the index of the first checked button, or 0 when
// none is checked. Null entries are skipped, so a partly filled row can be passed.
int CheckedOf(QRadioButton* const* items, int n) {
  for (int i = 0; i < n; ++i)
    if (items[i] && items[i]->isChecked()) return i;
  return 0;
}

// A template because the three dialogs share no base class that declares Button1 to Button3 and
// OKClick; it relies on these names alone. The lambda keeps `d`, so the dialog must outlive the
// connection.
template <class D>
void OkCancelHelp(D* d, QVBoxLayout* main, int topic) {
  AddOkCancelHelp(d, main, topic, {"Button1", "Button2", "Button3"}, d->Button1, d->Button2,
                  d->Button3, [d] { d->OKClick(); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Duplicates

TDuplikate::TDuplikate(QWidget* parent) : QDialog(parent) {
  setObjectName("Duplikate");
  setModal(true);
  auto* main = new QVBoxLayout(this);
  static const char* const scopes[3] = {"in der gesamten Zeichnung", "in der aktuellen Ebene",
                                        "in der aktuellen Unterebene"};
  RadioGroup1 = MakeRadioGroup(this, "RadioGroup1", "Doppelte Linien suchen", scopes, Scope);
  main->addWidget(RadioGroup1);
  CheckBox1 = Check(this, "CheckBox1", "Nur bei identischen Parametern löschen");
  main->addWidget(CheckBox1);
  OkCancelHelp(this, main, kDuplicateHelpTopic);
  // Needs RadioGroup1 to exist. It only sets a starting caption; RunDuplicateDialog calls SetKind
  // again with the kind it was given.
  SetKind(TDuplicateKind::Lines);
}

void TDuplikate::SetKind(TDuplicateKind kind) {
  switch (kind) {
    case TDuplicateKind::Lines:
      setWindowTitle(U("Doppelte Linien löschen"));
      RadioGroup1->setTitle(U("Doppelte Linien suchen"));
      break;
    case TDuplicateKind::Arcs:
      setWindowTitle(U("Doppelte Kreise und Ellipsen löschen"));
      RadioGroup1->setTitle(U("Doppelte Kreise und Ellipsen suchen"));
      break;
    case TDuplicateKind::Polygons:
      setWindowTitle(U("Doppelte Polygone löschen"));
      RadioGroup1->setTitle(U("Doppelte Polygone suchen"));
      break;
  }
}

// Loads the controls before the base class handles the event, so each showing starts from the
// current variables and not from what the constructor left.
void TDuplikate::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The controls keep the user's last choice for the whole run: they show the
// values the search reads.
void TDuplikate::FormShow() {
  // A range above 2 would index past the three buttons, so for example 3 selects button 0.
  Scope[gDuplicateSearchRange <= 2 ? gDuplicateSearchRange : 0]->setChecked(true);
  CheckBox1->setChecked(gDuplicateIdenticalParametersOnly != 0);
}

// Raises the flag before done(), which clears it only for results other than Accepted.
void TDuplikate::OKClick() {
  gDuplicateSearchConfirmed = true;
  done(QDialog::Accepted);
}

// QDialog routes both accept and reject through done(), so Escape or Cancel also stores the scope
// and the check box. Cancelling refuses the search but keeps the choices for the next time the
// dialog opens.
void TDuplikate::done(int result) {
  // The search reads the scope from the controls as they were left.
  gDuplicateSearchRange = static_cast<uint8_t>(CheckedOf(Scope, 3));
  gDuplicateIdenticalParametersOnly = CheckBox1->isChecked() ? 1 : 0;
  if (result != QDialog::Accepted) gDuplicateSearchConfirmed = false;
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Clipboard

Tzwischenablage::Tzwischenablage(QWidget* parent) : QDialog(parent) {
  setObjectName("zwischenablage");
  setWindowTitle(U("Einstellungen der Zwischenablage"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  static const char* const formats[3] = {"im programmeigenen Format", "als Metafile", "als Bitmap"};
  RadioGroup1 = MakeRadioGroup(this, "RadioGroup1", "Export über die Zwischenablage", formats, Format);
  main->addWidget(RadioGroup1);
  OkCancelHelp(this, main, kClipboardHelpTopic);
}

void Tzwischenablage::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void Tzwischenablage::FormShow() {
  const int f = gClipboardExportFormat;
  // An export format outside 0 to 2 falls back to the first button, since the value is used as an
  // array index.
  Format[f >= 0 && f <= 2 ? f : 0]->setChecked(true);
}

// The save call takes no argument, so the variable has to hold the new choice first. Cancel never
// comes here and leaves the old format in place.
void Tzwischenablage::OKClick() {
  gClipboardExportFormat = CheckedOf(Format, 3);
  SaveClipboardExportFormat();
  accept();
}

// ---------------------------------------------------------------------------
// Display

TDarstellung::TDarstellung(QWidget* parent) : QDialog(parent) {
  setObjectName("Darstellung");
  setWindowTitle(U("Bildschirmdarstellung"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* colours = new QHBoxLayout;
  static const char* const four[4] = {"Rot", "Grün", "Blau", "Schwarz"};
  static const char* const marked[4] = {"Rot", "Grün", "Blau", "Nicht einfärben"};
  static const char* const hatches[2] = {"Objektränder nicht anzeigen", "Objektränder anzeigen"};
  RadioGroup[0] = MakeRadioGroup(this, "RadioGroup1", "Farbe des Fadenkreuzes", four, Items[0]);
  RadioGroup[1] = MakeRadioGroup(this, "RadioGroup2", "Farbe des Referenzpunktes", four, Items[1]);
  RadioGroup[2] = MakeRadioGroup(this, "RadioGroup3", "Farbe beim Zeichnen von Objekten", four, Items[2]);
  RadioGroup[3] = MakeRadioGroup(this, "RadioGroup4", "Farbe von markierten Objekten", marked, Items[3]);
  for (int i = 0; i < 4; ++i) colours->addWidget(RadioGroup[i]);
  main->addLayout(colours);
  // This row has only two captions, so Items[4][2] and Items[4][3] stay null from the initialiser
  // in the class. Code that walks this row must stop at 2 or test for null.
  RadioGroup[4] = MakeRadioGroup(this, "RadioGroup5", "Bei ausgeblendeten Schraffuren", hatches, Items[4]);
  main->addWidget(RadioGroup[4]);
  QGroupBox* tools = Group(this, "GroupBox1", "Werkzeugfunktionen");
  auto* t = new QHBoxLayout(tools);
  RadioButton1 = Radio(tools, "RadioButton1", "&blinkend");
  RadioButton2 = Radio(tools, "RadioButton2", "&farbig");
  Farbfeld = Button(tools, "Farbfeld", "");
  Farbfeld->setFixedSize(40, 20);
  t->addWidget(RadioButton1);
  t->addWidget(RadioButton2);
  t->addWidget(Farbfeld);
  main->addWidget(tools);
  // Qt emits clicked for user action but not for setChecked, so FormShow has to call ModeClick
  // itself after setting the buttons.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { ModeClick(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { ModeClick(); });
  connect(Farbfeld, &QPushButton::clicked, this, [this] { SwatchClick(); });
  OkCancelHelp(this, main, kDisplayHelpTopic);
}

void TDarstellung::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Copies the variables into the controls. Nothing flows back until OKClick, so a cancelled dialog
// changes no setting.
void TDarstellung::FormShow() {
  const int choices[4] = {gCrosshairColourChoice, gReferencePointColourChoice, gObjectColourChoice,
                          gSelectionColourChoice};
  // Each choice is a button index; one outside 0 to 3 selects the first button of its group.
  for (int g = 0; g < 4; ++g) Items[g][choices[g] >= 0 && choices[g] <= 3 ? choices[g] : 0]->setChecked(true);
  Items[4][gOutlineHiddenHatches ? 1 : 0]->setChecked(true);
  (gBlinkMode ? RadioButton1 : RadioButton2)->setChecked(true);
  // The swatch works on its own copy of the colour, which replaces gHighlightColour only on OK.
  SwatchColour = gHighlightColour;
  PaintPanel(Farbfeld, SwatchColour);
  ModeClick();
}

// The swatch colour belongs to the "&farbig" mode, so it can be picked only while that button is
// checked.
void TDarstellung::ModeClick() { Farbfeld->setEnabled(RadioButton2->isChecked()); }

void TDarstellung::SwatchClick() {
  if (!Farbfeld->isEnabled()) return;
  // The colour dialog gets a local copy; SwatchColour and the painted swatch change together, and
  // only when the choice is confirmed.
  int32_t c = SwatchColour;
  if (ChooseColour(c, this)) {
    SwatchColour = c;
    PaintPanel(Farbfeld, c);
  }
}

// The four colour choices must be in their variables before SaveDisplayColours runs. Figurzeichnen
// comes after all seven values are set, so that it already works with the new ones.
void TDarstellung::OKClick() {
  gCrosshairColourChoice = CheckedOf(Items[0], 4);
  gReferencePointColourChoice = CheckedOf(Items[1], 4);
  gObjectColourChoice = CheckedOf(Items[2], 4);
  gSelectionColourChoice = static_cast<uint8_t>(CheckedOf(Items[3], 4));
  SaveDisplayColours();
  gHighlightColour = SwatchColour;
  gBlinkMode = RadioButton1->isChecked() ? 1 : 0;
  // Button 0 hides the object outlines and button 1 shows them, matching the order of the captions
  // and the index used in FormShow.
  gOutlineHiddenHatches = CheckedOf(Items[4], 2) != 0 ? 1 : 0;
  Host().Figurzeichnen();
  accept();
}

// ---------------------------------------------------------------------------
// Entry points

bool RunDuplicateDialog(TDuplicateKind kind) {
  // The kind is set before exec() so that the captions are right when the dialog appears. The
  // answer is the flag and not the result of exec(), because done() settles the flag for every way
  // of closing.
  TDuplikate d;
  d.SetKind(kind);
  d.exec();
  return gDuplicateSearchConfirmed;
}

// A new dialog is built for each call; it takes its state from the variable when shown, so nothing
// needs to be kept between calls.
bool RunClipboardDialog() {
  Tzwischenablage d;
  return d.exec() == QDialog::Accepted;
}

bool RunDisplayDialog() {
  TDarstellung d;
  return d.exec() == QDialog::Accepted;
}
