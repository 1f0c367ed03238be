// Playing metafiles (enhanced metafiles and Windows metafiles, placeable or
// plain) onto a canvas: the records that draw lines, polylines, polygons,
// rectangles, ellipses, arcs, texts and bitmaps, with the pens and brushes
// selected for them. Records this player does not know are skipped; a record whose sizes
// or counts do not fit the data makes the whole metafile count as damaged,
// and a damaged metafile draws nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/wmfreader.h"

namespace platform {

class Canvas;

// The figures of an enhanced metafile in its logical units mapped to device
// units, with the header's bounds as the frame. False for bytes that are no
// enhanced metafile or are damaged (then out is empty).
bool ReadEmfBytes(const std::string& bytes, std::vector<WmfPrimitive>& out, WmfFrame& frame);

// Reads either kind of metafile; false when the bytes are neither or damaged.
bool ReadMetafileBytes(const std::string& bytes, std::vector<WmfPrimitive>& out, WmfFrame& frame);

// Plays the metafile stretched so that its frame fills left..right, top..bottom
// (pixels). False, with nothing drawn, when the bytes cannot be read.
bool PlayMetafile(Canvas& canvas, const std::string& bytes, int left, int top, int right, int bottom);

}  // namespace platform
