// The main window's layout. The rulers, the coordinate entry, the stored-views
// bar and the side panels come and go, so the window places its regions
// itself: FormResize derives every position from the client size and from
// which regions are shown. The option bars are prepared once at start-up.
#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/numbers.h"
#include "settings/viewfit.h"
#include "state/view.h"

namespace {

bool Shown(const QWidget* w) { return w && !w->isHidden(); }

// Moves the drawing area to `area` (central-widget pixels). Once the window
// is shown the drawing stays where it is on the screen: a region that comes
// or goes above or left of the area (a two-row option bar, the rulers, the
// tool bar row) moves the view origin with the area, and the running tool's
// input with it, instead of moving the drawing under the pointer.
void PlaceDrawingArea(TFenster& w, QWidget& canvas, const QRect& area, bool shown) {
  const QPoint shift = area.topLeft() - canvas.pos();
  const bool moved = shown && !shift.isNull();
  if (moved) {
    const TToolInputCarry carry = CarryToolInputToWorld();
    gViewOriginX += platform::Round(shift.x() * gZoom);
    gViewOriginY += platform::Round(shift.y() * gZoom);
    CarryToolInputBack(carry);
    // The bars follow at once; the redraw follows the new size below.
    const TScrollSteps h = ScrollStepsFor(area.width(), gZoom), v = ScrollStepsFor(area.height(), gZoom);
    w.SetScrollBars(h.Page, h.Large, h.Small, static_cast<int>(gViewOriginX), v.Page, v.Large, v.Small,
                    static_cast<int>(gViewOriginY));
  }
  const bool resized = area.size() != canvas.size();
  canvas.setGeometry(area);
  if (moved && !resized) w.Figurzeichnen();
}

}  // namespace

void TFenster::WMGetMinMaxInfo() { setMinimumSize(640, 453); }

void TFenster::FormResize() {
  QWidget* central = centralWidget();
  QWidget* panel3 = Control("Panel3");
  QWidget* optionRow = Control("Optionsleiste");
  QWidget* hauptmenue = Control("Hauptmenue");
  QWidget* topRuler = Control("linealobenpanel");
  QWidget* leftRuler = Control("lineallinkspanel");
  QWidget* vpanel = Control("vscrollpanel");
  QWidget* hpanel = Control("hscrollpanel");
  QWidget* corner = Control("Eckpanel");
  QWidget* snapColumn = Control("Fangenpanel");
  QWidget* coordinates = Control("Koordinateneingabe");
  QWidget* views = Control("Ansichtenpanel");
  if (!central || !panel3 || !vpanel || !hpanel || !statusanzeige || !zeichenflaeche_) return;

  const int cw = central->width(), ch = central->height();
  const bool rulers = Shown(topRuler) && Shown(leftRuler);
  const bool entry = Shown(coordinates);

  // Rows along the top and the status line along the bottom.
  panel3->setGeometry(0, 0, cw, panel3->height());
  statusanzeige->setGeometry(0, ch - kStatusHeight, cw, kStatusHeight);
  // The snap column at the right edge (as wide as its tool bar) reaches from
  // the tool bar row down to the status line, so that its buttons keep their
  // room when the coordinate entry or a two-row option bar shows.
  int right = cw;
  if (snapColumn) {
    const int w = snapColumn->sizeHint().width();
    right -= w;
    snapColumn->setGeometry(right, panel3->height(), w, statusanzeige->y() - panel3->height());
  }
  // The option row left of it is as high as the option bar it shows.
  const int optionHeight =
      optionRow ? std::max(kOptionBarHeight, optionRow->sizeHint().height()) : kOptionBarHeight;
  const int top = panel3->height() + optionHeight;
  if (optionRow) optionRow->setGeometry(0, panel3->height(), right, optionHeight);
  // The coordinate entry sits on the status line, between the function
  // column and the snap column.
  int bottom = statusanzeige->y();
  if (entry) {
    coordinates->setGeometry(kFunctionColumnWidth, bottom - kCoordinateEntryHeight,
                             right - kFunctionColumnWidth, kCoordinateEntryHeight);
    bottom = coordinates->y();
  }
  if (hauptmenue)
    hauptmenue->setGeometry(0, top, kFunctionColumnWidth, statusanzeige->y() - top);

  // The side panels that are shown, from the snap column leftwards.
  for (const char* name : {"Schraffurpanel", "Texturpanel", "Detailpanel"}) {
    QWidget* side = Control(name);
    if (!Shown(side)) continue;
    right -= kSidePanelWidth;
    side->setGeometry(right, top, kSidePanelWidth, bottom - top);
  }

  // The focus holder stays out of sight.
  if (dummy) dummy->move(width() + 100, 0);

  // Scroll panels: the vertical one left of the side panels, the horizontal
  // one on the status line or the coordinate entry.
  const int vw = vscrollbar->sizeHint().width();
  const int hh = hscrollbar->sizeHint().height();
  QRect v(right - vw, top + (rulers ? kRulerSize : 0), vw, 0);
  QRect h(kFunctionColumnWidth + (rulers ? kRulerSize : 0), bottom - hh, 0, hh);
  v.setHeight(h.top() - v.top());
  h.setWidth(v.left() - h.left());
  if (Shown(views)) {
    h.translate(0, -kViewsBarHeight);
    v.setHeight(v.height() - kViewsBarHeight);
    const int extra = rulers ? kRulerSize : 0;
    views->setGeometry(h.left() - extra, h.bottom() + 1, h.width() + vw + extra,
                       kViewsBarHeight);
  }
  vpanel->setGeometry(v);
  hpanel->setGeometry(h);
  PlaceDrawingArea(*this, *zeichenflaeche_, QRect(h.left(), v.top(), h.width(), v.height()),
                   firstShowDrawn_);
  if (rulers) {
    topRuler->setGeometry(kFunctionColumnWidth, top, h.width() + vw + kRulerSize, kRulerSize);
    leftRuler->setGeometry(kFunctionColumnWidth, top + kRulerSize, kRulerSize,
                           v.height() + hh);
  }
  if (corner) corner->setGeometry(v.left(), h.top(), vw, hh);
  zeichenflaeche_->update();

  // The layer bar: its buttons follow the layer combo without gaps, the
  // sub-layer combo 8 pixels after them, its buttons after it.
  if (QWidget* layers = Control("ComboBox5")) {
    layers->move(370, layers->y());
    int x = layers->x() + layers->width();
    auto follow = [this, &x](std::initializer_list<const char*> names) {
      for (const char* name : names)
        if (QWidget* b = Control(name)) {
          b->move(x, b->y());
          x += b->width();
        }
    };
    follow({"SpeedButton74", "SpeedButton75", "SpeedButton76", "SpeedButton46", "SpeedButton47",
            "SpeedButton48"});
    if (QWidget* sub = Control("ComboBox8")) {
      sub->move(x + 8, sub->y());
      x = sub->x() + sub->width();
    }
    follow({"SpeedButton77", "SpeedButton78", "SpeedButton79", "SpeedButton49", "SpeedButton50",
            "SpeedButton51"});
  }

  // The spacers of the snap column only where the window is high enough;
  // below that the bars stand close, so that all their buttons fit.
  for (const char* name : {"Panel2", "Panel14", "Panel4"})
    if (QWidget* spacer = Control(name)) spacer->setVisible(height() >= 800);
  if (snapColumn && snapColumn->layout()) snapColumn->layout()->setSpacing(height() >= 800 ? 6 : 1);
}

void TFenster::versionslayout() {
  // Every option bar is one row of the option bar's height, the architecture
  // bar two; at most one shows, chosen by the tool group.
  for (const char* name :
       {"Freihandpanel", "Linienpanel", "Hilfslinienpanel", "Flaechen1panel",
        "Konstruieren1panel", "werkzeug1panel", "Messen1panel", "Nullpunktpanel", "Verlaufpanel",
        "Bitmappanel", "pfeilpanel", "Textpanel", "Lupenpanel", "Makro1panel"})
    if (QWidget* panel = Control(name)) panel->setFixedHeight(kOptionBarHeight);
  if (QWidget* panel = Control("Architekturpanel")) panel->setFixedHeight(2 * kOptionBarHeight);
  // The gradient bar is at least as wide as the form made it, and wider where
  // its preview, colour-space buttons and direction box need it.
  if (QWidget* panel = Control("Verlaufpanel")) panel->setMinimumWidth(219);
  // The origin bar likewise; it grows by the rotation field and its quick
  // angles in "Koordinatensystem drehen".
  if (QWidget* panel = Control("Nullpunktpanel")) panel->setMinimumWidth(188);
  for (const char* name :
       {"Freihandpanel", "Linienpanel", "Hilfslinienpanel", "Flaechen1panel",
        "Konstruieren1panel", "werkzeug1panel", "Messen1panel", "Nullpunktpanel", "Verlaufpanel",
        "Bitmappanel", "Makro1panel", "Architekturpanel"})
    if (QWidget* panel = Control(name)) panel->hide();
}

void TFenster::Symbolleiste1Click() {
  if (IsContextHelpMode()) {
    ShowHelpTopic(10715);
    EndContextHelpMode();
    return;
  }
  QAction* item = Action("Symbolleiste1");
  if (!item) return;
  item->setChecked(!item->isChecked());
  if (QWidget* panel3 = Control("Panel3"))
    panel3->resize(panel3->width(), item->isChecked() ? 27 : 1);
  FormResize();
}

void TFenster::SelectViewTab(int index) {
  if (ansichtencontrol && index >= 0 && index < ansichtencontrol->count())
    ansichtencontrol->setCurrentIndex(index);
}
