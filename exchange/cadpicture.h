// A CAD drawing (DXF, HPGL, SVG, CGM) as one picture: its entities painted
// into a Windows metafile rather than taken over as objects.
#pragma once
#include <string>

// The metafile's longer side in logical units (the 16-bit coordinates of a
// Windows metafile leave no more).
inline constexpr int kCadPictureUnits = 32000;

// Reads the CAD file at path (its format chosen by the extension) and paints
// the current layout into a placeable Windows metafile whose longer side
// spans kCadPictureUnits; width and height are the drawing's extents in its
// own units, taken as millimetres. False with a message for the user in
// error when the extension is none of the CAD formats, the file cannot be
// read or it holds nothing to draw. note, when given, gets what the user is
// told after the picture is placed: that the file was read only in part, or
// what the reader left out.
bool CadFileToMetafile(const std::string& path, std::string& bytes, double& width, double& height,
                       std::string& error, std::string* note = nullptr);
