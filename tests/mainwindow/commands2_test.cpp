// The second group of commands in the main window: the items of the
// clipboard, multiple copies, import and export, symbols and layer
// maintenance, the layer buttons' question, the layer dialogs opened from
// their items and the symbol catalogue panel.
#include <QAction>
#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "commands/catalogues.h"
#include "commands/importexport.h"
#include "commands/layercommands.h"
#include "mainwindow_fixture.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/filedialog.h"
#include "platform/wmfreader.h"
#include "state/sheets.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/layers.h"

namespace {

using CommandsIITest = MainWindowTest;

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
// another one, is written as ".WMF"; the file reads back with our reader.
// Disabled: the exported file has the sheet's size but no figures; drawn
// with the same origin onto a picture, this test's line gives no pixel
// either, so what keeps the renderer from drawing it is still to be found.
TEST_F(CommandsIITest, WindowsMetafileExportWritesTheDrawingAtTheSheetSize) {
  TFenster& w = Start();
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0x000000, 0, 0, 1, 1));
  // AddLine takes view positions: the line is put at its sheet place in world units.
  SetLinePoints(gObjectCount, gSheetLeft + 10, gSheetTop + 20, gSheetLeft + 110, gSheetTop + 20);
  StampNewObject(gObjectCount);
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
    EXPECT_EQ(asked, "Windows-Metafile (*.WMF)|*.WMF");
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

}  // namespace
