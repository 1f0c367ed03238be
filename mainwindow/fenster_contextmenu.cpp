// The right-click menu of the drawing area, adapted to the object under the
// pointer and to the selection before it opens; and the start of a symbol
// dragged from the catalogue onto the drawing, which then follows the
// pointer until the next press places it.
#include <QAction>
#include <QMenu>

#include <stdexcept>

#include "editing/objectinfo.h"
#include "files/symbolfile.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/viewcoords.h"
#include "mainwindow/Fenster_Unit.h"
#include "platform/canvas.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"

void TFenster::BuildContextMenuEntries() {
  struct TEntry {
    const char* name;
    const char* caption;
  };
  static const TEntry kEntries[] = {
      {"Ausschneiden4", "Ausschneiden"}, {"Kopieren4", "Kopieren"},
      {"AlsBildKopieren1", "Als Bild kopieren"}, {"Einfgen2", "Einfügen"},
      {nullptr, nullptr},
      {"Drehen3", "Drehen"}, {"SpiegelnmitKopie1", "Spiegeln mit Kopie"},
      {"SpiegelnohneKopie1", "Spiegeln ohne Kopie"}, {"Duplizieren2", "Duplizieren"},
      {"Lschen2", "Löschen"},
      {nullptr, nullptr},
      {"Information1", "Information..."}, {"Zusatzinformationen1", "Zusatzinformationen..."},
      {nullptr, nullptr},
      {"Gruppieren1", "Gruppieren..."}, {"Gruppeauflsen1", "Gruppe auflösen"},
      {"GruppeauflseninklUntergruppen1", "Gruppe auflösen inkl. Untergruppen"},
      {"N34", nullptr},
      {"Texteditieren1", "Text editieren"}};
  for (const TEntry& e : kEntries) {
    if (!e.caption) {
      QAction* separator = Kontextmenu->addSeparator();
      if (e.name) {
        separator->setObjectName(e.name);
        actions_[e.name] = separator;
      }
      continue;
    }
    QAction* a = Action(e.name);
    if (!a) a = AddAction(e.name, QString::fromUtf8(e.caption));
    Kontextmenu->addAction(a);
  }
  Action("Einfgen2")->setVisible(false);
  // Without an object under the pointer and without a selection the menu
  // offers only the paste.
  Kontextmenu2->addAction(AddAction("Einfgen4", QString::fromUtf8("Einfügen")));
  Action("Zusatzinformationen1")->setVisible(false);
  // "Information..." opens the information dialog of the object under the menu.
  connect(Action("Information1"), &QAction::triggered, this, [] { ShowObjectInformation(); });
  // "Text editieren" opens the flow text under the menu in the text editor.
  connect(Action("Texteditieren1"), &QAction::triggered, this, [] {
    gEditedFlowText = gCurrentObject;
    EditTextObject();
  });
}

void TFenster::BuildObjectContextMenu() {
  auto item = [this](const char* name) { return Action(name); };
  auto enable = [&item](const char* name, bool on) {
    if (QAction* a = item(name)) a->setEnabled(on);
  };
  auto show = [&item](const char* name, bool on) {
    if (QAction* a = item(name)) a->setVisible(on);
  };
  auto caption = [&item](const char* name, const char* text) {
    if (QAction* a = item(name)) a->setText(QString::fromUtf8(text));
  };

  enable("Gruppeauflsen1", false);
  caption("Gruppeauflsen1", "Gruppe auflösen");
  show("Zusatzinformationen1", false);

  const int32_t picked = gCurrentObject;
  const TObjectKind kind = picked > 0 ? GetObjectKind(picked) : 0;
  const int32_t selected = gSelectedTopLevelCount;
  if (selected > 1) {
    if (picked > 0 && kind == kKindGroupBegin) {
      enable("Information1", true);
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetGroupExtents(picked, x1, y1, x2, y2);
      show("Zusatzinformationen1", true);
      enable("Zusatzinformationen1", !gCurrentGroupName.empty() && gCurrentGroupName != "Mauerlinien");
    } else {
      enable("Information1", false);
    }
    enable("Gruppieren1", true);
    enable("Gruppeauflsen1", true);
  } else {
    enable("Information1", picked > 0);
  }

  const bool singleFlowText = picked > 0 && selected == 1 && kind == kKindFlowText;
  caption("SpiegelnmitKopie1", singleFlowText ? "Position spiegeln mit Kopie" : "Spiegeln mit Kopie");
  caption("SpiegelnohneKopie1", singleFlowText ? "Position spiegeln ohne Kopie" : "Spiegeln ohne Kopie");

  if (picked > 0) {
    if (kind == kKindGroupBegin) {
      enable("Gruppeauflsen1", true);
      if (GetGroupName(picked) == "Mauerlinien") caption("Gruppeauflsen1", "Wand auflösen");
    }
    show("Texteditieren1", singleFlowText);
    show("N34", singleFlowText);
    if (singleFlowText) enable("Information1", false);
    const bool turnable = kind != kKindMetafile;
    for (const char* name : {"Drehen3", "SpiegelnohneKopie1", "SpiegelnmitKopie1"}) enable(name, turnable);
  } else {
    show("Texteditieren1", false);
    show("N34", false);
    for (const char* name : {"Drehen3", "SpiegelnmitKopie1", "Spiegeln1"}) enable(name, true);
  }
  // Dissolving with the subgroups applies wherever dissolving does.
  if (QAction* plain = item("Gruppeauflsen1")) enable("GruppeauflseninklUntergruppen1", plain->isEnabled());
}

void TFenster::BeginSymbolDragInsert(QObject*) {
  const double layerScale =
      gLayerScale[gCurrentLayer] == 0 ? gDrawingScale : gLayerScale[gCurrentLayer];
  if (gDragSymbolFile.empty()) return;
  gSymbolOpenFileName = gDragSymbolFile;
  SelectionChanged();
  rahmenloeschen();
  // A file that cannot be read, or that holds no object, ends the insertion
  // here: the caller's guard takes the error, and the tool running stays.
  if (LoadSymbolFile() == 0) throw std::runtime_error("no symbol read");
  ComputeSelectionExtents();
  if (layerScale != gSymbolScale && layerScale != 0) {
    ScaleSelection(gSymbolScale / layerScale, gSymbolScale / layerScale);
    ComputeSelectionExtents();
  }
  const double ox = gViewOriginX, oy = gViewOriginY;
  const double minX = gSelectionMinX, minY = gSelectionMinY;
  const double maxX = gSelectionMaxX, maxY = gSelectionMaxY;
  switch (gSymbolInsertPoint) {
    case 1:
      gPoint1X = ((minX + maxX) / 2 - ox) / gZoom;
      gPoint1Y = ((minY + maxY) / 2 - oy) / gZoom;
      break;
    case 2:
      gPoint1X = (0 - ox) / gZoom;
      gPoint1Y = (0 - oy) / gZoom;
      break;
    case 3:
      gPoint1X = (maxX - ox) / gZoom;
      gPoint1Y = (0 - oy) / gZoom;
      break;
    case 4:
      gPoint1X = (0 - ox) / gZoom;
      gPoint1Y = (maxY - oy) / gZoom;
      break;
    case 5:
      gPoint1X = (maxX - ox) / gZoom;
      gPoint1Y = (maxY - oy) / gZoom;
      break;
    default: break;
  }
  if (gSymbolInsertAngle != 0) {
    const double hx = gPoint1X, hy = gPoint1Y;
    RotateSelection(false, hx * gZoom + ox, hy * gZoom + oy, gSymbolInsertAngle);
    ComputeSelectionExtents();
    gPoint1X = hx;
    gPoint1Y = hy;
  }
  // The symbol is placed by the move that follows: it takes no second undo
  // copy and is moved whole, also while partly marked objects are stretched;
  // its frame (the marking rectangle) moves with it.
  gSymbolPlacementPending = 1;
  MarkSelectionExtents();
  platform::Canvas& canvas = PaintBoxCanvas();
  canvas.SetPenMode(platform::PenMode::Xor);
  canvas.SetBrushClear();
  canvas.SetPenWidth(1);
  gDrawingMode = kModeMoveSelection;
  gDragMoved = 1;
  gExpectPoint2 = 1;
  gExpectPoint1 = 0;
  gCrosshairX = gCrosshairY = -1;
  int32_t colour = 0xFFFFFF;
  switch (gObjectColourChoice) {
    case 0: colour = 0xFFFF00; break;
    case 1: colour = 0xFF00FF; break;
    case 2: colour = 0x00FFFF; break;
    default: break;
  }
  canvas.SetPenColour(colour);
}
