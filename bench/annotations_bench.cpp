// Full redraw at 1920 x 1080 of 20,000 single-line texts and 2,000 flow texts
// of 10 lines, and of 10,000 dimensions of mixed sub-kinds. Baselines in the
// same run: QPainter::drawText of the same strings in the same (kept) fonts,
// and the dimensions' lines and value texts drawn plainly.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "state/layers.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "state/pens.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kUpp = 0.2;  // the 384 x 216 mm sheet fills the bitmap

struct Placed {
  double x, y;
  std::string text;
  int font;  // index into the fonts
};

// Empty until TextDrawing has filled it with nine fonts, three heights for each face; Placed::font
// is f * 3 + h in that order.
std::vector<platform::FontSpec>& Fonts() {
  static std::vector<platform::FontSpec> fonts;
  return fonts;
}

// Resets the object store, so building one drawing discards the other. The cached vectors of the
// drawings do not notice this.
void Prepare() {
  InitObjectStore();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  // The objects are stamped with created step 1 below, which matches this current step.
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
}

// The fixed seed gives the same positions in each run. Both drawings draw from the one generator,
// so their positions also depend on which is built first.
std::mt19937& Rng() {
  static std::mt19937 rng(4711);
  return rng;
}

// The text drawing and, for the baseline, every line it shows.
const std::vector<Placed>& TextDrawing() {
  static std::vector<Placed> placed;
  // A second call returns the list without refilling the store, so the store must still hold the
  // texts when they are to be redrawn.
  if (!placed.empty()) return placed;
  Prepare();
  std::uniform_real_distribution<double> px(0, kWidth * kUpp), py(0, kHeight * kUpp);
  const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
  const float heights[] = {2.5f, 3.5f, 5.0f};
  for (const char* f : faces)
    for (float h : heights) {
      platform::FontSpec fontSpec;
      fontSpec.face = f;
      // A text height of 2.5 gives 2.5 * 1.38 / 0.2 = 17.25, hence a font height of -17.
      fontSpec.height = -static_cast<int>(platform::Round(h * 1.38 / kUpp));
      Fonts().push_back(fontSpec);
    }
  for (int i = 0; i < 20000; ++i) {
    // Nine texts in a row cover all nine fonts: i = 5 gives face 2 and height 1, which is font 7.
    const int f = i % 3, h = (i / 3) % 3;
    const double x = px(Rng()), y = py(Rng());
    const std::string text = "Raum " + std::to_string(i);
    AddText(text, faces[f], x, y, heights[h], 0, 0, 0, 0, 0, 0, 0, 0, 0);
    SetCreatedStep(gObjectCount, 1);
    // The store takes sheet coordinates, the baseline bitmap pixels: x = 384 becomes 1920.
    placed.push_back({x / kUpp, y / kUpp, text, f * 3 + h});
  }
  for (int i = 0; i < 2000; ++i) {
    const int f = i % 3, h = (i / 3) % 3;
    const double x = px(Rng()), y = py(Rng());
    // AddFlowText gets only the line count, so the shared line buffers, used from index 1, must be
    // filled before it. The style string holds one character for each byte of its line.
    for (int k = 1; k <= 10; ++k) {
      gFlowTextLines[k] = "Zeile " + std::to_string(k) + " der Beschreibung";
      gFlowTextStyles[k] = std::string(gFlowTextLines[k].size(), '0');
      placed.push_back({x / kUpp, y / kUpp + (k - 1) * 1.1 * heights[h] * 1.38 / kUpp, gFlowTextLines[k],
                        f * 3 + h});
    }
    AddFlowText(faces[f], 10, x, y, 60, heights[h], 0, 0, 0, 0xFFFFFF, 0, 0, 0, 100);
    SetCreatedStep(gObjectCount, 1);
  }
  return placed;
}

struct PlainDimension {
  double x1, y1, x2, y2;
  std::string text;
};

const std::vector<PlainDimension>& DimensionDrawing() {
  static std::vector<PlainDimension> plain;
  if (!plain.empty()) return plain;
  Prepare();
  // The right margin of 40 exceeds the greatest length of 30, so x + l stays below 374 on the 384
  // wide sheet.
  std::uniform_real_distribution<double> px(10, kWidth * kUpp - 40), py(10, kHeight * kUpp - 40);
  std::uniform_real_distribution<double> len(5, 30);
  // The eight sub-kinds take turns, which gives 1,250 dimensions of each.
  const uint8_t kinds[] = {0, 1, 5, 6, 7, 12, 14, 11};
  for (int i = 0; i < 10000; ++i) {
    const double x = px(Rng()), y = py(Rng()), l = len(Rng());
    const uint8_t k = kinds[i % 8];
    gDimValueText.clear();  // measured, as drawn with the tool
    // Kind 14 takes its last point l above the first instead of 5 below it.
    AddDimension(k, 0, x, y, x + l, y, x, y + 5, x + l, k == 14 ? y - l : y + 5, 0, 0);
    SetCreatedStep(gObjectCount, 1);
    // The baseline text only stands in for a measured value: a length of 12.5 becomes "1250".
    plain.push_back({x / kUpp, y / kUpp, (x + l) / kUpp, y / kUpp, std::to_string(static_cast<int>(l * 100))});
  }
  return plain;
}

// The drawing must be built before the call, since count is taken from the store. Clearing the
// bitmap and setting up the canvas are timed; the baselines likewise time their clearing and
// painter.
void Redraw(benchmark::State& state, int32_t count) {
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);  // the picture's memory touched before the timing
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    DrawObjects(canvas, 0, count, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, kUpp, 1.0);
  }
}

void BM_RedrawTexts(benchmark::State& state) {
  TextDrawing();
  Redraw(state, gObjectCount);
}

void BM_TextsBaseline(benchmark::State& state) {
  const std::vector<Placed>& placed = TextDrawing();
  std::vector<QFont> fonts;
  // Made before the timed loop, so that the baseline measures drawing with kept fonts and not
  // their creation.
  for (const auto& f : Fonts()) fonts.push_back(platform::MakeFont(f));
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);  // the picture's memory touched before the timing
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    for (const Placed& t : placed) {
      p.setFont(fonts[t.font]);
      // drawText takes the y of the text's baseline, so the point is moved 10 pixels below the
      // stored position.
      p.drawText(QPointF(t.x, t.y + 10), QString::fromStdString(t.text));
    }
  }
}

void BM_RedrawDimensions(benchmark::State& state) {
  DimensionDrawing();
  Redraw(state, gObjectCount);
}

void BM_DimensionsBaseline(benchmark::State& state) {
  const std::vector<PlainDimension>& plain = DimensionDrawing();
  platform::FontSpec fontSpec;
  fontSpec.height = -static_cast<int>(platform::Round(3.5 * 1.38 / kUpp));
  const QFont font = platform::MakeFont(fontSpec);
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);  // the picture's memory touched before the timing
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.setFont(font);
    // Each dimension is reduced to its line, two end strokes and the value text, the least work
    // that shows a similar picture.
    for (const PlainDimension& d : plain) {
      p.drawLine(QPointF(d.x1, d.y1), QPointF(d.x2, d.y2));
      p.drawLine(QPointF(d.x1, d.y1 - 5), QPointF(d.x1, d.y1 + 12));
      p.drawLine(QPointF(d.x2, d.y2 - 5), QPointF(d.x2, d.y2 + 12));
      p.drawText(QPointF((d.x1 + d.x2) / 2, d.y1 - 3), QString::fromStdString(d.text));
    }
  }
}

}  // namespace

// Registration order matters: the text benchmarks come first, because building the dimensions
// empties the store and TextDrawing would not fill it again.
BENCHMARK(BM_RedrawTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawDimensions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DimensionsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
