// The second group of commands in the main window: the items of the
// clipboard, multiple copies, import and export, symbols and layer
// maintenance, the layer buttons' question, the layer dialogs opened from
// their items and the symbol catalogue panel.
#include <QAction>
#include <algorithm>
#include <cmath>
#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "commands/catalogues.h"
#include "commands/exchangecommands.h"
#include "commands/importexport.h"
#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "exchange/folienimport_dialog.h"
#include "mainwindow_fixture.h"
#include "mainwindow/helpwindow.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "state/drawingmodes.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/wmfreader.h"
#include "state/sheets.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/layers.h"

namespace {

using CommandsIITest = MainWindowTest;

// A line from (10, 20) to (110, 20) mm on the sheet.
void SheetLine() {
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0x000000, 0, 0, 1, 1));
  // AddLine takes view positions: the line is put at its sheet place in world units.
  SetLinePoints(gObjectCount, gSheetLeft + 10, gSheetTop + 20, gSheetLeft + 110, gSheetTop + 20);
  StampNewObject(gObjectCount);
}

// The exports: the window with a drawing of one line, and a folder to write into.
class ExportCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    SheetLine();
    folder = dir.path() + "/";
  }
  QTemporaryDir dir;
  QString folder;
};

TEST_F(CommandsIITest, ItemsCarryTheirCaptionsAndKeys) {
  TFenster& w = Start();
  struct Row {
    const char* name;
    const char* caption;
    const char* key;
  };
  const Row rows[] = {
      {"Ausschneiden1", "&Ausschneiden", "Ctrl+X"},
      {"Kopieren1", "&Kopieren", "Ctrl+C"},
      {"Einfgen1", "&Einfügen", "Ctrl+V"},
      {"Aufreihen1", "&Mehrfachkopie", ""},
      {"Linear1", "&Linear...", ""},
      {"Matrix1", "&Matrix...", ""},
      {"Radial1", "&Radial...", ""},
      {"Rotieren2", "R&otation...", ""},
      {"Importieren1", "&Importieren", ""},
      {"DXFDateien1", "&Grafiken...", ""},
      {"DXF3", "&DXF...", ""},
      {"Exportieren1", "E&xportieren als", ""},
      {"DXF2", "&DXF...", ""},
      {"WMF3", "&Windows Metafile...", ""},
      {"DXFDWGalsBild1", "DXF/DWG als Bild...", ""},
      {"HPGLPlotdatei1", "HPGL-Plotdateien...", ""},
      {"SVG1", "SVG...", ""},
      {"Symbolmanager1", "&Katalog...", "F12"},
      {"Laden1", "&Laden...", ""},
      {"Definieren1", "&Speichern...", ""},
      {"Bitmap2", "&Importieren...", ""},
      {"NeuerPlanteil1", "&Neue Ebene...", ""},
      {"SichtbarePlanteile1", "&Sichtbare Ebenen...", "Ctrl+B"},
      {"AktuellenPlanteilbearbeiten1", "Aktuelle Ebene &bearbeiten...", ""},
      {"AktuellenPlanteillschen1", "Aktuelle Ebene &löschen", ""},
      {"AktuellenPlanteilverschieben1", "Aktuelle Ebene &verschieben", "Ctrl+T"},
      {"AktuellenPlanteilspeichern1", "Aktuelle Ebene e&xportieren...", ""},
      {"NeueFolie1", "&Neue Unterebene...", ""},
      {"SichtbareFolien1", "&Sichtbare Unterebenen...", "Ctrl+F"},
      {"AktuelleFoliebearbeiten1", "Aktuelle Unterebene &bearbeiten...", ""},
      {"AktuelleFolielschen1", "Aktuelle Unterebene &löschen", ""},
      {"N52", "Aktuelle Unterebene &verschieben", "Ctrl+K"},
      {"AktuelleFoliespeichern1", "Aktuelle Unterebene exportieren...", ""},
  };
  for (const Row& r : rows) {
    QAction* a = w.Action(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
    EXPECT_EQ(a->shortcut().toString().toStdString(), r.key) << r.name;
  }
  for (const char* name : {"ToolButton138", "ToolButton139", "ToolButton140", "SpeedButton47", "SpeedButton48",
                           "SpeedButton50", "SpeedButton51", "SpeedButton1", "SpeedButton2", "SpeedButton3"})
    EXPECT_NE(w.Button(name), nullptr) << name;
}

TEST_F(CommandsIITest, TheDeleteButtonAsksBeforeTheLayerGoes) {
  TFenster& w = Start();
  gLayerNames[2] = "Zweite";
  gSubLayerNames[2][1] = "Unterebene 1";
  RefreshLayerMenuItems();
  w.Action("AktuellenPlanteillschen1")->setEnabled(true);
  w.Button("SpeedButton48")->setEnabled(true);
  messages.Answer(platform::MsgResult::No);
  w.Button("SpeedButton48")->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Wollen Sie die aktuelle Ebene wirklich löschen?"
            "\nDas Löschen kann nicht rückgängig gemacht werden.");
  EXPECT_EQ(gLayerNames[2], "Zweite");
  messages.Answer(platform::MsgResult::Yes);
  w.Button("SpeedButton48")->click();
  EXPECT_EQ(gLayerNames[1], "Zweite");
  EXPECT_TRUE(gLayerNames[2].empty());
}

TEST_F(CommandsIITest, TheNewLayerDialogNamesAnEmptyNameAfterItsNumber) {
  TFenster& w = Start();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Neue Ebene erstellen");
    auto* name = dialog->findChild<QLineEdit*>("Edit1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Ebene 2");
    name->clear();
    dialog->findChild<QPushButton*>("Button1")->click();
  });
  w.Action("NeuerPlanteil1")->trigger();
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(gSubLayerNames[2][1], "Unterebene 1");
  EXPECT_EQ(gLayerScale[2], 0.0);
  EXPECT_EQ(gCurrentLayer, 2);
}

TEST_F(CommandsIITest, F12ShowsTheCatalogueFilledFromItsFolder) {
  TFenster& w = Start();
  gSymbolCatalogueFolder = TestProgramFolder() + "Symbole/";
  QDir().mkpath(QString::fromStdString(gSymbolCatalogueFolder));
  QFile f(QString::fromStdString(gSymbolCatalogueFolder + "Waschbeckenunterschrank.KRS"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x0dKelvora650Sym\x00\x00\x00\x00", 18));
  f.close();
  ASSERT_TRUE(w.Control("Detailpanel")->isHidden());
  w.Action("Symbolmanager1")->trigger();
  EXPECT_FALSE(w.Control("Detailpanel")->isHidden());
  auto* list = qobject_cast<QListWidget*>(w.Control("Symbollistbox"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Waschbeckenunterschrank");
  w.Action("Symbolmanager1")->trigger();
  EXPECT_TRUE(w.Control("Detailpanel")->isHidden());
}


// "&Windows Metafile...": the drawing at the sheet's size, the sheet's
// top-left corner at the picture's; a name without the extension, or with
// another one, is written as ".WMF"; the file reads back with our reader
// and holds the drawing's line.
TEST_F(CommandsIITest, WindowsMetafileExportWritesTheDrawingAtTheSheetSize) {
  TFenster& w = Start();
  SheetLine();
  const uint8_t allShown = gShowAllLayers;
  gShowAllLayers = 1;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  for (const char* typed : {"plan", "plan.txt"}) {
    std::string asked;
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
      asked = r.filter;
      chosen = folder + typed;
      return true;
    });
    w.Action("WMF3")->trigger();
    platform::SetFileDialogResponder(nullptr);
    EXPECT_EQ(asked, kExportDrawingFilter);
    QFile file(QString::fromStdString(folder + "plan.WMF"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << typed;
    const QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    std::vector<platform::WmfPrimitive> figures;
    platform::WmfFrame frame;
    ASSERT_TRUE(platform::ReadWmfBytes(bytes.toStdString(), figures, &frame)) << typed;
    EXPECT_NEAR(frame.right, gSheetWidth, 0.05);
    EXPECT_NEAR(frame.bottom, gSheetHeight, 0.05);
    // The line from (10, 20) to (110, 20) mm on the sheet, drawn either way round.
    const auto near = [](const platform::WmfPrimitive& f, double x1, double x2) {
      return f.kind == platform::WmfPrimitive::Polyline && f.xy.size() == 4 && std::fabs(f.xy[0] - x1) < 0.05 &&
             std::fabs(f.xy[1] - 20) < 0.05 && std::fabs(f.xy[2] - x2) < 0.05 && std::fabs(f.xy[3] - 20) < 0.05;
    };
    EXPECT_TRUE(std::any_of(figures.begin(), figures.end(),
                            [&](const platform::WmfPrimitive& f) { return near(f, 10, 110) || near(f, 110, 10); }))
        << typed << ": " << figures.size() << " figures";
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "plan.txt")));
  gShowAllLayers = allShown;
}

// "SVG..." through its item: the picture dialog starts in the picture
// folder and remembers the file's folder; one metafile comes in.
TEST_F(CommandsIITest, SvgItemBringsTheDrawingInAsOnePicture) {
  TFenster& w = Start();
  QTemporaryDir dir;
  const std::string path = dir.filePath("bild.svg").toStdString();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<svg xmlns='http://www.w3.org/2000/svg' width='40mm' height='20mm' viewBox='0 0 40 20'>"
          "<line x1='0' y1='0' x2='40' y2='20'/></svg>");
  f.close();
  platform::FileDialogRequest asked;
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    asked = r;
    chosen = path;
    return true;
  });
  const int32_t before = gObjectCount;
  w.Action("SVG1")->trigger();
  platform::SetFileDialogResponder(nullptr);
  EXPECT_EQ(asked.title, "Skalierbare Vektorgrafik importieren");
  EXPECT_EQ(asked.filter, "SVG-Dateien|*.svg");
  EXPECT_EQ(gGraphicsFolder, dir.path().toStdString() + "/");
  ASSERT_EQ(gObjectCount, before + 1);
  EXPECT_EQ(gObjectKind[gObjectCount], kKindMetafile);
}

// "Neue Transparenz zuweisen": the field shows with a selected area, starts
// at 0, and its value goes to the selection as one undo step.
TEST_F(CommandsIITest, NewTransparencyGoesToTheSelectedAreas) {
  TFenster& w = Start();
  BeginUndoStep();
  const double x = gSheetLeft + 10, y = gSheetTop + 10;
  const double square[4][2] = {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}};
  gPointCount = 4;
  for (int k = 0; k < 4; ++k) gPointX[k + 1] = square[k][0], gPointY[k + 1] = square[k][1];
  const int16_t style = gCurrentLineStyle;
  gCurrentLineStyle = -1;  // a filled area
  ASSERT_TRUE(AddPolygon(gCurrentColour));
  gCurrentLineStyle = style;
  StampNewObject(gObjectCount);
  const int32_t area = gObjectCount;
  SetSelected(area, 1);
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  w.bereichsfunktionen_aktiv();
  QWidget& panel = w.CheckedControl("Pfeiltransparenzpanel");
  EXPECT_FALSE(panel.isHidden());
  auto* field = qobject_cast<QSpinBox*>(&w.CheckedControl("SpinEdit3"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->value(), 0);
  // Its 0 stands unreadable, white on white, until the user clicks into it:
  // it is not the transparency of the selection.
  auto textColour = [field] { return field->findChild<QLineEdit*>()->palette().color(QPalette::Text); };
  EXPECT_EQ(textColour(), QColor(Qt::white));
  QTest::mouseClick(field->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(textColour(), QColor(Qt::black));
  const int8_t step = gCurrentUndoStep;
  const std::pair<int, int> cases[] = {{100, 1}, {1, 253}, {0, 0}};
  for (const auto& [percent, alpha] : cases) {
    field->setValue(percent);
    w.CheckedButton("SpeedButton39").click();
    EXPECT_EQ(GetTransparency(area), alpha) << percent;
  }
  EXPECT_NE(gCurrentUndoStep, step);
  w.bereichsfunktionen_inaktiv();
  EXPECT_TRUE(panel.isHidden());
}

// The right button on an empty spot of the drawing opens the menu that
// offers only "Einfügen"; a picture on the clipboard comes in selected.
TEST_F(CommandsIITest, RightClickOnAnEmptySpotOffersThePaste) {
  TFenster& w = Start();
  ASSERT_GT(gCurrentLayer, 0);
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(picture);
  w.Timer6Timer();  // the paste items follow the clipboard
  const int32_t before = gObjectCount;
  QTest::mousePress(w.Zeichenflaeche(), Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
  QMenu* menu = w.Kontextmenu2;
  // The selection tool waits a moment for a second press first.
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  // The button comes up over the open menu, which stays open.
  QTest::mouseRelease(menu, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_TRUE(menu->isVisible());
  QAction* paste = w.Action("Einfgen4");
  ASSERT_NE(paste, nullptr);
  EXPECT_EQ(menu->actions(), QList<QAction*>{paste});
  EXPECT_EQ(paste->text().toStdString(), "Einfügen");
  EXPECT_TRUE(paste->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
  QApplication::processEvents();
  EXPECT_FALSE(menu->isVisible());
  ASSERT_EQ(gObjectCount, before + 1);
  EXPECT_EQ(gObjectKind[gObjectCount], kKindRaster);
  EXPECT_EQ(gSelected[gObjectCount], 1);

  // An empty clipboard: the item is offered disabled.
  QGuiApplication::clipboard()->clear();
  w.Timer6Timer();
  EXPECT_FALSE(paste->isEnabled());
}

// The right button on the clipboard buttons of the tool bar opens the
// clipboard settings, as "Zwischen&ablage..." does; nothing is cut or pasted.
TEST_F(CommandsIITest, RightButtonOnTheClipboardButtonsOpensTheClipboardSettings) {
  TFenster& w = Start();
  for (const char* name : {"ToolButton138", "ToolButton139", "ToolButton140"}) {
    const int32_t before = gObjectCount;
    QString opened;
    QTimer::singleShot(0, [&opened] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = dialog->objectName();
        dialog->reject();
      }
    });
    QTest::mouseClick(&w.CheckedControl(name), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(opened.toStdString(), "zwischenablage") << name;
    EXPECT_EQ(gObjectCount, before) << name;
  }
}

// "&DXF..." and "&Windows Metafile..." share one export dialog that starts
// with their format; the format of the filter the user confirms with is
// written, and a typed extension of one of the three formats wins over it.
TEST_F(ExportCommandsTest, TheExportDialogStartsWithTheItemsFormatAndWritesTheChosenOne) {
  TFenster& w = *window;
  struct Case {
    const char* item;
    int start;
    int picked;
    const char* typed;
    const char* written;
  } cases[] = {{"DXF2", 1, 1, "a", "a.DXF"},       {"DXF2", 1, 3, "b.txt", "b.QZV"},
               {"WMF3", 2, 2, "c", "c.WMF"},       {"WMF3", 2, 1, "d.bild", "d.DXF"},
               {"WMF3", 2, 2, "e.qzv", "e.qzv"},   {"DXF2", 1, 2, "f.DXF", "f.DXF"}};
  for (const Case& c : cases) {
    int started = 0;
    std::string filter;
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
      filter = r.filter;
      started = r.startFilter;
      if (r.chosenFilter) *r.chosenFilter = c.picked;
      chosen = (folder + c.typed).toStdString();
      return true;
    });
    w.CheckedAction(c.item).trigger();
    platform::SetFileDialogResponder(nullptr);
    EXPECT_EQ(filter, "Autocad (*.DXF)|*.DXF|Windows-Metafile (*.WMF)|*.WMF|QZV-Format (*.QZV)|*.QZV");
    EXPECT_EQ(started, c.start) << c.item;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{c.written}) << c.item << " " << c.typed;
    for (const QString& f : files) QFile::remove(folder + f);
  }
}

// A drawing with a gradient is written as QZV only after the warning, also
// when QZV is chosen in the dialog of another export item; "Abbrechen"
// writes nothing.
TEST_F(ExportCommandsTest, QzvChosenInAnyExportDialogWarnsOfGradientsFirst) {
  const TObjectKind kind = gObjectKind[1];
  gObjectKind[1] = kKindGradient;  // stands for a gradient area: only the kind is asked
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    if (r.chosenFilter) *r.chosenFilter = 3;
    chosen = (folder + "g").toStdString();
    return true;
  });
  for (const char* item : {"DXF2", "WMF3", "Qzvexport"}) {
    platform::ScriptedResponder said;
    said.Answer(platform::MsgResult::Cancel);
    window->CheckedAction(item).trigger();
    EXPECT_TRUE(said.Saw(kMsgQzvUnsupported)) << item;
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << item;
  }
  platform::SetFileDialogResponder(nullptr);
  gObjectKind[1] = kind;
}

// "Als Plan exportieren": a name with neither ".PLA" nor ".HRX" loses its
// own extension and gets the one of the filter confirmed with; a typed
// ".HRX" writes that format whatever the filter.
TEST_F(ExportCommandsTest, ThePlanExportNamesTheFileByTheChosenFilter) {
  const struct {
    const char* typed;
    int picked;
    const char* written;
    bool hrx;  // written as an HRX file
  } cases[] = {{"plan.txt", 1, "plan.PLA", false}, {"zwei", 2, "zwei.HRX", true}, {"drei.hrx", 1, "drei.hrx", true}};
  for (const auto& c : cases) {
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
      if (r.chosenFilter) *r.chosenFilter = c.picked;
      chosen = (folder + c.typed).toStdString();
      return true;
    });
    Pla1Click();
    platform::SetFileDialogResponder(nullptr);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{c.written}) << c.typed;
    if (!files.isEmpty()) {
      QFile f(folder + files.front());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.read(4) == QByteArray("\x03HRX", 4), c.hrx) << c.typed;
    }
    for (const QString& f : files) QFile::remove(folder + f);
  }
}

// A name the export completes with its extension is checked again: an
// existing file of the completed name is replaced only after the question.
TEST_F(ExportCommandsTest, ACompletedExportNameIsReplacedOnlyAfterTheQuestion) {
  TFenster& w = *window;
  const struct {
    std::function<void()> run;
    const char* typed;
    const char* written;
  } cases[] = {{[&w] { w.CheckedAction("DXF2").trigger(); }, "g", "g.DXF"}, {Pla1Click, "h", "h.PLA"}};
  for (const auto& c : cases) {
    QFile file(folder + c.written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alt");
    file.close();
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
      EXPECT_FALSE(r.askOverwrite) << c.typed;  // the command asks, for the name it writes
      chosen = (folder + c.typed).toStdString();
      return true;
    });
    for (const platform::MsgResult answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
      messages.Clear();
      messages.Answer(answer);
      c.run();
      ASSERT_EQ(messages.Messages().size(), 1u) << c.typed;
      EXPECT_EQ(messages.Messages()[0].text, "Die Datei \"" + (folder + c.written).toStdString() +
                                                 "\" existiert bereits.\nSoll sie ersetzt werden?");
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll() == "alt", answer == platform::MsgResult::No) << c.typed;
      file.close();
    }
    platform::SetFileDialogResponder(nullptr);
  }
}

// "&Orlek (QZV-Format)...": the layer chosen in the dialog comes in as a new
// layer, which becomes the current one through its menu item: the layer
// menu, the layer box and the sub-layer menu show it.
TEST_F(CommandsIITest, TheQzvLayerImportActivatesTheNewLayer) {
  TFenster& w = Start();
  int used = 0;
  while (used < 64 && !gLayerNames[used + 1].empty()) ++used;
  ASSERT_GT(used, 0);
  QTemporaryDir dir;
  const QString path = dir.filePath("orlek.qzv");
  {
    // An Orlek file: layer "A" with sub-layers "U1" and "U2", layer "B" with "U1".
    const char* lines[] = {"QZ", "V 2.00", "Blattformat", "420", "297", "Stifte", "1", "0.25", "Planteile", "1",
                           "A", "-1", "0", "1", "1", "U1", "-1", "U2", "0", "", "B", "-1", "50", "1", "1", "U1",
                           "-1", "", "", "1", "1", "Bemassung", "3", "0,001", "0", "0", "0", "100", "0", "0", "0",
                           "0", "0", "0", "***Daten***", "H", "1", "E", "1", "L", "0", "0", "10", "0", "H", "2",
                           "E", "1", "L", "1", "2", "3", "4", "Z", "Z"};
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const char* line : lines) f.write(QByteArray(line) + "\r\n");
  }
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFolienimport*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    ASSERT_TRUE(dialog->LoadProjectFile(path.toStdString()));
    dialog->SetNodeTick(1, -1, true);  // layer "B"
    dialog->OKButtonClickNew();
  });
  const int32_t before = gObjectCount;
  OrlekQZVFormat1Click();
  ASSERT_TRUE(shown);
  EXPECT_GT(gObjectCount, before);
  ASSERT_EQ(gCurrentLayer, used + 1);
  EXPECT_EQ(gLayerNames[gCurrentLayer], "B");
  for (int k = 1; k <= used + 1; ++k) EXPECT_EQ(LayerMenuItem(k)->isChecked(), k == used + 1) << k;
  EXPECT_EQ(SubLayerMenuItem(1)->text().toStdString(), "U1");
  EXPECT_EQ(qobject_cast<QComboBox*>(&w.CheckedControl("ComboBox5"))->currentIndex(), used);
}

// The list choice "Unterebene" is made by its name; "&OK" hands back the
// chosen position from 1, and drawing-area clicks wait for the next redraw.
TEST_F(CommandsIITest, TheListChoiceDialogIsMadeByItsNameAndGivesThePosition) {
  TFenster& w = Start();
  ASSERT_TRUE(CreateDialogByName("ebenendialog"));
  auto* dialog = qobject_cast<TEbenendialog*>(w.TransientDialog.data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Unterebene");
  dialog->ListBox1->addItems({"Erste", "Zweite", "Dritte"});
  dialog->ListBox1->setCurrentRow(1);
  gRedrawPending = 0;
  dialog->show();
  dialog->BitBtn1->click();
  EXPECT_EQ(gListChoice, 2);
  EXPECT_EQ(gRedrawPending, 1);
  FreeTransientDialog();
}

}  // namespace

// In an area tool with a selection, the colour panels show only the colour a
// palette click chose for it since the selection began.
TEST_F(CommandsIITest, AreaToolPanelsShowOnlyTheColourChosenForTheSelection) {
  TFenster& w = Start();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, gSheetLeft + 10, gSheetTop + 10, gSheetLeft + 60, gSheetTop + 10));
  StampNewObject(gObjectCount);
  w.CheckedButton("ToolButton62").click();
  ASSERT_EQ(gDrawingMode, kModeAreaPolygon);
  w.Timer6Timer();
  EXPECT_TRUE(w.CheckedControl("Primaerfarbe").isVisible()) << "nothing selected: both shown";
  SelectionChanged();
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  w.Timer6Timer();
  EXPECT_FALSE(w.CheckedControl("Primaerfarbe").isVisible());
  EXPECT_FALSE(w.CheckedControl("Sekundaerfarbe").isVisible());
  QTest::mouseClick(&w.CheckedControl("color5a"), Qt::LeftButton);
  w.Timer6Timer();
  EXPECT_TRUE(w.CheckedControl("Primaerfarbe").isVisible());
  EXPECT_FALSE(w.CheckedControl("Sekundaerfarbe").isVisible());
  // A new selection hides the panel again.
  SelectionChanged();
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  w.Timer6Timer();
  EXPECT_FALSE(w.CheckedControl("Primaerfarbe").isVisible());
}

// A palette click that recolours the selection shows its undo step in the
// status at once, in every function group and for either mouse button,
// without waiting for the status timer.
TEST_F(CommandsIITest, PaletteClickOnASelectionShowsItsUndoStepAtOnce) {
  TFenster& w = Start();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, gSheetLeft + 10, gSheetTop + 10, gSheetLeft + 60, gSheetTop + 10));
  StampNewObject(gObjectCount);
  ClearUndoHistory();  // the first recolouring is the first undo step
  const struct {
    const char* group;
    const char* cell;
    Qt::MouseButton button;
  } cases[] = {{"Toolbutton158", "color9a", Qt::LeftButton},  {"Toolbutton162", "color34a", Qt::LeftButton},
               {"Toolbutton162", "color16b", Qt::LeftButton}, {"Toolbutton167", "color40a", Qt::LeftButton},
               {"Toolbutton158", "color3a", Qt::RightButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + c.cell);
    w.GroupButtonClick(c.group);
    w.CheckedButton(c.group).setChecked(true);
    w.refreshpalette();
    SelectionChanged();
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
    w.Timer6Timer();
    w.Timer6->stop();  // no tick may do the refresh for the click
    auto& counter = static_cast<QLabel&>(w.CheckedControl("Panel_undoanzeige"));
    const int32_t step = gCurrentUndoStep;
    ASSERT_TRUE(w.CheckedControl(c.cell).isEnabled());
    if (c.button == Qt::RightButton)
      QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) dialog->accept();
      });
    QTest::mouseClick(&w.CheckedControl(c.cell), c.button);
    EXPECT_EQ(counter.text(), QString::number(UndoStepsAvailable()));
    EXPECT_EQ(gCurrentUndoStep, step + 1) << "the recolouring is one undo step";
    EXPECT_TRUE(w.CheckedAction("Undo1").isEnabled());
  }
}

// In context-help mode the palette and the colour panels show the palette's
// page and change nothing, even with a selection; the right button opens no
// colour dialog.
TEST_F(CommandsIITest, PaletteInContextHelpModeShowsItsPageAndChangesNothing) {
  TFenster& w = Start();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, gSheetLeft + 10, gSheetTop + 10, gSheetLeft + 60, gSheetTop + 10));
  StampNewObject(gObjectCount);
  SelectionChanged();
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  const int32_t line = gCurrentColour, fill = gFillColour, entry = gPaletteColours[9], step = gCurrentUndoStep;
  w.CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  const struct {
    const char* control;
    Qt::MouseButton button;
  } cases[] = {{"color9a", Qt::LeftButton},       {"color9b", Qt::LeftButton},        {"Primaerfarbe", Qt::LeftButton},
               {"Sekundaerfarbe", Qt::LeftButton}, {"color9a", Qt::RightButton},       {"Primaerfarbe", Qt::RightButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.button == Qt::RightButton ? " rechts" : " links"));
    bool dialog = false;
    QTimer::singleShot(0, [&dialog] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        dialog = true;
        modal->close();
      }
    });
    if (HelpWindow()) HelpWindow()->ShowTopic(1);
    QTest::mouseClick(&w.CheckedControl(c.control), c.button);
    QApplication::processEvents();
    EXPECT_FALSE(dialog);
    if (c.button == Qt::LeftButton) {
      ASSERT_NE(HelpWindow(), nullptr);
      EXPECT_EQ(HelpWindow()->Topic(), 4);
    }
    EXPECT_TRUE(IsContextHelpMode());
  }
  EXPECT_EQ(gCurrentColour, line);
  EXPECT_EQ(gFillColour, fill);
  EXPECT_EQ(gPaletteColours[9], entry);
  EXPECT_EQ(gCurrentUndoStep, step);
  w.CheckedButton("ToolButton50").click();
}
