// The dialogs around the drawing files: the open dialog's preview and
// drawing information, the save options, the image export dialog, the load
// interruption and missing hatches dialogs, and the sheets of a new drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "files/imageexport.h"
#include "files/imageexportdialog.h"
#include "files/loaddialogs.h"
#include "files/newdrawing.h"
#include "files/openpladialog.h"
#include "files/saveoptionsdialog.h"
#include "kernel/curves.h"
#include "platform/filedialog.h"
#include "platform/system.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/drawing.h"
#include "state/export.h"
#include "state/folders.h"
#include "state/tools.h"
#include "tests/files/drawingfile_fixture.h"

namespace {

// ---------------------------------------------------------------------------
// The open dialog

class OpenDialogTest : public DrawingFileTest {
 protected:
  // A drawing file of the given header whose pen table is followed directly
  // by the section separator: no preview; then the information section.
  std::vector<uint8_t> WithoutPreview(const std::string& header, const std::vector<std::string>& texts) {
    platform::BinaryWriter w;
    w.WriteU8(static_cast<uint8_t>(header.size()));
    w.WriteBytes(header.data(), header.size());
    w.Seek(16);
    w.WriteU8(2);
    w.WriteDouble(0.25);
    w.WriteDouble(0.5);
    w.WriteBytes("{|}", 3);
    w.WriteBytes("{|}p", 4);
    for (const std::string& t : texts) w.WriteLongString(t);
    return w.Take();
  }
  platform::ScriptedResponder messages;
};

TEST_F(OpenDialogTest, SavedDrawingsShowTheirPreviewOtherFilesShowNone) {
  ASSERT_TRUE(AddLine(0, 4852, 4895, 5100, 5100));
  StampNewObject(gObjectCount);
  Save("plan.krz");
  QImage picture;
  ASSERT_TRUE(ReadDrawingPreview(Path("plan.krz"), picture));
  EXPECT_EQ(picture.size(), QSize(168, 168));

  // The same bytes under a header of another generation, under a name the
  // dialog does not preview, without a preview, and cut inside the preview.
  auto bytes = ReadAll(Path("plan.krz"));
  std::filesystem::copy_file(Path("plan.krz"), Path("plan.viz"));
  auto older = bytes;
  older[1] = 'd';
  WriteAll(Path("older.krz"), older);
  WriteAll(Path("nopreview.zei"), WithoutPreview("ZEI.01", {"Müller"}));
  WriteAll(Path("vx.pla"), WithoutPreview("VX1.00", {}));
  WriteAll(Path("cut.krz"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2000));
  for (const char* name : {"plan.viz", "older.krz", "nopreview.zei", "vx.pla", "cut.krz", "missing.krz"})
    EXPECT_FALSE(ReadDrawingPreview(Path(name), picture)) << name;

  TOpenPLADialog dialog;
  dialog.DoSelectionChange(QString::fromStdString(Path("plan.krz")));
  EXPECT_FALSE(dialog.Image->isHidden());
  EXPECT_EQ(dialog.PicturePanel->text(), "");
  EXPECT_EQ(dialog.PrevievDataButton->text(), "Zeichnungsinformationen");
  dialog.DoSelectionChange(QString::fromStdString(Path("plan.viz")));
  EXPECT_TRUE(dialog.Image->isHidden());
  EXPECT_EQ(dialog.PicturePanel->text(), "Kein Vorschaubild");
}

TEST_F(OpenDialogTest, DrawingInformationListsTheFilledTextsWithTheirLabels) {
  gTitleBlockTable[0][1] = "Müller";
  gTitleBlockTable[9][1] = "Neubau";
  gTitleBlockTable[10][1] = "$Datum";
  gTitleBlockTable[34][1] = "1.1.2026";
  gTitleBlockTable[35][1] = "not among the first 35";
  Save("info.krz");
  EXPECT_EQ(ReadDrawingInformation(Path("info.krz")),
            (std::vector<std::string>{"Name des Auftraggebers: Müller", "Name des Projektes: Neubau",
                                      "Letzte Änderung am: 1.1.2026"}));

  // Only empty texts and placeholders, no section, or another header: nothing
  // to show, and the button says so instead of opening an empty window.
  WriteAll(Path("dollar.zei"), WithoutPreview("ZEI.01", {"", "$Anrede", ""}));
  WriteAll(Path("other.krz"), WithoutPreview("dO1.02", {"Müller"}));
  for (const char* name : {"dollar.zei", "other.krz"}) {
    EXPECT_TRUE(ReadDrawingInformation(Path(name)).empty()) << name;
    TOpenPLADialog dialog;
    dialog.DoSelectionChange(QString::fromStdString(Path(name)));
    dialog.ShowDrawingInformation();
    EXPECT_TRUE(messages.Saw("Diese Datei enthält keine Zeichnungsinformationen!")) << name;
    messages.Clear();
  }

  // A file with information opens the window; Esc closes it.
  TOpenPLADialog dialog;
  dialog.DoSelectionChange(QString::fromStdString(Path("info.krz")));
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = dialog.PreviewForm != nullptr && dialog.PreviewForm->windowTitle() == "Zeichnungsinformationen";
    if (dialog.PreviewForm) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dialog.PreviewForm, &esc);
    }
  });
  dialog.ShowDrawingInformation();
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialog.PreviewForm, nullptr);
  EXPECT_TRUE(messages.Texts().empty());
}

// ---------------------------------------------------------------------------
// Settings dialogs: a settings file of their own

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    gProgramFile = folder_ + "zeichnen";
    gProgramFolder = folder_;
    ResetSettingsStore();
    ResetSettingsValues();
    gSettingsUserNameOverridden = true;
    gSettingsUserNameOverride = "meier";
    gSettingsConfigFolderOverride = folder_;
  }
  void TearDown() override {
    ResetSettingsStore();
    ResetSettingsValues();
    gProgramFile.clear();
    gProgramFolder.clear();
    gAskAutosaveFolder = nullptr;
    gDxfExportHidden = 1;
    platform::SetFileDialogResponder(nullptr);
  }
  QTemporaryDir dir_;
  std::string folder_;
};

TEST_F(SettingsDialogTest, SaveOptionsIntervalIsWholeMinutesFromOneToSixty) {
  for (const auto& [typed, stored] : std::vector<std::pair<const char*, int32_t>>{
           {"0", 60000}, {"2.6", 180000}, {"2,4", 120000}, {"75", 3600000}, {"10", 600000}}) {
    gAutosaveInterval = 600000;
    TSpeicherung dialog;
    dialog.FormShow();
    EXPECT_EQ(dialog.edit1->text(), "10");
    dialog.edit1->setText(typed);
    dialog.OkClick();
    EXPECT_EQ(gAutosaveInterval, stored) << typed;
    TSpeicherOptionen options;
    ASSERT_TRUE(LoadSaveOptions(options));
    EXPECT_EQ(options.AutosaveInterval, stored) << typed;
  }
}

TEST_F(SettingsDialogTest, SaveOptionsTakeAndStoreEverySwitch) {
  gAutosaveOn = 1;
  gBackupOn = 1;
  gDxfSplineMode = 1;
  gAutosaveToFolder = 0;
  gAutosaveFolder.clear();
  gLastAutosaveTime = -5;
  gDxfExportHidden = 1;
  TSpeicherung dialog;
  dialog.FormShow();
  EXPECT_TRUE(dialog.DxfHidden->isChecked());
  EXPECT_TRUE(dialog.edit1->isEnabled());
  EXPECT_FALSE(dialog.Edit2->isEnabled());
  EXPECT_FALSE(dialog.SpeedButton1->isEnabled());
  TDefaultPaths paths;
  LoadDefaultPaths(paths);

  // "aktiv" off disables the interval at once.
  dialog.Aktiv->click();
  EXPECT_FALSE(dialog.edit1->isEnabled());
  // A folder of its own, none chosen yet: the default drawings folder.
  dialog.OtherFolder->click();
  EXPECT_EQ(gAutosaveFolder, paths.Drawing);
  EXPECT_TRUE(dialog.Edit2->isEnabled());
  // The folder button: a long path is shown shortened, with the whole path as hint.
  const std::string chosen = "/home/meier/Zeichnungen/Autosave/Kopien/";  // 40 characters
  ASSERT_EQ(chosen.size(), 40u);
  gAskAutosaveFolder = [&](const std::string& start, std::string& out) {
    EXPECT_EQ(start, paths.Drawing);
    out = chosen;
    return true;
  };
  dialog.SpeedButton1->click();
  EXPECT_EQ(dialog.Edit2->text().toStdString(), "/ho...er/Zeichnungen/Autosave/Kopien/");
  EXPECT_EQ(dialog.Edit2->toolTip().toStdString(), chosen);
  dialog.Backup->click();
  dialog.DeleteOnClose->click();
  dialog.SplineMode[2]->click();
  dialog.AtEnd[2]->click();
  dialog.FineArcs->click();
  dialog.DxfHidden->click();
  dialog.OkClick();

  EXPECT_EQ(gAutosaveOn, 0);
  EXPECT_EQ(gBackupOn, 0);
  EXPECT_EQ(gAutosaveToFolder, 1);
  EXPECT_EQ(gDxfSplineMode, 2);
  EXPECT_EQ(gDxfExportHidden, 0);  // the export reads the switch from here
  EXPECT_GE(gLastAutosaveTime, 0);  // OK restarts the autosave interval
  EXPECT_EQ(gRedrawPending, 1);
  TSpeicherOptionen options;
  ASSERT_TRUE(LoadSaveOptions(options));
  EXPECT_FALSE(options.AutosaveOn);
  EXPECT_FALSE(options.BackupCopy);
  EXPECT_TRUE(options.DeleteAutosaveFile);
  EXPECT_EQ(options.AtProgramEnd, 2);
  EXPECT_EQ(options.DxfSplineMode, 2);
  EXPECT_TRUE(options.OtherAutosaveFolder);
  EXPECT_EQ(options.AutosaveFolder, chosen);
  EXPECT_TRUE(options.HighResolutionArcs);
  EXPECT_FALSE(options.DxfHiddenObjects);

  // Shown again, the dialog takes what was stored; Cancel changes nothing.
  TSpeicherung again;
  again.FormShow();
  EXPECT_TRUE(again.AtEnd[2]->isChecked());
  EXPECT_TRUE(again.DeleteOnClose->isChecked());
  EXPECT_FALSE(again.Aktiv->isChecked());
  EXPECT_FALSE(again.DxfHidden->isChecked());
  again.Backup->click();
  again.CancelButton->click();
  EXPECT_EQ(gBackupOn, 0);
  EXPECT_EQ(ShortenedFolderText("/short/"), "/short/");
}

TEST_F(SettingsDialogTest, ImageExportSizesByChoiceAndResolution) {
  gSheetWidth = 210;
  gSheetHeight = 297;
  TBilddialog dialog;
  dialog.FormShow();
  // Stored default: size choice 4.
  EXPECT_TRUE(dialog.SizeButton(4)->isChecked());
  EXPECT_EQ(gExportWidth, 1024);
  EXPECT_EQ(gExportHeight, 768);
  EXPECT_FALSE(dialog.edit2->isEnabled());

  dialog.SizeButton(10)->click();
  EXPECT_EQ(dialog.SizeButton(10)->text(), "320*200");
  EXPECT_EQ(gExportWidth, 320);
  EXPECT_EQ(gExportHeight, 200);
  dialog.SizeButton(14)->click();
  EXPECT_TRUE(dialog.edit2->isEnabled());
  EXPECT_EQ(gExportWidth, 640);  // the fields' stored values
  EXPECT_EQ(gExportHeight, 480);

  struct TCase {
    int item;
    int32_t width, height;
    uint32_t colour;
  };
  dialog.CheckBox1->click();
  EXPECT_TRUE(dialog.SizeGroup->isHidden());
  EXPECT_FALSE(dialog.RadioGroup1->isHidden());
  for (const TCase& c : {TCase{2, 1240, 1754, 0x000000}, TCase{4, 2480, 3508, 0xFF8000}}) {
    dialog.Dpi[c.item]->click();
    EXPECT_EQ(gExportWidth, c.width);
    EXPECT_EQ(gExportHeight, c.height);
    EXPECT_EQ(dialog.WidthValue->text().toInt(), c.width);
    EXPECT_EQ(dialog.WidthValue->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, c.colour);
  }
  // A0 at 600 DPI shows in red; its preview is not attempted.
  int32_t w = 0, h = 0;
  SheetPixelSize(841, 1189, 600, w, h);
  EXPECT_EQ(ResolutionLabelColour(w, h), 0xFF0000u);
  EXPECT_FALSE(ExportPictureFits(w, h));

  // Cancel puts the size back as it was on showing.
  dialog.CancelClick();
  EXPECT_EQ(gExportWidth, 640);
  EXPECT_EQ(gExportHeight, 480);
}

TEST_F(SettingsDialogTest, ImageExportBoxesFollowTheFormatAndOkStoresAndExports) {
  TBilddialog dialog;
  dialog.FormShow();
  EXPECT_EQ(dialog.ComboBox2->count(), 4);
  EXPECT_FALSE(dialog.ComboBox3->isEnabled());
  dialog.ComboBox1->setCurrentIndex(3);
  EXPECT_EQ(dialog.GroupBox4->title(), "Kompression");
  EXPECT_EQ(dialog.ComboBox3->count(), 3);
  EXPECT_EQ(dialog.ComboBox3->itemText(0), "Niedrig");
  EXPECT_EQ(dialog.ComboBox3->itemText(2), "Hoch");
  EXPECT_TRUE(dialog.ComboBox3->isEnabled());
  dialog.ComboBox1->setCurrentIndex(2);
  EXPECT_EQ(dialog.ComboBox3->count(), 5);
  EXPECT_EQ(dialog.ComboBox2->itemText(1), "Graustufen");
  dialog.ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(dialog.GroupBox4->title(), "Kompression");
  EXPECT_FALSE(dialog.ComboBox3->isEnabled());
  dialog.ComboBox1->setCurrentIndex(1);
  EXPECT_EQ(dialog.ComboBox2->count(), 1);
  EXPECT_FALSE(dialog.ComboBox2->isEnabled());

  // The previews: the written PNG is read back and both sizes are shown.
  dialog.ComboBox1->setCurrentIndex(3);
  dialog.SizeButton(2)->click();
  EXPECT_EQ(dialog.Picture.size(), QSize(640, 480));
  EXPECT_EQ(dialog.Label7->text(), "900 KByte");
  EXPECT_TRUE(dialog.Label8->text().endsWith(" KByte"));
  EXPECT_FALSE(std::filesystem::exists(QDir::temp().filePath("0X1Y2Z3A.PNG").toStdString()));

  // OK: the free-size fields are stored even with a preset size, then the
  // picture is written under the chosen name with the format's extension.
  dialog.edit2->setText("800");
  std::vector<platform::FileDialogRequest> requests;
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    requests.push_back(r);
    chosen = folder_ + "bild";
    return true;
  });
  dialog.OkClick();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].filter, "PNG (*.png)|*.PNG");
  const QImage written(QString::fromStdString(folder_ + "bild.PNG"));
  EXPECT_EQ(written.size(), QSize(640, 480));
  TBitmapExportOpt stored;
  ASSERT_TRUE(LoadBitmapExportOptions(stored));
  EXPECT_EQ(stored.Width, 800);
  EXPECT_EQ(stored.SizeChoice, 2);
  EXPECT_EQ(stored.FormatChoice, 3);
  EXPECT_EQ(gExportFormat, 3);
}

// ---------------------------------------------------------------------------
// The dialogs of the drawing readers

TEST(LoadDialogs, InterruptionSetsTheFlagOfTheChosenButton) {
  struct TCase {
    int button;
    uint8_t stopRest, discardAll;
  };
  for (const TCase& c : {TCase{0, 0, 0}, TCase{1, 1, 0}, TCase{2, 0, 1}}) {
    gLoadStopRest = gLoadDiscardAll = 0;
    int help = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* d = static_cast<TLadenabbruch*>(dialog);
      EXPECT_EQ(d->windowTitle(), "Zeichnung öffnen abbrechen?");
      d->Hilfe->click();
      QPushButton* buttons[3] = {d->Weiterladen, d->FolgendeVerwerfen, d->AllesVerwerfen};
      buttons[c.button]->click();
    });
    EXPECT_EQ(RunLoadInterruptionDialog(nullptr, [&](int topic) { help = topic; }), c.button);
    EXPECT_EQ(gLoadStopRest, c.stopRest);
    EXPECT_EQ(gLoadDiscardAll, c.discardAll);
    EXPECT_EQ(help, 25600);
  }
  gLoadStopRest = gLoadDiscardAll = 0;
}

TEST(LoadDialogs, MissingHatchesListsTheNamesUnderTheCount) {
  Tschraffurfehler dialog;
  dialog.Fill(MissingHatchesHeadline(2), {"Sand", "Kies"});
  EXPECT_EQ(dialog.windowTitle(), "Fehlende Schraffuren");
  EXPECT_EQ(dialog.Label1->text(), "Zur fehlerfreien Darstellung dieser Zeichnung fehlen 2 Schraffurdefinitionen:");
  ASSERT_EQ(dialog.ListBox1->count(), 2);
  EXPECT_EQ(dialog.ListBox1->item(1)->text(), "Kies");
  EXPECT_EQ(MissingHatchesHelpLines().size(), 9u);
  EXPECT_EQ(MissingHatchesHelpLines()[5], "Schraffuren mit den entsprechenden Namen im Dialog \"Schraffuren.\"");
  // No names: nothing is shown (a modal dialog here would never return).
  ShowMissingHatchesDialog(nullptr, MissingHatchesHeadline(0), {});
}

// ---------------------------------------------------------------------------
// A new drawing

TEST_F(OpenDialogTest, NewDrawingHasOneLayerOneSubLayerAndOneSheet) {
  bildtexturnamen = {"Holz"};
  gTexturePictures = {QImage(4, 4, QImage::Format_RGB32)};
  gTextureCount = 1;
  AddDrawingHatchName("Beton");
  gSheetCount = 3;
  gCurrentSheet = 2;
  gSheetNames[2] = "Ansicht";
  gSheetNames[3] = "Schnitt";
  NewDrawing();
  EXPECT_EQ(gLayerNames[1], "Ebene 1");
  EXPECT_EQ(gSubLayerNames[1][1], "Unterebene 1");
  EXPECT_TRUE(gLayerNames[2].empty());
  EXPECT_EQ(gSheetCount, 1);
  EXPECT_EQ(gCurrentSheet, 1);
  EXPECT_EQ(gSheetNames[1], "Blatt 1");
  EXPECT_TRUE(gSheetNames[2].empty());
  EXPECT_EQ(SheetCaption(1), "Blatt 1     297 * 210");
  EXPECT_EQ(gSheets[1].Width, 297);
  // The old drawing's textures and hatch names are not saved into the new one.
  EXPECT_TRUE(bildtexturnamen.empty());
  EXPECT_TRUE(gTexturePictures.empty());
  EXPECT_EQ(gTextureCount, 0);
  EXPECT_TRUE(bildschraffurnamen.empty());
}

}  // namespace
