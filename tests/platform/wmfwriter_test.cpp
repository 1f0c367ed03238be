// Windows metafiles written by the metafile paint device and read back by
// our own reader and player.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/wmfreader.h"
#include "platform/wmfwriter.h"

using namespace platform;

namespace {

// 2000 x 1000 logical units standing for 200 x 100 mm: 10 units per millimetre.
constexpr int kW = 2000, kH = 1000;

// Coordinates come as x, y pairs in millimetres. The size check leaves only this helper when it
// fails, so the loop never indexes past the end, but the calling test goes on.
void ExpectPoints(const WmfPrimitive& f, const std::vector<double>& xy) {
  ASSERT_EQ(f.xy.size(), xy.size());
  for (std::size_t k = 0; k < xy.size(); ++k) EXPECT_NEAR(f.xy[k], xy[k], 1e-9) << k;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed read
// the caller still gets the list, so the tests check its size before indexing.
std::vector<WmfPrimitive> ReadBack(const WmfGenerator& g, WmfFrame* frame = nullptr) {
  std::vector<WmfPrimitive> out;
  EXPECT_TRUE(ReadWmfBytes(g.Bytes(), out, frame));
  return out;
}

TEST(WmfWriterTest, FiguresPensBrushesAndTextsComeBackInMillimetres) {
  WmfGenerator g(kW, kH, 200.0, 100.0);
  // 2000 units over 200 mm are 10 per millimetre, and 10 * 25.4 gives 254.
  EXPECT_EQ(g.UnitsPerInch(), 254);
  {
    // The painter lives in a block of its own, so that it has ended before the bytes are read.
    QPainter p(&g);
    p.setPen(QPen(QColor(255, 0, 0), 5));
    p.drawLine(100, 100, 300, 100);
    const QPointF zigzag[] = {{0, 0}, {100, 200}, {200, 0}};
    p.drawPolyline(zigzag, 3);
    p.setBrush(QColor(0, 0, 255));
    p.setPen(QPen(QColor(0, 128, 0), 0));
    const QPointF triangle[] = {{500, 500}, {700, 500}, {600, 300}};
    p.drawPolygon(triangle, 3);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1000, 200, 400, 200));
    // Back to the first pen: the object table must hand out the right slot.
    p.setPen(QPen(QColor(255, 0, 0), 5));
    p.drawLine(0, 900, 100, 900);
    QFont font("DejaVu Sans");
    font.setPixelSize(50);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QPointF(500, 800), QString::fromUtf8("Größe 1"));
  }
  WmfFrame frame;
  const std::vector<WmfPrimitive> f = ReadBack(g, &frame);
  // One figure per drawing call, in drawing order; the indices below rely on it.
  ASSERT_EQ(f.size(), 6u);
  EXPECT_TRUE(frame.known);
  EXPECT_NEAR(frame.right, 200.0, 1e-9);
  EXPECT_NEAR(frame.bottom, 100.0, 1e-9);

  EXPECT_EQ(f[0].kind, WmfPrimitive::Polyline);
  ExpectPoints(f[0], {10, 10, 30, 10});
  // Colours read back with red in the low byte, so QColor(255, 0, 0) becomes 0x0000FF.
  EXPECT_EQ(f[0].penColour, 0x0000FFu);
  EXPECT_NEAR(f[0].penWidth, 0.5, 1e-9);
  ExpectPoints(f[1], {0, 0, 10, 20, 20, 0});

  EXPECT_EQ(f[2].kind, WmfPrimitive::Polygon);
  ExpectPoints(f[2], {50, 50, 70, 50, 60, 30});
  EXPECT_TRUE(f[2].filled);
  EXPECT_EQ(f[2].brushColour, 0xFF0000u);
  EXPECT_EQ(f[2].penColour, 0x008000u);
  EXPECT_DOUBLE_EQ(f[2].penWidth, 0.0);

  EXPECT_EQ(f[3].kind, WmfPrimitive::Ellipse);
  // An ellipse is kept as left, top, right, bottom: x 1000 with width 400 ends at 1400 units, 140
  // mm.
  ExpectPoints(f[3], {100, 20, 140, 40});
  EXPECT_FALSE(f[3].stroked);
  EXPECT_TRUE(f[3].filled);

  EXPECT_EQ(f[4].penColour, 0x0000FFu);
  EXPECT_TRUE(f[4].stroked);
  EXPECT_NEAR(f[4].penWidth, 0.5, 1e-9);

  EXPECT_EQ(f[5].kind, WmfPrimitive::Text);
  EXPECT_EQ(f[5].text, "Größe 1");
  ExpectPoints(f[5], {50, 80});
  EXPECT_NEAR(f[5].height, 5.0, 1e-9);
}

TEST(WmfWriterTest, TurnedPaintersAndLongFiguresKeepTheirPoints) {
  WmfGenerator g(kW, kH, 200.0, 100.0);
  {
    QPainter p(&g);
    p.translate(1000, 500);
    p.rotate(90);
    p.drawLine(0, 0, 100, 0);  // turned: from (1000,500) down to (1000,600)
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(-50, -20, 100, 40));  // turned: an outline, no Ellipse record
    p.resetTransform();
    // More points than one record takes, and far outside the 16-bit range.
    QPolygonF wave;
    // Steps of 0.1 unit share the same whole x; the alternating y keeps neighbouring points
    // distinct.
    for (int k = 0; k < 20001; ++k) wave << QPointF(k * 0.1, k % 2 ? 10 : 0);
    wave << QPointF(1e9, 0);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(wave);
  }
  const std::vector<WmfPrimitive> f = ReadBack(g);
  ASSERT_GE(f.size(), 5u);
  ExpectPoints(f[0], {100, 50, 100, 60});
  EXPECT_EQ(f[1].kind, WmfPrimitive::Polygon);
  double minY = 1e9, maxY = -1e9;
  for (std::size_t k = 1; k < f[1].xy.size(); k += 2) {
    minY = std::min(minY, f[1].xy[k]);
    maxY = std::max(maxY, f[1].xy[k]);
  }
  // After the quarter turn the 100 unit width stands upright around y 500: 450 to 550 units, 45 to
  // 55 mm.
  EXPECT_NEAR(minY, 45.0, 0.2);
  EXPECT_NEAR(maxY, 55.0, 0.2);
  // The pieces of the long polyline join and together hold every point.
  std::size_t points = 0;
  for (std::size_t k = 2; k < f.size(); ++k) {
    ASSERT_EQ(f[k].kind, WmfPrimitive::Polyline);
    points += f[k].xy.size() / 2;
    // The first piece, f[2], follows the ellipse outline and has nothing to join.
    if (k > 2) {
      EXPECT_NEAR(f[k].xy[0], f[k - 1].xy[f[k - 1].xy.size() - 2], 1e-9);
    }
  }
  // There are f.size() - 2 pieces, and each of the f.size() - 3 joins stores its shared point
  // twice.
  EXPECT_EQ(points, 20002u + (f.size() - 3));
  // The x of 1e9 is held at the 16-bit maximum, 32767 units.
  EXPECT_NEAR(f.back().xy[f.back().xy.size() - 2], 3276.7, 1e-6);
}

TEST(WmfWriterTest, OurPlayerDrawsTheWrittenFile) {
  WmfGenerator g(kW, kH, 200.0, 100.0);
  {
    QPainter p(&g);
    p.setPen(QPen(Qt::black, 20));
    p.drawLine(0, 500, 2000, 500);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(QRectF(1500, 100, 300, 200));
  }
  // One pixel per millimetre: the line at y 500 falls on row 50, the rectangle on columns 150 to
  // 180 and rows 10 to 30.
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    Canvas canvas(image);
    ASSERT_TRUE(PlayMetafile(canvas, g.Bytes(), 0, 0, 200, 100));
  }
  EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(165, 20), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::white));
}

}  // namespace
