// The windows beside the drawing area that the main window opens: the
// overview ("&Zeichnungsübersicht...", F11, ToolButton143), the layer manager
// ("&Ebenenmanager..."), the symbol information dialog (catalogue double
// click, the group's "Zusatzinformationen") and the bill of materials
// ("Stückliste..."). The windows themselves live in commands/ and files/;
// this connects them to the window's items and buttons.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include "commands/layermanager.h"
#include "commands/overview.h"
#include "editing/objectinfo.h"
#include "files/stueckliste.h"
#include "files/symbolinfo.h"
#include "files/symbolinfodialog.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "macro/symbolservices.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/panelwindows.h"

namespace {

// Shows the symbol information of a symbol file or group name, modally.
void ShowSymbolInformationFor(const std::string& name) {
  if (!Symbolinfo) return;
  gSymbolInfoFile = name;
  Symbolinfo->exec();
}

}  // namespace

void ShowSymbolInformationDialog() { ShowSymbolInformationFor(gSymbolInfoFile); }

void ShowBillOfMaterials() {
  if (!Stueckliste) return;
  if (Stueckliste->isMinimized()) Stueckliste->showNormal();
  Stueckliste->show();
  Stueckliste->raise();
  Stueckliste->activateWindow();
}

void TFenster::BuildOverviewCommands() {
  auto* overview = new TUebersicht(this);
  Uebersicht = overview;
  overview->OnClosed = [this] {
    if (QAction* item = Action("GesamterPlan1")) item->setChecked(false);
    if (TToolButton* b = Button("ToolButton143")) b->setChecked(false);
  };
  QAction* item = AddAction("GesamterPlan1", QString::fromUtf8("&Zeichnungsübersicht..."));
  item->setCheckable(true);
  item->setShortcut(QKeySequence(Qt::Key_F11));
  addAction(item);
  connect(item, &QAction::triggered, this, [this, item](bool checked) {
    if (IsContextHelpMode()) {
      item->setChecked(!checked);
      ShowHelpTopic(10707);
      EndContextHelpMode();
      return;
    }
    // The item has toggled already: the button takes the state before it.
    item->setChecked(!checked);
    if (TToolButton* b = Button("ToolButton143")) b->setChecked(!item->isChecked());
    ToolButton143Click();
  });
  if (TToolButton* sheet = Button("ToolButton8")) {
    if (auto* bar = qobject_cast<QToolBar*>(sheet->parentWidget())) {
      auto* b = new TToolButton(bar);
      b->setObjectName("ToolButton143");
      b->setToolTip(QString::fromUtf8("Zeichnungsübersicht"));
      b->setText("Ü");
      b->Tag = 10707;
      b->setCheckable(true);
      b->setAutoRaise(true);
      b->setFixedSize(26, 26);
      b->installEventFilter(this);
      buttons_["ToolButton143"] = b;
      bar->addWidget(b);
      connect(b, &QToolButton::clicked, this, [this, b] {
        if (!ButtonHelpShown(b)) ToolButton143Click();
      });
    }
  }
}

void TFenster::BuildPanelWindows() {
  // ---- Layer manager
  auto* manager = new TformRodidozovureze(this);
  formRodidozovureze = manager;
  manager->OnHelp = ShowHelpTopic;
  manager->DefaultPlace = [this](int& left, int& top, int width, int height) {
    // The bottom right of the drawing area, in screen coordinates.
    const QWidget* v = Control("vscrollpanel");
    const QWidget* h = Control("hscrollpanel");
    const QPoint origin = centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)) : pos();
    const QSize client = centralWidget() ? centralWidget()->size() : size();
    left = origin.x() + client.width() - (v ? v->width() : 0) - width;
    top = origin.y() + client.height() - (h ? h->height() : 0) - height;
  };

  // ---- Symbol information and bill of materials
  // A dialog of its own, not a child: the window's children are its
  // transient dialogs. It goes with the window.
  auto* info = new TSymbolinfo(nullptr);
  Symbolinfo = info;
  connect(this, &QObject::destroyed, [kept = QPointer<TSymbolinfo>(info)] { delete kept.data(); });
  info->OnHelp = ShowHelpTopic;
  info->OnSymbolKey = [this](const std::string& key) {
    if (auto* label = qobject_cast<QLabel*>(Control("SymbolKeyLabel"))) label->setText(QString::fromStdString(key));
  };
  auto* list = new TStueckliste(this);
  list->setWindowFlag(Qt::Window);
  Stueckliste = list;
  list->OnHelp = ShowHelpTopic;
  gShowSymbolInformation = ShowSymbolInformationFor;
  if (QAction* more = HasAction("Zusatzinformationen1") ? Action("Zusatzinformationen1") : nullptr) {
    connect(more, &QAction::triggered, this, [] {
      if (gCurrentObject < 1 || GetObjectKind(gCurrentObject) != kKindGroupBegin) return;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetGroupExtents(gCurrentObject, x1, y1, x2, y2);
      ShowSymbolInformationFor(gCurrentGroupName);
    });
  }
  if (auto* symbols = qobject_cast<QListWidget*>(Control("Symbollistbox"))) {
    connect(symbols, &QListWidget::currentItemChanged, this, [](QListWidgetItem* entry) {
      if (entry) gSymbolInfoFile = entry->data(Qt::UserRole).toString().toStdString();
    });
    connect(symbols, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* entry) {
      if (entry) ShowSymbolInformationFor(entry->data(Qt::UserRole).toString().toStdString());
    });
  }
  // "Informationen": the information of the chosen catalogue entry.
  if (auto* more = qobject_cast<QPushButton*>(Control("Button1")))
    connect(more, &QPushButton::clicked, this, [] { ShowSymbolInformationDialog(); });
  // SETMASK of a macro chooses the kind of this window's list.
  gMacroSymbolServices.ChooseListKind = [](const std::string& kind) {
    if (Stueckliste) Stueckliste->ChooseKind(kind);
  };
}

void TFenster::ToolButton143Click() {
  QAction* item = Action("GesamterPlan1");
  if (!item || !Uebersicht) return;
  if (!item->isChecked()) {
    // The window first stands in the middle of the screen, at the size it
    // takes on when shown (the sheet's proportions); afterwards it opens
    // again where it was.
    const bool first = !Uebersicht->testAttribute(Qt::WA_Moved);
    Uebersicht->show();
    if (const QScreen* s = screen(); first && s)
      Uebersicht->move(s->availableGeometry().center() - Uebersicht->rect().center());
    Uebersicht->raise();
    item->setChecked(true);
    if (TToolButton* b = Button("ToolButton143")) b->setChecked(true);
  } else {
    Uebersicht->close();
    item->setChecked(false);
    if (TToolButton* b = Button("ToolButton143")) b->setChecked(false);
  }
}

void TFenster::menPlanteilverwaltungClick() {
  if (!formRodidozovureze) return;
  formRodidozovureze->show();
  formRodidozovureze->raise();
}
