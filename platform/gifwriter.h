// Our own GIF writer: Qt reads GIF pictures but cannot write them. A picture
// becomes one GIF89a image with a global table of 256 colours ("256 Farben"):
// a picture of at most 256 colours keeps them exactly; a richer one (anti-
// aliased edges, raster images) is mapped without dithering to the nearest
// entry of a fixed palette of a 6 x 6 x 6 colour cube and 40 greys. Alpha is
// ignored (export pictures are opaque).
#pragma once
#include <QByteArray>
#include <QImage>
#include <string>

namespace platform {

// The largest side a GIF picture can have.
inline constexpr int kGifMaxSide = 65535;

// The GIF file of the picture; empty for a null picture or one larger than
// kGifMaxSide on either side.
QByteArray EncodeGif(const QImage& picture);
// Writes the GIF file of the picture to path through the safe writer; a
// failure is shown to the user. False when nothing was written.
bool WriteGifFile(const QImage& picture, const std::string& path);

}  // namespace platform
