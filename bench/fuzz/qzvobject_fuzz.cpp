// libFuzzer target for the Orlek layer import: the qzv model loads the input,
// everything is ticked, and the stream it writes is read into the drawing
// (see import_fuzz.h).
#include "exchange/folienimport.h"
#include "exchange/qzvobject.h"
#include "exchange/qzvstream.h"

static bool ReadThroughModel(const std::string& path, const std::string&) {
  TqzvObject model;
  if (!model.LoadQzvObjectFile(path)) return false;
  TImportTicks ticks = NewImportTicks();
  for (auto& t : ticks) t = 1;
  PaintLayerImportPreview(model, ticks, 277, nullptr);
  DeleteEmptySubLayers(model);
  if (!KeepTickedSubLayers(model, ticks)) return false;
  std::string stream;
  model.SaveQzvObjectToStream(stream);
  return ReadQzvStream(stream);
}
#define KELVORA_IMPORT_FUZZ_NAME "orlek.qzv"
#define KELVORA_IMPORT_FUZZ_READ ReadThroughModel
#include "import_fuzz.h"
