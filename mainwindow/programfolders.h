// The folders, default files, temporary files and clipboard formats that the
// main window's start-up builds once, and the hatch code of this
// installation. Folder names end with "/".
#pragma once
#include <cstdint>
#include <string>

#include "mainwindow/programfolder.h"  // gProgramFolder, gProgramFile

inline std::string gSymbolInfoFolder;       // "Symbolinformationen/"
inline std::string gMultiLineFolder;        // "Mehrfachlinien/" (multi-line style files)
inline std::string gHatchStandardFolder;    // "Schraffuren/Standard/" (own hatch patterns)
inline std::string gHatchDrawingFolder;     // "Schraffuren/Zeichnung/" (taken from drawings)
inline std::string gTextureFolder;          // "Texturen/" unless a stored path replaces it
inline std::string gSymbolCatalogueFolder;  // the folder the symbol catalogue shows first
inline std::string gSymbolFolder;           // "Symbole/"
inline std::string gMenuStructureFile;      // "standard.krm" (user macro menus)
inline std::string gMenuSupplementFile;     // "standard.tme"
inline std::string gDimensionProfileFile;   // "standard.krb"
inline std::string gLinePatternFile;        // "standard.tlm"
inline std::string gHelpFile;               // "kelvora70.chm"

// Temporary files in the system's temporary folder.
inline std::string gTempFolder;
inline std::string gClipboardTempFile;     // "krclip.tmp"
inline std::string gClipboardVizTempFile;  // "VXclip.TMP"
inline std::string gTempPngFile;           // "temp.png"
inline std::string gTempBmpFile;           // "temp.bmp"
inline std::string gTempTifFile;           // "temp.tif"

// The program's own clipboard formats (MIME types registered under these names).
inline std::string gKrcClipboardFormat;  // "KRC-Format"
inline std::string gVizClipboardFormat;  // "VIZ-Format"

// The user's 8-digit hatch code (part of the names of own hatch files).
inline std::string gHatchCode;

// The registry place of the hatch code.
inline constexpr const char* kHatchCodeKey = "Kelvora\\Schraffur";
inline constexpr const char* kHatchCodeValue = "Kennzahl";

// The hatch code to use for a stored code: "999999" or a number above
// 99999999 is replaced by a new random code 10000000..98888887 (changed is
// then set); every other text stays.
std::string CheckedHatchCode(const std::string& stored, bool& changed);

// Empties every value above.
void ResetProgramFolders();
