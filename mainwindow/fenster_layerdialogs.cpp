// The layer and sub-layer dialogs: "Neue Ebene erstellen", "Ebene
// bearbeiten", "Neue Unterebene erstellen", "Unterebene bearbeiten",
// "Ebenen" and "Unterebenen". Each is created afresh by its lower-case name
// as the window's transient dialog and writes the layer tables on OK.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>

#include "commands/layercommands.h"
#include "commands/layermaintenance.h"
#include "commands/layersort.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// Label prefix in front of a number when a name is suggested. An empty label falls back to the
// German default, whose trailing blank matters because callers append the number directly:
// "Unterebene " and 3 give "Unterebene 3".
std::string Prefix(bool layer) {
  const std::string& text = layer ? gLabelLayerPrefix : gLabelSubLayerPrefix;
  return text.empty() ? (layer ? "Ebene " : "Unterebene ") : text;
}

// OK, cancel and help at the foot of a dialog.
void AddButtons(QDialog* d, QBoxLayout* layout, int helpTopic) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("&OK"), d);
  // The object names are lookup keys: RunLayerDialog finds the name field by "Edit1" in the same
  // way, so renaming a widget can break a findChild call without a compile error.
  ok->setObjectName("Button1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("A&bbrechen"), d);
  cancel->setObjectName("Button2");
  auto* help = new QPushButton(QString::fromUtf8("&Hilfe"), d);
  help->setObjectName("Button3");
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  // Help is not wired to accept or reject, so the dialog stays open and keeps its input.
  QObject::connect(help, &QPushButton::clicked, d, [helpTopic] { ShowHelpTopic(helpTopic); });
  // finished comes after OK as well as after cancel, so a redraw is requested however the dialog
  // closes.
  QObject::connect(d, &QDialog::finished, d, [] { gRedrawPending = 1; });
}

// "Neue Ebene erstellen"; "Ebene bearbeiten" is the same form with its
// sub-layer group hidden and a protection box.
class Tplanteilneu : public QDialog {
 public:
  explicit Tplanteilneu(bool edit) : edit_(edit) {
    setObjectName(edit ? "planteilneu1" : "planteilneu");
    setWindowTitle(QString::fromUtf8(edit ? "Ebene bearbeiten" : "Neue Ebene erstellen"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    auto* nameBox = new QGroupBox(QString::fromUtf8("Bezeichnung"), this);
    auto* nameLayout = new QVBoxLayout(nameBox);
    name_ = new QLineEdit(nameBox);
    name_->setObjectName("Edit1");
    nameLayout->addWidget(name_);
    left->addWidget(nameBox);

    auto* scaleBox = new QGroupBox(QString::fromUtf8("Maßstab"), this);
    auto* scaleGrid = new QGridLayout(scaleBox);
    drawingScale_ = new QCheckBox(QString::fromUtf8("Zeichnungsmaßstab"), scaleBox);
    drawingScale_->setObjectName("CheckBox1");
    // Ticked before the toggled handler is connected further down. That handler uses any_ and
    // value_, which do not exist yet at this point.
    drawingScale_->setChecked(true);
    scaleGrid->addWidget(drawingScale_, 0, 0, 1, 2);
    struct Fixed {
      const char* name;
      int scale;
    };
    static const Fixed fixed[] = {{"RadioButton5", 1},   {"RadioButton6", 10},  {"RadioButton1", 20},
                                  {"RadioButton14", 25}, {"RadioButton2", 50},  {"RadioButton13", 75},
                                  {"RadioButton3", 100}, {"RadioButton8", 200}, {"RadioButton9", 250},
                                  {"RadioButton10", 500}, {"RadioButton7", 1000}};
    // One exclusive group for the eleven fixed scales and any_: checking one button clears the
    // others. ChosenScale relies on this when it returns the first checked fixed button.
    auto* group = new QButtonGroup(this);
    int row = 1;
    for (const Fixed& f : fixed) {
      auto* b = new QRadioButton(QString::fromUtf8("Maßstab 1:") + QString::number(f.scale), scaleBox);
      b->setObjectName(f.name);
      group->addButton(b);
      scaleGrid->addWidget(b, row % 6 + (row >= 6 ? 0 : 0), row / 6 + 0);
      fixed_[b] = f.scale;
      ++row;
    }
    any_ = new QRadioButton(QString::fromUtf8("beliebiger Maßstab"), scaleBox);
    any_->setObjectName("RadioButton4");
    group->addButton(any_);
    scaleGrid->addWidget(any_, 7, 0);
    auto* anyRow = new QHBoxLayout;
    anyRow->addWidget(new QLabel(QString::fromUtf8("1:"), scaleBox));
    value_ = new QDoubleSpinBox(scaleBox);
    value_->setObjectName("edit2");
    if (edit) {
      value_->setRange(0.01, 1000000);
      value_->setDecimals(2);
    } else {
      value_->setRange(0.00001, 1000000);
      value_->setDecimals(0);
    }
    anyRow->addWidget(value_);
    scaleGrid->addLayout(anyRow, 7, 1);
    left->addWidget(scaleBox);

    subBox_ = new QGroupBox(QString::fromUtf8("Unterebenen"), this);
    auto* subGrid = new QGridLayout(subBox_);
    // Indexed by sub-layer number. Slots 0 and 1 stay null because sub-layer 1 gets no check box;
    // the last name skips to CheckBox9 since CheckBox8 is the protection box of the edit form.
    const char* boxes[9] = {nullptr, nullptr, "CheckBox2", "CheckBox3", "CheckBox4",
                            "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox9"};
    for (int k = 1; k <= 8; ++k) {
      subName_[k] = new QLineEdit(subBox_);
      // Edit1 is the layer name, so sub-layer 1 starts at Edit3 and sub-layer 8 ends at Edit10.
      subName_[k]->setObjectName(QString("Edit%1").arg(k + 2));
      subGrid->addWidget(subName_[k], k, 1);
      if (k == 1) continue;
      subCheck_[k] = new QCheckBox(subBox_);
      subCheck_[k]->setObjectName(boxes[k]);
      subGrid->addWidget(subCheck_[k], k, 0);
      // k is captured by value, as the handler runs long after the loop variable is gone.
      connect(subCheck_[k], &QCheckBox::toggled, this, [this, k](bool on) { SubLayerToggled(k, on); });
    }
    top->addWidget(subBox_);
    if (edit) {
      subBox_->hide();
      protect_ = new QCheckBox(QString::fromUtf8("Objekte dieser Ebene schützen"), this);
      protect_->setObjectName("CheckBox8");
      layout->addWidget(protect_);
    }
    AddButtons(this, layout, edit ? 519 : 521);

    // Going back to the drawing scale discards the chosen radio button: any_ is checked and value_
    // shows gDrawingScale, then EnableScale greys the whole choice. Unticking keeps these values
    // as the starting point for a free choice.
    connect(drawingScale_, &QCheckBox::toggled, this, [this](bool on) {
      if (on) {
        any_->setChecked(true);
        value_->setValue(gDrawingScale);
      }
      EnableScale();
    });
    // buttonClicked reports user clicks only. Code that calls setChecked on a radio button must
    // call EnableScale itself, as Show does at its end.
    connect(group, &QButtonGroup::buttonClicked, this, [this] { EnableScale(); });
    connect(this, &QDialog::accepted, this, [this] { Apply(); });
    // Runs last because it fills widgets created above and may trigger the handlers just
    // connected.
    Show();
  }

  QLineEdit* Name() { return name_; }

 private:
  // Selects the button for a scale by exact comparison: 50 checks "1:50", while 33 or 0 matches no
  // fixed button and falls to any_. The number in value_ is left alone, so the caller sets it
  // separately.
  void Check(double scale) {
    for (auto& [button, s] : fixed_)
      if (s == scale) {
        button->setChecked(true);
        return;
      }
    any_->setChecked(true);
  }
  // The radio buttons are usable only while the drawing scale is unticked, and the number field
  // only if any_ is checked as well. Call this after each change to either condition.
  void EnableScale() {
    const bool free = !drawingScale_->isChecked();
    for (auto& [button, s] : fixed_) button->setEnabled(free);
    any_->setEnabled(free);
    value_->setEnabled(free && any_->isChecked());
  }
  // Keeps the ticked sub-layers an unbroken run from 1. Ticking k frees the box of k + 1;
  // unticking k clears and locks everything after it. With 2, 3 and 4 ticked, unticking 3 also
  // clears 4, and only boxes 2 and 3 can still be clicked.
  void SubLayerToggled(int k, bool on) {
    subName_[k]->setEnabled(on);
    if (on && k < 8) {
      subCheck_[k + 1]->setEnabled(true);
      if (k == 7) subCheck_[8]->setChecked(false);
    }
    if (!on)
      for (int later = k + 1; later <= 8; ++later) {
        // Clearing a ticked box emits toggled and re-enters this method for the later number. The
        // nested calls only touch still higher numbers, so they end at 8.
        subCheck_[later]->setChecked(false);
        subCheck_[later]->setEnabled(false);
        subName_[later]->setEnabled(false);
      }
  }
  void Show() {
    if (edit_) {
      const int c = gCurrentLayer;
      old_ = EffectiveLayerScale(c);
      name_->setText(QString::fromStdString(gLayerNames[c]));
      // A stored layer scale of 0 means that the layer follows the drawing scale. Check(0) then
      // finds no fixed button and selects any_, while value_ shows the effective scale instead of
      // 0.
      drawingScale_->setChecked(gLayerScale[c] == 0);
      Check(gLayerScale[c]);
      value_->setValue(old_);
      protect_->setChecked(gLayerProtected[c] != 0);
    } else {
      Check(gDrawingScale);
      value_->setValue(gDrawingScale);
      for (int k = 1; k <= 8; ++k) {
        // All eight names are suggested in advance, but only the first can be edited and only box
        // 2 can be ticked; SubLayerToggled opens the rest one by one.
        subName_[k]->setText(QString::fromStdString(Prefix(false) + std::to_string(k)));
        subName_[k]->setEnabled(k == 1);
        if (k >= 2) {
          subCheck_[k]->setChecked(false);
          subCheck_[k]->setEnabled(k == 2);
        }
      }
    }
    // Needed even though the handlers call it too: setChecked emits no signal when the state stays
    // the same, as when the drawing scale box remains ticked.
    EnableScale();
    name_->setFocus();
  }
  // The scale of the checked fixed button, otherwise the number in value_. It ignores the drawing
  // scale box, so callers must take that into account themselves.
  double ChosenScale() const {
    for (auto& [button, s] : fixed_)
      if (button->isChecked()) return s;
    return value_->value();
  }
  // Hands the form over after OK. Editing passes the scale and the drawing scale flag separately,
  // while a new layer folds both into one number, with 0.0 standing for the drawing scale.
  void Apply() {
    if (edit_) {
      TEditLayerValues v;
      v.name = name_->text().toStdString();
      v.scale = ChosenScale();
      v.drawingScale = drawingScale_->isChecked();
      v.protect = protect_->isChecked();
      EditCurrentLayer(v);
      return;
    }
    TNewLayerValues v;
    v.name = name_->text().toStdString();
    v.scale = drawingScale_->isChecked() ? 0.0 : ChosenScale();
    for (int k = 1; k <= 8; ++k) {
      v.subLayerNames[k] = subName_[k]->text().toStdString();
      // Sub-layer 1 always counts as ticked. The test for k == 1 must come first, because
      // subCheck_[1] is null.
      v.subLayerChecked[k] = k == 1 || subCheck_[k]->isChecked();
    }
    CreateLayer(v);
  }

  bool edit_;
  double old_ = 0;
  QLineEdit* name_;
  QCheckBox* drawingScale_;
  QRadioButton* any_;
  QDoubleSpinBox* value_;
  // The scale behind each fixed button. Iteration follows pointer order, not scale order, which
  // does no harm since the scales are distinct and at most one button is checked.
  std::map<QRadioButton*, int> fixed_;
  QGroupBox* subBox_;
  // Both arrays are used from index 1 to match the sub-layer numbers; slot 0 of each and
  // subCheck_[1] stay null.
  QLineEdit* subName_[9] = {};
  QCheckBox* subCheck_[9] = {};
  // Exists only in the edit form, so it may be touched only where edit_ is true.
  QCheckBox* protect_ = nullptr;
};

// "Neue Unterebene erstellen" and "Unterebene bearbeiten".
class Tfolieneu : public QDialog {
 public:
  explicit Tfolieneu(bool edit) : edit_(edit) {
    setObjectName(edit ? "folieneu1" : "folieneu");
    setWindowTitle(QString::fromUtf8(edit ? "Unterebene bearbeiten" : "Neue Unterebene erstellen"));
    auto* layout = new QVBoxLayout(this);
    name_ = new QLineEdit(this);
    name_->setObjectName("Edit1");
    layout->addWidget(name_);
    if (edit) {
      protect_ = new QCheckBox(QString::fromUtf8("Unterebene vor Bearbeitung schützen"), this);
      protect_->setObjectName("CheckBox1");
      layout->addWidget(protect_);
      const int c = gCurrentLayer, s = gCurrentSubLayer;
      // The sub-layer tables are read only for numbers from 1 to 64. Outside that range the name
      // stays blank and the box unticked.
      if (c >= 1 && c <= 64 && s >= 1 && s <= 64) {
        name_->setText(QString::fromStdString(gSubLayerNames[c][s]));
        protect_->setChecked(gSubLayerProtected[c][s] != 0);
      }
    }
    AddButtons(this, layout, edit ? 508 : 510);
    connect(this, &QDialog::accepted, this, [this] {
      if (edit_)
        EditCurrentSubLayer(name_->text().toStdString(), protect_->isChecked());
      else
        CreateSubLayer(name_->text().toStdString());
    });
    name_->setFocus();
  }
  QLineEdit* Name() { return name_; }

 private:
  bool edit_;
  QLineEdit* name_;
  // Null when creating a sub-layer; the OK handler reads it only in the edit_ branch.
  QCheckBox* protect_ = nullptr;
};

// "Ebenen" and "Unterebenen": which entries are shown.
class TPlanteile : public QDialog {
 public:
  explicit TPlanteile(bool subLayers) : sub_(subLayers) {
    setObjectName(subLayers ? "folien" : "planteile");
    setWindowTitle(QString::fromUtf8(subLayers ? "Unterebenen" : "Ebenen"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("Anzeige"), this);
    auto* boxLayout = new QVBoxLayout(box);
    const char* captions[2][3] = {
        {"nur der aktuellen Ebene", "aller Ebenen", "der ausgewählten Ebenen:"},
        {"nur der aktuellen Unterebene", "aller Unterebenen", "der ausgewählten Unterebenen:"}};
    for (int m = 0; m < 3; ++m) {
      mode_[m] = new QRadioButton(QString::fromUtf8(captions[sub_ ? 1 : 0][m]), box);
      mode_[m]->setObjectName(QString("RadioButton%1").arg(m + 1));
      boxLayout->addWidget(mode_[m]);
      // list_ has no value yet when this is connected. The handler first runs at the setChecked
      // call below, by which time the list exists.
      connect(mode_[m], &QRadioButton::toggled, this, [this] { list_->setEnabled(mode_[2]->isChecked()); });
    }
    list_ = new QListWidget(box);
    list_->setObjectName("ListBox1");
    // Several entries can be shown at once, so the list must hold several selected rows. This is
    // set before the rows are filled and selected.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    boxLayout->addWidget(list_);
    layout->addWidget(box);
    grey_ = new QCheckBox(QString::fromUtf8(sub_ ? "Inaktive Unterebenen grau darstellen"
                                                : "Inaktive Ebenen grau darstellen"),
                          this);
    grey_->setObjectName("CheckBox1");
    layout->addWidget(grey_);
    AddButtons(this, layout, sub_ ? 509 : 520);

    const int c = gCurrentLayer;
    grey_->setChecked((sub_ ? gGreyInactiveSubLayers : gGreyInactiveLayers) != 0);
    for (int n = 1; n <= 64; ++n) {
      const std::string& name = sub_ ? gSubLayerNames[c][n] : gLayerNames[n];
      // The list ends at the first empty name, so its rows have no gaps and row p always stands
      // for entry p + 1. The OK handler depends on this mapping.
      if (name.empty()) break;
      // Passing list_ inserts the item at once, which setSelected needs, as the selection belongs
      // to the list.
      auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
      item->setSelected((sub_ ? gSubLayerShown[c][n] : gLayerShown[n]) != 0);
    }
    const uint8_t mode = sub_ ? gSubLayerDisplayMode[c] : gLayerDisplayMode;
    // The mode is the index of its radio button: 0 current, 1 all, 2 selected. A stored value
    // above 2 would overrun the array and is shown as 0.
    mode_[mode > 2 ? 0 : mode]->setChecked(true);
    list_->setEnabled(mode == 2);
    connect(this, &QDialog::accepted, this, [this] {
      uint8_t m = 0;
      for (uint8_t k = 0; k < 3; ++k)
        if (mode_[k]->isChecked()) m = k;
      std::vector<bool> shown;
      // Zero-based, unlike the tables: shown[0] is entry 1. The selection is handed over in every
      // mode, also when the list is disabled.
      for (int p = 0; p < list_->count(); ++p) shown.push_back(list_->item(p)->isSelected());
      if (sub_)
        ApplyShownSubLayers(m, shown, grey_->isChecked());
      else
        ApplyShownLayers(m, shown, grey_->isChecked());
    });
  }

 private:
  // Chooses sub-layers of the current layer instead of layers, for the captions, the tables read
  // and the function called on OK.
  bool sub_;
  QRadioButton* mode_[3] = {};
  QListWidget* list_;
  QCheckBox* grey_;
};

// The current form for each dialog name. QPointer turns null when its widget is destroyed, so a
// lookup after that yields null and not a dangling pointer. The function-local static is built on
// first use.
std::map<std::string, QPointer<QWidget>>& Forms() {
  static std::map<std::string, QPointer<QWidget>> forms;
  return forms;
}

// Describes a dialog to the class table by name. The lambdas capture the name by value because
// they outlive this call. FormVariable gives null for a form never created, and PermanentInstance
// always gives null, as these dialogs have no lasting instance.
void Register(const std::string& name, std::function<QWidget*()> create) {
  TDialogClass cls;
  cls.Create = std::move(create);
  cls.SetFormVariable = [name](QWidget* w) { Forms()[name] = w; };
  cls.FormVariable = [name]() -> QWidget* { return Forms()[name].data(); };
  cls.PermanentInstance = []() -> QWidget* { return nullptr; };
  RegisterDialogClass(name, std::move(cls));
}

// Each class serves two names through its constructor flag: the trailing 1 selects editing, and
// "folien" selects sub-layers.
void RegisterLayerDialogs() {
  Register("planteilneu", [] { return new Tplanteilneu(false); });
  Register("planteilneu1", [] { return new Tplanteilneu(true); });
  Register("folieneu", [] { return new Tfolieneu(false); });
  Register("folieneu1", [] { return new Tfolieneu(true); });
  Register("planteile", [] { return new TPlanteile(false); });
  Register("folien", [] { return new TPlanteile(true); });
  Register("ebenendialog", [] { return new TEbenendialog; });
}

}  // namespace

void TFenster::BuildLayerDialogCommands() { RegisterLayerDialogs(); }

// Runs one dialog from preparation to the status update. For a new layer or sub-layer the free
// number is found first, and 0 ends the call without a dialog. The dialog itself writes the tables
// in its OK handler, which runs inside exec.
void TFenster::RunLayerDialog(const std::string& name) {
  int free = 0;
  if (name == "planteilneu" || name == "folieneu") {
    // This comes before the search for a free number, so the selection is dropped even if no layer
    // is free and no dialog opens.
    if (name == "planteilneu" && gSelectionPresent == 1) {
      SelectionChanged();
      rahmenloeschen();
    }
    free = name == "planteilneu" ? FirstFreeLayer() : FirstFreeSubLayer();
    if (free == 0) return;
  }
  if (name == "folieneu1") {
    clr();
    gCrosshairX = gCrosshairY = -1;
  }
  // Registered again when needed, so that the table holds the classes also
  // after a reset of the registered classes.
  RegisterLayerDialogs();
  if (!CreateDialogByName(name)) return;
  auto* dialog = qobject_cast<QDialog*>(TransientDialog.data());
  if (!dialog) return;
  // Overwrites whatever the constructor put into the name field. With no label prefix set and free
  // = 4, a new layer is offered as "Ebene 4".
  if (free != 0)
    if (auto* field = dialog->findChild<QLineEdit*>("Edit1"))
      field->setText(QString::fromStdString(Prefix(name == "planteilneu") + std::to_string(free)));
  // Blocks until the dialog closes. The result is not examined, so the steps below run after
  // cancel too.
  dialog->exec();
  if (name == "planteilneu" || name == "planteilneu1" || name == "folieneu1") {
    // free is not 0 here, since a new layer without a free number has already returned above.
    if (name == "planteilneu") gSubLayerProtected[free][1] = 0;
    fixstatus();
  }
}
