// The hatch dialog: choosing, creating, editing and deleting patterns, the
// user hatch code, the preview, and what OK and Cancel leave in the pattern
// files; the texture dialog's thumbnails and its OK in selection mode.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <filesystem>

#include "hatch_fixture.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "render/renderer.h"
#include "render/schraffur_dlg.h"
#include "render/texturendialog.h"
#include "support/texture_folder.h"
#include "settings/spinfield.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "state/tools.h"

namespace {

// Each test starts with two patterns saved in the temporary standard folder, so index 0 of the
// name list is Beton (angle 45, one line at 2.5 with pen 1) and index 1 is Ziegel. The tests call
// the dialog's handlers directly and then compare the controls, the current pattern and the files.
class HatchDialog : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    // The registry is redirected into the temporary program folder before a dialog exists, because
    // changing the hatch code writes to it. TearDown takes the redirection back.
    platform::SetRegistryFile(gProgramFolder + "registry.ini");
    // Both globals outlive a dialog. They are cleared here and again in TearDown, so a test that
    // stops halfway can't hand a pending pattern to the next one.
    gHatchPatternReady = 0;
    gNewHatchPending = false;
    Save(Pattern("Beton", 45, {{2.5, 1}}));
    Save(Pattern("Ziegel", 0, {{5, 0}, {1, 2}}));
  }
  void TearDown() override {
    // An empty function removes the responder that Answer() installed; it would otherwise answer
    // in later tests too.
    SetHatchNameResponder({});
    platform::ResetRegistry();
    gHatchPatternReady = 0;
    gNewHatchPending = false;
    HatchFixture::TearDown();
  }
  static bool Exists(const std::string& file) { return std::filesystem::exists(gHatchStandardFolder + file); }
  static QStringList Names(const Tschraffur_dlg& d) {
    QStringList names;
    for (int i = 0; i < d.bezeichnung_combo->count(); ++i) names << d.bezeichnung_combo->itemText(i);
    return names;
  }
  // The lambda holds its own copy of the name because it is called later, when the dialog asks.
  // Returning true stands for a confirmed entry.
  static void Answer(const std::string& name) {
    SetHatchNameResponder([name](std::string& typed) {
      typed = name;
      return true;
    });
  }
  // Whether the preview shows ink inside its frame.
  static bool PreviewInked(const Tschraffur_dlg& d) {
    // The scan starts two pixels inside each edge so that the frame doesn't count as ink, and it
    // ends at the first pixel that isn't white.
    for (int y = 2; y < d.Preview.height() - 2; ++y)
      for (int x = 2; x < d.Preview.width() - 2; ++x)
        if (d.Preview.pixelColor(x, y) != QColor(Qt::white)) return true;
    return false;
  }
  // As a member it exists before SetUp and until after TearDown, so it covers every message box of
  // a test. A question without a scripted answer counts as yes.
  platform::ScriptedResponder messages_;
};

TEST_F(HatchDialog, ListsThePatternsSortedAndShowsTheChosenOne) {
  Tschraffur_dlg d;
  d.show();
  EXPECT_EQ(Names(d), (QStringList{"Beton", "Ziegel"}));
  EXPECT_EQ(d.bezeichnung_combo->currentText(), "Beton");
  EXPECT_EQ(d.richtung_combo->currentText(), "45");
  EXPECT_TRUE(d.Linie[0]->isChecked());
  EXPECT_FLOAT_EQ(d.abstand[0]->Value(), 2.5f);
  EXPECT_EQ(d.Stiftdicke[0]->currentIndex(), 1);
  EXPECT_EQ(d.Edit1->text(), "12345678");
  EXPECT_TRUE(d.Edit1->isReadOnly());
  EXPECT_TRUE(d.Kombination->isChecked());
  d.bezeichnung_combo->setCurrentIndex(1);
  d.NameChosen();
  // The current pattern carries its full name with "()" and the hatch code, while the list shows
  // the bare name.
  EXPECT_EQ(GetCurrentHatchPattern()->Name, "Ziegel()12345678");
  EXPECT_EQ(d.richtung_combo->currentText(), "0");
  EXPECT_TRUE(d.Linie[1]->isChecked());

  // A new name goes into its sorted place, cleaned as a file name.
  Answer("a.b");
  d.CreateClick(false);
  // The order ignores case: by character codes "a_b" would come after "Ziegel", since small
  // letters follow capitals.
  EXPECT_EQ(Names(d), (QStringList{"a_b", "Beton", "Ziegel"}));
  // The file is written at creation, before OK. Until then gNewHatchPending marks it as
  // provisional, which is what Cancel relies on.
  EXPECT_TRUE(Exists("a_b()12345678.TSC"));
  EXPECT_TRUE(gNewHatchPending);
  d.OkClick();
  EXPECT_FALSE(gNewHatchPending);
  EXPECT_TRUE(Exists("a_b()12345678.TSC"));
}

TEST_F(HatchDialog, EditedPatternReadsBackTheSame) {
  Tschraffur_dlg d;
  d.show();
  // Tab index 1 edits SubPatterns[1]; the values must arrive there and in no other group.
  d.TabControl1->setCurrentIndex(1);  // "Muster 2"
  d.richtung_combo->setEditText("75");
  d.Linie[2]->setChecked(true);
  d.abstand[2]->setText("7,55");  // more decimals than the field shows
  // setText() moves no focus, so the event that ends an entry in real use is sent by hand.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(d.abstand[2], &out);
  d.Art[2]->setCurrentIndex(HatchListItemOfStyle(72));
  d.Stiftdicke[2]->setCurrentIndex(4);
  // Takes the controls over into the current pattern; OK then writes that pattern to its file.
  d.GroupChanged();
  d.OkClick();
  // A fresh object is filled from the disk, so the checks see what was saved and not what the
  // dialog still holds in memory.
  TQZSchraffur read;
  ASSERT_TRUE(read.LoadFromTsc("Beton()12345678"));
  const THatchLine& l = read.SubPatterns[1].Lines[2];
  EXPECT_EQ(read.SubPatterns[1].Angle, 75);
  EXPECT_EQ(l.Active, 1);
  EXPECT_DOUBLE_EQ(l.Distance, 7.55);
  // The file stores the style one lower than the list functions count it: style 72 was chosen, 71
  // is stored.
  EXPECT_EQ(l.Style, 71);
  EXPECT_EQ(l.Pen, 4);
  EXPECT_EQ(read.SubPatterns[0].Angle, 45);  // the other groups stay
}

TEST_F(HatchDialog, CancelLeavesThePatternFilesAsTheyWere) {
  // The whole file is kept as bytes, so a restore that differs only in formatting fails as well.
  const std::string before = ReadFile(gHatchStandardFolder + "Beton()12345678.TSC");
  Tschraffur_dlg d;
  d.show();
  d.richtung_combo->setEditText("30");
  d.GroupChanged();
  // Choosing another pattern saves the edited one; Cancel puts it back.
  d.bezeichnung_combo->setCurrentIndex(1);
  d.NameChosen();
  d.CancelClick();
  EXPECT_EQ(ReadFile(gHatchStandardFolder + "Beton()12345678.TSC"), before);
  // No question is expected, because no newly created pattern is pending; compare the next test.
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(HatchDialog, CancelAfterCreatingAsksAndRemovesTheNewPattern) {
  Tschraffur_dlg d;
  d.show();
  // The name must be ready before CreateClick, which asks for it while it runs.
  Answer("Kies");
  d.CreateClick(true);  // "Neu aus aktueller": the values of Beton
  ASSERT_TRUE(Exists("Kies()12345678.TSC"));
  TQZSchraffur copy;
  ASSERT_TRUE(copy.LoadFromTsc("Kies()12345678"));
  // A freshly reset pattern has angle 0 in its first group, so 45 can only come from Beton.
  EXPECT_EQ(copy.SubPatterns[0].Angle, 45);
  d.CancelClick();
  EXPECT_TRUE(messages_.Saw("Soll die aktuelle Schraffur wirklich gelöscht werden?"));
  EXPECT_FALSE(Exists("Kies()12345678.TSC"));
  EXPECT_EQ(Names(d), (QStringList{"Beton", "Ziegel"}));
  EXPECT_FALSE(gNewHatchPending);
}

TEST_F(HatchDialog, DeletingAskAndRefusesStandardPatterns) {
  // Saved before the dialog is built, so that it is listed. It sorts between the other two and
  // moves Ziegel to index 2.
  Save(Pattern("Windows-Standard 1", 0, {{1, 0}}));
  Tschraffur_dlg d;
  d.show();
  d.bezeichnung_combo->setCurrentIndex(1);  // "Windows-Standard 1"
  d.DeleteClick();
  EXPECT_TRUE(messages_.Saw("Standard-Schraffuren können nicht gelöscht werden"));
  EXPECT_TRUE(Exists("Windows-Standard 1()12345678.TSC"));
  messages_.Clear();
  d.bezeichnung_combo->setCurrentIndex(2);  // "Ziegel"
  // This answer serves one question only. The first DeleteClick uses it up, and the second gets
  // the default yes.
  messages_.Answer(platform::MsgResult::No);
  d.DeleteClick();
  EXPECT_TRUE(Exists("Ziegel()12345678.TSC"));
  d.DeleteClick();  // answered yes
  EXPECT_FALSE(Exists("Ziegel()12345678.TSC"));
  EXPECT_EQ(Names(d), (QStringList{"Beton", "Windows-Standard 1"}));
  d.reject();
}

TEST_F(HatchDialog, ScaleDependentDistancesAndCaption) {
  Tschraffur_dlg d;
  d.show();
  // Switching on turns paper distances into real ones at 1:100, so 2.5 becomes 250. The conversion
  // covers the inactive lines too: the fifth line of each group goes from 5 to 500.
  d.CheckBox1->click();
  EXPECT_EQ(d.vorschau_group->title(), " Vorschau (1:100) ");
  EXPECT_FLOAT_EQ(d.abstand[0]->Value(), 250.0f);
  for (const THatchSubPattern& g : GetCurrentHatchPattern()->SubPatterns)
    EXPECT_DOUBLE_EQ(g.Lines[4].Distance, 500.0);
  d.CheckBox1->click();
  EXPECT_EQ(d.vorschau_group->title(), " Vorschau (1:1) ");
  // Going there and back may leave a rounding error, hence the tolerance instead of an exact
  // comparison.
  for (const THatchSubPattern& g : GetCurrentHatchPattern()->SubPatterns)
    EXPECT_NEAR(g.Lines[4].Distance, 5.0, 1e-9);
  d.reject();
}

TEST_F(HatchDialog, PreviewShowsTheTabsGroupUnlessCombined) {
  Tschraffur_dlg d;
  d.show();
  // The combination is on at first, so ink shows whichever tab is in front. Beton has a line in
  // group 1 only, which makes group 3 the empty counterexample.
  EXPECT_TRUE(PreviewInked(d));
  d.Kombination->click();  // off
  d.TabControl1->setCurrentIndex(2);
  EXPECT_FALSE(PreviewInked(d));  // group 3 of Beton has no active line
  d.Kombination->click();
  EXPECT_TRUE(PreviewInked(d));
  d.reject();
}

TEST_F(HatchDialog, DirectionThatIsNoNumberKeepsTheGroup) {
  Tschraffur_dlg d;
  d.show();
  // The text begins with a digit on purpose: it must be refused as a whole and not read as 4.
  d.richtung_combo->setEditText("4x");
  d.GroupChanged();
  EXPECT_TRUE(messages_.Saw("'4x' ist kein gültiger Integerwert"));
  EXPECT_EQ(GetCurrentHatchPattern()->SubPatterns[0].Angle, 45);
  d.reject();
}

TEST_F(HatchDialog, ChangingTheHatchCodeRenamesTheOwnFiles) {
  Tschraffur_dlg d;
  bool restarted = false;
  // The restart is only recorded here, which keeps the test process running and shows that the
  // dialog asked for it.
  d.OnRestart = [&] { restarted = true; };
  d.show();
  // The same button has two roles: the first click unlocks the field, the second accepts the new
  // code. With the old code still in the field it stays disabled.
  d.Button2->click();
  EXPECT_FALSE(d.Edit1->isReadOnly());
  EXPECT_EQ(d.Button2->text(), "OK (Erfordert Neustart)");
  EXPECT_FALSE(d.Button2->isEnabled());
  // Seven digits are too few; the eighth enables the button.
  d.Edit1->setText("8765432");
  EXPECT_FALSE(d.Button2->isEnabled());
  d.Edit1->setText("87654321");
  EXPECT_TRUE(d.Button2->isEnabled());
  d.Button2->click();
  // The fixture's TearDown puts the former code back, so this change ends with the test.
  EXPECT_EQ(gHatchCode, "87654321");
  EXPECT_EQ(d.Button2->text(), "Ändern");
  EXPECT_TRUE(Exists("Ziegel()87654321.TSC"));
  EXPECT_FALSE(Exists("Ziegel()12345678.TSC"));
  // The default is empty, so a value that was never written fails the comparison.
  EXPECT_EQ(platform::RegistryReadString(platform::RegistryRoot::CurrentUser, kHatchCodeKey, kHatchCodeValue, ""),
            "87654321");
  EXPECT_TRUE(restarted);
}

TEST(HatchStyleList, ItemsAndStylesMapBothWays) {
  // The pairs are the ends of the runs in the list. Items 0 to 30 lie 1 below their style, items
  // 31 to 79 lie 40 below, items 80 and 81 stand for 41 and 42, and items 82 to 86 lie 38 below.
  const std::pair<int, int> cases[] = {{0, 1}, {30, 31}, {31, 71}, {79, 119}, {80, 41}, {81, 42}, {82, 120}, {86, 124}};
  for (auto [item, style] : cases) {
    EXPECT_EQ(HatchListStyleOfItem(item), style) << item;
    EXPECT_EQ(HatchListItemOfStyle(style), item) << style;
  }
}

// The "Art" lists show each style as a line picture: a solid style inks its
// whole middle row, a dashed one leaves gaps in it.
TEST_F(HatchDialog, StyleListsShowLinePictures) {
  Tschraffur_dlg d;
  auto middleInk = [&d](int style) {
    // Row 6 is the middle of a picture 12 pixels high. The real width is returned as well, because
    // an icon may deliver another size than the one asked for.
    const QImage picture = d.Art[0]->itemIcon(HatchListItemOfStyle(style)).pixmap(112, 12).toImage();
    int inked = 0;
    for (int x = 0; x < picture.width(); ++x) inked += picture.pixelColor(x, 6) != QColor(Qt::white) ? 1 : 0;
    return std::pair<int, int>{inked, picture.width()};
  };
  ASSERT_EQ(d.Art[0]->count(), 87);
  EXPECT_TRUE(d.Art[0]->itemText(0).isEmpty());
  const auto [solid, width] = middleInk(1);
  // At 112 pixels the limit is 100: a solid line must ink more than that, a dashed one less.
  EXPECT_GT(solid, width * 9 / 10);
  const auto [dashed, width2] = middleInk(2);
  EXPECT_GT(dashed, 0);
  EXPECT_LT(dashed, width2 * 9 / 10);
}

// The catalogue's sample of a pattern shows its lines; a pattern that cannot
// be read leaves the sample white, and the drawing state is left as it was.
TEST_F(HatchDialog, CatalogueSampleShowsThePatternsLines) {
  // Compared only after both pictures are made, so the scale must also be restored when the
  // pattern can't be read.
  const double units = gRenderUnitsPerPixel;
  auto inked = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return n;
  };
  const QImage beton = HatchSamplePicture("Beton", 80, 50);
  EXPECT_EQ(beton.size(), QSize(80, 50));
  // More than one full row of the 80 pixel wide picture, so a single stray line is not enough.
  EXPECT_GT(inked(beton), 80);
  EXPECT_EQ(inked(HatchSamplePicture("Gibt es nicht", 80, 50)), 0);
  EXPECT_EQ(gRenderUnitsPerPixel, units);
  EXPECT_EQ(gDrawingHatchCatalogue, 0);
}

// ---------------------------------------------------------------------------
// Textures

TEST(TextureThumbnails, SizesAndLabels) {
  // The longer side becomes 70 and the other follows in proportion: 140 x 70 is halved to 70 x 35.
  EXPECT_EQ(TextureThumbnailSize(140, 70), QSize(70, 35));
  EXPECT_EQ(TextureThumbnailSize(70, 140), QSize(35, 70));
  EXPECT_EQ(TextureThumbnailSize(300, 300), QSize(70, 70));
  // Names of up to 13 characters stay whole. Longer ones keep the first six and the last five
  // around "..", which gives 13 again. Folder and extension are dropped first.
  EXPECT_EQ(TextureLabel("Marmorplatte_beige_hell.jpg"), "Marmor.._hell");
  EXPECT_EQ(TextureLabel("/tex/Holz.png"), "Holz");
  EXPECT_EQ(TextureLabel("Dreizehn_abcd.png"), "Dreizehn_abcd");
}

class TextureDialog : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    ClearDrawing();
    ClearDrawingLists();
    MakeTextureFolder({{"Ziegel.png", 140, 70, Qt::red}, {"Kies.png", 20, 20, Qt::blue}});
    // Two filled squares, the first textured with number 1 at 50 %.
    BeginUndoStep();
    for (int k = 0; k < 2; ++k) {
      Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
      // Four corners plus the repeated first point that Polygon() puts at the end. AddPolygon
      // works on the point buffer and this count.
      gPointCount = 5;
      ASSERT_TRUE(AddPolygon(0));
      StampNewObject(gObjectCount);
    }
    // Object 1 gets texture number 1 at size 50. Object 2 stays plain, so the tests can tell the
    // two cases apart.
    SetTexture(1, 1, 50, 0);
  }
  void TearDown() override {
    ClearDrawing();
    ClearDrawingLists();
    gTexturePictures.clear();
    gTextureFolder.clear();
    gTextureCatalogueNames.clear();
    gTextureCataloguePictures.clear();
    HatchFixture::TearDown();
  }
  static void SelectBoth() {
    SetSelected(1, 1);
    SetSelected(2, 1);
    gSelectionPresent = 1;
  }
};

TEST_F(TextureDialog, SameTextureTwiceIsListedOnce) {
  // The catalogue is sorted, so row 0 is Kies and row 1 is Ziegel, although the folder was filled
  // the other way round.
  ASSERT_EQ(gTextureCatalogueNames, (std::vector<std::string>{"Kies.png", "Ziegel.png"}));
  SelectBoth();
  // The second round opens a new dialog and picks the same file; it must find the existing entry
  // instead of adding another.
  for (int round = 0; round < 2; ++round) {
    TTexturendialog d;
    d.show();
    EXPECT_EQ(d.texturListBox->count(), 2);
    // With a selection the size field starts empty, and an empty field leaves the sizes alone.
    // That is why object 1 still has 50 at the end.
    EXPECT_TRUE(d.SpinEdit2->text().isEmpty());
    d.texturListBox->setCurrentRow(1);
    d.ItemClick();
    EXPECT_EQ(d.Panel1->text(), " Ziegel.png");
    d.OKClick();
  }
  EXPECT_EQ(bildtexturnamen, (std::vector<std::string>{"Ziegel.png"}));
  ASSERT_EQ(gTexturePictures.size(), 1u);
  // The list keeps the full picture, not the 70 x 35 thumbnail.
  EXPECT_EQ(gTexturePictures[0].size(), QSize(140, 70));
  // The textured square takes texture 1 and keeps its size; the plain one
  // is left alone while "einfarbige Flächen texturieren" is off.
  int16_t number = 0;
  uint8_t size = 0;
  int16_t value = 0;
  GetTexture(1, number, size, value);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(size, 50);
  GetTexture(2, number, size, value);
  EXPECT_EQ(number, 0);
}

TEST_F(TextureDialog, FactorWithoutThumbnailChangesTheSizeOnly) {
  SelectBoth();
  TTexturendialog d;
  d.show();
  d.SpinEdit2->setText("120");
  d.CheckBox1->setChecked(true);
  // No thumbnail was chosen, so only the size is applied and no name joins the drawing's list.
  d.OKClick();
  int16_t number = 0;
  uint8_t size = 0;
  int16_t value = 0;
  GetTexture(1, number, size, value);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(size, 120);
  EXPECT_TRUE(bildtexturnamen.empty());
}

TEST_F(TextureDialog, ObjectModeHandsTheChoiceBack) {
  // In this mode the dialog takes its values from the gEdited globals and returns them there,
  // without a selection.
  gSingleObjectMode = 1;
  gEditedTextureNumber = 1;
  gEditedTextureSize = 100;
  bildtexturnamen = {"Alt.png"};
  // Names and pictures are parallel lists, so both get an entry for number 1.
  gTexturePictures = {QImage(30, 30, QImage::Format_RGB32)};
  TTexturendialog d;
  d.show();
  EXPECT_EQ(d.SpinEdit2->text(), "100");
  EXPECT_FALSE(d.CheckBox1->isVisible());
  EXPECT_EQ(d.Panel1->text(), " Alt.png");
  d.texturListBox->setCurrentRow(0);  // Kies
  d.SpinEdit2->setText("80");
  d.OKClick();
  // Numbers count from 1 in the name list: Alt.png holds 1, and Kies.png is appended as 2.
  EXPECT_EQ(gEditedTextureNumber, 2);
  EXPECT_EQ(gEditedTextureSize, 80);
  // The fixture doesn't reset these, so it is done here to keep later tests in selection mode.
  gSingleObjectMode = 0;
  gEditedTextureNumber = 0;
}

// The dialog's libraries 1..3 are the folders of the window's library
// buttons ("Texturen_1" .. "Texturen_3"), which hold entries 1..3.
TEST_F(TextureDialog, LibrariesSwitchTheFolder) {
  const std::string library = gProgramFolder + "Bibliothek/";
  std::filesystem::create_directories(library);
  QImage c(10, 10, QImage::Format_RGB32);
  c.fill(Qt::green);
  c.save(QString::fromStdString(library + "Gras.png"));
  // Library 1 gets a folder with one picture and library 3 stays empty, which covers both outcomes
  // of a click.
  gTextureLibraryFolders[1] = library;
  gTextureLibraryFolders[3].clear();
  TTexturendialog d;
  d.show();
  d.LibraryClick(3);  // without a folder: nothing changes
  EXPECT_EQ(d.texturListBox->count(), 2);
  d.LibraryClick(1);
  EXPECT_EQ(gTextureFolder, library);
  ASSERT_EQ(d.texturListBox->count(), 1);
  EXPECT_EQ(gTextureCatalogueNames[0], "Gras.png");
  d.LibraryRightClick(3);  // the library takes the current folder
  EXPECT_EQ(gTextureLibraryFolders[3], library);
  d.reject();
  // The folders are global and would otherwise point into a deleted temporary folder.
  for (std::string& folder : gTextureLibraryFolders) folder.clear();
}

}  // namespace
