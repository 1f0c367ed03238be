// The converter between the QZV exchange format and DXF (read and written
// through dxflib) with the wrappers the program calls, and the DXF export and
// import commands built on them.
#pragma once
#include <string>

#include "exchange/importreport.h"
#include "exchange/qzv.h"

// DXF file to QZV text file. Returns false (and writes nothing) when the DXF
// file cannot be read.
bool DxfToAsc(const std::string& source, const std::string& target, int mode);
// Windows metafile to QZV text file; false for a file that is no metafile.
// What cannot be converted (bitmaps, regions) is counted in leftOut. A
// damaged metafile gives what its readable records draw, and note says
// what was not read (or, for a file that draws nothing, why); false, with
// that in note, when damage leaves nothing. A picture larger than the
// largest sheet is placed on it, and note says so too.
bool WmfToAsc(const std::string& source, const std::string& target, int mode,
              ImportReport* leftOut = nullptr, std::string* note = nullptr);
// QZV text file to DXF file: 0 on success, 1 when the QZV file cannot be
// read, 2 when it is damaged, 3 when the DXF file cannot be written. The
// pictures of "I" records are copied beside the DXF file (beside finalName
// and named after it, where the file is written elsewhere first and takes
// that name afterwards); one that cannot be is counted in leftOut.
int AscToDxf(const std::string& source, const std::string& target, int mode,
             ImportReport* leftOut = nullptr, const std::string& finalName = "");

bool ConvertDxfToQzv(const std::string& dxfFile, const std::string& qzvFile);
bool ConvertWmfToQzv(const std::string& wmfFile, const std::string& qzvFile,
                     ImportReport* leftOut = nullptr, std::string* note = nullptr);
// Shows "DXF-Export-Error " followed by the code, once, when the converter
// fails; what it could not take over goes to leftOut.
int ConvertQzvToDxf(const std::string& qzvFile, const std::string& dxfFile,
                    ImportReport* leftOut = nullptr, const std::string& finalName = "");

// The menu commands: "DXF..." of "Exportieren als" and its layer and
// sub-layer variants, and the DXF import (open: replace mode; add: insert
// mode, gImportRunning set by the command). The temporary QZV file lies in
// the temporary folder and is removed afterwards.
bool ExportDxf(const std::string& dxfFile, TQzvScope scope = TQzvScope::Drawing);
bool ExportQzv(const std::string& qzvFile, TQzvScope scope = TQzvScope::Drawing);
void ImportDxf(const std::string& dxfFile, bool insert);
void ImportWmf(const std::string& wmfFile, bool insert);
void ImportQzv(const std::string& qzvFile, bool insert);

// The CAD import of the file menu ("&Importieren" > "&DXF..."): reads a DXF,
// HPGL, SVG or CGM drawing onto a new layer named after the file (one
// sub-layer per CAD layer), then shows "Import anpassen", scales the import
// by the chosen factor (unless 0 or 1) and puts its lower-left corner on the
// sheet's lower-left corner. The selection is cleared afterwards; the caller
// zooms to the sheet. A DWG file gives the message that the format is not
// supported. Returns true when objects were added.
bool ImportCad(const std::string& file);
