// Program-wide values that live in the settings file and that no other module
// holds: the settings store loads them at start-up and saves them at the end
// or when their dialog is confirmed. The main window, the tools and the
// dialogs read and set them here. Start values are the defaults of their keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// --- "Stifte": pens and styles of particular tools -------------------------
inline bool gFreehandSmoothing = false;     // "Freihandglätten": check box "glätten"
inline uint8_t gWallPen = 3;                // "Wandstift"
inline int16_t gWallStyle = 1;              // "Wandstil"
inline uint8_t gDoorPen = 3;                // "Tuerstift"
inline int16_t gDoorStyle = 1;              // "Tuerstil"
inline uint8_t gWindowPen = 3;              // "Fensterstift"
inline int16_t gWindowStyle = 1;            // "Fensterstil"
inline uint8_t gNichePen = 3;               // "Nischenstift"
inline int16_t gNicheStyle = 1;             // "Nischenstil"
inline uint8_t gSillPen = 3;                // "Brüstungsstift"
inline uint8_t gDoorSwingPen = 0;           // "Türbogenstift"
inline uint8_t gNotePen = 3;                // "Hinweisstift": pen of note texts
inline int16_t gNoteStyle = 0;              // "Hinweisstil": their line style
inline uint8_t gNoteArrow = 4;              // "Hinweispfeil": their leader-end kind
// "Hintergrundfarbe" and "Hintergrund" of this group are the wall panel's
// background behind hatched walls: gWallBackgroundColour and gWallBackground
// in state/walls.h.

// --- "Werkzeugeinstellungen" ------------------------------------------------
inline bool gAdoptProperties = false;       // "Übernehmen": "Eigenschaften übernehmen"

// --- "Vermassung": values beside the dimension record ----------------------
inline bool gDimUseForMeasuring = false;    // "AuchbeimMessen"
inline int16_t gMeasureTextPixels = 16;     // "messtexthoehe"
inline bool gDimTextBeforeOn = false;       // "Vortextflag"
inline bool gDimTextAfterOn = false;        // "Nachtextflag"
inline std::string gDimTextBefore;          // "Vortext"
inline std::string gDimTextAfter;           // "Nachtext"
inline double gDimWindowHeight = 1000;      // "Fensterhoehe"
inline bool gPerimeterOn = false;           // "Umfang": "Umfang angeben"
inline bool gPlasterDeductionOn = false;    // "Putzan": "Mit Putzabzug "
inline double gPlasterThickness = 2;        // "Putz": "Putzstärke"

// --- "Texteinstellungen": defaults of the text editor ----------------------
inline std::string DefaultTextFontName = "Arial";    // "DefFontName"
inline std::string DefaultTextHeightText = "3,5";    // "DefTextHeigth"
inline std::string DefaultLineWidthText = "150";     // "Zeilenbreite"
inline std::string DefaultLineSpacingText = "100";   // "Zeilenabstand"
inline std::string DefaultParagraphFormatText = "4"; // "Absatzformat"
inline int32_t gEditorZoomIndex = 5;                 // "Editorzoom"
inline int32_t gTextPrimaryColour = 0;               // "Farbe1"
inline int32_t gTextSecondaryColour = 0;             // "Farbe2"

// --- "Symbolkatalog", "Gruppen", "Zoom", "Schutz" ---------------------------
inline bool gSymbolCatalogueShown = false;  // "zeigen": the catalogue panel is shown
inline bool gGroupsWithNames = true;        // "mit Namen": "Gruppen mit Namen"
inline bool gZoomWithMouseWheel = true;     // "Mausrad": "Zoomen über Mausrad"
inline bool gProtectedNoDrawing = false;    // "nicht zeichnen"

// --- "Drucken", "PLA-Export" ----------------------------------------------
inline int32_t gPrintMethod = 0;            // "Funktion"
inline int32_t gPrintBandSize = 1;          // "Segmente"
inline bool gLimitTextures64K = true;       // "Texturgrenze": "Texturen auf 64 KB begrenzen"
inline bool gHideConstructionLinesInPrint = false;  // "Hilfslinien" / "Keine Hilfslinien"
inline bool gPrintForPdf = false;           // "PDFoptimieren"
inline bool gPrintStretch0 = false;         // "Stretch0": never read, always off
inline bool gPrintStretch1 = false;         // "stretch1": never read, always off
inline bool gPlaExportVisible = false;      // "aktiv": the PLA export menu entry is shown

// --- "Druckereinstellungen" -------------------------------------------------
// The printer the print commands use ("" = the system's default printer).
inline std::string gActivePrinterName;
// The paper chosen in the printer set-up, upright, in millimetres ("Papierbreite",
// "Papierhöhe"; 0 while none was chosen, when the set-up proposes the sheet's).
inline double gPrinterPaperWidth = 0.0;
inline double gPrinterPaperHeight = 0.0;
// The drawing that paper was chosen for: its file ("" for a drawing without a
// name) and its sheet in millimetres ("Papier für Zeichnung", "Papier für
// Blattbreite", "Papier für Blatthöhe"). Another drawing, or the same drawing
// on another sheet, is proposed its own sheet's paper.
inline std::string gPrinterPaperDrawing;
inline int32_t gPrinterPaperSheetWidth = 0;
inline int32_t gPrinterPaperSheetHeight = 0;

// --- "Zeichenhilfen" / "Updates" --------------------------------------------
inline bool gUpdateCheckOn = false;         // "automatisch"

// --- "Standardpfade" beside the eleven folders ------------------------------
inline std::string gMacroFolder;            // "PSQ"
inline std::string gAutostartMacro;         // "Autostart": the menu entry that removes it
                                            // is enabled exactly while this is not empty

// --- "Skalierungs-Maßstab oder Blattformat einstellen" ----------------------
inline int32_t gImportFilterIndex = 1;      // "Importfilter": filter the drawing open dialog starts with

// --- "Hilfslinien": the four spacings of the construction-line panel --------
inline double gConstructionLineSpacing = 1.0;          // "Abstand"
inline double gConstructionLineParallelSpacing = 1.0;  // "PAbstand"
inline double gConstructionLineAngle = 45;             // "kwinkel"
inline double gConstructionLineDivision = 50;          // "kteiler"

// --- "Clipboard" -------------------------------------------------------------
inline int32_t gClipboardExportFormat = 0;  // "Clipboardexport"

// --- "Ebene aktivieren": the layer activation dialog ------------------------
inline int32_t gLayerActivationTransfer = 0;  // "Objekttransfer": item index
inline bool gLayerActivationRescale = true;   // "anpassen"
inline bool gLayerActivationCopy = true;      // "kopieren"

// --- "Darstellung": colour choices of the display colours dialog ------------
// (the fourth, "Markierung", is gSelectionColourChoice of state/display.h)
inline int32_t gCrosshairColourChoice = 0;       // "Fadenkreuz"
inline int32_t gReferencePointColourChoice = 0;  // "Referenzpunkt"
inline int32_t gObjectColourChoice = 2;          // "Objekte"

// --- "Mehrfachlinien": the six lines of the multi-line settings ------------
inline bool gMultiLineVisible[6] = {true, true, true, true, true, true};  // "darstellen"
inline double gMultiLineDistance[6] = {0, 5, 10, 15, 20, 25};            // "Abstand"
inline uint8_t gMultiLinePen[6] = {1, 1, 1, 1, 1, 1};                    // "Stift"
inline int8_t gMultiLineStyle[6] = {1, 1, 2, 3, 4, 5};                   // "Stil"
inline int32_t gMultiLineColour[6] = {0, 0, 0, 0, 0, 0};                 // "Farbe"
inline bool gMultiLineFromNeighbour = false;  // "Flag": "Abstände zur Nachbarstrecke"

// --- Values the settings pass takes at start-up ----------------------------
// The colour palette: Windows colour values, index 1..45.
inline int32_t gPaletteColours[46] = {};
// The steps of the text-height box in 1/10000 mm.
inline int64_t gTextHeightSteps[8] = {};
// The text height the replace-properties dialog offers first (1/10000 mm).
inline int64_t gReplaceTextHeight = 35000;

// The chosen length unit of the drawing options (the factor is gUnitFactor).
inline uint8_t gUnitIndex = 3;
inline std::string gUnitName = "m";
// The sheet is the printable page of the printer.
inline uint8_t gSheetIsPrintablePage = 0;
// Margins of the printer that it cannot print on (mm), and whether its
// physical offsets are left out when printing.
inline int32_t gUnprintableLeft = 0;
inline int32_t gUnprintableRight = 0;
inline int32_t gUnprintableTop = 0;
inline int32_t gUnprintableBottom = 0;
inline uint8_t gIgnorePrinterOffsets = 0;

// The autosave switches taken from the save options read at start-up.
inline uint8_t gAutosaveOn = 1;
inline int32_t gAutosaveInterval = 600000;
inline uint8_t gBackupOn = 1;
// Autosave copies go to gAutosaveFolder instead of beside the drawing.
inline uint8_t gAutosaveToFolder = 0;
inline std::string gAutosaveFolder;
// The pen widths are the standard widths.
inline bool gPenNormWidth = true;
// The recent files as read at start-up, missing files dropped, the first on
// top; opening a drawing puts its name first (ringspeicher), keeping six.
inline constexpr size_t kRecentFileCount = 6;
inline std::vector<std::string> gRecentFiles;

// Puts every value above back to its start value.
void ResetSettingsValues();
