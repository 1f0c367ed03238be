// What the main window shows for a running macro: the macro panel with its
// abort button, the hint panel, and the pen and line-style boxes after a
// macro changed the current pen or line style.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "macro/interpreter.h"
#include "macro/macrohooks.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/fenster_macro.h"

#include "macro/symbolservices.h"
#include "state/attributes.h"

namespace {

// A missing box or an index outside its items changes nothing, so -1 keeps the present choice
// instead of clearing the box.
void SelectItem(const TFenster& w, const char* name, int item) {
  auto* box = w.HasControl(name) ? qobject_cast<QComboBox*>(w.Control(name)) : nullptr;
  if (box && item >= 0 && item < box->count()) box->setCurrentIndex(item);
}

}  // namespace

// The widgets are made at most once per window, but the hooks are assigned on each call, so the
// window passed last is the one they serve.
void InstallMacroHooks(TFenster& fenster) {
  InstallMacroSymbolServices();
  QWidget* bar = fenster.HasControl("Makro1panel") ? fenster.Control("Makro1panel") : nullptr;
  auto* layout = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
  // "Makropanel" stands for all three widgets: once it is registered, a further call adds no
  // second set to the bar.
  if (bar && layout && !fenster.HasControl("Makropanel")) {
    auto* panel = new QLabel(QString::fromUtf8("Makro läuft..."), bar);
    panel->setObjectName("Makropanel");
    panel->hide();
    auto* abort = new QPushButton("Abbrechen", bar);
    abort->setObjectName("MakroAbbruchbutton");
    abort->setToolTip(QString::fromUtf8("Makro ausführung abbrechen"));
    abort->hide();
    auto* hint = new QLabel(bar);
    hint->setObjectName("Hintpanel");
    hint->setFrameShape(QFrame::Panel);
    hint->hide();
    // Each insert at position 0 pushes the earlier ones to the right, so the bar reads panel,
    // abort button, hint.
    layout->insertWidget(0, hint);
    layout->insertWidget(0, abort);
    layout->insertWidget(0, panel);
    fenster.AddControl(panel);
    fenster.AddControl(abort);
    fenster.AddControl(hint);
    QObject::connect(abort, &QPushButton::clicked, [] { MacroAbortClick(); });
  }
  // The hooks outlive no window: each looks for it first.
  const QPointer<TFenster> window(&fenster);
  gMacroShowMacroPanel = [window](bool shown) {
    if (!window) return;
    TFenster& w = *window;
    // The hint panel is left out here; only the two hint hooks below show and hide it.
    for (const char* name : {"Makropanel", "MakroAbbruchbutton"})
      if (w.HasControl(name)) w.Control(name)->setVisible(shown);
    // The button may still be disabled through gMacroEnableAbortButton, so showing it also makes
    // it usable again.
    if (shown && w.HasControl("MakroAbbruchbutton")) w.Control("MakroAbbruchbutton")->setEnabled(true);
  };
  gMacroEnableAbortButton = [window](bool enabled) {
    if (!window) return;
    TFenster& w = *window;
    if (w.HasControl("MakroAbbruchbutton")) w.Control("MakroAbbruchbutton")->setEnabled(enabled);
  };
  gMacroShowHint = [window](const std::string& text) {
    if (!window) return;
    TFenster& w = *window;
    auto* hint = w.HasControl("Hintpanel") ? qobject_cast<QLabel*>(w.Control("Hintpanel")) : nullptr;
    if (!hint) return;
    hint->setText(QString::fromStdString(text));
    // The width follows the text with 16 pixels to spare: a text 100 pixels wide gives a label of
    // 116.
    hint->setFixedWidth(hint->fontMetrics().horizontalAdvance(hint->text()) + 16);
    hint->show();
  };
  gMacroHideHint = [window] {
    if (!window) return;
    TFenster& w = *window;
    if (w.HasControl("Hintpanel")) w.Control("Hintpanel")->hide();
  };
  // True means the help topic was shown and the help mode ended; false means the mode was off and
  // nothing was done.
  gMacroMenuHelpShown = [](int topic) {
    if (!IsContextHelpMode()) return false;
    ShowHelpTopic(topic);
    EndContextHelpMode();
    return true;
  };
  gMacroShowCurrentPen = [window] {
    if (!window) return;
    TFenster& w = *window;
    // The pen number serves directly as the item index, unlike the line style below.
    for (const char* name : {"ComboBox9", "ComboBox3", "ComboBox4", "ComboBox10"})
      SelectItem(w, name, gCurrentPen);
  };
  gMacroShowCurrentLineStyle = [window] {
    if (!window) return;
    TFenster& w = *window;
    // Line styles count from 1 and items from 0: style 1 selects item 0, while style 0 gives -1,
    // which SelectItem ignores.
    for (const char* name : {"ComboBox6", "ComboBox7", "ComboBox11", "ComboBox20"})
      SelectItem(w, name, gCurrentLineStyle - 1);
  };
}
