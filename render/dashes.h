// Dash patterns of styled lines, as pure computations: which dash-table entry
// a line style uses, how long its dashes are in pixels for a pen and a zoom,
// and where the dashes of one segment lie. The painter in styledlines.cpp
// draws what these return; keeping them free of any canvas lets them be
// checked on their own.
#pragma once
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

// At most this many dash points and dashes are collected for one segment.
inline constexpr int kMaxDashPoints = 32000;

// The dash lengths of one pattern in pixels, in table order (drawn, skipped, ...).
struct TDashPixels {
  int count = 0;
  double length[12] = {};
};

// The dash-table entry a line style draws with: styles 2 to 9 use entries 2 to 9,
// styles 70 to 90 entries 11 to 31 (style - 59); every other style none (0).
int DashEntryOfStyle(int style);

// Pixel lengths of a dash-table entry. dashes/dashCount are the table's values;
// builtIn marks entries below 10, whose lengths are multiples of the pen width;
// penWidth is the pen's width in 1/10000 mm; preview is set for the preview pens
// 98 and 99, catalogue while the hatch catalogue paints (lengths then are pixels).
// Returns false when the pattern draws as a plain line: no entries used, or the
// longest dash shorter than 1.5 pixels.
bool DashLengthsInPixels(const double* dashes, double dashCount, bool builtIn, int32_t penWidth,
                         double unitsPerPixel, bool preview, bool catalogue, TDashPixels& out);

// Walks the pattern along the segment from p1 to p2 (whole pixels) and appends
// each dash as a pair of points (start, end) to points. Only dashes that can
// show inside visible (pixels, inclusive) are kept; the phase of the pattern is
// that of a walk from p1 all the same. A dash point that would land on the pixel
// stored just before it is moved one pixel further along the segment.
void WalkDashes(QPoint p1, QPoint p2, const TDashPixels& dashes, const QRect& visible,
                std::vector<QPoint>& points);
