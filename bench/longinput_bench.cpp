// Inputs that once kept the window waiting for minutes: the text editor's
// "OK" after a rich text of one long paragraph was loaded, read at several
// lengths (the time must grow with the length, not with its square), and a
// JPEG of 1024 x 768 pixels with one scan repeated 2,000 times, read as a
// picture file is, beside what decoding it all takes.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "annotation/richtexteditor.h"
#include "platform/imagefiles.h"
#include "tests/support/repeated_scans.h"

namespace {

// An RTF file of one paragraph of about `letters` characters, every other
// word bold, so that the paragraph is many runs of formatting.
std::string OneParagraphRtf(const QTemporaryDir& dir, int letters) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (int n = 0; n * 6 < letters; ++n) rtf += n % 2 ? "{\\b wort} " : "wort ";
  rtf += "\\par}";
  const std::string path = dir.filePath("lang.rtf").toStdString();
  QFile f(QString::fromStdString(path));
  if (f.open(QIODevice::WriteOnly)) f.write(rtf.data(), static_cast<qint64>(rtf.size()));
  return path;
}

void BM_TextEditorReadsOneLongParagraph(benchmark::State& state) {
  QTemporaryDir dir;
  TfTextEditor editor;
  if (!editor.LoadFromFile(OneParagraphRtf(dir, static_cast<int>(state.range(0))))) {
    state.SkipWithError("the RTF file was not loaded");
    return;
  }
  for (auto _ : state) {
    editor.ReadStylesFromRichEdit();
    benchmark::DoNotOptimize(editor.LineCount());
  }
  state.counters["letters"] = static_cast<double>(editor.Line(0).size());
}
BENCHMARK(BM_TextEditorReadsOneLongParagraph)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);

const QByteArray& ManyScanJpeg() {
  static const QByteArray bytes = JpegWithRepeatedScan({1024, 768}, 2000);
  return bytes;
}

void BM_ManyScanJpegDecodedWhole(benchmark::State& state) {
  const QByteArray& jpeg = ManyScanJpeg();  // made before the timing
  for (auto _ : state) {
    QImage picture;
    picture.loadFromData(jpeg, "jpeg");
    benchmark::DoNotOptimize(picture.width());
  }
}
BENCHMARK(BM_ManyScanJpegDecodedWhole)->Unit(benchmark::kMillisecond);

void BM_ManyScanJpegReadAsPicture(benchmark::State& state) {
  const QByteArray& jpeg = ManyScanJpeg();  // made before the timing
  for (auto _ : state) {
    const platform::PictureRead read = platform::ReadPictureBytes(jpeg, "jpeg");
    benchmark::DoNotOptimize(read.fault);
  }
}
BENCHMARK(BM_ManyScanJpegReadAsPicture)->Unit(benchmark::kMillisecond);

}  // namespace
