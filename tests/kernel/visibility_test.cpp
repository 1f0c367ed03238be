// The visibility rule: fixing and the protection override, the undo state,
// layers and sub-layers with the selection scope, the display switches, the
// symbol rule in walks that pass the nesting depth, and the reduced rule of
// the group list.
#include <string>

#include "state/layers.h"
#include "undo_test_fixture.h"

namespace {

class VisibilityTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    BeginUndoStep();
  }
  // An arc in the current step with the given line style and hatch.
  static int32_t Arc(int16_t style, const std::string& hatch = "") {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddArc(0, 50, 50, 10, 10, 0, 360, 0));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    if (!hatch.empty()) gArcPool[gRecordIndex[gObjectCount]].Fill.HatchName = hatch;
    return gObjectCount;
  }
  static int32_t LineOnLayer(uint8_t layer, uint8_t subLayer, int16_t style = 1) {
    const int32_t i = LineInStep(layer);
    gLinePool[gRecordIndex[i]].Layer = layer;
    gLinePool[gRecordIndex[i]].SubLayer = subLayer;
    gLinePool[gRecordIndex[i]].LineStyle = style;
    return i;
  }
  static int32_t OfKind(TObjectKind kind) {
    const int32_t i = LineInStep(0);
    gObjectKind[i] = kind;  // a line record serves every kind that only needs layer and style here
    return i;
  }
};

}  // namespace

TEST_F(VisibilityTest, FixedObjectsAreReachableOnlyWhenProtectionIsIgnored) {
  const int32_t a = LineInStep(1);
  const int32_t b = LineInStep(2);
  Select({a});
  FixSelection();
  EXPECT_EQ(gFixed[a], 1);
  EXPECT_EQ(gFixed[b], 0);
  EXPECT_EQ(gSelected[a], 1);  // the selection stays
  EXPECT_FALSE(IsObjectVisible(a, 0));
  EXPECT_FALSE(IsObjectLayerVisible(a));
  gIgnoreProtection = 1;
  EXPECT_TRUE(IsObjectVisible(a, 0));
  gIgnoreProtection = 0;
  ReleaseAllFixings();
  EXPECT_TRUE(IsObjectVisible(a, 0));
  EXPECT_FALSE(IsObjectVisible(0, 0));
}

TEST_F(VisibilityTest, UndoHiddenObjectsAreAlwaysHidden) {
  const int32_t a = LineInStep(1);
  const int32_t b = LineInStep(2);
  gIgnoreProtection = 1;
  gCreatedStep[a] = static_cast<int8_t>(gCurrentUndoStep + 1);  // undone creation
  gCreatedStep[b] = static_cast<int8_t>(-gCurrentUndoStep);     // deleted or superseded
  EXPECT_FALSE(IsObjectVisible(a, 0));
  EXPECT_FALSE(IsObjectVisible(b, 0));
  EXPECT_FALSE(IsObjectLayerVisible(a));
  gCreatedStep[a] = 0;
  EXPECT_FALSE(IsObjectVisible(a, 0));
}

TEST_F(VisibilityTest, DisplaySwitchesHideTheirKinds) {
  struct Case {
    const char* what;
    int32_t object;
    uint8_t* sw;
    bool hiddenWhenOff;
  };
  const int32_t plainArc = Arc(1);
  const int32_t filledArc = Arc(-1);
  const int32_t hatchedArc = Arc(-1, "ziegel.TSC");
  const int32_t constructionLine = LineOnLayer(1, 1, 55);
  const int32_t line = LineOnLayer(1, 1, 1);
  const Case cases[] = {
      {"filled arc, Flächen", filledArc, &gShowFills, true},
      {"filled arc, Schraffuren", filledArc, &gShowHatches, false},
      {"hatched arc, Schraffuren", hatchedArc, &gShowHatches, true},
      {"hatched arc, Flächen", hatchedArc, &gShowFills, false},
      {"plain arc, Linien", plainArc, &gShowLines, true},
      {"plain arc, Flächen", plainArc, &gShowFills, false},
      {"line, Linien", line, &gShowLines, true},
      {"line, Hilfslinien", line, &gShowConstructionLines, false},
      {"construction line, Hilfslinien", constructionLine, &gShowConstructionLines, true},
      {"construction line, Linien", constructionLine, &gShowLines, false},
      {"dimension", OfKind(kKindDimension), &gShowDimensions, true},
      {"fill object", OfKind(kKindFill), &gShowFills, true},
      {"raster image", OfKind(kKindRaster), &gShowBitmaps, true},
      {"metafile", OfKind(kKindMetafile), &gShowBitmaps, true},
      {"text", OfKind(kKindText), &gShowTexts, true},
      {"flow text", OfKind(kKindFlowText), &gShowTexts, true},
      {"gradient", OfKind(kKindGradient), &gShowGradients, true},
      {"hatch line", OfKind(kKindHatchLine), &gShowHatches, true},
      {"wall line, Linien", OfKind(kKindWallLine), &gShowLines, false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsObjectVisible(c.object, 0)) << c.what;
    *c.sw = 0;
    EXPECT_EQ(IsObjectVisible(c.object, 0), !c.hiddenWhenOff) << c.what;
    // The group list ignores the display switches.
    EXPECT_TRUE(IsObjectLayerVisible(c.object)) << c.what;
    *c.sw = 1;
  }
}

TEST_F(VisibilityTest, SymbolGroupMembersHideInWalksThatPassTheDepth) {
  for (const char* name : {"Tür.SYM", "fenster.krs", "Baum.Sy2", "anschluss.det"}) {
    ClearDrawing();
    const int32_t begin = GroupBegin(name);
    const int32_t member = LineInStep(1);
    const int32_t end = GroupEnd();
    const int32_t after = LineInStep(2);
    gShowSymbols = 0;
    // A walk in table order with the (positive) nesting depth of each object.
    int32_t depth = 0;
    bool seen[5] = {};
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (gObjectKind[i] == kKindGroupBegin) ++depth;
      seen[i] = IsObjectVisible(i, depth);
      if (gObjectKind[i] == kKindGroupEnd) --depth;
    }
    EXPECT_FALSE(seen[begin]) << name;
    EXPECT_FALSE(seen[member]) << name;
    EXPECT_FALSE(seen[end]) << name;
    EXPECT_TRUE(seen[after]) << name;
    // A walk that counts downward reaches the rule just the same.
    EXPECT_FALSE(IsObjectVisible(member, -1)) << name;
    // A plain query and the "Symbole" switch on show the member.
    EXPECT_TRUE(IsObjectVisible(member, 0)) << name;
    gShowSymbols = 1;
    EXPECT_TRUE(IsObjectVisible(member, 1)) << name;
  }
  // Other group names and group begins met deeper than 1 leave the rule alone.
  ClearDrawing();
  const int32_t outer = GroupBegin("Mauerlinien");
  const int32_t inner = GroupBegin("Detail.SYM");
  const int32_t member = LineInStep(1);
  gShowSymbols = 0;
  EXPECT_TRUE(IsObjectVisible(outer, 1));
  EXPECT_TRUE(IsObjectVisible(inner, 2));
  EXPECT_EQ(gVisibilityGroupName, "Mauerlinien");
  EXPECT_TRUE(IsObjectVisible(member, 2));
}

TEST_F(VisibilityTest, LayersSubLayersAndScope) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  for (auto& s : gActiveSubLayer) s = 1;
  const int32_t own = LineOnLayer(1, 1);
  const int32_t otherSub = LineOnLayer(1, 2);
  const int32_t otherLayer = LineOnLayer(2, 1);
  const int32_t construction = LineOnLayer(3, 5, 55);

  // Default scope: the active sub-layer only.
  EXPECT_TRUE(IsObjectVisible(own, 0));
  EXPECT_FALSE(IsObjectVisible(otherSub, 0));  // in scope, but its sub-layer is not shown
  EXPECT_FALSE(IsObjectVisible(otherLayer, 0));
  // Construction lines are reachable on every layer while "Hilfslinien auf Ebenen" is off.
  EXPECT_TRUE(IsObjectVisible(construction, 0));
  gConstructionLinesOnLayers = 1;
  EXPECT_FALSE(IsObjectVisible(construction, 0));
  gConstructionLinesOnLayers = 0;

  gSubLayerDisplayMode[1] = 1;
  EXPECT_TRUE(IsObjectVisible(otherSub, 0));
  gSelectScopeActiveLayer = 0;
  EXPECT_FALSE(IsObjectVisible(otherSub, 0));
  gPickForSelectTool = 1;
  EXPECT_TRUE(IsObjectVisible(otherSub, 0));
  gPickForSelectTool = 0;

  // Another layer: the wide scope and a displayed layer.
  gSelectScopeAllLayers = 1;
  EXPECT_FALSE(IsObjectVisible(otherLayer, 0));
  gLayerDisplayMode = 2;
  gLayerShown[2] = 1;
  EXPECT_TRUE(IsObjectVisible(otherLayer, 0));
  gSelectScopeAllLayers = 0;
  EXPECT_FALSE(IsObjectVisible(otherLayer, 0));
  gPickForSelectTool = 1;
  EXPECT_TRUE(IsObjectVisible(otherLayer, 0));
  gPickForSelectTool = 0;
  gDrawingMode = static_cast<uint16_t>(gLastModifyTool);
  EXPECT_FALSE(IsObjectVisible(otherLayer, 0));  // the tool opens the layer, the scope not the sub-layer
  gDrawingMode = 100;

  // Mode 143 with the exemption: the scope does not restrict.
  gSelectScopeExemptSelectAll = 1;
  gDrawingMode = 143;
  EXPECT_TRUE(IsObjectVisible(otherSub, 0));
  EXPECT_TRUE(IsObjectVisible(otherLayer, 0));
  gDrawingMode = 100;
  gSelectScopeExemptSelectAll = 0;

  // Protection: the override opens protected layers and sub-layers to the
  // pickers, but not to the group list.
  gLayerProtected[1] = 1;
  EXPECT_FALSE(IsObjectVisible(own, 0));
  gIgnoreProtection = 1;
  EXPECT_TRUE(IsObjectVisible(own, 0));
  gLayerProtected[1] = 0;
  gSubLayerProtected[1][1] = 1;
  EXPECT_TRUE(IsObjectVisible(own, 0));
  EXPECT_FALSE(IsObjectLayerVisible(own));
  gIgnoreProtection = 0;
  EXPECT_FALSE(IsObjectVisible(own, 0));
}

TEST_F(VisibilityTest, ObjectsOnLayersOutsideTheTablesAreUnreachable) {
  const int32_t i = LineOnLayer(65, 1);
  gShowAllLayers = 1;
  gSelectScopeAllLayers = 1;
  EXPECT_FALSE(IsObjectVisible(i, 0));
  EXPECT_FALSE(IsObjectLayerVisible(i));
}
