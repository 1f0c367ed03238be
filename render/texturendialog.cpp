// The texture dialog (see texturendialog.h).
#include "render/texturendialog.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "kernel/editing.h"
#include "kernel/selectionstate.h"
#include "platform/numbers.h"
#include "settings/dialogkit.h"
#include "settings/pathdialog.h"
#include "settings/spinfield.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "state/tools.h"

using namespace dialogkit;

namespace {

// Lets the user pick a texture and a size factor, then applies them to the selected objects or
// hands them back for one object. RefreshTextureCatalogue fills two parallel global lists from the
// current folder and FillGrid turns them into grid items, so a grid row is also the index into
// both lists. gEditedTextureNumber selects the mode and has to be set before the dialog is shown,
// which both Run functions do. OKClick turns the picked row into an index in the drawing's own
// texture list and writes the result according to that mode.
constexpr int kThumbnail = 70;
// Marks "no picture picked" in OKClick. It lies above the 32000 limit tested there, so the number
// of an edited object stays as it was.
constexpr int kNoTexture = 32767;

// Draws one 92 x 92 tile. The picture starts at 6 and is at most 70 high, so it ends by 76 and
// leaves room for the label, whose top is at 78. A null picture gives a tile with the label alone.
QImage Thumbnail(const QImage& picture, bool selected, const QPalette& palette, const std::string& label) {
  QImage item(92, 92, QImage::Format_RGB32);
  item.fill(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button));
  QPainter p(&item);
  if (!picture.isNull()) {
    const QSize box = TextureThumbnailSize(picture.width(), picture.height());
    p.drawImage(QRect(6, 6, box.width(), box.height()), picture);
  }
  // drawText takes the baseline, so the ascent is added to put the top of the text at 78.
  p.drawText(6, 78 + p.fontMetrics().ascent(), QString::fromStdString(label));
  return item;
}

}  // namespace

// Scales the shorter side in proportion: 300 x 100 gives 70 x 23, and 100 x 200 gives 35 x 70.
// Squares and sizes that are not positive get the full 70 x 70 box, which also keeps the divisions
// away from zero.
QSize TextureThumbnailSize(int w, int h) {
  if (w <= 0 || h <= 0 || w == h) return {kThumbnail, kThumbnail};
  if (h < w) return {kThumbnail, static_cast<int>(platform::Round(kThumbnail * static_cast<double>(h) / w))};
  return {static_cast<int>(platform::Round(kThumbnail * static_cast<double>(w) / h)), kThumbnail};
}

// Cuts the folder at the last slash of either kind, then the last four characters as the
// extension: "a/brickwall_red_large.jpg" becomes "brickwall_red_large" and, being longer than 13,
// "brickw..large". A name of four characters or fewer gives an empty label.
std::string TextureLabel(const std::string& itemText) {
  std::string name = itemText;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  if (name.size() > 13) name = name.substr(0, 6) + ".." + name.substr(name.size() - 5);
  return name;
}

// Both lists are emptied before the folder is checked, so an empty gTextureFolder leaves an empty
// catalogue instead of the previous folder's pictures.
void RefreshTextureCatalogue() {
  gTextureCatalogueNames.clear();
  gTextureCataloguePictures.clear();
  if (gTextureFolder.empty()) return;
  QDir folder(QString::fromStdString(gTextureFolder));
  const QStringList masks = {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif", "*.tif", "*.tiff"};
  for (const QFileInfo& info : folder.entryInfoList(masks, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    // A link to a named pipe is listed as a file; reading it would wait.
    if (!info.isFile()) continue;
    const QString f = info.fileName();
    QImage picture(folder.filePath(f));
    if (picture.isNull()) continue;  // a file that cannot be read is left out
    // Name and picture are added together, only after the picture has loaded, to keep the two
    // lists the same length and in the same order.
    gTextureCatalogueNames.push_back(f.toStdString());
    gTextureCataloguePictures.push_back(picture);
  }
}

// Builds the controls and connections only. The grid and the fields get their contents from
// FormShow when the dialog is shown.
TTexturendialog::TTexturendialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Texturendialog");
  setWindowTitle(U("Texturen"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  texturListBox = Named(new QListWidget(this), "texturListBox");
  texturListBox->setViewMode(QListView::IconMode);
  texturListBox->setIconSize(QSize(92, 92));
  texturListBox->setGridSize(QSize(92, 92));
  texturListBox->setMinimumWidth(5 * 92 + 24);
  texturListBox->setMovement(QListView::Static);
  connect(texturListBox, &QListWidget::itemClicked, this, [this] { ItemClick(); });
  top->addWidget(texturListBox, 1);
  auto* side = new QVBoxLayout;
  auto tool = [this](const char* name, const char* hint) {
    auto* b = Named(new QToolButton(this), name);
    b->setToolTip(U(hint));
    b->setText(U(hint).left(1));
    return b;
  };
  SpeedButton4 = tool("SpeedButton4", "Ordner");
  SpeedButton36 = tool("SpeedButton36", "Erste Texturbibliothek");
  SpeedButton37 = tool("SpeedButton37", "Zweite Texturbibliothek");
  SpeedButton38 = tool("SpeedButton38", "Dritte Texturbibliothek");
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { FolderClick(); });
  QToolButton* libraries[3] = {SpeedButton36, SpeedButton37, SpeedButton38};
  for (int i = 0; i < 3; ++i) {
    libraries[i]->setCheckable(true);
    libraries[i]->setAutoExclusive(true);
    // The buttons' clicked signal comes from the left button only, so right clicks are caught in
    // eventFilter.
    libraries[i]->installEventFilter(this);
    // i is captured by value because the loop variable is gone when the click arrives; libraries
    // count from 1.
    connect(libraries[i], &QToolButton::clicked, this, [this, i] { LibraryClick(i + 1); });
  }
  for (QToolButton* b : {SpeedButton4, SpeedButton36, SpeedButton37, SpeedButton38}) side->addWidget(b);
  auto* factor = new QHBoxLayout;
  factor->addWidget(new QLabel(U("Faktor:"), this));
  SpinEdit2 = Spin(this, "SpinEdit2", 1, 250, 0, 1);
  SpinEdit2->SetValue(100);
  SpinEdit2->installEventFilter(this);
  factor->addWidget(SpinEdit2);
  factor->addWidget(new QLabel("%", this));
  side->addLayout(factor);
  CheckBox1 = Check(this, "CheckBox1", "einfarbige Flächen texturieren");
  side->addWidget(CheckBox1);
  auto* scroll = new QScrollArea(this);
  scroll->setFixedSize(260, 260);
  // Created without a parent: setWidget below hands the label to the scroll area, which then owns
  // it.
  Image1 = Named(new QLabel, "Image1");
  Image1->setFixedSize(256, 256);
  scroll->setWidget(Image1);
  side->addWidget(scroll);
  top->addLayout(side);
  main->addLayout(top);
  auto* buttons = new QHBoxLayout;
  Button1 = Button(this, "Button1", "&OK");
  Button1->setDefault(true);
  Button2 = Button(this, "Button2", "A&bbrechen");
  Button3 = Button(this, "Button3", "&Hilfe");
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  main->addLayout(buttons);
  Panel1 = Label(this, "Panel1", "");
  main->addWidget(Panel1);
  connect(Button1, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button3, &QPushButton::clicked, this, [] { ShowDialogHelp(kTextureHelpTopic); });
  PathDialog1 = new TPathDialog(this);
  PathDialog1->Title = "Ordner für Texturen auswählen";
  PathDialog1->Options = {TPathOption::poReturnOnlyFsDirs, TPathOption::poStatusText};
  PathDialog1->OnSelChanged = [](TPathDialog* d) { d->SetStatusText(d->PathName()); };
}

// Turns a right press on a library button into LibraryRightClick and swallows it by returning
// true. Other events go on to the base class, including the focus event that triggers FactorEnter,
// so the field still handles it.
bool TTexturendialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QToolButton* libraries[3] = {SpeedButton36, SpeedButton37, SpeedButton38};
    for (int i = 0; i < 3; ++i)
      if (watched == libraries[i] && mouse->button() == Qt::RightButton) {
        LibraryRightClick(i + 1);
        return true;
      }
  }
  if (watched == SpinEdit2 && event->type() == QEvent::FocusIn) FactorEnter();
  return QDialog::eventFilter(watched, event);
}

// Fills the dialog before the base class handles the event, and does so each time the dialog is
// shown.
void TTexturendialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TTexturendialog::FillGrid() {
  texturListBox->clear();
  for (size_t i = 0; i < gTextureCatalogueNames.size(); ++i) {
    const std::string& name = gTextureCatalogueNames[i];
    auto* item = new QListWidgetItem(texturListBox);
    item->setData(Qt::UserRole, QString::fromStdString(name));
    item->setToolTip(QString::fromStdString(name));
    // An index without a picture yields a null image, which Thumbnail draws as a label only.
    const QImage picture = i < gTextureCataloguePictures.size() ? gTextureCataloguePictures[i] : QImage();
    item->setIcon(QIcon(QPixmap::fromImage(Thumbnail(picture, false, palette(), TextureLabel(name)))));
    item->setSizeHint(QSize(92, 92));
  }
  // OKClick reads a current row of -1 as "nothing picked", so refilling the grid must leave no row
  // current. A pick from the previous folder is dropped this way.
  texturListBox->setCurrentRow(-1);
  texturListBox->clearSelection();
}

// Selection mode starts with an empty factor field and no preview, since the selected objects may
// differ. Object mode shows the object's own factor and texture and hides the check box, whose
// state is used only for a selection.
void TTexturendialog::FormShow() {
  FillGrid();
  if (gEditedTextureNumber == 0) {
    // An empty field means "no factor given" to OKClick; this replaces the 100 set in the
    // constructor.
    SpinEdit2->clear();
    Image1->clear();
    Image1->setPixmap(QPixmap());
    CheckBox1->show();
  } else {
    SpinEdit2->SetValue(gEditedTextureSize);
    Image1->show();
    CheckBox1->hide();
    // Texture numbers are 1-based and list indices 0-based: number 5 is index 4. Pictures and
    // names are bounds-checked separately because the lists can differ in length.
    const size_t k = gEditedTextureNumber - 1u;
    if (k < gTexturePictures.size() && !gTexturePictures[k].isNull()) {
      Image1->setPixmap(QPixmap::fromImage(gTexturePictures[k]));
      // The label takes the picture's full size, so larger pictures can be scrolled.
      Image1->setFixedSize(gTexturePictures[k].size());
    }
    if (k < bildtexturnamen.size()) Panel1->setText(" " + QString::fromStdString(bildtexturnamen[k]));
  }
}

// Only previews the clicked picture and shows its name; nothing reaches the drawing before
// OKClick.
void TTexturendialog::ItemClick() {
  const int i = texturListBox->currentRow();
  if (i < 0 || static_cast<size_t>(i) >= gTextureCatalogueNames.size()) return;
  Panel1->setText(" " + QString::fromStdString(gTextureCatalogueNames[i]));
  if (static_cast<size_t>(i) < gTextureCataloguePictures.size()) {
    const QImage& picture = gTextureCataloguePictures[i];
    Image1->setPixmap(QPixmap::fromImage(picture));
    if (!picture.isNull()) Image1->setFixedSize(picture.size());
  }
}

void TTexturendialog::FolderClick() {
  PathDialog1->SetPathName(gTextureFolder);
  if (PathDialog1->Execute()) {
    std::string folder = PathDialog1->PathName();
    // Ends the folder with a slash unless it is empty or already has one.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    gTextureFolder = folder;
    // Has to run before the refresh, because the hook may put files into the folder that the
    // catalogue should list.
    if (gTextureFolderSwitched) gTextureFolderSwitched();
    RefreshTextureCatalogue();
    FillGrid();
  }
  raise();
  activateWindow();
}

// A library without a stored folder does nothing, so the current folder and grid stay.
void TTexturendialog::LibraryClick(int library) {
  if (library < 1 || library > 3 || gTextureLibraryFolders[library].empty()) return;
  gTextureFolder = gTextureLibraryFolders[library];
  if (gTextureFolderSwitched) gTextureFolderSwitched();
  RefreshTextureCatalogue();
  FillGrid();
}

void TTexturendialog::LibraryRightClick(int library) {
  if (library >= 1 && library <= 3) gTextureLibraryFolders[library] = gTextureFolder;
}

// Entering the empty field puts 100 in it, and from then on OKClick counts the factor as given.
void TTexturendialog::FactorEnter() {
  if (SpinEdit2->text().isEmpty()) SpinEdit2->SetValue(100);
}

// Applies a picture, a factor or both. With neither, or with no target, the dialog still closes as
// accepted, so acceptance does not prove that something changed.
void TTexturendialog::OKClick() {
  const int chosen = texturListBox->currentRow();
  const bool picked = chosen >= 0 && static_cast<size_t>(chosen) < gTextureCatalogueNames.size();
  const bool factorGiven = !SpinEdit2->text().isEmpty();
  // The property dialog of one object takes the choice whatever is selected.
  const bool target = gEditedTextureNumber != 0 || gSelectionPresent || gSingleObjectMode;
  if (target && (picked || factorGiven)) {
    int n = kNoTexture;
    if (picked) {
      const std::string& name = gTextureCatalogueNames[chosen];
      n = -1;
      // Looks for the name in the drawing's list first, so a texture already in use keeps its
      // index and is not added twice.
      for (size_t i = 0; i < bildtexturnamen.size(); ++i)
        if (bildtexturnamen[i] == name) n = static_cast<int>(i);
      if (n < 0) {
        bildtexturnamen.push_back(name);
        const QImage picture =
            static_cast<size_t>(chosen) < gTextureCataloguePictures.size() ? gTextureCataloguePictures[chosen] : QImage();
        // Pads the pictures with null images so the new one lands at its name's index: with 5
        // names after the push and 3 pictures, the list grows to 4 and the picture becomes index
        // 4.
        if (gTexturePictures.size() < bildtexturnamen.size() - 1) gTexturePictures.resize(bildtexturnamen.size() - 1);
        gTexturePictures.push_back(picture.copy());
        gTextureCount = static_cast<int32_t>(bildtexturnamen.size());
        n = static_cast<int>(bildtexturnamen.size()) - 1;
      }
    }
    const int factor = factorGiven ? FieldInt(SpinEdit2) : 0;
    if (gEditedTextureNumber != 0) {
      // The clamp keeps the factor within uint8_t before the narrowing cast.
      gEditedTextureSize = static_cast<uint8_t>(std::clamp(factor, 0, 255));
      // Stores the 1-based number, index 4 as 5. kNoTexture fails the test, so a factor alone
      // leaves the texture unchanged.
      if (n < 32000) gEditedTextureNumber = static_cast<uint16_t>(n + 1);
    } else {
      // Here a missing choice is passed on as a value: 32768 (kNoTexture + 1) when no picture was
      // picked, and 0 when no factor was given.
      SetTextureOfSelection(static_cast<uint16_t>(n + 1), static_cast<uint8_t>(std::clamp(factor, 0, 255)),
                            CheckBox1->isChecked());
    }
  }
  accept();
}

bool RunTextureDialog() {
  gEditedTextureNumber = 0;
  // The catalogue outlives the dialog and is read again only when empty or when the folder is
  // switched in the dialog.
  if (gTextureCatalogueNames.empty()) RefreshTextureCatalogue();
  TTexturendialog d;
  return d.exec() == QDialog::Accepted;
}

bool RunTextureDialogForObject(uint16_t& number, uint8_t& size) {
  // 0 would put the dialog into selection mode, so an object without a texture starts from number
  // 1.
  gEditedTextureNumber = number != 0 ? number : 1;
  gEditedTextureSize = size;
  if (gTextureCatalogueNames.empty()) RefreshTextureCatalogue();
  bool accepted = false;
  {
    TTexturendialog d;
    accepted = d.exec() == QDialog::Accepted;
  }
  // After a cancel the caller's number and size stay untouched.
  if (accepted) {
    number = gEditedTextureNumber;
    size = gEditedTextureSize;
  }
  // Returns to selection mode, so the globals do not keep pointing at this object.
  gEditedTextureNumber = 0;
  return accepted;
}
