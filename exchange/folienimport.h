// The Orlek layer import: the dialog "Orlek - Folien importieren", its work
// on the qzv model (ticks, merging layers, deleting empty sub-layers, forced
// pen, line style and colour per sub-layer name) and its preview, and the
// file menu's command that runs the dialog and reads its stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/qzvobject.h"

class QPainter;
class QWidget;

// The tick buffer: layer index x 64 + sub-layer index (0-based). Only 64
// layers with 64 sub-layers each take part; more are never written.
inline constexpr int kImportTickSide = 64;
using TImportTicks = std::vector<uint8_t>;
inline TImportTicks NewImportTicks() { return TImportTicks(kImportTickSide * kImportTickSide, 0); }
inline void SetImportTick(TImportTicks& t, int layer, int sub, bool on) {
  if (layer >= 0 && layer < kImportTickSide && sub >= 0 && sub < kImportTickSide)
    t[static_cast<size_t>(layer * kImportTickSide + sub)] = on ? 1 : 0;
}
inline bool ImportTicked(const TImportTicks& t, int layer, int sub) {
  return layer >= 0 && layer < kImportTickSide && sub >= 0 && sub < kImportTickSide &&
         t[static_cast<size_t>(layer * kImportTickSide + sub)] != 0;
}

// Forced attributes per sub-layer name, kept for the program run.
struct TImportFolienLinien {
  std::string Name;
  uint8_t Pen = 1;        // item index of the pen box
  int8_t LineStyle = 1;   // item index of the line-style box + 1
  int32_t Colour = 0;
};
inline std::vector<TImportFolienLinien> gImportFolienLinien(21);

// The first entry of that name, or -1.
int FindMappingEntry(const std::string& name);
// The entry of that name (the first one); a new entry (pen 1, style 1,
// black) when there is none or the name is empty. Returns its index.
int SelectMappingEntry(const std::string& name);
// Every "P", "C" and "S" record with one parameter in a sub-layer that has a
// mapping entry gets the entry's pen, colour or line style.
void ApplySubLayerMappings(TqzvObject& model);
// Deletes sub-layers that hold nothing but "P", "C" and "S" records.
int DeleteEmptySubLayers(TqzvObject& model);
// The last layer of that name, or -1; the last sub-layer of that name, or -1.
int FindPlanteilByName(const TqzvObject& model, const std::string& name);
int FindFolieByName(const tqzvPlanteil& layer, const std::string& name);
// Merges the named layers into the first one, which takes the new name;
// sub-layers of equal names are combined. A name that appears twice, or
// that names the target again, is merged only once and never deletes the
// target.
void MergeLayers(TqzvObject& model, const std::vector<std::string>& names, const std::string& newName);
// Keeps only the ticked sub-layers (and layers without sub-layers that are
// ticked as a whole, at sub-layer index 0). False when nothing is ticked.
bool KeepTickedSubLayers(TqzvObject& model, const TImportTicks& ticks);
// The message of a load error code of the model; empty for code 4.
std::string QzvLoadErrorText(int code);

// The preview: fits the ticked records into a square paint area of the given
// side and draws them (painter may be null to compute only). On a broken
// record it returns false and sets message to the text to show; the dialog
// then drops the model.
struct TPreviewResult {
  bool ok = true;
  bool drawn = false;
  double scale = 0.0, offsetX = 0.0, offsetY = 0.0;
  // The messages to show, in order (a record's own, then the preview's).
  std::vector<std::string> messages;
};
TPreviewResult PaintLayerImportPreview(const TqzvObject& model, const TImportTicks& ticks, int side,
                                       QPainter* painter);

// The file menu's "Orlek qzv..." command: shows the dialog and reads the
// stream it leaves. commandLineFile, when set, is loaded without asking.
void RunOrlekLayerImport(QWidget* parent, const std::string& commandLineFile = std::string());
