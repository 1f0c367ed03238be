// The PDF paint device and its paint engine.
//
// Layout of the file: objects 1 (catalogue), 2 (page tree) and 3 (the
// resources every page shares) are numbered first and written last, once
// every page, image, pattern and transparency state is known. Each page is
// one content stream in device pixels: it opens with the matrix that turns
// device pixels (y down) into points on the paper (y up). A clip lives in a
// q ... Q bracket of its own, so a new clip first closes the old one, after
// which pen and fill state are written again.
#include "platform/pdfdevice.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>
#include <zlib.h>

#include "platform/safefile.h"

namespace platform {

namespace {

constexpr double kCoordinateLimit = 1e9;  // far beyond any page, within what readers take

constexpr size_t kMostNumber = 24;  // characters of a number, with room to spare
constexpr size_t kMostPoint = 2 * kMostNumber + 2;

// The pairs of digits 00 to 99.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// A whole number as std::to_chars writes it; the coordinates of a page have
// at most six digits, written here two at a time.
char* PutInt(char* p, long long v) {
  if (v < 0) {
    if (v <= -1000000) return std::to_chars(p, p + kMostNumber, v).ptr;
    *p++ = '-';
    v = -v;
  }
  if (v >= 1000000) return std::to_chars(p, p + kMostNumber, v).ptr;
  auto u = static_cast<unsigned>(v);
  auto pair = [&](unsigned twoDigits) {
    std::memcpy(p, &kDigitPairs[2 * twoDigits], 2);
    p += 2;
  };
  auto lead = [&](unsigned upTo99) {  // one or two digits, no leading zero
    if (upTo99 < 10) *p++ = static_cast<char>('0' + upTo99);
    else pair(upTo99);
  };
  if (u < 100) {
    lead(u);
  } else if (u < 10000) {
    lead(u / 100);
    pair(u % 100);
  } else {
    lead(u / 10000);
    pair(u / 100 % 100);
    pair(u % 100);
  }
  return p;
}

template <size_t N>
char* PutText(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

// std::llround (halves away from zero) within +-2^52, without a call.
long long RoundHalfAway(double v) {
  long long n = static_cast<long long>(v);
  const double rest = v - static_cast<double>(n);
  if (rest >= 0.5) ++n;
  else if (rest <= -0.5) --n;
  return n;
}

// A coordinate to a hundredth of a device pixel.
char* PutNum(char* p, double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
  long long n = RoundHalfAway(v * 100.0);
  if (n % 100 == 0) return PutInt(p, n / 100);
  if (n < 0) {
    *p++ = '-';
    n = -n;
  }
  p = PutInt(p, n / 100);
  const int f = static_cast<int>(n % 100);
  *p++ = '.';
  *p++ = static_cast<char>('0' + f / 10);
  if (f % 10) *p++ = static_cast<char>('0' + f % 10);
  return p;
}

void AppendInt(std::string& s, long long v) {
  char b[kMostNumber];
  s.append(b, PutInt(b, v));
}

void AppendNum(std::string& s, double v) {
  char b[kMostNumber];
  s.append(b, PutNum(b, v));
}

// A matrix entry or a scale, with six significant decimals.
void AppendReal(std::string& s, double v) {
  if (!std::isfinite(v)) v = 0;
  char b[48];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
  std::string_view t(b, static_cast<size_t>(r.ptr - b));
  if (t.find('.') != std::string_view::npos) {
    while (t.back() == '0') t.remove_suffix(1);
    if (t.back() == '.') t.remove_suffix(1);
  }
  if (t.empty() || t == "-0") t = "0";
  s += t;
}

// Appends each part: whole numbers as numbers, texts as they are.
void PutOne(std::string& s, std::string_view text) { s += text; }
void PutOne(std::string& s, char c) { s += c; }
void PutOne(std::string& s, int v) { AppendInt(s, v); }
template <typename... Parts>
void Put(std::string& s, const Parts&... parts) {
  (PutOne(s, parts), ...);
}

void AppendMatrix(std::string& s, const QTransform& m) {
  for (double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
    AppendReal(s, v);
    s += ' ';
  }
}

// Colour channels as fractions, made once.
const std::array<std::string, 256>& ChannelTexts() {
  static const std::array<std::string, 256> texts = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) {
      std::string& s = t[i];
      if (i == 0) s = "0";
      else if (i == 255) s = "1";
      else {
        char b[16];
        const auto r = std::to_chars(b, b + sizeof b, i / 255.0, std::chars_format::fixed, 3);
        s.assign(b, r.ptr);
        while (s.back() == '0') s.pop_back();
        if (s.front() == '0') s.erase(0, 1);  // ".5"
      }
    }
    return t;
  }();
  return texts;
}

void AppendColour(std::string& s, QRgb c) {
  const auto& t = ChannelTexts();
  s += t[qRed(c)];
  s += ' ';
  s += t[qGreen(c)];
  s += ' ';
  s += t[qBlue(c)];
}

// The pixels QPainter sets in an 8 x 8 cell of a hatch brush, row by row.
std::array<uint8_t, 8> HatchBits(Qt::BrushStyle style) {
  QImage cell(8, 8, QImage::Format_ARGB32);
  cell.fill(0);
  {
    QPainter p(&cell);
    p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
  }
  std::array<uint8_t, 8> bits{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (qAlpha(cell.pixel(x, y)) > 127) bits[y] |= static_cast<uint8_t>(1u << x);
  return bits;
}

bool IsHatch(Qt::BrushStyle s) { return s >= Qt::Dense1Pattern && s <= Qt::DiagCrossPattern; }

// A growing byte buffer that is not cleared when it grows.
class Bytes {
 public:
  uint8_t* Room(size_t n) {
    if (capacity_ - size_ < n) {
      const size_t capacity = std::max(capacity_ * 2, size_ + n);
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(capacity);
      if (size_) std::memcpy(grown.get(), data_.get(), size_);
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  void Grow(size_t n) { size_ += n; }
  void Clear() { size_ = 0; }
  const uint8_t* Data() const { return data_.get(); }
  size_t Size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

// Data packed piece by piece: by zlib at one level (0: stored as it is), or
// in runs (PDF's run-length filter: far faster than zlib on the long runs of
// one value of a printed band, and fit for little else). One zlib stream
// serves every packing in turn, so that its tables are made once.
class Packer {
 public:
  explicit Packer(int level, bool runs = false) : level_(std::clamp(level, 0, 9)), runs_(runs && level_ > 0) {
    if (level_ > 0 && !runs_) ready_ = deflateInit(&z_, level_) == Z_OK;
  }
  ~Packer() {
    if (ready_) deflateEnd(&z_);
  }
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  // The filter that unpacks the data; empty when it is stored.
  std::string_view Filter() const { return runs_ ? "/RunLengthDecode" : ready_ ? "/FlateDecode" : ""; }
  void Begin() {
    out_.Clear();
    if (ready_) deflateReset(&z_);
  }
  void Add(const void* data, size_t size, bool last) {
    if (runs_) {
      AddRuns(static_cast<const uint8_t*>(data), size, last);
      return;
    }
    if (!ready_) {
      std::memcpy(out_.Room(size), data, size);
      out_.Grow(size);
      return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t left = size;
    do {
      const uInt piece = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
      z_.next_in = const_cast<Bytef*>(in);
      z_.avail_in = piece;
      in += piece;
      left -= piece;
      const int flush = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
      int status;
      do {
        // Output a megabyte at most at a time: the packed data of a large
        // picture is far smaller than its samples.
        const size_t room = std::min<size_t>(deflateBound(&z_, z_.avail_in) + 64, 1u << 20);
        z_.next_out = out_.Room(room);
        z_.avail_out = static_cast<uInt>(room);
        const uInt before = z_.avail_out;
        status = deflate(&z_, flush);
        out_.Grow(before - z_.avail_out);
      } while (z_.avail_in > 0 || (flush == Z_FINISH && status == Z_OK));
    } while (left > 0);
  }
  const Bytes& Out() const { return out_; }

 private:
  // Runs of 3 to 128 equal bytes as (257 - length, byte), the bytes between
  // as (count - 1, bytes), 128 at the end: at most one byte more for each
  // 128 and the end.
  void AddRuns(const uint8_t* in, size_t n, bool last) {
    uint8_t* out = out_.Room(n + n / 128 + 3);
    uint8_t* const begin = out;
    size_t i = 0;
    while (i < n) {
      const uint8_t b = in[i];
      size_t run = 1;
      const size_t most = std::min<size_t>(128, n - i);
      while (run + 8 <= most) {  // eight bytes at a time along a run
        uint64_t word;
        std::memcpy(&word, in + i + run, 8);
        if (word != 0x0101010101010101ull * b) break;
        run += 8;
      }
      while (run < most && in[i + run] == b) ++run;
      if (run >= 3) {
        *out++ = static_cast<uint8_t>(257 - run);
        *out++ = b;
        i += run;
        continue;
      }
      const size_t start = i;
      while (i < n && i - start < 128 && !(i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2])) ++i;
      const size_t count = i - start;
      *out++ = static_cast<uint8_t>(count - 1);
      std::memcpy(out, in + start, count);
      out += count;
    }
    if (last) *out++ = 128;
    out_.Grow(static_cast<size_t>(out - begin));
  }

  int level_;
  bool runs_;
  bool ready_ = false;
  z_stream z_{};
  Bytes out_;
};

// The page's content packed on another thread while painting goes on: the
// painter hands over each piece of text as it fills and goes on in an empty
// buffer, so that zlib's work no longer holds the drawing up. The pieces are
// packed in the order they came, into one stream, so the packed bytes are
// the same as when they are packed one after another in place.
class BackgroundPacker {
 public:
  explicit BackgroundPacker(int level) : packer_(level) {}
  ~BackgroundPacker() { Wait(); }
  BackgroundPacker(const BackgroundPacker&) = delete;
  BackgroundPacker& operator=(const BackgroundPacker&) = delete;

  std::string_view Filter() const { return packer_.Filter(); }

  // Starts a new stream; what was handed over before is packed first.
  void Begin() {
    Wait();
    packer_.Begin();
    SetFailed(false);
  }

  // Takes the text (leaving an empty buffer in its place) to be packed next.
  void Add(std::string& text, bool last) {
    Worker& worker = Worker::Get();
    std::unique_lock lock(worker.mutex);
    if (!worker.Start()) {  // no thread to be had: packed here, as it comes
      lock.unlock();
      Pack(text, last);
      text.clear();
      return;
    }
    // A few pieces at most wait, so that a painter faster than zlib does
    // not pile up the page as text.
    worker.done.wait(lock, [&] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back({std::move(text), last});
    if (spare_.empty()) {
      text = std::string();
    } else {
      text = std::move(spare_.back());
      spare_.pop_back();
    }
    worker.jobs.push_back(this);
    used_ = true;
    lock.unlock();
    worker.wake.notify_one();
  }

  // Waits until everything handed over is packed; false when packing failed
  // (no memory): the packed stream is then incomplete.
  bool Wait() {
    if (!used_) return !Failed();
    Worker& worker = Worker::Get();
    std::unique_lock lock(worker.mutex);
    worker.done.wait(lock, [&] { return waiting_.empty() && !busy_; });
    return !failed_;
  }

  // The packed stream; only after Wait.
  const Packer& Packed() const { return packer_; }

 private:
  static constexpr size_t kMostWaiting = 3;
  struct Piece {
    std::string text;
    bool last = false;
  };

  // The one thread that packs the pieces of every document, made when the
  // first is handed over and kept for the rest of the run: making a thread
  // costs the clearing of the program's per-thread point buffers each time.
  struct Worker {
    std::mutex mutex;
    std::condition_variable wake, done;  // work for the thread; work done
    std::deque<BackgroundPacker*> jobs;  // one entry for each waiting piece
    bool stop = false, unavailable = false;
    std::thread thread;

    static Worker& Get() {
      static Worker worker;
      return worker;
    }
    ~Worker() {
      if (!thread.joinable()) return;
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      wake.notify_all();
      thread.join();
    }
    bool Start() {  // with the mutex held; false when no thread can be made
      if (!thread.joinable() && !unavailable) {
        try {
          thread = std::thread([this] { Loop(); });
        } catch (const std::system_error&) {
          unavailable = true;
        }
      }
      return thread.joinable();
    }
    void Loop() {
      std::unique_lock lock(mutex);
      for (;;) {
        wake.wait(lock, [&] { return stop || !jobs.empty(); });
        if (jobs.empty()) return;  // stopped with nothing left
        BackgroundPacker* packer = jobs.front();
        jobs.pop_front();
        packer->PackOne(lock);
        done.notify_all();
      }
    }
  };

  // Packs the first waiting piece, with the worker's mutex held on entry and
  // on return (not while packing).
  void PackOne(std::unique_lock<std::mutex>& lock) {
    Piece piece = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    lock.unlock();
    Pack(piece.text, piece.last);
    piece.text.clear();
    lock.lock();
    spare_.push_back(std::move(piece.text));
    busy_ = false;
  }

  // After a failure the stream is lost anyway: the rest is not packed.
  // failed_ is read and set with the worker's mutex held.
  void Pack(const std::string& text, bool last) {
    if (Failed()) return;
    try {
      packer_.Add(text.data(), text.size(), last);
    } catch (const std::bad_alloc&) {
      SetFailed(true);
    }
  }
  bool Failed() {
    std::lock_guard lock(Worker::Get().mutex);
    return failed_;
  }
  void SetFailed(bool failed) {
    std::lock_guard lock(Worker::Get().mutex);
    failed_ = failed;
  }

  Packer packer_;
  // Guarded by the worker's mutex:
  std::deque<Piece> waiting_;
  std::vector<std::string> spare_;  // emptied buffers, their memory kept
  bool busy_ = false, failed_ = false, used_ = false;
};

}  // namespace

class PdfEngine : public QPaintEngine {
 public:
  PdfEngine(const std::string& fileName, const PdfPageGeometry& g, const std::string& title, int compression)
      : QPaintEngine(Features()), geometry_(g), title_(title), compression_(compression) {
    // The document goes to a temporary file that takes the name only when
    // it is whole: a full disk never leaves a cut PDF in place of the old one.
    file_ = std::make_unique<SafeFileWriter>(fileName);
    if (!file_->ok()) {
      reason_ = file_->Reason();
      file_.reset();
      return;
    }
    buffer_.reserve(kBufferSize);
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    offsets_.assign(4, 0);  // 0 is the free head; 1, 2, 3 come at the end
    const double a = 72.0 / std::max(g.dpi, 1);
    base_ = QTransform(a, 0, 0, -a, g.offsetXPt, g.paperHeightPt - g.offsetYPt);
    // Strokes adjusted to the reader's pixels, so that thin lines keep an
    // even weight, as they had in the PDF files Qt's writer made.
    pageState_ = NewObject();
    WriteObject(pageState_, "<< /Type /ExtGState /SA true /SM 0.02 >>");
    StartPage();
  }
  ~PdfEngine() override { Abort(); }

  bool IsOpen() const { return file_ != nullptr; }

  bool NewPage() {
    if (!file_) return false;
    EndPage();
    StartPage();
    return file_->ok() && !packFailed_;
  }

  bool Finish() {
    if (!file_) return false;
    EndPage();
    WriteTrailerObjects();
    Flush();
    const bool written = file_->ok() && !packFailed_ && file_->Commit();
    if (!written) reason_ = file_->Reason();
    file_.reset();
    return written;
  }

  // The old file stays as it was; the temporary one goes.
  void Abort() { file_.reset(); }

  const std::string& Reason() const { return reason_; }

  // --- QPaintEngine ----------------------------------------------------------
  bool begin(QPaintDevice*) override { return file_ != nullptr; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& next) override {
    const DirtyFlags flags = next.state();
    if (flags & DirtyTransform) {
      xf_ = next.transform();
      xfType_ = xf_.type();
    }
    if (flags & DirtyPen) pen_ = next.pen();
    if (flags & DirtyBrush) brush_ = next.brush();
    if (flags & DirtyBrushOrigin) brushOrigin_ = next.brushOrigin();
    if (flags & DirtyOpacity) opacity_ = std::clamp(next.opacity(), 0.0, 1.0);
    if (flags & DirtyClipPath) SetClip(Clip::FromPath(xf_.map(next.clipPath())), next.clipOperation());
    if (flags & DirtyClipRegion) {
      const QRegion region = xfType_ == QTransform::TxNone ? next.clipRegion() : xf_.map(next.clipRegion());
      SetClip(Clip::FromRegion(region), next.clipOperation());
    }
    if (flags & DirtyClipEnabled) {
      if (clipEnabled_ != next.isClipEnabled()) clipDirty_ = true;
      clipEnabled_ = next.isClipEnabled();
    }
  }

  void drawPath(const QPainterPath& path) override {
    if (path.isEmpty()) return;
    Paint(path.fillRule() == Qt::OddEvenFill, true, [&](std::string& s) {
      const int n = path.elementCount();
      char* p = Open(static_cast<size_t>(n) * (kMostPoint + 2) + 4);
      QPointF start;
      int started = 0;
      auto closeIfBack = [&](int end) {
        // A subpath that ends where it began is closed, as QPainter strokes it.
        if (end - started >= 2 && path.elementAt(end - 1).x == start.x() && path.elementAt(end - 1).y == start.y())
          p = PutText(p, "h\n");
      };
      for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
          case QPainterPath::MoveToElement:
            if (i > 0) closeIfBack(i);
            started = i;
            start = QPointF(e.x, e.y);
            p = PutText(Point(p, e.x, e.y), "m\n");
            break;
          case QPainterPath::LineToElement:
            p = PutText(Point(p, e.x, e.y), "l\n");
            break;
          case QPainterPath::CurveToElement:
            if (i + 2 < n) {
              p = Point(p, e.x, e.y);
              const QPainterPath::Element& c2 = path.elementAt(i + 1);
              const QPainterPath::Element& c3 = path.elementAt(i + 2);
              p = Point(p, c2.x, c2.y);
              p = PutText(Point(p, c3.x, c3.y), "c\n");
              i += 2;
            }
            break;
          case QPainterPath::CurveToDataElement: break;
        }
      }
      closeIfBack(n);
      Close(s, p);
    });
  }

  void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
    DrawPoints(points, n, mode);
  }
  void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override { DrawPoints(points, n, mode); }

  void drawLines(const QLineF* lines, int n) override { DrawLinePairs(lines, n); }
  void drawLines(const QLine* lines, int n) override { DrawLinePairs(lines, n); }

  void drawRects(const QRectF* rects, int n) override { DrawRectList(rects, n); }
  void drawRects(const QRect* rects, int n) override { DrawRectList(rects, n); }

  // Points as squares of one device pixel in the pen's colour.
  void drawPoints(const QPointF* points, int n) override {
    if (pen_.style() == Qt::NoPen || n <= 0) return;
    const QBrush saved = brush_;
    const QPen savedPen = pen_;
    brush_ = QBrush(pen_.color());
    pen_ = QPen(Qt::NoPen);
    Paint(false, true, [&](std::string& s) {
      char* p = Open(static_cast<size_t>(n) * (kMostPoint + 7));
      for (int i = 0; i < n; ++i) p = PutText(Point(p, points[i].x() - 0.5, points[i].y() - 0.5), "1 1 re\n");
      Close(s, p);
    });
    brush_ = saved;
    pen_ = savedPen;
  }
  void drawPoints(const QPoint* points, int n) override {
    std::vector<QPointF> f(points, points + std::max(n, 0));
    drawPoints(f.data(), n);
  }

  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
    if (!file_ || image.isNull() || r.isEmpty()) return;
    QImage source = image;
    const QRect whole = image.rect();
    const QRect part = sr.toAlignedRect().intersected(whole);
    if (part.isEmpty()) return;
    if (part != whole) source = image.copy(part);
    QRgb colour = 0;
    Coverage coverage;
    int object = 0;
    if (StencilColour(source, colour)) {
      // A one-bit picture of a shape in one colour: its bits are the stencil.
      coverage = BitsCoverage(source);
      if (coverage == Coverage::Stencil) object = StencilObject(source);
    } else {
      source = Samples(source);
      if (source.isNull()) return;
      coverage = OneColour(source, colour);
      if (coverage == Coverage::Mixed) object = ImageObject(source);
      else if (coverage == Coverage::Stencil) object = StencilObject(source);
    }
    if (coverage == Coverage::Nothing) return;
    if (coverage != Coverage::Whole && object == 0) return;
    FlushClip();
    SetAlpha(static_cast<int>(std::lround(opacity_ * 255)), Known(strokeAlpha_));
    if (coverage != Coverage::Mixed) SetFillColour(colour);
    const QTransform place = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * xf_;
    std::string& s = page_;
    s += "q ";
    AppendMatrix(s, place);
    if (coverage == Coverage::Whole) {
      s += "cm 0 0 1 1 re f Q\n";
    } else {
      s += "cm /I";
      AppendInt(s, object);
      s += " Do Q\n";
      xobjects_.insert(object);
    }
    MaybePackContent();
  }

 private:
  static PaintEngineFeatures Features() {
    // Gradients, brushes on pens and composition by Porter-Duff rules are
    // left to QPainter, which paints them into images.
    return PrimitiveTransform | PatternBrush | PixmapTransform | AlphaBlend | PainterPaths | Antialiasing |
           ConstantOpacity | RasterOpModes | PaintOutsidePaintEvent;
  }

  // --- clipping ------------------------------------------------------------------
  struct Clip {
    bool isRegion = true;
    QRegion region;
    QPainterPath path;
    static Clip FromRegion(const QRegion& r) { return Clip{true, r, {}}; }
    static Clip FromPath(const QPainterPath& p) { return Clip{false, {}, p}; }
    QPainterPath AsPath() const {
      if (!isRegion) return path;
      QPainterPath p;
      for (const QRect& r : region) p.addRect(r);
      return p;
    }
    bool operator==(const Clip& o) const {
      if (isRegion != o.isRegion) return false;
      return isRegion ? region == o.region : path == o.path;
    }
  };

  void SetClip(Clip clip, Qt::ClipOperation op) {
    if (op == Qt::NoClip) {
      if (clipEnabled_) clipDirty_ = true;
      clipEnabled_ = false;
      return;
    }
    if (op == Qt::IntersectClip && clipEnabled_) {
      if (clip.isRegion && clip_.isRegion) clip = Clip::FromRegion(clip_.region.intersected(clip.region));
      else clip = Clip::FromPath(clip_.AsPath().intersected(clip.AsPath()));
    }
    if (clipEnabled_ && clip == clip_) return;
    clip_ = std::move(clip);
    clipEnabled_ = true;
    clipDirty_ = true;
  }

  void FlushClip() {
    if (!clipDirty_) return;
    clipDirty_ = false;
    std::string& s = page_;
    if (inClip_) {
      s += "Q\n";
      inClip_ = false;
      ForgetWrittenState();
    }
    if (!clipEnabled_) return;
    s += "q\n";
    inClip_ = true;
    if (clip_.isRegion) {
      for (const QRect& r : clip_.region) {
        AppendInt(s, r.x());
        s += ' ';
        AppendInt(s, r.y());
        s += ' ';
        AppendInt(s, r.width());
        s += ' ';
        AppendInt(s, r.height());
        s += " re\n";
      }
      s += clip_.region.isEmpty() ? "0 0 0 0 re W n\n" : "W n\n";
      return;
    }
    const QPainterPath& p = clip_.path;
    for (int i = 0; i < p.elementCount(); ++i) {
      const QPainterPath::Element& e = p.elementAt(i);
      if (e.type == QPainterPath::CurveToElement && i + 2 < p.elementCount()) {
        for (int k = 0; k < 3; ++k) {
          AppendNum(s, p.elementAt(i + k).x);
          s += ' ';
          AppendNum(s, p.elementAt(i + k).y);
          s += ' ';
        }
        s += "c\n";
        i += 2;
        continue;
      }
      AppendNum(s, e.x);
      s += ' ';
      AppendNum(s, e.y);
      s += e.type == QPainterPath::MoveToElement ? " m\n" : " l\n";
    }
    if (p.isEmpty()) s += "0 0 0 0 re\n";
    s += p.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
  }

  // --- pen and fill state, written when it changes -----------------------------
  // After Q the state is whatever it was before the clip's q: unknown. A
  // new page starts from the reader's defaults (no dash, full opacity).
  void ForgetWrittenState(bool pageStart = false) {
    strokeColour_ = fillColour_ = -1;
    fillPattern_ = -1;
    lineWidth_ = -1;
    cap_ = join_ = -1;
    miter_ = -1;
    dash_ = pageStart ? "[] 0" : "";
    fillAlpha_ = strokeAlpha_ = pageStart ? 255 : -1;
  }

  static int Known(int alpha) { return alpha < 0 ? 255 : alpha; }

  static int Alpha255(double opacity, const QColor& c) {
    return static_cast<int>(std::lround(opacity * c.alpha()));
  }

  void SetAlpha(int fill, int stroke) {
    if (fill == fillAlpha_ && stroke == strokeAlpha_) return;
    auto [it, made] = gstates_.try_emplace(std::pair(fill, stroke), 0);
    if (made) {
      it->second = NewObject();
      std::string d = "<< /Type /ExtGState /ca ";
      AppendReal(d, fill / 255.0);
      d += " /CA ";
      AppendReal(d, stroke / 255.0);
      d += " >>";
      WriteObject(it->second, d);
    }
    page_ += "/G";
    AppendInt(page_, it->second);
    page_ += " gs\n";
    fillAlpha_ = fill;
    strokeAlpha_ = stroke;
  }

  double PenWidth() const {
    const double w = pen_.widthF();
    return w <= 0 ? 1.0 : w;
  }

  void WriteStroke(bool scaled) {
    std::string& s = page_;
    const QRgb c = pen_.color().rgb() & 0xFFFFFF;
    if (static_cast<long long>(c) != strokeColour_) {
      AppendColour(s, c);
      s += " RG\n";
      strokeColour_ = c;
    }
    if (!scaled && PenWidth() != lineWidth_) {
      lineWidth_ = PenWidth();
      AppendNum(s, lineWidth_);
      s += " w\n";
    }
    const int cap = pen_.capStyle() == Qt::RoundCap ? 1 : pen_.capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != cap_) {
      AppendInt(s, cap);
      s += " J\n";
      cap_ = cap;
    }
    const int join = pen_.joinStyle() == Qt::RoundJoin ? 1 : pen_.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != join_) {
      AppendInt(s, join);
      s += " j\n";
      join_ = join;
    }
    if (join == 0) {
      const double miter = std::max(1.0, pen_.miterLimit());
      if (miter != miter_) {
        AppendReal(s, miter);
        s += " M\n";
        miter_ = miter;
      }
    }
    std::string dash = "[] 0";
    if (pen_.style() != Qt::SolidLine) {
      const double unit = PenWidth();
      dash = "[";
      for (double v : pen_.dashPattern()) {
        AppendNum(dash, v * unit);
        dash += ' ';
      }
      dash += "] ";
      AppendNum(dash, pen_.dashOffset() * unit);
    }
    if (dash != dash_) {
      s += dash;
      s += " d\n";
      dash_ = std::move(dash);
    }
  }

  // False when the brush paints nothing.
  bool WriteFill() {
    std::string& s = page_;
    const Qt::BrushStyle style = brush_.style();
    const QRgb c = brush_.color().rgb() & 0xFFFFFF;
    if (style == Qt::SolidPattern || (!IsHatch(style) && style != Qt::TexturePattern)) {
      if (fillPattern_ != -1 || static_cast<long long>(c) != fillColour_) {
        AppendColour(s, c);
        s += " rg\n";
        fillColour_ = c;
        fillPattern_ = -1;
      }
      return true;
    }
    const int pattern = IsHatch(style) ? HatchPattern(style) : TexturePattern(brush_.textureImage());
    if (pattern == 0) return false;
    if (pattern != fillPattern_ || (IsHatch(style) && static_cast<long long>(c) != fillColour_)) {
      s += "/PCS cs ";
      if (IsHatch(style)) {
        AppendColour(s, c);
        s += ' ';
      }
      s += "/P";
      AppendInt(s, pattern);
      s += " scn\n";
      fillPattern_ = pattern;
      fillColour_ = IsHatch(style) ? static_cast<long long>(c) : -1;
    }
    return true;
  }

  // The figure written by shape, filled (when allowed) and stroked with the
  // current brush and pen.
  template <typename Shape>
  void Paint(bool evenOdd, bool mayFill, const Shape& shape) {
    if (!file_) return;
    bool fill = mayFill && brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
    if (brush_.style() == Qt::TexturePattern) fill = mayFill && !brush_.textureImage().isNull();
    const bool stroke = pen_.style() != Qt::NoPen && pen_.color().alpha() > 0;
    if (!fill && !stroke) return;
    FlushClip();
    // An alpha the figure does not use stays as it is (full when unknown).
    SetAlpha(fill ? Alpha255(opacity_, brush_.style() == Qt::TexturePattern ? QColor(Qt::black) : brush_.color())
                  : Known(fillAlpha_),
             stroke ? Alpha255(opacity_, pen_.color()) : Known(strokeAlpha_));
    if (fill && !WriteFill()) fill = false;
    if (!fill && !stroke) return;
    // Under a turn or a scale the figure is written in its own coordinates
    // within the transform; the width of a cosmetic pen stays in pixels.
    const bool own = xfType_ > QTransform::TxTranslate;
    const bool cosmetic = pen_.isCosmetic() || pen_.widthF() <= 0;
    if (stroke) WriteStroke(own && cosmetic);
    std::string& s = page_;
    if (own) {
      s += "q ";
      AppendMatrix(s, xf_);
      s += "cm\n";
      if (stroke && cosmetic) {
        const double scale = std::sqrt(std::abs(xf_.determinant()));
        AppendReal(s, scale > 0 ? PenWidth() / scale : PenWidth());
        s += " w\n";
      }
      drawOwn_ = true;
    }
    shape(s);
    drawOwn_ = false;
    if (fill && stroke) s += evenOdd ? "B*\n" : "B\n";
    else if (fill) s += evenOdd ? "f*\n" : "f\n";
    else s += "S\n";
    if (own) s += "Q\n";
    MaybePackContent();
  }

  // A figure's numbers and words are written straight into a buffer with
  // room for the most they can take (Open), and go to the content at once
  // (Close): one size check for the whole figure instead of one for every
  // piece of it.
  char* Open(size_t most) {
    figure_.Clear();
    return reinterpret_cast<char*>(figure_.Room(most));
  }
  void Close(std::string& s, const char* end) {
    const char* begin = reinterpret_cast<const char*>(figure_.Data());
    s.append(begin, static_cast<size_t>(end - begin));
  }

  // A point of the figure, moved by the painter's translation (a turn or a
  // scale is written as the matrix around the figure), and a space after
  // each number: kMostPoint characters at most.
  char* Point(char* p, double x, double y) const {
    if (!drawOwn_ && xfType_ == QTransform::TxTranslate) {
      x += xf_.dx();
      y += xf_.dy();
    }
    p = PutNum(p, x);
    *p++ = ' ';
    p = PutNum(p, y);
    *p++ = ' ';
    return p;
  }
  char* Point(char* p, int x, int y) const {
    if (!drawOwn_ && xfType_ == QTransform::TxTranslate) return Point(p, static_cast<double>(x), static_cast<double>(y));
    p = PutInt(p, x);
    *p++ = ' ';
    p = PutInt(p, y);
    *p++ = ' ';
    return p;
  }

  template <typename P>
  void DrawPoints(const P* points, int n, PolygonDrawMode mode) {
    if (n < 1) return;
    const bool polyline = mode == PolylineMode;
    Paint(mode == OddEvenMode, !polyline, [&](std::string& s) {
      char* p = Open(static_cast<size_t>(n) * (kMostPoint + 2) + 2);
      p = PutText(Point(p, points[0].x(), points[0].y()), "m\n");
      for (int i = 1; i < n; ++i) p = PutText(Point(p, points[i].x(), points[i].y()), "l\n");
      if (!polyline) p = PutText(p, "h\n");
      Close(s, p);
    });
  }

  template <typename L>
  void DrawLinePairs(const L* lines, int n) {
    if (n < 1) return;
    Paint(false, false, [&](std::string& s) {
      char* p = Open(static_cast<size_t>(n) * 2 * (kMostPoint + 2));
      for (int i = 0; i < n; ++i) {
        p = PutText(Point(p, lines[i].x1(), lines[i].y1()), "m\n");
        p = PutText(Point(p, lines[i].x2(), lines[i].y2()), "l\n");
      }
      Close(s, p);
    });
  }

  template <typename R>
  void DrawRectList(const R* rects, int n) {
    if (n < 1) return;
    Paint(false, true, [&](std::string& s) {
      char* p = Open(static_cast<size_t>(n) * (2 * kMostPoint + 4));
      for (int i = 0; i < n; ++i) {
        p = Point(p, rects[i].x(), rects[i].y());
        if constexpr (std::is_same_v<R, QRect>) {
          p = PutInt(p, rects[i].width());
          *p++ = ' ';
          p = PutInt(p, rects[i].height());
        } else {
          p = PutNum(p, rects[i].width());
          *p++ = ' ';
          p = PutNum(p, rects[i].height());
        }
        p = PutText(p, " re\n");
      }
      Close(s, p);
    });
  }

  // --- objects ---------------------------------------------------------------------
  void Write(std::string_view text) {
    if (!file_) return;
    written_ += static_cast<long long>(text.size());
    if (buffer_.size() + text.size() > kBufferSize) {
      Flush();
      if (text.size() >= kBufferSize) {
        file_->Write(text.data(), text.size());
        return;
      }
    }
    buffer_.append(text);
  }

  void Flush() {
    if (!buffer_.empty()) file_->Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  int NewObject() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
  }

  void BeginObject(int object) {
    offsets_[static_cast<size_t>(object)] = written_;
    std::string head;
    AppendInt(head, object);
    head += " 0 obj\n";
    Write(head);
  }

  void WriteObject(int object, std::string_view body) {
    BeginObject(object);
    Write(body);
    Write("\nendobj\n");
  }

  // A stream object: the dictionary's entries (without << >>) and the data,
  // packed at the document's level.
  void WriteStream(int object, const std::string& entries, const void* data, size_t size) {
    packer_.Begin();
    packer_.Add(data, size, true);
    WritePacked(object, entries, packer_);
  }

  void WritePacked(int object, const std::string& entries, const Packer& packer) {
    std::string d = "<< ";
    d += entries;
    if (!packer.Filter().empty()) {
      d += " /Filter ";
      d += packer.Filter();
    }
    d += " /Length ";
    AppendInt(d, static_cast<long long>(packer.Out().Size()));
    d += " >>\nstream\n";
    BeginObject(object);
    Write(d);
    Write(std::string_view(reinterpret_cast<const char*>(packer.Out().Data()), packer.Out().Size()));
    Write("\nendstream\nendobj\n");
  }

  // The page's content so far goes into its packer, piece by piece, so that
  // no page is ever held whole as text.
  void PackContent(bool last) {
    contentPacker_.Add(page_, last);
    // The buffer handed back may be new: room for a piece and the figure
    // that ends it, so that it does not grow while it fills.
    page_.reserve(kContentPiece + (kContentPiece >> 4));
  }
  void MaybePackContent() {
    if (page_.size() >= kContentPiece) PackContent(false);
  }

  // The picture in a format whose samples are written: RGB888 (the raster
  // method's bands, taken as they are), RGB32 or ARGB32.
  static QImage Samples(const QImage& image) {
    if (image.format() == QImage::Format_RGB888) return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  }

  // How a picture covers its box: not at all, in one colour everywhere, in
  // one colour through a shape (its other pixels fully transparent), or
  // otherwise.
  enum class Coverage { Nothing, Whole, Stencil, Mixed };

  // A picture in one colour (a transparent area's shape, a band of one fill)
  // is written as that colour painted through its shape: a rectangle when
  // every pixel shows, a one-bit stencil otherwise. It looks the same and
  // takes a fraction of the time and the bytes.
  static Coverage OneColour(const QImage& image, QRgb& colour) {
    const int w = image.width(), h = image.height();
    if (image.format() == QImage::Format_RGB888) {
      const uchar* first = image.constScanLine(0);
      for (int y = 0; y < h; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < w; ++x)
          if (row[3 * x] != first[0] || row[3 * x + 1] != first[1] || row[3 * x + 2] != first[2])
            return Coverage::Mixed;
      }
      colour = qRgb(first[0], first[1], first[2]);
      return Coverage::Whole;
    }
    bool any = false, all = true;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb p = row[x];
        const unsigned a = p >> 24;
        if (a == 0) {
          all = false;
          continue;
        }
        if (a != 255) return Coverage::Mixed;
        if (!any) {
          colour = p;
          any = true;
        } else if (p != colour) {
          return Coverage::Mixed;
        }
      }
    }
    if (!any) return Coverage::Nothing;
    return all ? Coverage::Whole : Coverage::Stencil;
  }

  void SetFillColour(QRgb colour) {
    const long long c = colour & 0xFFFFFF;
    if (fillPattern_ == -1 && c == fillColour_) return;
    AppendColour(page_, colour);
    page_ += " rg\n";
    fillColour_ = c;
    fillPattern_ = -1;
  }

  std::string SizeEntries(int w, int h, int bits) {
    std::string size = "/Type /XObject /Subtype /Image /Width ";
    AppendInt(size, w);
    size += " /Height ";
    AppendInt(size, h);
    size += " /BitsPerComponent ";
    AppendInt(size, bits);
    return size;
  }

  // Whether the picture is one bit deep with the first colour of its table
  // fully transparent and the second opaque (a shape in that colour, as the
  // renderer sends a transparent area of one colour); colour is the second.
  static bool StencilColour(const QImage& image, QRgb& colour) {
    if (image.format() != QImage::Format_Mono || image.colorCount() != 2) return false;
    if (qAlpha(image.color(0)) != 0 || qAlpha(image.color(1)) != 255) return false;
    colour = image.color(1);
    return true;
  }

  // The bits of row y of a one-bit picture (w > 0) as `bytes` bytes, with the
  // bits beyond the width in the last one cleared.
  static const uint8_t* StencilRow(const QImage& image, int y, size_t bytes, uint8_t& last) {
    const uint8_t* row = image.constScanLine(y);
    last = row[bytes - 1] & static_cast<uint8_t>(0xFF00u >> (image.width() - 8 * (bytes - 1)));
    return row;
  }

  // How a one-bit picture of StencilColour covers its box.
  static Coverage BitsCoverage(const QImage& image) {
    const int w = image.width(), h = image.height();
    const size_t bytes = (static_cast<size_t>(w) + 7) / 8;
    const uint8_t full = static_cast<uint8_t>(0xFF00u >> (w - 8 * (bytes - 1)));
    bool any = false, all = true;
    for (int y = 0; y < h; ++y) {
      uint8_t last;
      const uint8_t* row = StencilRow(image, y, bytes, last);
      uint8_t ored = last, anded = last == full ? 0xFF : 0;
      for (size_t b = 0; b + 1 < bytes; ++b) {
        ored |= row[b];
        anded &= row[b];
      }
      any = any || ored != 0;
      all = all && anded == 0xFF;
      if (any && !all) return Coverage::Stencil;
    }
    if (!any) return Coverage::Nothing;
    return all ? Coverage::Whole : Coverage::Stencil;
  }

  // A stencil mask (1 bits paint): the opaque pixels of an ARGB32 picture, or
  // the set bits of a one-bit picture of StencilColour.
  int StencilObject(const QImage& image) {
    const qint64 key = image.cacheKey();
    if (auto it = stencils_.find(key); it != stencils_.end()) return it->second;
    const int w = image.width(), h = image.height();
    const size_t stride = (static_cast<size_t>(w) + 7) / 8;
    scratch_.Clear();
    uint8_t* bits = scratch_.Room(stride * h);
    if (image.format() == QImage::Format_Mono) {
      for (int y = 0; y < h; ++y) {
        uint8_t* out = bits + stride * y;
        uint8_t last;
        std::memcpy(out, StencilRow(image, y, stride, last), stride - 1);
        out[stride - 1] = last;
      }
    } else {
      std::memset(bits, 0, stride * h);
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* out = bits + stride * y;
        for (int x = 0; x < w; ++x)
          if (row[x] >> 24) out[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
      }
    }
    const int object = NewObject();
    WriteStream(object, SizeEntries(w, h, 1) + " /ImageMask true /Decode [1 0]", bits, stride * h);
    stencils_.emplace(key, object);
    return object;
  }

  // The picture (RGB888, RGB32 or ARGB32) as an image object with its alpha
  // as a soft mask. The samples go into their packer a few rows at a time,
  // so that a band of the raster method is never held twice.
  int ImageObject(const QImage& src) {
    const qint64 key = src.cacheKey();
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    const int w = src.width(), h = src.height();
    const bool rgb888 = src.format() == QImage::Format_RGB888;
    const int rowsAtOnce = std::max(1, (1 << 18) / std::max(w, 1));
    auto pack = [&](Packer& packer, int channels, auto sample) {
      packer.Begin();
      for (int y0 = 0; y0 < h; y0 += rowsAtOnce) {
        const int y1 = std::min(h, y0 + rowsAtOnce);
        const size_t bytes = static_cast<size_t>(y1 - y0) * w * channels;
        if (rgb888 && channels == 3) {  // rows as they are
          for (int y = y0; y < y1; ++y) packer.Add(src.constScanLine(y), static_cast<size_t>(w) * 3, y + 1 == h);
          continue;
        }
        scratch_.Clear();
        uint8_t* out = scratch_.Room(bytes);
        for (int y = y0; y < y1; ++y) {
          const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
          for (int x = 0; x < w; ++x, out += channels) sample(row[x], out);
        }
        packer.Add(scratch_.Data(), bytes, y1 == h);
      }
    };
    bool masked = false;
    if (src.format() == QImage::Format_ARGB32)
      for (int y = 0; y < h && !masked; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w && !masked; ++x) masked = qAlpha(row[x]) != 255;
      }
    int smask = 0;
    if (masked) {
      smask = NewObject();
      pack(packer_, 1, [](QRgb p, uint8_t* out) { out[0] = static_cast<uint8_t>(qAlpha(p)); });
      WritePacked(smask, SizeEntries(w, h, 8) + " /ColorSpace /DeviceGray", packer_);
    }
    // A picture of at most 256 colours (a printed band, a drawing) goes as
    // indices into its palette, in runs (through zlib when runs do not halve
    // them); others as RGB samples through zlib.
    std::string space;
    Packer* samples = &runPacker_;
    if (PackIndexed(src, runPacker_, space)) {
      if (runPacker_.Out().Size() > static_cast<size_t>(w) * h / 2 && !packer_.Filter().empty()) {
        PackIndexed(src, packer_, space);
        samples = &packer_;
      }
    } else {
      pack(packer_, 3, [](QRgb p, uint8_t* out) {
        out[0] = static_cast<uint8_t>(qRed(p));
        out[1] = static_cast<uint8_t>(qGreen(p));
        out[2] = static_cast<uint8_t>(qBlue(p));
      });
      samples = &packer_;
      space = "/DeviceRGB";
    }
    const int object = NewObject();
    std::string entries = SizeEntries(w, h, 8) + " /ColorSpace " + space;
    if (smask) {
      entries += " /SMask ";
      AppendInt(entries, smask);
      entries += " 0 R";
    }
    WritePacked(object, entries, *samples);
    images_.emplace(key, object);
    return object;
  }

  // The picture's colours as indices into a palette of at most 256 colours,
  // packed by packer, and the indexed colour space; false when the picture
  // has more colours (the packer then holds nothing of use).
  bool PackIndexed(const QImage& src, Packer& packer, std::string& space) {
    constexpr uint32_t kFree = 0xFFFFFFFFu;  // no colour has its top byte set
    std::array<uint32_t, 1024> keys;
    std::array<uint8_t, 1024> indices;
    keys.fill(kFree);
    std::vector<uint32_t> palette;
    const int w = src.width(), h = src.height();
    const bool rgb888 = src.format() == QImage::Format_RGB888;
    const int rowsAtOnce = std::max(1, (1 << 18) / std::max(w, 1));
    uint32_t last = kFree;
    uint8_t lastIndex = 0;
    packer.Begin();
    for (int y0 = 0; y0 < h; y0 += rowsAtOnce) {
      const int y1 = std::min(h, y0 + rowsAtOnce);
      scratch_.Clear();
      uint8_t* out = scratch_.Room(static_cast<size_t>(y1 - y0) * w);
      for (int y = y0; y < y1; ++y) {
        const uchar* row = src.constScanLine(y);
        for (int x = 0; x < w; ++x) {
          uint32_t c;
          if (rgb888) c = static_cast<uint32_t>(row[3 * x]) << 16 | row[3 * x + 1] << 8 | row[3 * x + 2];
          else c = reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFF;
          if (c != last) {
            uint32_t slot = (c * 2654435761u) >> 22;
            while (keys[slot] != kFree && keys[slot] != c) slot = (slot + 1) & 1023;
            if (keys[slot] == kFree) {
              if (palette.size() == 256) return false;
              keys[slot] = c;
              indices[slot] = static_cast<uint8_t>(palette.size());
              palette.push_back(c);
            }
            last = c;
            lastIndex = indices[slot];
          }
          *out++ = lastIndex;
        }
      }
      packer.Add(scratch_.Data(), static_cast<size_t>(y1 - y0) * w, y1 == h);
    }
    static const char* const hex = "0123456789ABCDEF";
    space = "[/Indexed /DeviceRGB ";
    AppendInt(space, static_cast<long long>(palette.size()) - 1);
    space += " <";
    for (uint32_t c : palette)
      for (int shift = 20; shift >= 0; shift -= 4) space += hex[(c >> shift) & 0xF];
    space += ">]";
    return true;
  }

  // The pattern matrix: pattern cells in device pixels from the brush origin.
  std::string PatternMatrix() const {
    std::string m;
    AppendMatrix(m, QTransform::fromTranslate(brushOrigin_.x(), brushOrigin_.y()) * base_);
    return m;
  }

  // An uncoloured tiling pattern of the hatch's 8 x 8 cell.
  int HatchPattern(Qt::BrushStyle style) {
    const auto key = std::make_tuple(static_cast<int>(style), brushOrigin_.x(), brushOrigin_.y());
    if (auto it = hatches_.find(key); it != hatches_.end()) return it->second;
    const std::array<uint8_t, 8> bits = HatchBits(style);
    std::string cell;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8;) {
        if (!(bits[y] >> x & 1)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < 8 && (bits[y] >> end & 1)) ++end;
        AppendInt(cell, x);
        cell += ' ';
        AppendInt(cell, y);
        cell += ' ';
        AppendInt(cell, end - x);
        cell += " 1 re\n";
        x = end;
      }
    }
    cell += "f\n";
    const int object = NewObject();
    WriteStream(object,
                "/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 "
                "/Resources << >> /Matrix [" + PatternMatrix() + "]",
                reinterpret_cast<const uint8_t*>(cell.data()), cell.size());
    hatches_.emplace(key, object);
    patterns_.insert(object);
    return object;
  }

  // A coloured tiling pattern of the brush's picture, one device pixel a
  // picture pixel.
  int TexturePattern(const QImage& texture) {
    if (texture.isNull()) return 0;
    const auto key = std::make_tuple(texture.cacheKey(), brushOrigin_.x(), brushOrigin_.y());
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const QImage samples = Samples(texture);
    if (samples.isNull()) return 0;
    const int image = ImageObject(samples);
    const int w = texture.width(), h = texture.height();
    std::string cell, entries;
    Put(cell, w, " 0 0 -", h, " 0 ", h, " cm /I", image, " Do\n");
    Put(entries, "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 ", w, ' ', h, "] /XStep ", w,
        " /YStep ", h, " /Resources << /XObject << /I", image, ' ', image, " 0 R >> >> /Matrix [", PatternMatrix(),
        "]");
    const int object = NewObject();
    WriteStream(object, entries, reinterpret_cast<const uint8_t*>(cell.data()), cell.size());
    textures_.emplace(key, object);
    patterns_.insert(object);
    return object;
  }

  // --- pages ---------------------------------------------------------------------------
  void StartPage() {
    page_.clear();
    contentPacker_.Begin();
    page_ += "q ";
    AppendMatrix(page_, base_);
    page_ += "cm /G";
    AppendInt(page_, pageState_);
    page_ += " gs\n";
    inClip_ = false;
    clipDirty_ = clipEnabled_;  // the clip goes on over the new page
    ForgetWrittenState(true);
  }

  void EndPage() {
    if (inClip_) page_ += "Q\n";
    inClip_ = false;
    clipDirty_ = clipEnabled_;
    page_ += "Q\n";
    PackContent(true);
    if (!contentPacker_.Wait()) packFailed_ = true;
    const int content = NewObject();
    WritePacked(content, "", contentPacker_.Packed());
    const int page = NewObject();
    std::string d = "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
    AppendReal(d, geometry_.paperWidthPt);
    d += ' ';
    AppendReal(d, geometry_.paperHeightPt);
    d += "] /Contents ";
    AppendInt(d, content);
    d += " 0 R >>";
    WriteObject(page, d);
    pages_.push_back(page);
  }

  static std::string TextString(const std::string& utf8) {
    // UTF-16BE with its byte-order mark, as hexadecimal.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    static const char* const hex = "0123456789ABCDEF";
    std::string s = "<FEFF";
    for (QChar c : text) {
      const unsigned u = c.unicode();
      for (int shift : {12, 8, 4, 0}) s += hex[(u >> shift) & 0xF];
    }
    s += '>';
    return s;
  }

  void WriteTrailerObjects() {
    std::string resources = "<< /ProcSet [/PDF /ImageC] /ColorSpace << /PCS [/Pattern /DeviceRGB] >>";
    auto list = [&](const char* name, const char* prefix, const auto& objects) {
      if (objects.empty()) return;
      resources += ' ';
      resources += name;
      resources += " <<";
      for (int o : objects) {
        resources += ' ';
        resources += prefix;
        AppendInt(resources, o);
        resources += ' ';
        AppendInt(resources, o);
        resources += " 0 R";
      }
      resources += " >>";
    };
    std::vector<int> states = {pageState_};
    for (const auto& entry : gstates_) states.push_back(entry.second);
    std::sort(states.begin(), states.end());
    list("/ExtGState", "/G", states);
    list("/Pattern", "/P", patterns_);
    list("/XObject", "/I", xobjects_);
    resources += " >>";
    WriteObject(3, resources);
    std::string kids = "<< /Type /Pages /Kids [";
    for (int p : pages_) {
      AppendInt(kids, p);
      kids += " 0 R ";
    }
    kids += "] /Count ";
    AppendInt(kids, static_cast<long long>(pages_.size()));
    kids += " >>";
    WriteObject(2, kids);
    WriteObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const int info = NewObject();
    WriteObject(info, "<< /Title " + TextString(title_) + " /Producer (Kelvora) >>");
    const long long xref = written_;
    std::string x = "xref\n0 ";
    AppendInt(x, static_cast<long long>(offsets_.size()));
    x += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
      char line[24];
      std::snprintf(line, sizeof line, "%010lld 00000 n \n", offsets_[i]);
      x += line;
    }
    x += "trailer\n<< /Size ";
    AppendInt(x, static_cast<long long>(offsets_.size()));
    x += " /Root 1 0 R /Info ";
    AppendInt(x, info);
    x += " 0 R >>\nstartxref\n";
    AppendInt(x, xref);
    x += "\n%%EOF\n";
    Write(x);
  }

  PdfPageGeometry geometry_;
  std::string title_;
  int compression_ = 1;
  Packer packer_{compression_};         // images, patterns
  BackgroundPacker contentPacker_{compression_};  // the page's content
  Packer runPacker_{compression_, true};  // picture samples, in runs
  std::unique_ptr<SafeFileWriter> file_;
  static constexpr size_t kBufferSize = 1u << 20;
  std::string buffer_;  // what goes to the file next, written a megabyte at a time
  std::string reason_;  // why the file could not be written
  long long written_ = 0;
  std::vector<long long> offsets_;
  std::vector<int> pages_;
  // The page's content as text, handed to its packer a piece at a time.
  static constexpr size_t kContentPiece = 1u << 18;
  std::string page_;
  bool packFailed_ = false;  // a page's content could not be packed whole
  QTransform base_;
  int pageState_ = 0;

  // QPainter's state as last handed over.
  QPen pen_;
  QBrush brush_;
  QPointF brushOrigin_;
  QTransform xf_;
  QTransform::TransformationType xfType_ = QTransform::TxNone;
  double opacity_ = 1.0;
  Clip clip_;
  bool clipEnabled_ = false;
  bool clipDirty_ = false;
  bool inClip_ = false;
  bool drawOwn_ = false;

  // What the page's content has set so far.
  long long strokeColour_ = -1, fillColour_ = -1;
  int fillPattern_ = -1;
  double lineWidth_ = -1;
  int cap_ = -1, join_ = -1;
  double miter_ = -1;
  std::string dash_;
  int fillAlpha_ = 255, strokeAlpha_ = 255;

  // The document's shared objects.
  std::map<std::pair<int, int>, int> gstates_;
  std::unordered_map<qint64, int> images_, stencils_;
  Bytes scratch_;  // a picture's samples on their way into the file
  Bytes figure_;   // a figure's text on its way into the content
  std::map<std::tuple<int, double, double>, int> hatches_;
  std::map<std::tuple<qint64, double, double>, int> textures_;
  std::set<int> patterns_, xobjects_;
};

PdfDevice::PdfDevice(const std::string& fileName, const PdfPageGeometry& geometry, const std::string& title,
                     int compression)
    : engine_(std::make_unique<PdfEngine>(fileName, geometry, title, compression)), geometry_(geometry) {}

PdfDevice::~PdfDevice() = default;

bool PdfDevice::IsOpen() const { return engine_->IsOpen(); }
bool PdfDevice::NewPage() { return engine_->NewPage(); }
bool PdfDevice::Finish() { return engine_->Finish(); }
void PdfDevice::Abort() { engine_->Abort(); }
const std::string& PdfDevice::FailureReason() const { return engine_->Reason(); }

QPaintEngine* PdfDevice::paintEngine() const { return engine_.get(); }

int PdfDevice::metric(PaintDeviceMetric m) const {
  const PdfPageGeometry& g = geometry_;
  switch (m) {
    case PdmWidth: return g.width;
    case PdmHeight: return g.height;
    case PdmWidthMM: return static_cast<int>(std::lround(g.width * 25.4 / std::max(g.dpi, 1)));
    case PdmHeightMM: return static_cast<int>(std::lround(g.height * 25.4 / std::max(g.dpi, 1)));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return g.dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace platform
