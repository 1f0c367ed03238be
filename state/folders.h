// The program's folders and files, set by the main window at start-up.
// The program's own folder and file:
// the executable's folder, or KELVORA_HOME where that is set. The default
// files (line styles, hatches, symbols, ...) lie in this folder.
#pragma once
#include <string>

#include "state/files.h"
#include "state/settings.h"

// The program folder, ending in "/" (empty until set).
inline std::string gProgramFolder;
// The full path of the program file (empty until set).
inline std::string gProgramFile;

// The folders below the program folder and the default files. Folder names end with "/".
inline std::string gSymbolInfoFolder;       // "Symbolinformationen/"
inline std::string gMultiLineFolder;        // "Mehrfachlinien/" (multi-line style files)
inline std::string gHatchStandardFolder;    // "Schraffuren/Standard/" (own hatch patterns)
inline std::string gHatchDrawingFolder;     // "Schraffuren/Zeichnung/" (taken from drawings)
inline std::string gTextureFolder;          // "Texturen/" unless a stored path replaces it
inline std::string gSymbolCatalogueFolder;  // the folder the symbol catalogue shows first
// The three folders of the symbol and texture library buttons, index 1..3
// ("Bibliothek_1" .. "Bibliothek_3", "Texturen_1" .. "Texturen_3"): the
// catalogues of the window and the texture dialog share them.
inline std::string gSymbolLibraryFolders[4];
inline std::string gTextureLibraryFolders[4];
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

// The folder of the drawing opened or saved last, where the open dialog starts.
inline std::string gDrawingFolder;

// Where a file dialog for the user's own files starts when it has no folder
// of its own kind yet: the current drawing's folder, else that of the drawing
// opened or saved last in this run, else that of the first drawing of the
// recent list (after a restart), else "" (the home folder). Never the
// program's folder, which holds none of the user's files.
inline std::string UserFilesFolder() {
  auto folderOf = [](const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  };
  if (!gSaveDialogFileName.empty()) return folderOf(gSaveDialogFileName);
  if (!gDrawingFolder.empty()) return gDrawingFolder;
  for (const std::string& recent : gRecentFiles)
    if (!recent.empty()) return folderOf(recent);
  return "";
}
