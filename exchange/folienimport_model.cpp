// The layer import's work on the qzv model and its preview.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "exchange/folienimport.h"
#include "platform/numbers.h"

namespace {

// These three tags carry pen, colour and line style. They draw nothing themselves, so a sub-layer
// holding only such records counts as empty.
bool IsAttributeRecord(const tqzvDataObject& o) { return o.Tag == "P" || o.Tag == "C" || o.Tag == "S"; }

}  // namespace

// The first entry with the name wins, and the comparison is exact, case included. -1 means that no
// entry has it.
int FindMappingEntry(const std::string& name) {
  for (std::size_t k = 0; k < gImportFolienLinien.size(); ++k)
    if (gImportFolienLinien[k].Name == name) return static_cast<int>(k);
  return -1;
}

// Finds the entry or appends one, so the result is always a valid index. An empty name never
// reuses an entry: each call with "" appends another one, with the defaults of TImportFolienLinien
// apart from its name.
int SelectMappingEntry(const std::string& name) {
  const int k = FindMappingEntry(name);
  if (k >= 0 && !name.empty()) return k;
  TImportFolienLinien e;
  e.Name = name;
  gImportFolienLinien.push_back(e);
  return static_cast<int>(gImportFolienLinien.size()) - 1;
}

// Writes the forced pen, colour and style into the attribute records that already exist; none are
// added. A sub-layer without such records therefore stays as it was, even if its name has a
// mapping entry.
void ApplySubLayerMappings(TqzvObject& model) {
  for (int l = 0; l < model.PlanteileCount(); ++l) {
    const tqzvPlanteil* p = model.Planteil(l);
    for (int f = 0; f < p->FolienCount(); ++f) {
      tqzvFolie* fo = p->Folie(f);
      const int k = FindMappingEntry(fo->Name);
      // No entry for this name means nothing is forced, so the loaded attributes stay.
      if (k < 0) continue;
      const TImportFolienLinien& e = gImportFolienLinien[static_cast<std::size_t>(k)];
      for (int d = 0; d < fo->DataObjectCount(); ++d) {
        tqzvDataObject* o = fo->DataObject(d);
        // Only the one-parameter form is an attribute setting that can be overwritten; the preview
        // applies the same test.
        if (o->ParameterCount() != 1) continue;
        if (o->Tag == "P") o->Parameters[0] = std::to_string(e.Pen);
        if (o->Tag == "C") o->Parameters[0] = std::to_string(e.Colour);
        if (o->Tag == "S") o->Parameters[0] = std::to_string(e.LineStyle);
      }
    }
  }
}

int DeleteEmptySubLayers(TqzvObject& model) {
  int deleted = 0;
  for (int l = 0; l < model.PlanteileCount(); ++l) {
    tqzvPlanteil* p = model.Planteil(l);
    // Runs backwards because deleting sub-layer f shifts the ones behind it, which have already
    // been visited.
    for (int f = p->FolienCount() - 1; f >= 0; --f) {
      const tqzvFolie* fo = p->Folie(f);
      bool empty = true;
      // Stops at the first record that is not an attribute. With no records at all the loop never
      // runs and empty stays true, so a bare sub-layer goes too. The layer itself stays, even when
      // its last sub-layer is deleted.
      for (int d = 0; d < fo->DataObjectCount() && empty; ++d) empty = IsAttributeRecord(*fo->DataObject(d));
      if (empty && p->DeleteFolie(f)) ++deleted;
    }
  }
  return deleted;
}

// Searches from the end, so of several layers with the same name the last one is found.
// MergeLayers uses this for its target and its sources alike.
int FindPlanteilByName(const TqzvObject& model, const std::string& name) {
  for (int l = model.PlanteileCount() - 1; l >= 0; --l)
    if (model.Planteil(l)->Name == name) return l;
  return -1;
}

int FindFolieByName(const tqzvPlanteil& layer, const std::string& name) {
  for (int f = layer.FolienCount() - 1; f >= 0; --f)
    if (layer.Folie(f)->Name == name) return f;
  return -1;
}

// Merges the named layers into the one found for names[0] and gives that one newName. With names
// A, B, C the sources are collected as C, B; their records are copied into A in that order, and
// then both layers are deleted. A single name just renames the layer.
void MergeLayers(TqzvObject& model, const std::vector<std::string>& names, const std::string& newName) {
  // Also guards the loop below: size() - 1 on an empty list would wrap around to a huge unsigned
  // value.
  if (names.empty()) return;
  const int t = FindPlanteilByName(model, names[0]);
  if (t < 0) return;
  tqzvPlanteil* target = model.Planteil(t);
  // Each source once, and never the target itself.
  std::vector<tqzvPlanteil*> sources;
  for (std::size_t k = names.size() - 1; k >= 1; --k) {
    const int s = FindPlanteilByName(model, names[k]);
    tqzvPlanteil* src = model.Planteil(s);
    // Repeated names, or names that lead back to the target, must drop out here. Otherwise records
    // would be copied twice, or the target would be copied into itself and then deleted.
    if (src && src != target && std::find(sources.begin(), sources.end(), src) == sources.end())
      sources.push_back(src);
  }
  // Renamed only after all names have been looked up, so newName may equal one of the old names
  // without disturbing the search.
  target->Name = newName;
  // From the last entry to the second: copy each sub-layer's records into
  // the target's sub-layer of the same name.
  for (tqzvPlanteil* src : sources) {
    for (int f = 0; f < src->FolienCount(); ++f) {
      const tqzvFolie* from = src->Folie(f);
      const int into = FindFolieByName(*target, from->Name);
      tqzvFolie* to = into >= 0 ? target->Folie(into) : target->AddFolie(from->Name);
      // Only a newly added sub-layer takes over the visibility of its source; an existing one
      // keeps its own setting.
      if (into < 0) to->Shown = from->Shown;
      for (int d = 0; d < from->DataObjectCount(); ++d) to->CopyDataObject(*from->DataObject(d));
    }
  }
  // Deleted only after all copying is done. Each source is found again by pointer because every
  // deletion shifts the indices of the layers behind it.
  for (tqzvPlanteil* src : sources) {
    for (int l = 0; l < model.PlanteileCount(); ++l)
      if (model.Planteil(l) == src) {
        model.DeletePlanteil(l);
        break;
      }
  }
}

bool KeepTickedSubLayers(TqzvObject& model, const TImportTicks& ticks) {
  // With nothing ticked the model is left untouched and false is returned, instead of deleting
  // everything.
  if (std::none_of(ticks.begin(), ticks.end(), [](uint8_t v) { return v != 0; })) return false;
  // The ticks refer to the indices as they were before any deletion. Going from the last layer to
  // the first keeps index l in step with its row of ticks; the sub-layer loop below runs backwards
  // for the same reason.
  for (int l = std::min(model.PlanteileCount(), kImportTickSide) - 1; l >= 0; --l) {
    tqzvPlanteil* p = model.Planteil(l);
    bool any = false;
    for (int f = 0; f < kImportTickSide; ++f) any = any || ImportTicked(ticks, l, f);
    if (!any) {
      model.DeletePlanteil(l);
      continue;
    }
    // A layer without sub-layers survives if its row holds a tick, as there is nothing in it to
    // filter.
    if (p->FolienCount() == 0) continue;
    for (int f = std::min(p->FolienCount(), kImportTickSide) - 1; f >= 0; --f)
      if (!ImportTicked(ticks, l, f)) p->DeleteFolie(f);
  }
  // Layers and sub-layers beyond the buffer cannot be ticked: they go too.
  while (model.PlanteileCount() > kImportTickSide) model.DeletePlanteil(model.PlanteileCount() - 1);
  for (int l = 0; l < model.PlanteileCount(); ++l) {
    tqzvPlanteil* p = model.Planteil(l);
    while (p->FolienCount() > kImportTickSide) p->DeleteFolie(p->FolienCount() - 1);
  }
  return true;
}

// Code 4 is the only one that gives an empty text. Codes not listed, such as 5 or -3, get the
// general message.
std::string QzvLoadErrorText(int code) {
  switch (code) {
    case 0: return "Fehler beim Einlesen des Blattformats";
    case 1: return "Fehler beim Einlesen der Planteile";
    case 2: return "Fehler beim Einlesen der Bemaßung";
    case 3: return "Fehler beim Einlesen der ObjectDaten";
    case 4: return "";
    case -2: return "Datei konnte nicht gefunden werden!";
    case -1: return "Datei ist nicht vom Typ qzv!";
    default: return "Datei konnte nicht geladen werden!";
  }
}

// ---------------------------------------------------------------------------
// Preview

namespace {

constexpr const char* kDropped = "Der Import wird aus Sicherheitsgründen gelöscht!";
constexpr const char* kAskMaker = "Bitte wenden Sie sich an den Hersteller von Kelvora!";

struct Box {
  double minX = 1e308, minY = 1e308, maxX = 5e-323, maxY = 5e-323;
  void Add(double x, double y) {
    // A NaN or infinity would spoil the scale for the whole drawing, so it is thrown here and
    // Extents turns it into a message and a false result.
    if (!std::isfinite(x) || !std::isfinite(y)) throw std::runtime_error("not finite");
    minX = std::min(minX, x), minY = std::min(minY, y);
    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  }
};

std::string Fixed3(double v) { return platform::FloatToTextFixed(v, 3); }

double Num(const std::string& s) { return TqzvObject::astrtoreal(s); }
// Rounds to the nearest integer, halves away from zero: 2.5 becomes 3.
int Int(const std::string& s) { return static_cast<int>(std::lround(Num(s))); }

// A record's own extents; false (with the record's own message, where it
// has one) when its parameters do not fit its kind.
bool Extents(const tqzvDataObject& o, Box& b, std::vector<std::string>& messages) {
  const std::string& t = o.Tag;
  const int n = o.ParameterCount();
  try {
    if (t == "L") {
      if (n != 4) throw std::runtime_error("count");
      b.Add(o.X1, o.Y1);
      b.Add(o.X2, o.Y2);
    } else if (t == "F" || t == "f") {
      const int count = Int(o.Parameters[0]);
      // Besides the count itself each point takes two parameters, and "f" has three more: a
      // triangle needs 7 for "F" and 10 for "f". The count must also match PointCount, since the
      // loop below indexes X and Y with it, starting at 1.
      if (n != 2 * count + (t == "F" ? 1 : 4) || count != o.PointCount) throw std::runtime_error("count");
      for (int k = 1; k <= o.PointCount; ++k) b.Add(o.X[static_cast<size_t>(k)], o.Y[static_cast<size_t>(k)]);
    } else if (t == "D") {
      if (n < 8) throw std::runtime_error("count");
      const double x = Num(o.Parameters[0]), y = Num(o.Parameters[1]);
      const double h = Num(o.Parameters[2]), w = Num(o.Parameters[3]);
      const int lines = Int(o.Parameters[7]);
      b.Add(x, y);
      // The height covers all text lines: with y = 10, h = 5 and 3 lines the box ends at 25.
      b.Add(x + w, y + lines * h);
    } else if (t == "B" || t == "b") {
      // Measures the full ellipse, whatever the start angle, end angle and rotation are.
      b.Add(o.CentreX - o.RadiusX, o.CentreY - o.RadiusY);
      b.Add(o.CentreX + o.RadiusX, o.CentreY + o.RadiusY);
    } else if (t == "M") {
      if (n != 22) throw std::runtime_error("count");
      b.Add(o.DimPoints[0], o.DimPoints[1]);
      b.Add(o.DimPoints[2], o.DimPoints[3]);
    }
    return true;
  } catch (const std::exception&) {
    std::string kind = t == "L" ? "Linie" : t == "F" ? "Polygon" : t == "f" ? "ErweitertesPolygon"
                     : t == "M" ? "Bemassung" : t == "D" ? "Text" : "Bogen";
    std::string m = "Beim Berechnen einer BoundingBox (" + kind + ") ist ein Fehler aufgetreten";
    if (t == "L")
      m += "\nx1:" + Fixed3(o.X1) + " y1:" + Fixed3(o.Y1) + "\nx2:" + Fixed3(o.X2) + " y2:" + Fixed3(o.Y2);
    messages.push_back(m);
    return false;
  }
}

const char* KindPhrase(const std::string& t) {
  if (t == "L") return "einer Linie";
  if (t == "F") return "eines Polygons";
  if (t == "f") return "eines ExtPolygons";
  if (t == "D") return "eines Textes";
  if (t == "M") return "einer Vermassung";
  return "eines Bogens";
}

// The tags that Extents can measure. A tag added here needs a branch there as well: Extents
// returns true for an unknown tag but leaves the box at its start values, which would then enter
// the total.
bool Previewed(const std::string& t) {
  return t == "L" || t == "F" || t == "f" || t == "D" || t == "B" || t == "b" || t == "M";
}

// The lowest byte is red, then green, then blue: 255 gives pure red and 16711680 (0xFF0000) pure
// blue.
QColor WinColour(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// Works in two passes over the ticked sub-layers: the first measures every drawable record to find
// the scale and offset, the second draws. Without a painter it stops after the first pass, so the
// extents can be checked and the scale obtained without drawing. The frame is painted even when
// nothing is ticked.
TPreviewResult PaintLayerImportPreview(const TqzvObject& model, const TImportTicks& ticks, int side,
                                       QPainter* painter) {
  TPreviewResult r;
  if (painter) {
    painter->setPen(Qt::black);
    painter->setBrush(Qt::white);
    painter->drawRect(0, 0, side - 1, side - 1);
  }
  if (std::none_of(ticks.begin(), ticks.end(), [](uint8_t v) { return v != 0; })) return r;
  Box all;
  bool any = false;
  const int layers = std::min(model.PlanteileCount(), kImportTickSide);
  for (int l = 0; l < layers; ++l) {
    const tqzvPlanteil* p = model.Planteil(l);
    for (int f = 0; f < std::min(p->FolienCount(), kImportTickSide); ++f) {
      if (!ImportTicked(ticks, l, f)) continue;
      const tqzvFolie* fo = p->Folie(f);
      for (int d = 0; d < fo->DataObjectCount(); ++d) {
        const tqzvDataObject& o = *fo->DataObject(d);
        if (!Previewed(o.Tag)) continue;
        Box b;
        // One bad record ends the preview before anything but the frame is drawn. Extents has
        // already added its own message, so this one, which gives the position in the model, comes
        // second.
        if (!Extents(o, b, r.messages)) {
          r.ok = false;
          r.messages.push_back(std::string("Beim Berechnen ") + KindPhrase(o.Tag) +
                               " ist ein Fehler aufgetreten\nPlanteil: " + std::to_string(l) +
                               ",Folie: " + std::to_string(f) + ",Objekt: " + std::to_string(d) + "\n" +
                               kDropped + "\n" + kAskMaker);
          return r;
        }
        all.minX = std::min(all.minX, b.minX), all.minY = std::min(all.minY, b.minY);
        all.maxX = std::max(all.maxX, b.maxX), all.maxY = std::max(all.maxY, b.maxY);
        any = true;
      }
    }
  }
  if (!any) return r;
  const double dx = std::fabs(all.maxX - all.minX), dy = std::fabs(all.maxY - all.minY);
  // Leaves a margin of 20 pixels on each side.
  const double a = side - 40;
  // The tighter direction decides: with side 240, a is 200, and a drawing of 100 by 50 gets min(2,
  // 4) = 2. A drawing with no extent in one direction is scaled by the other alone, which avoids a
  // division by zero; a single point leaves drawn unset.
  if (dx > 0 && dy > 0)
    r.scale = std::min(a / dx, a / dy);
  else if (dx > 0)
    r.scale = a / dx;
  else if (dy > 0)
    r.scale = a / dy;
  else
    return r;
  const double s = r.scale;
  // Puts the smallest coordinate on the margin: minX = 10 at scale 2 gives offset 0, so x = 10
  // lands on pixel 20.
  r.offsetX = all.minX * s - 20;
  r.offsetY = all.minY * s - 20;
  r.drawn = true;
  if (!painter) return r;
  const double ox = r.offsetX, oy = r.offsetY;
  // y is not mirrored, so larger model values lie further down.
  auto pt = [&](double x, double y) { return QPointF(x * s - ox, y * s - oy); };
  // Declared outside the loops, so a pen or colour stays in force across sub-layers and layers
  // until another record changes it. Records in unticked sub-layers are skipped and have no
  // influence.
  int pen = 0, colour = 0;
  for (int l = 0; l < layers; ++l) {
    const tqzvPlanteil* p = model.Planteil(l);
    for (int f = 0; f < std::min(p->FolienCount(), kImportTickSide); ++f) {
      if (!ImportTicked(ticks, l, f)) continue;
      const tqzvFolie* fo = p->Folie(f);
      for (int d = 0; d < fo->DataObjectCount(); ++d) {
        const tqzvDataObject& o = *fo->DataObject(d);
        const std::string& t = o.Tag;
        const int n = o.ParameterCount();
        try {
          // "S" is consumed here without effect; the preview draws every line solid.
          if ((t == "P" || t == "C" || t == "S") && n == 1) {
            const int v = Int(o.Parameters[0]);
            if (t == "P") pen = v;
            if (t == "C") colour = v;
            continue;
          }
          QPen qp(WinColour(colour));
          // The width follows the scale but stays between 1 and 8 pixels: pen 50 at scale 4 gives
          // 7, while pen 10 at scale 2 gives 0.7 and is raised to 1.
          qp.setWidthF(std::clamp(pen * 0.35 * s * 0.1, 1.0, 8.0));
          painter->setPen(qp);
          painter->setBrush(Qt::NoBrush);
          if (t == "L" && n == 4) {
            painter->drawLine(pt(o.X1, o.Y1), pt(o.X2, o.Y2));
          } else if ((t == "F" && n == 2 * o.PointCount + 1) || (t == "f" && n == 2 * o.PointCount + 4)) {
            QPolygonF poly;
            for (int k = 1; k <= o.PointCount; ++k) poly << pt(o.X[static_cast<size_t>(k)], o.Y[static_cast<size_t>(k)]);
            std::string fill = t == "f" ? o.FillLine : std::string();
            // A fill name starting with "Alpha" is treated like no name and gives a solid fill;
            // any other name gives diagonal hatching. "F" polygons get an outline only.
            if (fill.rfind("Alpha", 0) == 0) fill.clear();
            if (t == "f") painter->setBrush(QBrush(WinColour(o.FillColour), fill.empty() ? Qt::SolidPattern : Qt::BDiagPattern));
            painter->drawPolygon(poly);
          } else if (t == "D" && n >= 8) {
            const QPointF at = pt(Num(o.Parameters[0]), Num(o.Parameters[1]));
            const double h = Num(o.Parameters[2]) * s;
            QFont font(QString::fromStdString(o.Parameters[5]));
            // Qt needs a pixel size above zero, so tiny text is drawn at 1 pixel; the upper limit
            // keeps strongly enlarged text bounded.
            font.setPixelSize(std::clamp(static_cast<int>(h), 1, 400));
            painter->setFont(font);
            const int lines = Int(o.Parameters[7]);
            // The text lines sit at parameters 8, 10, 12 and so on. The second condition stops at
            // the end of the list if the record states more lines than it holds: with n = 12 only
            // two are drawn.
            for (int k = 0; k < lines && 8 + 2 * k < n; ++k)
              painter->drawText(at + QPointF(0, (k + 1) * h), QString::fromStdString(o.Parameters[static_cast<size_t>(8 + 2 * k)]));
          } else if ((t == "B" && n == 7) || (t == "b" && n == 10)) {
            const QPointF c = pt(o.CentreX, o.CentreY);
            const QRectF box(c.x() - o.RadiusX * s, c.y() - o.RadiusY * s, 2 * o.RadiusX * s, 2 * o.RadiusY * s);
            double span = o.EndAngle - o.StartAngle;
            // Handles arcs that pass through zero: from 350 to 10 degrees the difference is -340,
            // which becomes 20. Equal angles give a full ellipse.
            if (span <= 0) span += 360;
            painter->save();
            painter->translate(c);
            // Qt turns clockwise for positive angles, hence the minus sign. The two translations
            // make the arc's centre the pivot, and save/restore keeps the rotation away from later
            // records.
            painter->rotate(-o.Rotation);
            painter->translate(-c);
            // drawArc expects sixteenths of a degree, so a span of 20 degrees is passed as 320.
            painter->drawArc(box, static_cast<int>(o.StartAngle * 16), static_cast<int>(span * 16));
            painter->restore();
          } else if (t == "M" && n == 22 && (o.DimKind < 7 || o.DimKind == 10)) {
            painter->drawLine(pt(o.DimPoints[4], o.DimPoints[5]), pt(o.DimPoints[6], o.DimPoints[7]));
            painter->drawLine(pt(o.DimPoints[0], o.DimPoints[1]), pt(o.DimPoints[4], o.DimPoints[5]));
            painter->drawLine(pt(o.DimPoints[2], o.DimPoints[3]), pt(o.DimPoints[6], o.DimPoints[7]));
          }
        } catch (const std::exception&) {
          // What has been painted so far stays and drawn is already true, so a caller has to check
          // ok to notice the failure.
          r.ok = false;
          const char* kind = t == "b" ? "eines ExtBogens" : t == "M" ? "einer Bemassung" : KindPhrase(t);
          r.messages.push_back(std::string("Beim Darstellen ") + kind + " ist ein Fehler aufgetreten\nObjekt-Typ: " +
                               t + " Parameter-Nr.: " + std::to_string(o.CurrentParameter()));
          return r;
        }
      }
    }
  }
  return r;
}
