// Replace properties ("Eigenschaften ersetzen"): one value of a pen, line
// style, colour, hatch, font size or font name replaced by another in a class
// of the selected objects, and the repair of hatches that a drawing misses.
#include <algorithm>
#include <string>
#include <vector>

#include "state/replacelists.h"
#include "state/drawing.h"
#include "kernel/editing.h"
#include "kernel/editing_records.h"
#include "kernel/objectstore.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/folders.h"
#include "platform/numbers.h"

namespace {

using namespace editing_records;

// Removes from a list, walking it from its end, every entry for which
// drop(entry) is true; answers how many went.
template <typename Drop>
int RemoveFromList(std::vector<std::string>& list, Drop&& drop) {
  int removed = 0;
  for (std::size_t k = list.size(); k-- > 0;) {
    if (drop(list[k])) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      ++removed;
    }
  }
  return removed;
}

// The style number of an item index of the line-style lists (byte arithmetic).
uint8_t LineStyleOfIndex(uint8_t index) {
  if (index < 31) return static_cast<uint8_t>(index + 1);
  if (index == 80) return 41;
  if (index == 81) return 42;
  if (index <= 79) return static_cast<uint8_t>(index + 40);
  return static_cast<uint8_t>(index + 38);
}

double RoundTo3(double v) { return platform::Round(v * 1000.0) / 1000.0; }

// Whether a hatch name is the one to replace: solid fill (from empty) only
// matches shapes without a hatch; a hatch matches its own name with or
// without the user code.
bool HatchMatches(const std::string& name, const std::string& from) {
  if (from.empty()) return name.empty();
  return name == from || name.find(from + "()") != std::string::npos;
}

}  // namespace

void ReplacePen(uint8_t from, uint8_t to, bool all, bool lines, bool arcs, bool curves,
                bool wallLines) {
  const auto fromSigned = static_cast<int8_t>(from);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    const TObjectKind k = gObjectKind[i];
    if (k == kKindLine && lines) {
      TLineRecord* l = LineOf(i);
      if (l && !IsConstructionStyle(l->LineStyle) &&
          (static_cast<int8_t>(l->Pen) == fromSigned || all))
        l->Pen = to;
    } else if (k == kKindWallLine && wallLines) {
      TLineRecord* l = LineOf(i);
      if (l && (static_cast<int8_t>(l->Pen) == fromSigned || all)) l->Pen = to;
    } else if (k == kKindBezier && curves) {
      Tbezierdaten* b = BezierOf(i);
      if (b && (static_cast<int8_t>(b->Pen) == fromSigned || all)) b->Pen = to;
    } else if ((k == kKindSpline && curves) || (k == kKindArc && arcs)) {
      TShape s = Shape(i);
      if (!s) continue;
      const auto pen = static_cast<int8_t>(*s.Pen);
      if (pen == fromSigned || (all && pen >= 0)) *s.Pen = to;
    }
  }
}

void ReplaceObjectLineStyle(uint8_t fromIndex, uint8_t toIndex, bool all, bool lines, bool arcs,
                            bool curves, bool wallLines) {
  // A line may become an infinite construction line or stop being one.
  NoteSelectionEdited();
  const int16_t from = LineStyleOfIndex(fromIndex);
  const int16_t to = LineStyleOfIndex(toIndex);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    const TObjectKind k = gObjectKind[i];
    if (k == kKindLine && lines) {
      TLineRecord* l = LineOf(i);
      if (l && !IsConstructionStyle(l->LineStyle) && (l->LineStyle == from || all))
        l->LineStyle = to;
    } else if (k == kKindWallLine && wallLines) {
      TLineRecord* l = LineOf(i);
      if (l && (l->LineStyle == from || all)) l->LineStyle = to;
    } else if (((k == kKindBezier || k == kKindSpline) && curves) || (k == kKindArc && arcs)) {
      // Filled shapes (negative styles) never match and are never changed.
      TShape s = Shape(i);
      if (s && (*s.LineStyle == from || (all && *s.LineStyle >= 0))) *s.LineStyle = to;
    }
  }
}

void ReplaceConstructionLineStyle(uint8_t fromIndex, uint8_t toIndex, bool all) {
  // A line may become an infinite construction line or stop being one.
  NoteSelectionEdited();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    int16_t* style = nullptr;
    if (gObjectKind[i] == kKindLine) {
      if (TLineRecord* l = LineOf(i)) style = &l->LineStyle;
    } else if (tbogendaten* a = ArcOf(i)) {
      style = &a->LineStyle;
    }
    if (!style || !IsConstructionStyle(*style)) continue;
    const int s = *style;
    if (s == 50 + fromIndex || s == 60 + fromIndex || all)
      *style = static_cast<int16_t>(s >= 60 ? 60 + toIndex : 50 + toIndex);
  }
}

void ReplaceHatch(const std::string& fromText, const std::string& toText, bool all, bool arcs,
                  bool curves, bool polygons) {
  const std::string from = fromText == kSolidFillHatchText ? std::string() : fromText;
  std::string to = toText == kSolidFillHatchText ? std::string() : toText;

  // A hatch the drawing misses is repaired throughout the drawing.
  bool repair = false;
  if (RemoveFromList(gMissingHatches, [&](const std::string& e) { return e == from; }) > 0) {
    repair = true;
    auto usedOrListed = [&](const std::string& e) {
      return e == from || e.find(from + "()") != std::string::npos;
    };
    RemoveFromList(bildschraffurnamen, usedOrListed);
    RemoveFromList(gReplaceHatchChoices, usedOrListed);
  }
  if (!to.empty()) to += "()" + gHatchCode;

  auto treated = [&](int32_t i) {
    const TObjectKind k = gObjectKind[i];
    TShape s = Shape(i);
    if (!s) return false;
    if (repair) return ObjectExists(i);
    if (gSelected[i] != 1) return false;
    const bool switched = (k == kKindPolygon && polygons) || (k == kKindArc && arcs) ||
                          ((k == kKindBezier || k == kKindSpline) && curves);
    if (!switched) return false;
    return k == kKindPolygon || *s.LineStyle < 0;
  };
  auto changes = [&](int32_t i) {
    return treated(i) && (all || HatchMatches(Shape(i).Fill->HatchName, from));
  };

  // The dialog copied only the selection for undo; a repair also edits shapes
  // outside it, which get their own copies first. gGroupScratch (moved with
  // its entry by the copy) remembers the selection meanwhile.
  if (repair) {
    bool outside = false;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      gGroupScratch[i] = gSelected[i];
      const bool extra = gSelected[i] != 1 && changes(i);
      gSelected[i] = extra ? 1 : 0;
      outside = outside || extra;
    }
    if (outside) CopySelectionForUndo();
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (changes(i)) Shape(i).Fill->HatchName = to;
    }
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      gSelected[i] = gGroupScratch[i];
      gGroupScratch[i] = 0;
    }
    return;
  }
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (changes(i)) Shape(i).Fill->HatchName = to;
  }
}

void ReplaceColour(int32_t from, int32_t to, bool all, const TReplaceColourClasses& c) {
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    const TObjectKind k = gObjectKind[i];
    if (k == kKindLine || k == kKindWallLine) {
      TLineRecord* l = LineOf(i);
      if (!l) continue;
      const bool construction = IsConstructionStyle(l->LineStyle);
      const bool inClass = k == kKindWallLine ? c.WallLines
                           : construction    ? c.ConstructionLines
                                             : c.Lines;
      if (inClass && (l->Colour == from || all)) l->Colour = to;
      continue;
    }
    if (TShape s = Shape(i)) {
      const bool filled = *s.LineStyle < 0;
      const bool hatched = !s.Fill->HatchName.empty();
      const bool match = *s.Colour == from;
      const bool matchOrFilled = match || (all && filled);
      bool change = false;
      if (k == kKindArc) {
        change = (c.UnfilledArcs && (match || all) && !filled) ||
                 (c.FilledArcs && !hatched && matchOrFilled);
      } else if (k == kKindBezier) {
        change = (c.UnfilledCurves && (match || all) && !filled) ||
                 (c.FilledCurves && !hatched && matchOrFilled);
      } else if (k == kKindSpline) {
        // Filled splines belong with the filled polygons.
        change = (c.UnfilledCurves && (match || (all && !filled))) ||
                 (c.FilledPolygons && !hatched && matchOrFilled);
      } else {
        change = c.FilledPolygons && !hatched && matchOrFilled;
      }
      change = change || (c.Hatches && hatched && matchOrFilled);
      const bool borderMatch = s.Fill->FillColour == from || (all && filled);
      if (change) *s.Colour = to;
      if (c.Borders && borderMatch) s.Fill->FillColour = to;
    } else if (Tfliestextdaten* f = FlowTextOf(i)) {
      if (c.Texts && (f->TextColour == from || all)) f->TextColour = to;
    } else if (tmessdaten* d = DimensionOf(i)) {
      if (c.Dimensions && (d->Colour == from || all)) d->Colour = to;
    }
  }
}

void ReplaceFontSize(double from, double to, bool all, bool flowTexts, bool dimensions) {
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    if (Tfliestextdaten* f = flowTexts ? FlowTextOf(i) : nullptr) {
      if (RoundTo3(f->FontHeight) != from && !all) continue;
      // The box keeps its shape relative to the text; a text without height
      // has no ratio to scale by and keeps its box.
      if (f->FontHeight != 0.0f)
        f->BoxWidth = static_cast<float>(f->BoxWidth * to / f->FontHeight);
      f->FontHeight = static_cast<float>(to);
    } else if (tmessdaten* d = dimensions ? DimensionOf(i) : nullptr) {
      if (RoundTo3(d->Style.TextHeight) == from || all) d->Style.TextHeight = static_cast<float>(to);
    }
  }
}

void ReplaceFontName(const std::string& from, const std::string& to, bool all, bool flowTexts,
                     bool dimensions) {
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    if (Tfliestextdaten* f = flowTexts ? FlowTextOf(i) : nullptr) {
      if (f->FontName == from || all) f->FontName = to;
    } else if (tmessdaten* d = dimensions ? DimensionOf(i) : nullptr) {
      if (d->Style.FontName == from || all) d->Style.FontName = to;
    }
  }
}
