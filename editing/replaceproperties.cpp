// The replace-properties dialog: what each section offers and which kernel
// replace routine it calls with which classes.
#include "editing/replaceproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "editing/objectinfo.h"
#include "editing/pentable.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "render/schraffur_dlg.h"
#include "settings/numberinput.h"
#include "state/attributes.h"
#include "state/replacelists.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

// Builds a dialog of six sections from a table, fills it on showing and, on OK, turns each section
// with a chosen class into a kernel replace call on the selection. The class captions double as
// keys: the constructor puts them into the boxes and BitBtn2Click compares the chosen text with
// the same words, so a caption changed in one place only no longer matches. "keinem Objekt"
// becomes an empty string and skips its section. One undo copy is taken before the first
// replacement, and one redraw follows the last.
constexpr const char* kNoObject = "keinem Objekt";
constexpr const char* kAllObjects = "allen Objekten";
// The standard text heights (mm) both font-size boxes offer.
constexpr double kTextHeights[] = {1.8, 2.5, 3.5, 5, 7, 10, 14, 20};

QString U(const char* text) { return QString::fromUtf8(text); }

QComboBox* NewBox(QWidget* parent, const char* name, int x, int y, int w, bool editable = false) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(editable);
  box->setGeometry(x, y, w, 24);
  return box;
}

QCheckBox* NewAllBox(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* box = new QCheckBox(U(caption), parent);
  box->setObjectName(name);
  box->setGeometry(x, y, 70, 24);
  return box;
}

void AddItems(QComboBox* box, std::initializer_list<const char*> items) {
  // The captions contain umlauts as UTF-8, so they go through U, and ClassOf turns them back into
  // UTF-8 for the comparison.
  for (const char* item : items) box->addItem(U(item));
}

// The class chosen in a class box ("" for "keinem Objekt").
std::string ClassOf(const QComboBox* box) {
  const std::string c = box->currentText().toStdString();
  return c == kNoObject ? std::string() : c;
}

// A font-size box as a number (text that is no number: 0).
double BoxNumber(const QComboBox* box) {
  double v = 0;
  std::string t = box->currentText().trimmed().toStdString();
  if (!platform::TryStrToFloatAnySeparator(t, v)) return 0;
  return v;
}

// The names the hatch dialog lists.
std::vector<std::string> HatchPatternNames() {
  // The names come from the hatch dialog's own box. While that dialog or its box does not exist,
  // the list is empty and callers get only the entries they add themselves.
  std::vector<std::string> names;
  if (Schraffur_dlg && Schraffur_dlg->bezeichnung_combo)
    for (int k = 0; k < Schraffur_dlg->bezeichnung_combo->count(); ++k)
      names.push_back(Schraffur_dlg->bezeichnung_combo->itemText(k).toStdString());
  return names;
}

}  // namespace

TEigenschaftendialog::TEigenschaftendialog() {
  setObjectName("Eigenschaftendialog");
  setWindowTitle("Eigenschaften ersetzen");
  resize(620, 520);
  // One row describes one section. It holds the addresses of the member pointers, so the loop
  // below can create the controls and store them in the members. A null x marks the colour
  // section, which has two swatches instead of value boxes.
  struct Section {
    const char* title;
    QComboBox** x;
    const char* xName;
    QComboBox** y;
    const char* yName;
    QComboBox** cls;
    const char* clsName;
    QCheckBox** all;
    const char* allName;
    const char* allCaption;
    bool editable;
  };
  // The order of the rows is the order of the sections from top to bottom. Only the font sizes
  // have editable boxes, and the line-edit handlers at the end of the constructor depend on that.
  const Section sections[] = {
      {"Stifte", &ComboBox1, "ComboBox1", &ComboBox2, "ComboBox2", &ComboBox3, "ComboBox3", &CheckBox4,
       "CheckBox4", "Alle", false},
      {"Linienstile", &ComboBox4, "ComboBox4", &ComboBox5, "ComboBox5", &ComboBox6, "ComboBox6", &CheckBox5,
       "CheckBox5", "Alle", false},
      {"Schriftgrößen", &ComboBox7, "ComboBox7", &ComboBox8, "ComboBox8", &ComboBox9, "ComboBox9", &CheckBox2,
       "CheckBox2", " Alle ", true},
      {"Schriftarten", &ComboBox10, "ComboBox10", &ComboBox11, "ComboBox11", &ComboBox12, "ComboBox12",
       &CheckBox3, "CheckBox3", " Alle ", false},
      {"Farben", nullptr, "", nullptr, "", &ComboBox15, "ComboBox15", &CheckBox1, "CheckBox1", " Alle", false},
      {"Schraffuren", &ComboBox13, "ComboBox13", &ComboBox14, "ComboBox14", &ComboBox16, "ComboBox16",
       &CheckBox6, "CheckBox6", " Alle ", false},
  };
  int y = 8;
  for (const Section& s : sections) {
    auto* group = new QGroupBox(U(s.title), this);
    group->setGeometry(8, y, 604, 72);
    auto* by = new QLabel("durch", group);
    by->setGeometry(200, 34, 40, 24);
    auto* in = new QLabel("in", group);
    in->setGeometry(430, 34, 20, 24);
    if (s.x) {
      *s.x = NewBox(group, s.xName, 10, 34, 180, s.editable);
      *s.y = NewBox(group, s.yName, 240, 34, 180, s.editable);
    } else {
      // The swatches start with colour 0; FormShow gives them their real colours.
      Shape1 = NewColourShape(group, "Shape1", 0);
      Shape1->setGeometry(10, 36, 60, 20);
      Shape2 = NewColourShape(group, "Shape2", 0);
      Shape2->setGeometry(240, 36, 60, 20);
    }
    *s.cls = NewBox(group, s.clsName, 450, 34, 140);
    *s.all = NewAllBox(group, s.allName, s.allCaption, 10, 10);
    // Each group is 72 pixels high, which leaves a gap of 4. Starting at 8, six sections bring y
    // to 464, so the buttons stand at 472 and the final height is 508.
    y += 76;
  }
  // "keinem Objekt" has to stay the first item in every class box, because FormShow selects item 0
  // to leave all sections inactive.
  AddItems(ComboBox3, {kNoObject, "Linien", "Bögen", "Kurven", "Wandlinien", kAllObjects});
  AddItems(ComboBox6, {kNoObject, "Linien", "Hilfslinien", "Bögen", "Kurven", "Wandlinien", kAllObjects});
  AddItems(ComboBox9, {kNoObject, "Texten", "Bemaßungen", kAllObjects});
  AddItems(ComboBox12, {kNoObject, "Texten", "Bemaßungen", kAllObjects});
  AddItems(ComboBox15, {kNoObject, "Linien", "Hilfslinien", "ungefüllten Bögen", "ungefüllten Kurven",
                        "gefüllten Polygonen", "gefüllten Bögen", "gefüllten Kurven", "allen Füllungen",
                        "allen Schraffuren", "allen Rändern", "Texten", "Bemaßungen", "Wandlinien",
                        kAllObjects});
  AddItems(ComboBox16, {kNoObject, "Bögen", "Kurven", "Polygonen", kAllObjects});

  BitBtn2 = new QPushButton("&OK", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setDefault(true);
  BitBtn2->setGeometry(340, y + 8, 85, 26);
  BitBtn3 = new QPushButton("A&bbrechen", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setGeometry(432, y + 8, 85, 26);
  BitBtn4 = new QPushButton("&Hilfe", this);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn4->setGeometry(524, y + 8, 85, 26);
  resize(620, y + 44);

  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // Cancelling does not touch the drawing, as replacements run only in BitBtn2Click.
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn4, &QPushButton::clicked, this, [] {
    // The help hook may be unset, in which case the button does nothing.
    if (gShowInfoHelp) gShowInfoHelp(kReplacePropertiesHelpTopic);
  });
  connect(ComboBox6, &QComboBox::currentIndexChanged, this, [this] { ComboBox6Change(); });
  // "Alle" greys the value to replace; the colour section's box has no handler.
  const std::pair<QCheckBox*, QComboBox*> allBoxes[] = {
      {CheckBox4, ComboBox1}, {CheckBox5, ComboBox4}, {CheckBox2, ComboBox7}, {CheckBox3, ComboBox10},
      {CheckBox6, ComboBox13}};
  // The handler keeps its own copy of the box pointer, because the array it comes from ends with
  // the constructor. With the box as context object, the connection also ends when the box is
  // destroyed.
  for (const auto& [all, x] : allBoxes)
    connect(all, &QCheckBox::toggled, x, [x = x](bool on) { x->setEnabled(!on); });
  // An editable combo box has a line edit, which is what the exit handler attaches to. The bounds
  // 0.5 and 25 enclose all offered heights, 1.8 to 20.
  for (QComboBox* box : {ComboBox7, ComboBox8})
    OnFieldExit(box->lineEdit(), [box] { NormaliseComboNumber(box, 0.5, 25); });
}

void TEigenschaftendialog::FormShow() {
  // Pens: the main window's pen box, the item index being the pen number.
  for (QComboBox* box : {ComboBox1, ComboBox2}) {
    CopyMainWindowList(box, "ComboBox9", "pens");
    // BitBtn2Click passes the item index as the pen number, so the list must have an entry for
    // each pen from 0 to 24. A shorter copy is replaced by a list built here, in which item 7 is
    // pen 7.
    if (box->count() < 25) {
      box->clear();
      for (int pen = 0; pen <= 24; ++pen) box->addItem(QString::fromStdString(PenBoxItemText(pen)));
    }
    box->setCurrentIndex(0);
  }
  // Both style boxes are filled with the ordinary styles here, and the flag has to say so before
  // ComboBox6 is reset below. Otherwise ComboBox6Change would compare with an outdated state.
  guideStylesShown_ = false;
  for (QComboBox* box : {ComboBox4, ComboBox5}) {
    CopyMainWindowList(box, "ComboBox13", "styles");
    box->setCurrentIndex(0);
  }
  for (QComboBox* box : {ComboBox7, ComboBox8}) {
    box->clear();
    for (double h : kTextHeights) box->addItem(QString::fromStdString(platform::FloatToText(h)));
    box->setCurrentText(QString::fromStdString(platform::FloatToText(3.5)));
  }
  const QStringList families = QFontDatabase::families();
  for (QComboBox* box : {ComboBox10, ComboBox11}) {
    box->clear();
    for (const QString& family : families) {
      // Each family name is shown in its own font at 8 points. Without any family the index
      // becomes -1, meaning no choice.
      box->addItem(family);
      QFont font(family);
      font.setPointSize(8);
      box->setItemData(box->count() - 1, font, Qt::FontRole);
    }
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  }
  // The value to replace starts as the current drawing colour, the replacement as the fill colour.
  SetShapeColour(Shape1, gCurrentColour);
  SetShapeColour(Shape2, gFillColour);
  // Hatches: the patterns, solid fill, then the hatches the drawing misses.
  gReplaceHatchChoices = HatchPatternNames();
  gReplaceHatchChoices.push_back(kSolidFillHatchText);
  gReplaceHatchChoices.insert(gReplaceHatchChoices.end(), gMissingHatches.begin(), gMissingHatches.end());
  ComboBox13->clear();
  for (const std::string& name : gReplaceHatchChoices) ComboBox13->addItem(QString::fromStdString(name));
  // The replacement box leaves out the missing hatches: they can be replaced, but not chosen as
  // the new hatch.
  ComboBox14->clear();
  for (const std::string& name : HatchPatternNames()) ComboBox14->addItem(QString::fromStdString(name));
  ComboBox14->addItem(U(kSolidFillHatchText));
  ComboBox13->setCurrentIndex(0);
  ComboBox14->setCurrentIndex(0);
  // With every class back at "keinem Objekt", pressing OK at once changes nothing.
  for (QComboBox* cls : {ComboBox3, ComboBox6, ComboBox9, ComboBox12, ComboBox15, ComboBox16})
    cls->setCurrentIndex(0);
  BitBtn2->setFocus();
}

void TEigenschaftendialog::ComboBox6Change() {
  const bool guides = ClassOf(ComboBox6) == "Hilfslinien";
  // Changing between two classes that use the same list, such as "Linien" and "Kurven", returns
  // here and keeps the chosen styles. Only a change to or from "Hilfslinien" refills the boxes,
  // and then the choice goes back to the first item because the old index belongs to another list.
  if (guides == guideStylesShown_) return;
  guideStylesShown_ = guides;
  for (QComboBox* box : {ComboBox4, ComboBox5}) {
    CopyMainWindowList(box, guides ? "ComboBox2" : "ComboBox13", guides ? "guides" : "styles");
    box->setCurrentIndex(0);
  }
}

void TEigenschaftendialog::BitBtn2Click() {
  const std::string pens = ClassOf(ComboBox3), styles = ClassOf(ComboBox6), sizes = ClassOf(ComboBox9),
                    fonts = ClassOf(ComboBox12), colours = ClassOf(ComboBox15),
                    hatches = ClassOf(ComboBox16);
  const bool any = !pens.empty() || !styles.empty() || !sizes.empty() || !fonts.empty() ||
                   !colours.empty() || !hatches.empty();
  // A single copy before all sections makes them one undo step. When no class is chosen, no copy
  // is taken, so no empty step arises.
  if (any) CopySelectionForUndo();
  auto item = [](const QComboBox* box) {
    // A box without a choice has index -1, which becomes 0 here; cast directly to an unsigned byte
    // it would turn into 255.
    return static_cast<uint8_t>(std::max(0, box->currentIndex()));
  };

  if (!pens.empty()) {
    // The class becomes a set of flags: "Bögen" sets only the second, "allen Objekten" all four.
    const bool all = pens == kAllObjects;
    ReplacePen(item(ComboBox1), item(ComboBox2), CheckBox4->isChecked(), all || pens == "Linien",
               all || pens == "Bögen", all || pens == "Kurven", all || pens == "Wandlinien");
  }
  if (!styles.empty()) {
    // Construction lines have styles of their own and a separate routine. The first item gives
    // style 1, the fifth gives style 5.
    if (styles == "Hilfslinien") {
      // The construction styles shown as "1".."5": item index + 1.
      ReplaceConstructionLineStyle(static_cast<uint8_t>(item(ComboBox4) + 1),
                                   static_cast<uint8_t>(item(ComboBox5) + 1), CheckBox5->isChecked());
    } else {
      // "allen Objekten" does not reach the construction lines here, since the boxes then show the
      // ordinary styles, whose indices mean nothing for them.
      const bool all = styles == kAllObjects;
      ReplaceObjectLineStyle(item(ComboBox4), item(ComboBox5), CheckBox5->isChecked(),
                             all || styles == "Linien", all || styles == "Bögen",
                             all || styles == "Kurven", all || styles == "Wandlinien");
    }
  }
  if (!colours.empty()) {
    TReplaceColourClasses c;
    const bool all = colours == kAllObjects;
    // "allen Füllungen" stands for filled polygons, arcs and curves together; hatches and borders
    // have classes of their own.
    const bool fills = colours == "allen Füllungen";
    c.Lines = all || colours == "Linien";
    c.ConstructionLines = all || colours == "Hilfslinien";
    c.UnfilledArcs = all || colours == "ungefüllten Bögen";
    c.UnfilledCurves = all || colours == "ungefüllten Kurven";
    c.FilledPolygons = all || fills || colours == "gefüllten Polygonen";
    c.FilledArcs = all || fills || colours == "gefüllten Bögen";
    c.FilledCurves = all || fills || colours == "gefüllten Kurven";
    c.Hatches = all || colours == "allen Schraffuren";
    c.Borders = all || colours == "allen Rändern";
    c.Texts = all || colours == "Texten";
    c.Dimensions = all || colours == "Bemaßungen";
    c.WallLines = colours == "Wandlinien";
    ReplaceColour(ShapeColour(Shape1), ShapeColour(Shape2), CheckBox1->isChecked(), c);
  }
  if (!sizes.empty()) {
    const bool all = sizes == kAllObjects;
    // The sizes are read from the text of the boxes, not from the index, so a typed height that is
    // not in the list works as well.
    ReplaceFontSize(BoxNumber(ComboBox7), BoxNumber(ComboBox8), CheckBox2->isChecked(),
                    all || sizes == "Texten", all || sizes == "Bemaßungen");
  }
  if (!fonts.empty()) {
    const bool all = fonts == kAllObjects;
    ReplaceFontName(ComboBox10->currentText().toStdString(), ComboBox11->currentText().toStdString(),
                    CheckBox3->isChecked(), all || fonts == "Texten", all || fonts == "Bemaßungen");
  }
  if (!hatches.empty()) {
    const bool all = hatches == kAllObjects;
    // Hatches are passed by name, because the two boxes differ in length and an index in one need
    // not fit the other. Solid fill travels as its own entry text.
    ReplaceHatch(ComboBox13->currentText().toStdString(), ComboBox14->currentText().toStdString(),
                 CheckBox6->isChecked(), all || hatches == "Bögen", all || hatches == "Kurven",
                 all || hatches == "Polygonen");
  }
  // The redraw waits until all sections are done, so the drawing is shown once with the complete
  // result, and gPartialRedraw is cleared before it starts.
  if (any) {
    SelectionChanged();
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  accept();
}

void ShowReplacePropertiesDialog() {
  // Every showing fills every control anew, so a fresh form serves as well
  // as one kept for the run.
  auto* dialog = new TEigenschaftendialog;
  // The constructor leaves the value boxes empty, so FormShow has to run before the dialog
  // appears.
  dialog->FormShow();
  dialog->setModal(true);
  dialog->exec();
  // The dialog has no parent that would delete it. It is freed here once exec returns, after OK or
  // cancel, and its child controls go with it.
  delete dialog;
}
