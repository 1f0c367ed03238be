// Option records of the settings file and the length units.
//
// Eight settings groups travel between the settings file and the program as
// records: the store's load routine fills one, the main window or a dialog
// copies it into the program-wide settings; for saving the caller fills one
// and hands it to the save routine. The member defaults are the defaults of
// the file's keys, so a record that was never loaded holds what an empty
// settings file gives.
//
// The length unit turns sheet millimetres into the unit shown to the user:
// length in unit = length in mm x factor.
#pragma once
#include <cstdint>
#include <string>

#include "kernel/lengthunits.h"

// Drawing options, section "Projektoptionen".
struct TProjektopt {
  int16_t SheetWidth = 390;     // mm
  int16_t SheetHeight = 270;    // mm
  TLengthUnit Unit = kUnitM;
  std::string UnitName = "m";
  double UnitFactor = 0.001;
  double DrawingScale = 100;    // denominator: 100 for 1:100

  bool operator==(const TProjektopt&) const = default;
};

// Default dimension settings, section "Vermassung".
struct TVermassOpt {
  uint8_t ArchitectDisplay = 4;         // "&architektengerechte Darstellung"
  uint8_t AutoTextPlacement = 0;        // "&Maßtext automatisch positionieren"
  float DimLineOvershoot = 1.5f;        // "MaßlinienÜberstand:"
  uint8_t DimLinePen = 3;               // "MaßlinienStift:"
  uint8_t ExtLinePen = 3;               // "MaßlinienHilfslinienstift"
  float ExtLineLength = 2.5f;           // "MaßhilfslinienLänge:"
  float ExtLineOvershoot = 2.5f;        // "MaßhilfslinienÜberstand:"
  float TerminatorSize = 1.414f;        // "MaßlinienbegrenzungenGröße:"
  uint8_t TerminatorPen = 3;            // "MaßlinienbegrenzungenStift:"
  double SymbolLength = 20;             // "Symbollänge:"
  float TextHeight = 3.5f;              // "Texthöhe:"
  float SecondTextHeight = 2.5f;        // "tth"
  std::string FontName = "Arial";       // "Font:"
  int32_t EditColour = 16711871;        // "EditFarbe"
  bool EditPrint = false;               // "EditDrucken"
  bool TextHeightFollowsScale = false;  // "mastexthoeheabhaengig"
  double DimLineSpacing = 10;           // "Masslinienabstand"
  uint8_t Mtp = 0;                      // "mtp"
  uint8_t Flags = 0;                    // "flags": eight switches, bits 0..7
  uint8_t Tol = 0;                      // "tol": three switches, bits 0..2
  std::string Tol1;                     // "tol1"
  std::string Tol2;                     // "tol2"
  double DimLineSpacing2 = 10;          // "mlabstand"
  uint8_t Ende = 0;                     // "ende"
  double LevelMarkSize = 4;             // "kotengroesse"

  bool operator==(const TVermassOpt&) const = default;
};

// Save and autosave options, section "Speichern".
struct TSpeicherOptionen {
  bool AutosaveOn = true;                // "Automatisch speichern"
  int32_t AutosaveInterval = 600000;     // "Alle", milliseconds
  bool BackupCopy = true;                // "Sicherheitskopie anlegen"
  bool DeleteAutosaveFile = false;       // "Autosave loeschen"
  int32_t AtProgramEnd = 1;              // "bei Programmende"
  int32_t DxfSplineMode = 1;             // "DXFSplinemodus"
  bool DxfHatches = true;                // "DXFSchraffur"
  bool DxfConstructionLines = true;      // "DXFHilfslinien"
  bool DxfHiddenObjects = true;          // "DXFunsichtbar"
  bool OtherAutosaveFolder = false;      // "Autosaveverzeichnis"
  std::string AutosaveFolder;            // "Autosavepfad"
  bool HighResolutionArcs = false;       // "Bogen360"

  bool operator==(const TSpeicherOptionen&) const = default;
};

// Tool settings, section "Werkzeugeinstellungen".
struct TToolOpt {
  double FilletRadius = 5;    // "Abrundungsradius:"
  double ChamferLength = 5;   // "Fasenlänge:"
  bool BlinkMode = false;     // "Blinkmodus"
  int32_t Colour = 65280;     // "Farbe"
  bool OnlyActive = false;    // "Nuraktive"

  bool operator==(const TToolOpt&) const = default;
};

// Drawing aids, section "Zeichenhilfen".
struct TDrawingAidsOpt {
  uint8_t CoordinatesIn = 1;          // "Koordinaten in": 0 none, 1 cartesian, 2 polar
  bool SizeDisplay = true;            // "Größenangaben"
  bool Crosshair = true;              // "Fadenkreuz"
  bool OriginVisible = true;          // "Nullpunkt sichtbar"
  bool SheetBorder = true;            // "Blattrand"
  bool FilingMarginLeft = false;      // "Heftrandlinks"
  bool LayoutMode = true;             // "Layoutmodus"
  double GridSpacing = 10;            // "Rasterabstand"
  double GridSpacingY = 10;           // "YRasterabstand"
  double GridAngle = 0;               // "Rasterwinkel"
  bool GridFixedSize = false;         // "RasterMasstabsabhaengig"
  bool AngleGrid = false;             // "WinkelRaster"
  double AngleStep = 15;              // "Schrittweite"
  bool AlwaysUse = false;             // "ImmerBenutzen"
  bool Orthogonal = false;            // "Orthogonal"
  bool LengthGrid = false;            // "LaengenRaster"
  bool SnapOn = true;                 // "Fangaktiv"
  uint8_t SnapRadius = 5;             // "Fangradius"
  bool SnapActiveSubLayer = true;     // "Fangen_afap"
  bool SnapActiveLayer = true;        // "Fangen_sfap"
  bool SnapAllLayers = true;          // "Fangen_sfsp"
  bool SelectActiveSubLayer = true;   // "a1"
  bool SelectActiveLayer = true;      // "a2"
  bool SelectAllLayers = false;       // "a3"
  bool SelectActivatesLayer = true;   // "a4"
  bool SelectScopeNotForBulk = false; // "a5"
  bool EditedDimensions = true;       // "EditierteVermassung"
  bool Groups = true;                 // "Gruppen"
  bool ProjectData = false;           // "Projektdaten"
  int32_t PrimaryColour = 0;          // "Primärfarbe"
  int32_t SecondaryColour = 16581375; // "Sekundärfarbe"
  bool ReferencePoint = true;         // "Refpoint"

  bool operator==(const TDrawingAidsOpt&) const = default;
};

// Construction-line options, section "Hilfslinien".
struct TConstructionLineOpt {
  int32_t Kind = 5;        // "Art"
  bool Movable = true;     // "verschiebbar"
  int32_t Colour = 0;      // "Farbe"
  double Division = 50.0;  // "Teilung"
  double Angle = 45.0;     // "Winkel"

  bool operator==(const TConstructionLineOpt&) const = default;
};

// Image export options, section "BitmapSpeichern".
struct TBitmapExportOpt {
  int32_t Width = 640;           // "Breite"
  int32_t Height = 480;          // "Hoehe"
  uint8_t SizeChoice = 4;        // "Aufloesung"
  uint8_t FormatChoice = 0;      // "Format"
  uint8_t ColourChoice = 0;      // "Farben"
  uint8_t QualityChoice = 0;     // "Qualitaet"
  bool SaveSheet = false;        // "AlsBlatt"
  uint8_t ResolutionChoice = 0;  // "DPI"

  bool operator==(const TBitmapExportOpt&) const = default;
};

// Import scaling, section "Skalierungs-Maßstab oder Blattformat einstellen".
struct TImportScalingOpt {
  int32_t UnitIndex = 0;    // "Import-EinheitIndex"
  double Factor = 1000;     // "Import-EinheitFaktor"

  bool operator==(const TImportScalingOpt&) const = default;
};
