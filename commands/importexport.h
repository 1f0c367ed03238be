// The commands of "&Datei" > "&Importieren" and "E&xportieren als", of
// "B&itmaps" > "&Importieren...", of the layer export items, and the palette
// file buttons: each asks for its file and hands it to the reader or writer.
#pragma once
#include <string>

// The folder the picture dialogs start in; set to the folder of the file chosen there.
inline std::string gGraphicsFolder;

inline constexpr const char* kPictureFilter =
    "BMP-Dateien (*.bmp)|*.bmp|GIF-Dateien (*.gif)|*.gif|JPEG-Dateien (*.jpg)|*.jpg;*.jpeg|"
    "PCX-Dateien (*.pcx)|*.pcx|PCD-Dateien (*.pcd)|*.pcd|PNG-Dateien (*.png)|*.png|PSD-Dateien "
    "(*.psd)|*.psd|TIFF-Dateien (*.tif)|*.tif;*.tiff|Metafiles (*.wmf)|*.wmf|Alle "
    "Grafikdateien|*.bmp;*.jpg;*.jpeg;*.pcx;*.pcd;*.png;*.psd;*.tif;*.tiff;*.wmf;*.gif";
// The filters of the export dialog "Zeichnung exportieren", in this order.
inline constexpr const char* kExportDrawingFilter =
    "Autocad (*.DXF)|*.DXF|Windows-Metafile (*.WMF)|*.WMF|QZV-Format (*.QZV)|*.QZV";
inline constexpr const char* kMsgQzvUnsupported =
    "Die Zeichnung enthält Objekte, die vom qzv-Format nicht unterstützt werden.";

// "&Grafiken..." / "B&itmaps" > "&Importieren...".
void Bitmap2Click();
inline constexpr const char* kHpglFilter =
    "Plotdateien|*.plt;*.hgl;*.rtl;*.hg;*.plo;*.hp;*.hp1;*.hp2;*.hpg;*.hpgl;*.hpgl2;*.gl2;*.prn;*.spl";

// "HPGL-Plotdateien...", "SVG..." and "DXF/DWG als Bild..." of "&Importieren":
// the chosen drawing as one picture (a metafile) at the sheet's top-left
// corner, as one undo step.
void HPGLPlotdatei1Click();
void SVG1Click();
void DXFDWGalsBild1Click();
// "&DXF..." of "&Importieren": a CAD drawing (DXF, HPGL, SVG, CGM) is added
// on a layer of its own, fitted as "Import anpassen" chooses.
void DXFDWG1Click();
// "Import alt": a DXF file or a metafile is added through the QZV converter.
void Importalt1Click();
// "&Orlek (QZV-Format)...": a QZV file is added to the drawing. A file given
// on the command line is loaded into the dialog at once, without asking.
void OrlekQZVFormat1Click(const std::string& commandLineFile = std::string());
// "&DXF...", "&Windows Metafile..." and "QZV..." of "E&xportieren als": the
// export dialog starts with their format, the format of the filter the user
// confirms with is written (a WMF file is the whole drawing at the active
// sheet's size). "QZV..." warns first when the drawing holds gradient areas
// or metafiles.
void DXF2Click();
void WMF3Click();
void QzvexportClick();
// "Aktuelle Ebene e&xportieren..." and "Aktuelle Unterebene exportieren...".
void AktuellenPlanteilspeichern1Click();
void AktuelleFoliespeichern1Click();
// "Farbpalette laden" and "Farbpalette speichern".
void SpeedButton1Click();
void SpeedButton2Click();
// "&Symbole" > "&Laden..." and "&Speichern...".
void Laden1Click();
void Definieren1Click();
