// The side panels of the catalogues: the symbol catalogue (Detailpanel), the
// hatch catalogue (Schraffurpanel) and the texture catalogue (Texturpanel),
// with their lists, folder and library buttons, and the drops of their
// entries onto the drawing area.
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "commands/catalogues.h"
#include "commands/layercommands.h"
#include "commands/quicktransform.h"
#include "files/symbolinfo.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "kernel/viewcoords.h"
#include "mainwindow/Fenster_Unit.h"
#include "render/schraffur_dlg.h"
#include "render/texturendialog.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/settingsdialogs.h"
#include "platform/filedialog.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/settingsfile.h"
#include "state/folders.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/areatool.h"
#include "tools/snap.h"

namespace {

// A hatch clicked in the catalogue becomes the current pattern, the one new
// hatched areas get, and the hatch dialog's choice, kept in the settings.
void ChooseCatalogueHatch(const std::string& name) {
  if (TQZSchraffur* pattern = GetCurrentHatchPattern()) pattern->LoadFromTsc(name + "()" + gHatchCode);
  if (!Schraffur_dlg) return;
  QComboBox* names = Schraffur_dlg->bezeichnung_combo;
  const int index = names->findText(QString::fromStdString(name));
  if (index < 0) return;
  {
    const QSignalBlocker quiet(names);
    names->setCurrentIndex(index);
  }
  const std::string file = SettingsFileName();
  if (file.empty()) return;
  platform::IniFile ini(file);
  ini.WriteInteger("Schraffuren", "Standard", index);
  WriteSettingsFile(ini, file);
}

// The status line of a chosen catalogue symbol: its designation and
// description from the symbol information when it has a designation, else
// its path.
std::string CatalogueStatusText(const std::string& path) {
  const TSymbolInformation info = ReadSymbolInformation(SymbolKey(path));
  if (info.Values[0].empty()) return " " + path;
  return " " + info.Values[0] + "  " + info.Values[1];
}

}  // namespace

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kItemHeight = 90;

// Draws a catalogue entry: the highlight or button-face background, a blue
// rule above every entry but the first, the preview (decoded the first time
// the entry is drawn) and the short name below it.
class CatalogueDelegate : public QStyledItemDelegate {
 public:
  enum Kind { Symbols, Hatches, Textures };
  CatalogueDelegate(Kind kind, QObject* parent) : QStyledItemDelegate(parent), kind_(kind) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width() > 0 ? option.rect.width() : 100, kItemHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(r, selected ? option.palette.highlight() : option.palette.button());
    const std::string path = index.data(kPathRole).toString().toStdString();
    const QString name = QString::fromStdString(ShortCatalogueName(index.data(Qt::DisplayRole).toString().toStdString()));
    QFont font = p->font();
    font.setPixelSize(10);
    p->setFont(font);
    p->setPen(Qt::black);
    if (kind_ == Symbols) {
      if (index.row() > 0) {
        p->setPen(QColor(0, 0, 255));
        p->drawLine(r.left(), r.top(), r.right(), r.top());
        p->setPen(Qt::black);
      }
      const QImage& image = Preview(path, index.data(Qt::UserRole + 1).toBool());
      if (!image.isNull()) p->drawImage(r.left() + 6, r.top() + 6, image);
      p->drawText(QPoint(r.left(), r.top() + 72 + 10), name);
      return;
    }
    const QRect inner = r.adjusted(6, 6, -6, -6);
    if (kind_ == Hatches) {
      p->setBrush(Qt::white);
      p->drawRect(inner);
      // The sample fills the box above the name.
      const QSize size(inner.width(), inner.height() - 14);
      if (size.width() > 1 && size.height() > 1)
        p->drawImage(inner.topLeft() + QPoint(1, 1), Sample(index.data(kPathRole).toString().toStdString(), size));
      p->drawText(QPoint(inner.left(), inner.top() + 64 + 10), name);
      return;
    }
    const QImage& picture = TexturePicture(index.row());
    QRect at = r;
    if (!picture.isNull()) {
      int w = 70, h = r.bottom() - 20 - (r.top() + 6);
      if (picture.width() > picture.height()) h = 70 * picture.height() / picture.width();
      else if (picture.height() > picture.width()) w = h * picture.width() / picture.height();
      p->drawImage(QRect(r.left() + 6, r.top() + 6, w, h), picture);
      at = r.adjusted(6, 6, 0, 0);
    }
    p->drawText(QPoint(at.left(), at.top() + 64 + 10), name);
  }

 private:
  const QImage& Preview(const std::string& path, bool unreadable) const {
    auto found = previews_.find(path);
    if (found == previews_.end()) found = previews_.emplace(path, unreadable ? QImage() : SymbolPreview(path)).first;
    return found->second;
  }
  // Hatch samples are drawn once per pattern and size (a new listing makes a new delegate).
  const QImage& Sample(const std::string& name, QSize size) const {
    const std::string key = name + "\n" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    auto found = previews_.find(key);
    if (found == previews_.end())
      found = previews_.emplace(key, HatchSamplePicture(name, size.width() - 1, size.height() - 1)).first;
    return found->second;
  }
  Kind kind_;
  mutable std::map<std::string, QImage> previews_;
};

// The catalogue list of a panel: the one the panel already has, or a new one.
QListWidget* NewList(QWidget* panel, const char* name, CatalogueDelegate::Kind kind) {
  auto* list = panel->findChild<QListWidget*>(name);
  if (!list) list = new QListWidget(panel);
  list->setObjectName(name);
  list->setItemDelegate(new CatalogueDelegate(kind, list));
  list->setUniformItemSizes(true);
  list->setDragEnabled(true);
  list->setDragDropMode(QAbstractItemView::DragOnly);
  list->setDefaultDropAction(Qt::CopyAction);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QVBoxLayout* PanelLayout(QWidget* panel) {
  if (auto* layout = qobject_cast<QVBoxLayout*>(panel->layout())) return layout;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return layout;
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
}

// A right mouse button on a library button stores the current folder there.
class RightClick : public QObject {
 public:
  RightClick(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
      return false;
    run_();
    return true;
  }

 private:
  std::function<void()> run_;
};

// Runs a function whenever a widget is shown.
class OnShow : public QObject {
 public:
  OnShow(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) run_();
    return false;
  }

 private:
  std::function<void()> run_;
};

// Drops from the catalogue lists onto the drawing area.
class CatalogueDrops : public QObject {
 public:
  explicit CatalogueDrops(TFenster* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (List(drag->source())) {
        drag->acceptProposedAction();
        return true;
      }
      return false;
    }
    if (event->type() != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    QListWidget* list = List(drop->source());
    if (!list || !list->currentItem()) return false;
    drop->acceptProposedAction();
    const QPoint at = drop->position().toPoint();
    const std::string name = list->objectName().toStdString();
    const std::string entry = list->currentItem()->data(kPathRole).toString().toStdString();
    if (name == "Symbollistbox") {
      gCatalogueSymbolFile = entry;
      double x = 0, y = 0;
      SnapPoint(at.x(), at.y(), x, y);
      gPoint1X = x;
      gPoint1Y = y;
      if (InsertCatalogueSymbol(entry, x * gZoom + gViewOriginX, y * gZoom + gViewOriginY, gInsertionPoint)) {
        MarkSelectionExtents();
        window_->pfeilaktiv();
        window_->rahmenzeichnen();
        window_->bereichsfunktionen_aktiv();
      }
    } else if (name == "schraffurlistbox") {
      DropFillAt(at.x(), at.y(), list->currentItem()->text().toStdString());
    } else {
      gTextureCatalogueIndex = list->currentRow();
      DropFillAt(at.x(), at.y(), "");
    }
    (void)watched;
    return true;
  }

 private:
  QListWidget* List(QObject* source) const {
    auto* list = qobject_cast<QListWidget*>(source);
    if (!list) return nullptr;
    const QString n = list->objectName();
    return n == "Symbollistbox" || n == "schraffurlistbox" || n == "texturListBox" ? list : nullptr;
  }
  TFenster* window_;
};

// A symbol named by text that another program drags onto the main window:
// line 1 the symbol file, the first character of line 2 the insertion point
// (1..5), the rest after the second line feed the angle. The symbol is
// inserted on the first move over the drawing area, follows the pointer,
// and is placed by the drop; a drag that leaves again takes it away.
class DroppedSymbolText : public QObject {
 public:
  explicit DroppedSymbolText(TFenster* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->source() || !drag->mimeData()->hasText() || !Enter(drag->mimeData()->text().toStdString()))
          return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!entered_) return false;
        drag->acceptProposedAction();
        const QPoint at = AreaPoint(drag->position().toPoint());
        if (at != last_) window_->ZeichenflaecheMouseMove(window_->Zeichenflaeche(), ssLeft, at.x(), at.y());
        last_ = at;
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!entered_) return false;
        drop->acceptProposedAction();
        const QPoint at = AreaPoint(drop->position().toPoint());
        window_->ZeichenflaecheMouseUp(window_->Zeichenflaeche(), mbLeft, 0, at.x(), at.y());
        gSymbolDragActive = 0;
        gDragInsertStarted = 0;
        Forget();
        return true;
      }
      case QEvent::DragLeave:
        if (!entered_) return false;
        if (gDragInsertStarted == 1) {
          window_->clr();
          DeleteSelected();
          gCurrentUndoStep = gDragUndoStep;
          gRedoTop = gDragRedoTop;
          gPartialRedraw = 0;
          window_->Figurzeichnen();
        }
        gSymbolDragActive = 0;
        gDragInsertStarted = 0;
        Forget();
        return true;
      default:
        return false;
    }
  }

 private:
  // Takes the three lines; false (the drag refused) when line 1 names no
  // symbol file that exists.
  bool Enter(const std::string& text) {
    const size_t first = text.find('\n');
    std::string file = text.substr(0, first);
    while (!file.empty() && static_cast<unsigned char>(file.back()) <= ' ') file.pop_back();
    const QFileInfo info(QString::fromStdString(file));
    const QString ext = info.suffix().toUpper();
    if (!info.isFile() || !(ext == "KRS" || ext == "DET" || ext == "SY1" || ext == "SY2" || ext == "TMP"))
      return false;
    gCatalogueSymbolFile = file;
    gDragSymbolFile = file;
    gSymbolInsertPoint = 1;
    gSymbolInsertAngle = 0;
    if (first != std::string::npos && first + 1 < text.size()) {
      const char point = text[first + 1];
      if (point >= '1' && point <= '5') gSymbolInsertPoint = static_cast<uint8_t>(point - '0');
      const size_t second = text.find('\n', first + 1);
      if (second != std::string::npos) {
        // The angle's line ends with a line break or a terminator of the
        // sending program; whatever control characters close it go.
        std::string angle = text.substr(second + 1);
        while (!angle.empty() && static_cast<unsigned char>(angle.back()) <= ' ') angle.pop_back();
        double value = 0;
        if (platform::TryStrToFloatAnySeparator(angle, value)) gSymbolInsertAngle = static_cast<float>(value);
      }
    }
    entered_ = true;
    gDragging = 1;
    last_ = QPoint(-1, -1);
    return true;
  }
  void Forget() {
    entered_ = false;
    gDragging = 0;
    gDragSymbolFile.clear();
  }
  QPoint AreaPoint(QPoint windowPoint) const {
    return window_->Zeichenflaeche()->mapFrom(window_, windowPoint);
  }
  TFenster* window_;
  bool entered_ = false;
  QPoint last_;
};

}  // namespace

void TFenster::BuildCatalogues() {
  auto button = [this](QWidget* parent, QLayout* layout, const char* name, const char* hint, const char* label) {
    auto* b = new TToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(label));
    b->setAutoRaise(true);
    b->setFixedSize(20, 20);
    buttons_[name] = b;
    layout->addWidget(b);
    return b;
  };

  // ---- Symbols
  if (QWidget* panel = Control("Detailpanel")) {
    QVBoxLayout* layout = PanelLayout(panel);
    auto* folders = new QHBoxLayout;
    layout->addLayout(folders);
    connect(button(panel, folders, "SpeedButton32", "Symbolverzeichnis wählen", "..."), &QToolButton::clicked, this,
            [this] {
              platform::FileDialogRequest r;
              r.title = "Verzeichnis für Symbolkatalog wählen";
              r.folder = gSymbolCatalogueFolder;
              r.filter = "Symboldateien|*.krs;*.det;*.krk";
              std::string file;
              if (!platform::AskFileName(r, file)) return;
              gSymbolCatalogueFolder = FolderOf(file);
              refreshkatalog();
            });
    const char* libraries[3][2] = {{"SpeedButton33", "Erste Symbolbibliothek"},
                                   {"SpeedButton34", "Zweite Symbolbibliothek"},
                                   {"SpeedButton35", "Dritte Symbolbibliothek"}};
    for (int k = 1; k <= 3; ++k) {
      TToolButton* b = button(panel, folders, libraries[k - 1][0], libraries[k - 1][1], std::to_string(k).c_str());
      b->installEventFilter(new RightClick(b, [b, k] {
        gSymbolLibraryFolders[k] = gSymbolCatalogueFolder;
        b->setToolTip(QString::fromStdString(gSymbolCatalogueFolder));
      }));
      connect(b, &QToolButton::clicked, this, [this, k] {
        if (gSymbolLibraryFolders[k].empty()) return;
        gSymbolCatalogueFolder = gSymbolLibraryFolders[k];
        refreshkatalog();
      });
    }
    // The quick turn and mirror buttons stand where the insertion-point
    // buttons stand: the selection commands show one row or the other.
    auto* points = new QHBoxLayout;
    layout->addLayout(points);
    const char* turns[4][3] = {{"SpeedButton40", "Drehen um 90 Grad", "+90"},
                               {"SpeedButton41", "Drehen um -90 Grad", "-90"},
                               {"SpeedButton42", "Horizontal Spiegeln", "H"},
                               {"SpeedButton43", "Vertikal Spiegeln", "V"}};
    for (int k = 0; k < 4; ++k) {
      TToolButton* b = button(panel, points, turns[k][0], turns[k][1], turns[k][2]);
      b->hide();
      connect(b, &QToolButton::clicked, this, [k] {
        if (k < 2)
          QuickTurnSelection(k == 0 ? 1 : -1);
        else
          QuickMirrorSelection(k == 2);
      });
    }
    auto* group = new QButtonGroup(panel);
    const char* insertion[5][3] = {{"SpeedButton52", "Einfügepunkt Mitte", "M"},
                                   {"SpeedButton53", "Einfügepunkt Oben Links", "OL"},
                                   {"SpeedButton54", "Einfügepunkt Oben Rechts", "OR"},
                                   {"SpeedButton55", "Einfügepunkt Unten Rechts", "UR"},
                                   {"SpeedButton56", "Einfügepunkt Unten Links", "UL"}};
    for (int k = 0; k < 5; ++k) {
      TToolButton* b = button(panel, points, insertion[k][0], insertion[k][1], insertion[k][2]);
      b->setCheckable(true);
      b->setChecked(k == 0);
      group->addButton(b);
      connect(b, &QToolButton::clicked, this, [k] { gInsertionPoint = static_cast<TInsertionPoint>(k); });
    }
    // Below the quick buttons: the information and the deletion of the
    // chosen entry, one above the other, so that the narrow panel shows
    // their captions whole.
    auto* entryButtons = new QVBoxLayout;
    layout->addLayout(entryButtons);
    auto* info = new QPushButton(QString::fromUtf8("Informationen"), panel);
    info->setObjectName("Button1");
    info->setEnabled(false);
    controls_["Button1"] = info;
    entryButtons->addWidget(info);
    auto* del = new QPushButton(QString::fromUtf8("Löschen"), panel);
    del->setObjectName("SpeedButton60");
    del->setToolTip(QString::fromUtf8("Aktuelles Symbol aus dem Katalog löschen"));
    del->setEnabled(false);
    controls_["SpeedButton60"] = del;
    entryButtons->addWidget(del);
    auto* adjust = new QCheckBox(QString::fromUtf8("Anpassen"), panel);
    adjust->setObjectName("CheckBox2");
    adjust->setToolTip(QString::fromUtf8("Symbol an den aktuellen Maßstab anpassen"));
    adjust->setChecked(true);
    controls_["CheckBox2"] = adjust;
    connect(adjust, &QCheckBox::toggled, this, [](bool on) { gSymbolAdjustScale = on ? 1 : 0; });
    layout->addWidget(adjust);
    // The key of the symbol whose information was shown last.
    auto* key = new QLabel(panel);
    key->setObjectName("SymbolKeyLabel");
    controls_["SymbolKeyLabel"] = key;
    layout->addWidget(key);
    auto* list = NewList(panel, "Symbollistbox", CatalogueDelegate::Symbols);
    controls_["Symbollistbox"] = list;
    layout->addWidget(list, 1);
    // A click chooses the entry, also the one chosen already; the keys move the choice.
    const auto choose = [this, adjust](QListWidgetItem* item) {
      if (!item) return;
      if (gSelectionPresent == 1) {
        rahmenloeschen();
        SelectionChanged();
        Figurzeichnen();
      }
      gCatalogueSymbolFile = item->data(kPathRole).toString().toStdString();
      const QString ext = QFileInfo(item->data(kPathRole).toString()).suffix().toUpper();
      adjust->setEnabled(ext == "KRS" || ext == "DET" || ext == "SY1");
      SetStatusText(CatalogueStatusText(gCatalogueSymbolFile));
    };
    connect(list, &QListWidget::currentItemChanged, this, choose);
    connect(list, &QListWidget::itemClicked, this, choose);
    connect(del, &QPushButton::clicked, this, [this, list] {
      QListWidgetItem* item = list->currentItem();
      if (!item) return;
      if (platform::ShowMessage(platform::MsgType::Confirmation,
                                "Soll das gewählte Symbol wirklich aus dem Katalog gelöscht werden?",
                                platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
      QFile::remove(item->data(kPathRole).toString());
      refreshkatalog();
    });
  }

  // ---- Hatches
  if (QWidget* panel = Control("Schraffurpanel")) {
    auto* list = NewList(panel, "schraffurlistbox", CatalogueDelegate::Hatches);
    controls_["schraffurlistbox"] = list;
    // The list stands above the pattern settings the panel may already hold.
    if (PanelLayout(panel)->indexOf(list) < 0) PanelLayout(panel)->insertWidget(0, list, 1);
    // The pattern files are prepared at start-up: the list follows them each time it shows.
    panel->installEventFilter(new OnShow(panel, [this] { refreshschraffuren(); }));
    connect(list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
      if (!text.isEmpty()) SetStatusText(text.toStdString());
    });
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
      ChooseCatalogueHatch(item->text().toStdString());
      // The status line and the list's hint name the pattern chosen.
      SetStatusText(item->text().toStdString());
      list->setToolTip(item->text());
    });
    // A double click opens the hatch definition, as "Sch&raffuren..." does.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { HatchSettingsCommand(*this); });
  }

  // ---- Textures
  if (QWidget* panel = Control("Texturpanel")) {
    QVBoxLayout* layout = PanelLayout(panel);
    auto* folders = new QHBoxLayout;
    layout->insertLayout(0, folders);
    connect(button(panel, folders, "SpeedButton4", "Pfad für Texturen auswählen", "..."), &QToolButton::clicked, this,
            [this] {
              platform::FileDialogRequest r;
              r.title = "Verzeichnis für Texturkatalog wählen";
              r.folder = gTextureFolder;
              std::string file;
              if (!platform::AskFileName(r, file)) return;
              gTextureFolder = FolderOf(file);
              refreshtexturen();
            });
    const char* libraries[3][2] = {{"SpeedButton36", "Erste Texturbibliothek"},
                                   {"SpeedButton37", "Zweite Texturbibliothek"},
                                   {"SpeedButton38", "Dritte Texturbibliothek"}};
    for (int k = 1; k <= 3; ++k) {
      TToolButton* b = button(panel, folders, libraries[k - 1][0], libraries[k - 1][1], std::to_string(k).c_str());
      b->installEventFilter(new RightClick(b, [b, k] {
        gTextureLibraryFolders[k] = gTextureFolder;
        b->setToolTip(QString::fromStdString(gTextureFolder));
      }));
      connect(b, &QToolButton::clicked, this, [this, k] {
        if (gTextureLibraryFolders[k].empty()) return;
        gTextureFolder = gTextureLibraryFolders[k];
        refreshtexturen();
      });
    }
    auto* list = NewList(panel, "texturListBox", CatalogueDelegate::Textures);
    controls_["texturListBox"] = list;
    if (layout->indexOf(list) < 0) layout->insertWidget(1, list, 1);
    connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
      gTextureCatalogueIndex = row;
      if (row >= 0 && list->item(row)) SetStatusText(list->item(row)->data(kPathRole).toString().toStdString());
    });
  }

  // The drawing area takes the drops of the three lists, the window symbol
  // names dragged as text from another program.
  if (QWidget* area = Zeichenflaeche()) {
    area->setAcceptDrops(true);
    area->installEventFilter(new CatalogueDrops(this));
  }
  setAcceptDrops(true);
  installEventFilter(new DroppedSymbolText(this));
  // A folder the texture dialog switches to is the catalogue's folder too.
  gTextureFolderSwitched = [] {
    if (Fenster) Fenster->refreshtexturen();
  };
  refreshschraffuren();
  refreshtexturen();
}

void TFenster::Symbolmanager1Click() {
  QWidget* panel = Control("Detailpanel");
  if (!panel) return;
  const bool show = panel->isHidden();
  panel->setVisible(show);
  if (QAction* item = Action("Symbolmanager1")) {
    item->setCheckable(true);
    item->setChecked(show);
  }
  if (show && !gSymbolCatalogueFolder.empty()) refreshkatalog();
}

void TFenster::refreshkatalog() {
  auto* list = qobject_cast<QListWidget*>(Control("Symbollistbox"));
  if (!list) return;
  UnpackCatalogueLibrary(0, gSymbolCatalogueFolder);
  list->clear();
  if (auto* delegate = list->itemDelegate()) {
    // New previews for a new listing.
    list->setItemDelegate(new CatalogueDelegate(CatalogueDelegate::Symbols, list));
    delegate->deleteLater();
  }
  for (const TSymbolCatalogueEntry& e : ListSymbolCatalogue(gSymbolCatalogueFolder)) {
    auto* item = new QListWidgetItem(QString::fromStdString(CatalogueEntryName(e.path)), list);
    item->setData(kPathRole, QString::fromStdString(e.path));
    item->setData(Qt::UserRole + 1, e.state == TCatalogueEntryState::Unreadable);
    if (e.state == TCatalogueEntryState::Unreadable) item->setToolTip(QString::fromUtf8("nicht lesbar"));
  }
}

void TFenster::RefreshShownSymbolCatalogue() {
  if (QWidget* panel = Control("Detailpanel"); panel && panel->isVisible()) refreshkatalog();
}

void TFenster::refreshschraffuren() { ShowHatchCatalogue(ListHatchCatalogue(gHatchStandardFolder, gHatchCode), -1); }

void TFenster::ShowHatchCatalogue(const std::vector<std::string>& names, int index) {
  auto* list = qobject_cast<QListWidget*>(Control("schraffurlistbox"));
  if (!list) return;
  list->clear();
  if (auto* delegate = list->itemDelegate()) {
    // New samples for a new listing: a pattern may have changed.
    list->setItemDelegate(new CatalogueDelegate(CatalogueDelegate::Hatches, list));
    delegate->deleteLater();
  }
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), list);
    item->setData(kPathRole, QString::fromStdString(name));
  }
  if (index >= 0 && index < list->count()) list->setCurrentRow(index);
  list->viewport()->update();
}

void TFenster::refreshtexturen() {
  auto* list = qobject_cast<QListWidget*>(Control("texturListBox"));
  if (!list) return;
  UnpackCatalogueLibrary(1, gTextureFolder);
  list->clear();
  FillTextureCatalogue(gTextureFolder);
  // The texture dialog lists the new folder when it opens next.
  gTextureCatalogueNames.clear();
  gTextureCataloguePictures.clear();
  for (const TTextureCatalogueEntry& e : gTextureCatalogue) {
    auto* item = new QListWidgetItem(QString::fromStdString(CatalogueEntryName(e.file)), list);
    item->setData(kPathRole, QString::fromStdString(e.file));
  }
  // The first entry is chosen, quietly: the status line names a texture
  // only when the user picks one.
  if (list->count() > 0) {
    const QSignalBlocker quiet(list);
    list->setCurrentRow(0);
  }
}
