// The raster-image tools (modes 450-456): fit an image (or a metafile) to two
// target points, crop it, mirror and turn its content, paint a polygon into
// its transparency mask and crop it to a polygon. The main window's input
// dispatch calls these routines by click state. Every change is one undo
// step; the unit has no clear routine.
#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

class QObject;

void ImageToolMouseDown(QObject* Sender, int X, int Y);
void ImageToolSecondClick(QObject* Sender, int X, int Y);
void ImageToolThirdClick(QObject* Sender, int X, int Y);
void ImageToolFourthClick(QObject* Sender, int X, int Y);
void ImageToolMouseMove(QObject* Sender, int X, int Y);
void ImageToolTrackSecondPoint(QObject* Sender, int X, int Y);
void ImageToolTrackThirdPoint(QObject* Sender, int X, int Y);
void ImageToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: closes the clicked polygon of the masking and polygonal crop
// modes, else erases the previews.
void EndImageTool();

// The metafile picked by the first click of mode 450 when no raster image was hit.
inline int32_t gCurrentMetafile = 0;
// The picked object's corners P1, P2, P3 (world) read at the first click.
inline double gImagePlacement[6] = {0, 0, 0, 0, 0, 0};
// The polygon holds at most this many points; further clicks add none.
inline constexpr std::size_t kImagePolygonLimit = 32768;

// The turn of mode 454 for a clicked line of angle e (degrees, 0..360):
// between -45 and 45 degrees, 0 for lines along the axes.
double ImageTurnAngle(double e);
// The picture turned by a degrees about its centre into a black picture of
// its size (the corners the turn leaves free stay black).
QImage TurnPicture(const QImage& picture, double a);
