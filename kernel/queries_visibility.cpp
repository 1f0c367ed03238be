// The visibility rule that decides whether the user can reach an object now
// (undo state, fixing, layer and sub-layer protection and display, the
// selection scope, the display switches and the symbol rule), its reduced
// form for the group list, and fixing and releasing objects.
#include <cstdint>
#include <cstring>

#include "state/layers.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/drawingmodes.h"

namespace {

bool LayerDisplayed(uint8_t layer) {
  return gLayerDisplayMode == 1 || (gLayerDisplayMode == 2 && gLayerShown[layer] == 1);
}

bool SubLayerDisplayed(uint8_t layer, uint8_t subLayer) {
  return subLayer == gActiveSubLayer[layer] || gSubLayerDisplayMode[layer] == 1 ||
         gShowAllLayers == 1 ||
         (gSubLayerDisplayMode[layer] == 2 && gSubLayerShown[layer][subLayer] == 1);
}

// The layer test. forGroupList selects the narrower first condition of the
// group list, which ignores gIgnoreProtection and the mode-143 exemption.
bool PassesLayerTest(uint8_t layer, bool construction, bool forGroupList) {
  if (gLayerProtected[layer] != 0 && gIgnoreProtection != 1) return false;
  if (layer == gCurrentLayer) return true;
  // While "Hilfslinien auf Ebenen" is off, construction lines of every layer are reachable.
  if (construction && gConstructionLinesOnLayers == 0) return true;
  const bool displayed = LayerDisplayed(layer);
  const bool wideScope =
      forGroupList
          ? (gPickForSelectTool == 1 || gSelectScopeAllLayers == 1)
          : (gPickForSelectTool == 1 || gIgnoreProtection == 1 || gSelectScopeAllLayers == 1 ||
             (gDrawingMode == kModeSelectAllOfKind && gSelectScopeExemptSelectAll == 1));
  if (wideScope && (displayed || gShowAllLayers == 1)) return true;
  if (static_cast<int32_t>(gDrawingMode) == gLastModifyTool && displayed) return true;
  if (static_cast<int32_t>(gDrawingMode) == gLastConstructionTool && displayed) return true;
  return false;
}

bool SubLayerInScope(uint8_t layer, uint8_t subLayer) {
  if (gDrawingMode == kModeSelectAllOfKind && gSelectScopeExemptSelectAll == 1) return true;
  if (layer == gCurrentLayer && subLayer == gCurrentSubLayer)
    return gSelectScopeActiveSubLayer == 1 || gIgnoreProtection != 0;
  if (layer == gCurrentLayer)
    return gSelectScopeActiveLayer == 1 || gIgnoreProtection == 1 || gPickForSelectTool == 1;
  return gSelectScopeAllLayers == 1 || gIgnoreProtection == 1 || gPickForSelectTool == 1;
}

bool SubLayerInGroupListScope(uint8_t layer, uint8_t subLayer) {
  if (layer == gCurrentLayer && subLayer == gCurrentSubLayer) return gSelectScopeActiveSubLayer == 1;
  if (layer == gCurrentLayer) return gSelectScopeActiveLayer == 1 || gPickForSelectTool == 1;
  return gSelectScopeAllLayers == 1 || gPickForSelectTool == 1;
}

// The sub-layer part of the rule for an object that is no construction line.
bool SubLayerHidden(uint8_t layer, uint8_t subLayer) {
  if (gSubLayerProtected[layer][subLayer] != 0 && gIgnoreProtection != 1) return true;
  return !(SubLayerInScope(layer, subLayer) && SubLayerDisplayed(layer, subLayer));
}

// The display switches of the menu "Sichtbare Elemente".
bool HiddenByDisplaySwitch(int32_t i, TObjectKind kind) {
  switch (kind) {
    case kKindDimension: return gShowDimensions == 0;
    case kKindFill: return gShowFills == 0;
    case kKindRaster:
    case kKindMetafile: return gShowBitmaps == 0;
    case kKindText:
    case kKindFlowText: return gShowTexts == 0;
    case kKindGradient: return gShowGradients == 0;
    case kKindHatchLine: return gShowHatches == 0;
    default: break;
  }
  const bool plainLine = kind == kKindLine || kind == kKindLine15;
  const bool shape = kind == kKindArc || kind == kKindPolygon || kind == kKindBezier || kind == kKindSpline;
  if (!plainLine && !shape) return false;
  const int16_t style = GetLineStyle(i);
  if (plainLine || kind == kKindArc) {
    if (style >= 50 && style <= 69) {
      if (gShowConstructionLines == 0) return true;
    } else if (gShowLines == 0) {
      return true;
    }
  }
  if (!shape) return false;
  if (style < 0) {
    std::string hatch;
    GetHatchName(i, hatch);
    if (hatch.empty() ? gShowFills == 0 : gShowHatches == 0) return true;
  } else if (style >= 1 && style <= 49) {
    if (gShowLines == 0) return true;
  }
  return false;
}

// Layer and sub-layer of object i, false when either lies outside 1..64
// (such an object is on no layer the user can reach).
bool LayerOf(int32_t i, uint8_t& layer, uint8_t& subLayer) {
  layer = GetLayer(i);
  subLayer = GetSubLayer(i);
  return layer >= 1 && layer <= 64 && subLayer >= 1 && subLayer <= 64;
}

}  // namespace

// True when the name contains "SYM", "KRS", "SY2" or "DET" in any case: the
// names of groups that were placed from symbol files.
bool IsSymbolGroupName(const std::string& name) {
  static const char* const kMarks[] = {"SYM", "KRS", "SY2", "DET"};
  const std::size_t n = name.size();
  for (std::size_t p = 0; p + 3 <= n; ++p) {
    for (const char* mark : kMarks) {
      bool match = true;
      for (std::size_t k = 0; k < 3 && match; ++k) {
        char c = name[p + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        match = c == mark[k];
      }
      if (match) return true;
    }
  }
  return false;
}

bool IsObjectVisible(int32_t i, int32_t depth) {
  // Walks that count the nesting downward pass negative depths; the rule
  // works on the depth itself, so that the symbol rule holds in every walk.
  if (depth < 0) depth = depth == INT32_MIN ? INT32_MAX : -depth;
  if (i < 1) return false;
  if (gFixed[i] != 0 && gIgnoreProtection != 1) return false;
  if (!ObjectExists(i)) return false;

  uint8_t layer = 0;
  uint8_t subLayer = 0;
  if (!LayerOf(i, layer, subLayer)) return false;
  const bool construction = IsConstructionLineStyle(i);
  if (!PassesLayerTest(layer, construction, false)) return false;

  const bool subLayerHidden = !construction && SubLayerHidden(layer, subLayer);

  const TObjectKind kind = gObjectKind[i];
  // The walk remembers the outermost group it is in, also when that group's
  // begin itself is out of reach.
  if (kind == kKindGroupBegin && (depth == 0 || depth == 1)) {
    if (const tgruppendaten* g = gGroupPool.Find(gRecordIndex[i])) gVisibilityGroupName = g->Name;
  }
  if (subLayerHidden) return false;

  if (depth > 0 && gShowSymbols == 0 && IsSymbolGroupName(gVisibilityGroupName)) return false;
  return !HiddenByDisplaySwitch(i, kind);
}

bool PlainLineVisibleOn(uint8_t layer, uint8_t subLayer) {
  if (layer < 1 || layer > 64 || subLayer < 1 || subLayer > 64) return false;
  // Such a line is no construction line, and of the display switches only
  // "Linien" concerns it.
  return PassesLayerTest(layer, false, false) && !SubLayerHidden(layer, subLayer) &&
         gShowLines != 0;
}

bool IsObjectLayerVisible(int32_t i) {
  if (i < 1) return false;
  if (gFixed[i] != 0 && gIgnoreProtection != 1) return false;
  if (!ObjectExists(i)) return false;
  uint8_t layer = 0;
  uint8_t subLayer = 0;
  if (!LayerOf(i, layer, subLayer)) return false;
  if (!PassesLayerTest(layer, IsConstructionLineStyle(i), true)) return false;
  if (gSubLayerProtected[layer][subLayer] != 0) return false;
  return SubLayerInGroupListScope(layer, subLayer) && SubLayerDisplayed(layer, subLayer);
}

void FixSelection() {
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    if (gSelected[i] == 1) gFixed[i] = 1;
  }
}

void ReleaseAllFixings() {
  if (gObjectTotal > 0) std::memset(gFixed.data() + 1, 0, static_cast<std::size_t>(gObjectTotal));
}

void ResetVisibilityState() {
  std::memset(gLayerProtected, 0, sizeof gLayerProtected);
  std::memset(gSubLayerProtected, 0, sizeof gSubLayerProtected);
  gIgnoreProtection = 0;
  gPickForSelectTool = 0;
  gSelectScopeActiveSubLayer = 1;
  gSelectScopeActiveLayer = 1;
  gSelectScopeAllLayers = 0;
  gSelectScopeExemptSelectAll = 0;
  gVisibilityGroupName.clear();
}
