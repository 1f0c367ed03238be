// The main window's commands that open the settings and style dialogs: what
// the window does around each dialog (tool buttons that follow the new
// settings, the redraw guard), called by the rows of the menu table.
#pragma once

class TFenster;

void SnapSettingsCommand(TFenster& w);       // "&Fangen..."
void GridSettingsCommand(TFenster& w);       // "&Raster..."
void SelectionScopeCommand(TFenster& w);     // "Aus&wahl..."
void DisplaySettingsCommand(TFenster& w);    // "B&ildschirmdarstellung..."
void ClipboardSettingsCommand(TFenster& w);  // "Zwischen&ablage..."
void DrawingStatisticsCommand(TFenster& w);  // "Zeichnungsstatistik..."

void DrawingOptionsCommand(TFenster& w);     // "&Zeichnungsoptionen..."
void MultiLineSettingsCommand(TFenster& w);  // "&Mehrfachlinien..."
void HatchSettingsCommand(TFenster& w);      // "Sch&raffuren..."
void TextureSettingsCommand(TFenster& w);    // "Te&xturen..."
void LineStyleSettingsCommand(TFenster& w);  // "&Eigene Linienstile..."

class QWidget;
// The hatch dialog and the line-style dialog of the run.
QWidget* NewHatchDialog();
QWidget* NewLineStyleDialog();

// Installs the dialogs' help (the main window's help topics).
void ConnectSettingsDialogHelp();
// Registers the dialogs created by name ("projektoptionen", the three
// multiple-copy dialogs, "parallelinfos") and connects their help; called by
// the window.
void InstallSettingsDialogs();

// The drawing options after a changed scale: on every layer that uses the
// drawing scale the objects keep their real size and their user coordinates
// (scaled by oldScale / newScale about the user origin); the remembered
// tool distances follow when the active layer uses the drawing scale.
void RescaleLayersForScaleChange(double oldScale, double newScale);
