// The help window and its pages. See helpwindow.h.
#include "mainwindow/helpwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/commandicons.h"
#include "mainwindow/dialogs.h"
#include "macro/translator.h"
#include "state/tools.h"

namespace {

// ---------------------------------------------------------------------------
// What the window tells about its commands

// The help numbers the handlers of these items show in context-help mode
// (they are written in the handler, not in a table the window keeps).
const std::map<std::string, int>& FixedItemTopics() {
  // Built once, on the first call, and shared afterwards. The keys are object names and must match
  // exactly, so renaming an item in the window silently drops its number. CommandHelpTopic looks
  // here last, after a button's Tag and the "HelpContext" property.
  static const std::map<std::string, int> topics = {
      {"Hilfethemen1", 1},
      {"Tastenbelegung1", 2},
      {"NeuesindieserVersion1", 8},
      {"Zeichnungsstatistik1", 546},
      {"Info1", 10904},
      {"Beenden1", 10114},
      {"Vergrern1", 10703},
      {"Verkleinern1", 10704},
      {"GesamtesBlatt1", 10706},
      {"GesamteZeichnung2", 1},
      {"AllesZeigen1", 10705},
      {"Alleszeigen2", 10705},
      {"Ansichtmerken1", 525},
      {"Ansichtaufrufen1", 10701},
      {"Vermaung1", 14},
      {"Bitmaps1", 12},
      {"Flchen1", 17},
      {"Schraffuren1", 18},
      {"Details1", 5008},
      {"Beschriftungen1", 13},
      {"Farbverlufe1", 5007},
      {"StiftbreitenFarben1", 10709},
      {"Transparenz1", 10714},
      {"EditierteVermaung1", 10710},
      {"Nullpunkt1", 14100},
      {"Linien1", 16},
      {"Projektdaten1", 10711},
      {"Layoutansicht1", 10702},
      {"Normalansicht1", 1},
      {"Blattrand1", 10717},
      {"Symbolleiste1", 10715},
      {"Raster3", 11},
      {"Lineal1", 10},
      {"Fadenkreuz1", 14000},
      {"kar1", 13650},
      {"polar1", 13700},
      {"Keine1", 13800},
      {"Grenangaben1", 13900},
      {"Tastatureingabeanaus1", 3},
      {"GesamterPlan1", 10707},
      // Buttons that carry no help number of their own show the page of
      // the command they belong to.
      {"SpeedButton23", 10206}, {"SpeedButton24", 10206}, {"SpeedButton14", 10206},
      {"SpeedButton15", 10206}, {"SpeedButton16", 10206}, {"SpeedButton17", 10206},
      {"SpeedButton18", 10206}, {"SpeedButton19", 10206}, {"SpeedButton20", 10206},
      {"SpeedButton21", 10206}, {"SpeedButton22", 10206}, {"SpeedButton25", 1102},
      {"SpeedButton26", 1102},  {"SpeedButton27", 1103},  {"SpeedButton28", 1103},
      {"SpeedButton31", 1103},  {"SpeedButton29", 1104},  {"SpeedButton30", 1104},
      {"SpeedButton62", 541},   {"SpeedButton63", 541},   {"SpeedButton64", 541},
      {"SpeedButton65", 541},   {"SpeedButton66", 541},   {"SpeedButton67", 541},
      {"SpeedButton68", 541},   {"SpeedButton69", 541},   {"SpeedButton32", 10501},
      {"SpeedButton33", 10501}, {"SpeedButton34", 10501}, {"SpeedButton35", 10501},
      {"SpeedButton40", 10501}, {"SpeedButton41", 10501}, {"SpeedButton42", 10501},
      {"SpeedButton43", 10501}, {"SpeedButton52", 10501}, {"SpeedButton53", 10501}, {"SpeedButton54", 10501},
      {"SpeedButton55", 10501}, {"SpeedButton56", 10501}, {"SpeedButton70", 541},
      {"SpeedButton71", 541},   {"SpeedButton72", 541},   {"SpeedButton73", 541},
      {"SpeedButton4", 532},    {"SpeedButton36", 532},   {"SpeedButton37", 532},
      {"SpeedButton38", 532},   {"SpeedButton5", 1204},   {"SpeedButton6", 1204},
      {"SpeedButton7", 1204},   {"SpeedButton8", 1204},   {"SpeedButton9", 1204},
      {"SpeedButton10", 1204},  {"SpeedButton11", 1204},  {"SpeedButton12", 1204},
      {"SpeedButton13", 1204},
  };
  return topics;
}

// The function groups of the left column and the option panel each shows.
struct TGroupPanel {
  // Both fields are object names looked up at run time with findChild. If either object is
  // missing, IndexPage leaves the group out without a message.
  const char* button;
  const char* panel;
};
// The order of the rows is the order of the tool groups on the index page.
const TGroupPanel kGroupPanels[] = {
    {"Toolbutton158", "pfeilpanel"},      {"Toolbutton23", "Lupenpanel"},
    {"Toolbutton159", "Nullpunktpanel"},  {"Toolbutton160", "Hilfslinienpanel"},
    {"Toolbutton161", "Linienpanel"},     {"Toolbutton163", "Flaechen1panel"},
    {"Toolbutton165", "Konstruieren1panel"}, {"Toolbutton166", "werkzeug1panel"},
    {"Toolbutton164", "Verlaufpanel"},    {"Toolbutton35", "Bitmappanel"},
    {"Toolbutton162", "Textpanel"},       {"Toolbutton167", "Messen1panel"},
    {"Toolbutton76", "Architekturpanel"}, {"SpeedButton59", "Freihandpanel"},
};

// The other rows of buttons, by the panel that holds them.
struct TBarTitle {
  const char* panel;
  const char* title;
};
// These bars have no button that opens them, so their title is written here instead of being taken
// from a tool tip.
const TBarTitle kOtherBars[] = {
    {"Panel3", "Werkzeugleiste oben"},
    {"Fangenpanel", "Spalte rechts: Sichtbarkeit, Raster und Fangen"},
};

// Turns a menu caption into plain text. A doubled "&&" stands for a real ampersand, so it is
// parked as character 1 while the single key markers are removed: "&Laden && Sichern" becomes
// "Laden & Sichern". Removing the markers first would lose both.
QString PlainCaption(QString caption) {
  caption.replace("&&", QChar(0x1));
  caption.remove('&');
  caption.replace(QChar(0x1), "&");
  // Some captions carry their key after a run of spaces.
  const int gap = caption.indexOf("   ");
  // "Kopieren   Strg+C" is cut to "Kopieren". The test is > 0 and not >= 0, so a caption that
  // begins with the spaces is not cut to nothing; trimmed() takes them off instead.
  if (gap > 0) caption = caption.left(gap);
  return caption.trimmed();
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// Writes an "icon:NAME" address that THelpBrowser::loadResource turns into a picture. The check
// for an existing image is made here, so a command without one gets the generic picture.
QString IconImg(const std::string& objectName) {
  const QString image = CommandIconName(objectName);
  return QString("<img src=\"icon:%1\" width=\"20\" height=\"20\"> ")
      .arg(HasIconImage(image) ? image : QString("generic-command"));
}

// A number of 0 or below means the command has no page, so the text stays without a link. The
// caption is filled in last: a "%1" inside it is then not taken for a placeholder.
QString TopicLink(int topic, const QString& text) {
  if (topic <= 0) return Escaped(text);
  return QString("<a href=\"topic:%1\">%2</a>").arg(topic).arg(Escaped(text));
}

// Gives the primary shortcut in the platform's spelling, or an empty string when the item has
// none; callers test for that.
QString Shortcut(const QAction& a) { return a.shortcut().toString(QKeySequence::NativeText); }

// One button or item of a page: what the user sees of it.
struct TCommandView {
  // The object name, which IconImg needs to find the picture.
  std::string name;
  QString caption;   // menu caption or button hint
  QString hint;      // tool tip
  QString shortcut;
  QString where;     // menu path or bar
  // 0 means no help number; TopicLink then writes plain text.
  int topic = 0;
  bool keyWorks = true;  // false for an item the user does not see: hidden, or in a hidden menu
};

// Climbs from the button towards the window, and the innermost panel with a known name decides the
// title. A group panel whose group button cannot be found is passed over, and the climb goes on.
QString PanelTitle(QWidget& window, const QWidget* w) {
  for (const QWidget* p = w; p && p != &window; p = p->parentWidget()) {
    const QString name = p->objectName();
    for (const TGroupPanel& g : kGroupPanels)
      if (name == g.panel)
        if (auto* b = window.findChild<QAbstractButton*>(g.button))
          return QString::fromUtf8("Optionsleiste „%1“").arg(b->toolTip());
    if (name == "Panel21") return QString::fromUtf8("Funktionsgruppen (Spalte links)");
    for (const TBarTitle& t : kOtherBars)
      if (name == t.panel) return QString::fromUtf8(t.title);
  }
  return QString::fromUtf8("Hauptfenster");
}

// The menu path of every item of the menu bar and the context menus.
void MenuPaths(QMenu* menu, const QString& path, std::map<const QAction*, QString>& out) {
  // Walks the submenus recursively and joins the captions, so an item "&Neu" under "Datei" gets
  // "Datei › Neu".
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const QString here = path.isEmpty() ? PlainCaption(a->text()) : path + " › " + PlainCaption(a->text());
    // The first path found is kept. As AllMenuPaths walks the menu bar before the context menus,
    // an item held by both is reported under the menu bar.
    if (!out.count(a)) out[a] = here;
    if (a->menu()) MenuPaths(a->menu(), here, out);
  }
}

// The map is ordered by the address of the action, not by the place in the menu, so nothing should
// depend on the order in which it is walked.
std::map<const QAction*, QString> AllMenuPaths(QWidget& window) {
  std::map<const QAction*, QString> paths;
  if (auto* main = qobject_cast<QMainWindow*>(&window))
    for (QAction* top : main->menuBar()->actions()) {
      paths[top] = PlainCaption(top->text());
      if (top->menu()) MenuPaths(top->menu(), PlainCaption(top->text()), paths);
    }
  // Takes the menus that are direct children of the window; their submenus are reached by the
  // recursion in MenuPaths. A menu of the bar that is also a child of the window does no harm
  // here, because its items already have a path.
  for (QMenu* menu : window.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    MenuPaths(menu, QString::fromUtf8("Kontextmenü"), paths);
  return paths;
}

std::vector<QToolButton*> Buttons(QWidget& window) {
  std::vector<QToolButton*> result;
  for (QToolButton* b : window.findChildren<QToolButton*>()) {
    const QString name = b->objectName();
    // Qt names its own helper buttons with "qt_". A button without a name has no key for its
    // picture or its fixed help number.
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    // The scroll arrows of a tab bar are tool buttons too, with the bar as their parent; they are
    // no commands of the program.
    if (qobject_cast<QTabBar*>(b->parentWidget())) continue;
    result.push_back(b);
  }
  return result;
}

// Collects each named action once: first those in menus, then those attached to the window itself,
// which may be reachable by key alone. The first part follows the address order of AllMenuPaths.
std::vector<QAction*> Items(QWidget& window) {
  std::vector<QAction*> result;
  std::set<QAction*> seen;
  // The map holds const pointers, but the actions were gathered from a window that is not const,
  // so casting the const away is allowed.
  for (const auto& [action, path] : AllMenuPaths(window))
    if (seen.insert(const_cast<QAction*>(action)).second) result.push_back(const_cast<QAction*>(action));
  for (QAction* a : window.actions())
    if (!a->isSeparator() && seen.insert(a).second) result.push_back(a);
  result.erase(std::remove_if(result.begin(), result.end(),
                              [](QAction* a) { return a->objectName().isEmpty(); }),
               result.end());
  return result;
}

// Whether the user meets the item: it is shown, and so is one menu that
// holds it, up to the bar; an item held by no menu is a key of the window.
bool ShownToUser(const QAction& a) {
  // A hidden submenu entry hides everything below it, since the recursion passes through the same
  // test for each menu's own action.
  if (!a.isVisible()) return false;
  bool inMenu = false;
  // One visible chain of menus is enough: an item in a hidden menu and in a shown one counts as
  // shown. The climb ends at a top entry, whose holder is the menu bar and not a QMenu.
  for (QObject* o : a.associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      inMenu = true;
      if (ShownToUser(*menu->menuAction())) return true;
    }
  // Reached with inMenu set when every menu holding the item is hidden, which gives false. Without
  // any menu the item's own visibility, tested above, has decided.
  return !inMenu;
}

// Buttons come first, then menu items, and CommandPage takes its fallback title and picture from
// the first match. The list is made anew on each call, so it shows the present captions, shortcuts
// and visibility. Buttons get no shortcut here and so do not appear in the key table.
std::vector<TCommandView> CommandViews(QWidget& window) {
  std::vector<TCommandView> views;
  for (QAbstractButton* b : Buttons(window)) {
    TCommandView v;
    v.name = b->objectName().toStdString();
    v.hint = b->toolTip();
    // The tool tip serves as the caption when there is one; the button's text is the fallback.
    v.caption = v.hint.isEmpty() ? PlainCaption(b->text()) : v.hint;
    v.where = PanelTitle(window, b);
    v.topic = CommandHelpTopic(*b);
    views.push_back(v);
  }
  const auto paths = AllMenuPaths(window);
  for (QAction* a : Items(window)) {
    TCommandView v;
    v.name = a->objectName().toStdString();
    v.caption = PlainCaption(a->text());
    v.hint = a->statusTip().isEmpty() ? v.caption : a->statusTip();
    v.shortcut = Shortcut(*a);
    v.keyWorks = ShownToUser(*a);
    // An action attached to the window but held by no menu has no path and is described as
    // reachable by key alone.
    auto it = paths.find(a);
    v.where = it != paths.end() ? QString::fromUtf8("Menü „%1“").arg(it->second)
                                : QString::fromUtf8("nur über die Taste");
    v.topic = CommandHelpTopic(*a);
    views.push_back(v);
  }
  return views;
}

// ---------------------------------------------------------------------------
// The written texts

struct TTopicText {
  QString title;
  QString text;
};

// The file is read once, on the first call, and kept for the life of the program. If it cannot be
// opened the map stays empty, and the pages are then made from the buttons and items alone.
const std::map<int, TTopicText>& TopicTexts() {
  static const std::map<int, TTopicText> texts = [] {
    std::map<int, TTopicText> result;
    QFile file(":/help/topics.tsv");
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString& line : lines) {
      if (line.isEmpty() || line.startsWith('#')) continue;
      // A line is number, title and text, separated by tabs. Lines with fewer fields or without a
      // valid number are skipped, and fields after the third are ignored.
      const QStringList fields = line.split('\t');
      if (fields.size() < 3) continue;
      bool ok = false;
      const int topic = fields[0].toInt(&ok);
      if (!ok) continue;
      // A number that occurs twice keeps its last line. Trimming also removes the carriage return
      // that stays at the end when the file has Windows line ends.
      result[topic] = {fields[1].trimmed(), fields[2].trimmed()};
    }
    return result;
  }();
  return texts;
}

// ---------------------------------------------------------------------------
// The pages

const char* const kStyle =
    "<style>body { font-family: sans-serif; } h1 { font-size: 15pt; } h2 { font-size: 13pt; "
    "margin-top: 14px; } td { padding: 2px 8px 2px 0; } .hint { color: #455a64; } "
    ".nav { color: #607d8b; }</style>";

// The numbers 1 and 2 are the ones HelpPageHtml reserves for the index and the key table.
QString Navigation() {
  return QString::fromUtf8("<p class=\"nav\">%1 · %2</p>")
      .arg(TopicLink(1, QString::fromUtf8("Inhalt")), TopicLink(2, QString::fromUtf8("Tastenbelegung")));
}

void MenuIndex(QMenu* menu, QString& html) {
  html += "<ul>";
  for (QAction* a : menu->actions()) {
    // Skipping a hidden or nameless entry also skips its whole submenu, because the recursion
    // below is not reached.
    if (a->isSeparator() || !a->isVisible() || a->objectName().isEmpty()) continue;
    html += "<li>" + IconImg(a->objectName().toStdString()) +
            TopicLink(CommandHelpTopic(*a), PlainCaption(a->text()));
    const QString key = Shortcut(*a);
    if (!key.isEmpty()) html += " <span class=\"hint\">(" + Escaped(key) + ")</span>";
    // The nested list is written before the item is closed, so that a submenu appears indented
    // under its own entry.
    if (a->menu()) MenuIndex(a->menu(), html);
    html += "</li>";
  }
  html += "</ul>";
}

void ButtonIndex(QWidget& window, QWidget* panel, QString& html) {
  html += "<ul>";
  // Searches all levels below the panel and does not test visibility, unlike MenuIndex: the
  // buttons of a panel that is hidden now are listed too.
  for (QToolButton* b : panel->findChildren<QToolButton*>()) {
    const QString name = b->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    const QString hint = b->toolTip().isEmpty() ? PlainCaption(b->text()) : b->toolTip();
    html += "<li>" + IconImg(name.toStdString()) + TopicLink(CommandHelpTopic(*b), hint) + "</li>";
  }
  html += "</ul>";
  (void)window;
}

QString IndexPage(QWidget& window) {
  QString html = kStyle;
  html += QString::fromUtf8("<h1>%1Hilfethemen</h1>").arg(IconImg("Hilfethemen1"));
  html += QString::fromUtf8(
      "<p>Die Befehle des Programms nach Menü und nach Werkzeuggruppe. Ein Klick auf einen Befehl "
      "öffnet seine Seite. Im Modus „Kontextsensitive Hilfe“ (Schaltfläche mit dem Fragezeichen) "
      "zeigt jeder Befehl seine Seite, statt zu laufen; F1 zeigt die Seite der zuletzt gedrückten "
      "Schaltfläche.</p>");
  html += Navigation();
  html += QString::fromUtf8("<h2>Befehle nach Menü</h2>");
  if (auto* main = qobject_cast<QMainWindow*>(&window)) {
    for (QAction* top : main->menuBar()->actions()) {
      // A top entry without a menu has nothing to list and gets no heading.
      if (!top->isVisible() || !top->menu()) continue;
      html += "<h3>" + IconImg(top->objectName().toStdString()) + Escaped(PlainCaption(top->text())) + "</h3>";
      MenuIndex(top->menu(), html);
    }
  }
  html += QString::fromUtf8("<h2>Werkzeuge nach Gruppe</h2>");
  for (const TGroupPanel& g : kGroupPanels) {
    auto* button = window.findChild<QAbstractButton*>(g.button);
    auto* panel = window.findChild<QWidget*>(g.panel);
    // A section needs both its button, for the heading, and its panel, for the list.
    if (!button || !panel) continue;
    html += "<h3>" + IconImg(g.button) + TopicLink(CommandHelpTopic(*button), button->toolTip()) + "</h3>";
    ButtonIndex(window, panel, html);
  }
  for (const TBarTitle& t : kOtherBars) {
    auto* panel = window.findChild<QWidget*>(t.panel);
    if (!panel) continue;
    html += "<h3>" + Escaped(QString::fromUtf8(t.title)) + "</h3>";
    ButtonIndex(window, panel, html);
  }
  return html;
}

// The keys of the drawing area, which no menu item carries.
struct TAreaKey {
  const char* key;
  const char* effect;
};
// Written by hand and not derived from the key handling, so a change to a key of the drawing area
// must be repeated here.
const TAreaKey kAreaKeys[] = {
    {"Esc", "bricht das laufende Werkzeug ab, schließt ein offenes Drehen-, Verschieben-, "
            "Skalieren- oder Spiegeln-Feld, gibt einem Eingabefeld seinen alten Wert zurück"},
    {"Enter", "übernimmt die Punkte der Koordinateneingabe"},
    {"Leertaste", "schaltet das Werkzeug „Linie “ zwischen beliebigem und rechtem Winkel um"},
    {"Pfeiltasten, Ziffernblock 2, 4, 6, 8", "verschieben den Ausschnitt um ein Achtel"},
    {"Ziffernblock 1, 3, 7, 9", "verschieben den Ausschnitt schräg"},
    {"Ziffernblock 0", "zeigt die aktuelle Ebene"},
    {"Ziffernblock + und -", "vergrößern und verkleinern"},
    {"Ziffernblock * und /", "vergrößern und verkleinern um den Mauszeiger"},
    {"Bild auf, Bild ab", "nächste und vorherige Ebene"},
    {"F8", "beim Verschieben: der nächste Eckpunkt folgt dem Mauszeiger"},
};

QString KeysPage(QWidget& window) {
  QString html = kStyle;
  html += QString::fromUtf8("<h1>%1Tastenbelegung</h1>").arg(IconImg("Tastenbelegung1"));
  html += Navigation();
  html += QString::fromUtf8("<h2>Tastenkürzel der Befehle</h2><table>");
  html += QString::fromUtf8("<tr><th align=\"left\">Taste</th><th align=\"left\">Befehl</th>"
                            "<th align=\"left\">Zu finden</th></tr>");
  std::vector<TCommandView> keyed;
  // Only the keys that reach their command now: the table is made when it is
  // shown. A key without a named command (F8 of the move drag) is told below
  // among the keys of the drawing area.
  for (const TCommandView& v : CommandViews(window))
    if (!v.shortcut.isEmpty() && v.keyWorks && !v.caption.isEmpty()) keyed.push_back(v);
  // Sorts by the shortcut's text, character by character, so "F10" stands before "F2". Commands
  // with the same shortcut text keep their order from CommandViews.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const TCommandView& a, const TCommandView& b) { return a.shortcut < b.shortcut; });
  for (const TCommandView& v : keyed)
    html += "<tr><td><b>" + Escaped(v.shortcut) + "</b></td><td>" + IconImg(v.name) +
            TopicLink(v.topic, v.caption) + "</td><td>" + Escaped(v.where) + "</td></tr>";
  html += "</table>";
  html += QString::fromUtf8("<h2>Tasten auf der Zeichenfläche</h2><table>");
  for (const TAreaKey& k : kAreaKeys)
    html += "<tr><td><b>" + Escaped(QString::fromUtf8(k.key)) + "</b></td><td>" +
            Escaped(QString::fromUtf8(k.effect)) + "</td></tr>";
  html += "</table>";
  return html;
}

// Gathers every button and item that carries the number on one page. A number with a text but no
// carrier still has a page, without the table.
QString CommandPage(QWidget& window, int topic) {
  std::vector<TCommandView> carriers;
  for (const TCommandView& v : CommandViews(window))
    if (v.topic == topic) carriers.push_back(v);
  const QString text = HelpTopicText(topic);
  // The empty string is the sign for "no page"; ShowTopic tests for it and shows its note instead.
  if (carriers.empty() && text.isEmpty()) return {};
  QString title = HelpTopicTitle(topic);
  // The title from the text file goes first. Otherwise the first carrier gives it, which is a
  // button's hint whenever a button carries the number.
  if (title.isEmpty() && !carriers.empty()) title = carriers.front().caption;
  QString html = kStyle;
  html += "<h1>" + (carriers.empty() ? QString() : IconImg(carriers.front().name)) + Escaped(title) + "</h1>";
  html += Navigation();
  if (!carriers.empty()) {
    html += "<table>";
    html += QString::fromUtf8("<tr><th></th><th align=\"left\">Befehl</th><th align=\"left\">Hinweis</th>"
                              "<th align=\"left\">Taste</th><th align=\"left\">Zu finden</th></tr>");
    for (const TCommandView& v : carriers)
      html += "<tr><td>" + IconImg(v.name) + "</td><td><b>" + Escaped(v.caption) + "</b></td><td class=\"hint\">" +
              Escaped(v.hint) + "</td><td>" + Escaped(v.shortcut) + "</td><td>" + Escaped(v.where) +
              "</td></tr>";
    html += "</table>";
  }
  html += QString::fromUtf8("<h2>Was es tut</h2>");
  // The text goes in unescaped, unlike titles and captions, so markup in the text file takes
  // effect, and a literal "<" or "&" there must be written as an HTML entity.
  html += "<p>" + (text.isEmpty() ? QString::fromUtf8("Zu diesem Befehl gibt es noch keine Beschreibung.") : text) +
          "</p>";
  return html;
}

// The browser resolves "icon:NAME" to the button image of that name.
class THelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& url) override {
    // In "icon:NAME" the scheme is "icon" and the path is the name. The size matches the width and
    // height that IconImg writes. Everything else goes to the base class.
    if (type == QTextDocument::ImageResource && url.scheme() == "icon")
      return IconImage(url.path()).pixmap(QSize(20, 20));
    return QTextBrowser::loadResource(type, url);
  }
};

// Does not own the window: its Qt parent deletes it, and the handler set in OpenHelpWindow then
// clears this pointer.
THilfefenster* gHelpWindow = nullptr;

}  // namespace

// ---------------------------------------------------------------------------

int CommandHelpTopic(const QObject& command) {
  // A Tag of 0 means the button has no number, and the search goes on to the property and the
  // fixed table.
  if (auto* b = qobject_cast<const TToolButton*>(&command); b && b->Tag != 0) return b->Tag;
  const QVariant context = command.property("HelpContext");
  // A property that is set decides even when its value is 0; the fixed table is then not asked.
  if (context.isValid()) return context.toInt();
  auto it = FixedItemTopics().find(command.objectName().toStdString());
  return it != FixedItemTopics().end() ? it->second : 0;
}

// The set removes the repeats, as many buttons can share one number, and gives the ascending
// order.
std::vector<int> CommandHelpTopics(QWidget& window) {
  std::set<int> topics;
  for (const TCommandView& v : CommandViews(window))
    if (v.topic > 0) topics.insert(v.topic);
  return {topics.begin(), topics.end()};
}

QString HelpTopicText(int topic) {
  auto it = TopicTexts().find(topic);
  return it != TopicTexts().end() ? it->second.text : QString();
}

QString HelpTopicTitle(int topic) {
  auto it = TopicTexts().find(topic);
  return it != TopicTexts().end() ? it->second.title : QString();
}

// The macro editor's help asks for topic 20000 + the command's row in its
// list: a page names the command, with its text where the help file has one.
constexpr int kMacroCommandTopics = 20000;

// The number must lie within the macro list, since the index is not checked here; HelpPageHtml
// does that before it calls. Topic 20003 shows entry 3, counted from 0.
QString MacroCommandPage(int topic) {
  const QString word = QString::fromStdString(kMacroCommandList[topic - kMacroCommandTopics]);
  const QString text = HelpTopicText(topic);
  QString html = kStyle;
  html += "<h1>" + Escaped(word) + "</h1>";
  html += Navigation();
  html += "<p>" +
          (text.isEmpty() ? QString::fromUtf8(
                                "Befehl der Makrosprache. Er wird im Makroeditor in den Quelltext "
                                "geschrieben; die Liste „Befehle“ zeigt alle Befehle.")
                          : text) +
          "</p>";
  return html;
}

QString HelpPageHtml(QWidget& window, int topic) {
  // The order of the tests matters: 1 and below and 2 are reserved pages, although menu items
  // carry these numbers too. A number past the end of the macro list goes to CommandPage and gives
  // an empty string if nothing carries it.
  if (topic <= 1) return IndexPage(window);
  if (topic == 2) return KeysPage(window);
  if (topic >= kMacroCommandTopics && topic - kMacroCommandTopics < int(kMacroCommandList.size()))
    return MacroCommandPage(topic);
  return CommandPage(window, topic);
}

// window_ keeps the window whose commands the pages describe. It is apart from the Qt parent,
// which OpenHelpWindow may change to a modal dialog.
THilfefenster::THilfefenster(QWidget* window) : QDialog(window), window_(window) {
  setObjectName("Hilfefenster");
  setWindowTitle(QString::fromUtf8("Hilfe"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  resize(720, 560);
  auto* layout = new QVBoxLayout(this);
  browser_ = new THelpBrowser(this);
  browser_->setObjectName("HilfeBrowser");
  // The browser would otherwise try to load "topic:N" as a document. The click is still reported
  // through anchorClicked, which is handled below.
  browser_->setOpenLinks(false);
  layout->addWidget(browser_);
  auto* row = new QHBoxLayout;
  auto* indexButton = new QPushButton(QString::fromUtf8("&Inhalt"), this);
  indexButton->setObjectName("HilfeInhalt");
  auto* keysButton = new QPushButton(QString::fromUtf8("&Tastenbelegung"), this);
  keysButton->setObjectName("HilfeTasten");
  auto* closeButton = new QPushButton(QString::fromUtf8("&Schließen"), this);
  closeButton->setObjectName("HilfeSchliessen");
  row->addWidget(indexButton);
  row->addWidget(keysButton);
  row->addStretch(1);
  row->addWidget(closeButton);
  layout->addLayout(row);
  connect(indexButton, &QPushButton::clicked, this, [this] { ShowTopic(1); });
  connect(keysButton, &QPushButton::clicked, this, [this] { ShowTopic(2); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // "topic:546" has the path "546". A path that is no number gives 0, which ShowTopic turns into
    // the index; links of another scheme do nothing.
    if (url.scheme() == "topic") ShowTopic(url.path().toInt());
  });
}

bool THilfefenster::ShowTopic(int topic) {
  // Set before the page is made, so Topic() gives the requested number even when this returns
  // false.
  topic_ = topic <= 0 ? 1 : topic;
  const QString html = HelpPageHtml(*window_, topic_);
  if (html.isEmpty()) {
    browser_->setHtml(QString(kStyle) + QString::fromUtf8("<h1>Hilfethema %1</h1><p>Zu diesem Thema gibt es "
                                                          "keine Seite.</p>")
                                            .arg(topic_) +
                      Navigation());
    return false;
  }
  browser_->setHtml(html);
  return true;
}

void OpenHelpWindow(int topic) {
  // Without a main window there are no commands to describe, and the call does nothing.
  if (!Fenster) return;
  if (!gHelpWindow) {
    gHelpWindow = new THilfefenster(Fenster);
    // The window goes with the main window; the pointer must not outlive it.
    QObject::connect(gHelpWindow, &QObject::destroyed, [] { gHelpWindow = nullptr; });
  }
  // A modal dialog (the macro editor) blocks every window but its own: the
  // help window then opens as one of its windows, so that it can be used.
  QWidget* modal = QApplication::activeModalWidget();
  // Chosen anew on each call, so the window returns to the main window once the dialog is gone. If
  // the dialog is deleted while it is the parent, the help window goes with it, and the next call
  // makes a new one.
  QWidget* owner = modal && modal != gHelpWindow ? modal : Fenster;
  // The flags are passed on because setParent without them would turn the window into a child
  // embedded in its owner. Changing the parent also hides it, so show() must come afterwards.
  if (gHelpWindow->parentWidget() != owner) gHelpWindow->setParent(owner, gHelpWindow->windowFlags());
  gHelpWindow->ShowTopic(topic);
  gHelpWindow->show();
  if (!gHelpWindow->isActiveWindow()) {
    gHelpWindow->raise();
    gHelpWindow->activateWindow();
  }
}

THilfefenster* HelpWindow() { return gHelpWindow; }

namespace {

// In context-help mode a left click on the button shows the page of its
// command instead of acting; the mode stays on, as for the other buttons.
class ContextHelpGuard : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The type is tested first because the cast to QMouseEvent below is valid for mouse events
    // alone.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
      return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !IsContextHelpMode()) return false;
    // Press and double click are swallowed without a page, so the button never goes down and sends
    // no click; the page comes once, on the release.
    if (type == QEvent::MouseButtonRelease) {
      // The number is looked up at the click, so a later change of the button's number takes
      // effect.
      gHelpContext = CommandHelpTopic(*watched);
      ShowHelpTopic(gHelpContext);
    }
    return true;
  }
};

// A button whose click handler makes no help test of its own: a plain
// button, or one that carries no help number.
bool NeedsGuard(const QToolButton& b) {
  // This button gets no guard here, whatever number it carries, so its click still reaches its own
  // handler in help mode.
  if (b.objectName() == "ToolButton50") return false;
  auto* tool = qobject_cast<const TToolButton*>(&b);
  return !tool || tool->Tag == 0;
}

// Eats what a user does to a control of a panel in context-help mode; the
// release of the left button shows the control's page.
class PanelHelpGuard : public QObject {
 public:
  // The topic is fixed when the guard is made. The parent is the guarded control itself, so the
  // guard is deleted with it.
  PanelHelpGuard(QObject* parent, int topic) : QObject(parent), topic_(topic) {}
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::Wheel && type != QEvent::KeyPress &&
        type != QEvent::ContextMenu)
      return false;
    if (!IsContextHelpMode()) return false;
    // The type is tested before the cast, as wheel, key and context menu events also get this far.
    // Releases of other mouse buttons are swallowed without showing a page.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      gHelpContext = topic_;
      ShowHelpTopic(topic_);
    }
    return true;
  }

 private:
  int topic_;
};

}  // namespace

void GuardPanelHelp(QWidget& panel, int topic) {
  QList<QWidget*> controls = panel.findChildren<QWidget*>();
  // findChildren returns the descendants alone, so the panel is added by hand.
  controls.prepend(&panel);
  for (QWidget* w : controls) {
    // Makes a second run harmless: controls already guarded are skipped and new ones are added.
    // With nested panels the first call wins, so an inner panel with its own topic must be guarded
    // before the outer one.
    if (w->property("PanelHelpGuarded").toBool()) continue;
    w->setProperty("PanelHelpGuarded", true);
    // The guard of the buttons without a help test would show the page twice.
    w->setProperty("ContextHelpGuarded", true);
    const int own = CommandHelpTopic(*w);
    // Also makes CommandHelpTopic report the panel's number for this control, so index links and
    // command pages include it. With panel topic 10501, a control numbered 1204 keeps 1204, and
    // one without a number gets 10501.
    if (own <= 0) w->setProperty("HelpContext", topic);
    w->installEventFilter(new PanelHelpGuard(w, own > 0 ? own : topic));
  }
}

void InstallContextHelpGuards(QWidget& window) {
  for (QToolButton* b : Buttons(window)) {
    if (!NeedsGuard(*b) || b->property("ContextHelpGuarded").toBool()) continue;
    // A button without a number is left unmarked, so a later run can still guard it once it has
    // one.
    if (CommandHelpTopic(*b) <= 0) continue;
    b->setProperty("ContextHelpGuarded", true);
    // The button owns its guard, which is deleted together with it.
    b->installEventFilter(new ContextHelpGuard(b));
  }
}
