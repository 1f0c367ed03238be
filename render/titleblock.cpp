// Title-block variables: names, meanings, and their replacement in flow texts.
#include "render/titleblock.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cmath>

#include "kernel/dimformat.h"
#include "state/layers.h"
#include "state/files.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/texts_store.h"
#include "state/attributes.h"
#include "settings/options.h"
#include "state/settings.h"
#include "platform/numbers.h"
#include "render/textfonts.h"
#include "kernel/trig.h"

// Replaces the first line of a flow text when the whole line is a variable's name, either by its
// current value or by its meaning between "$" signs. A row number ties everything together: names,
// meanings, the value table and the kRow constants must keep the same order. ReplacePlaceholders
// finds the row, takes coordinates from UserCoordinates and CoordinateText and other values from
// TitleBlockValue, and then brings the style string up to the new line's length. Lines and styles
// are changed in place in the painter's shared arrays.
const char* const kTitleBlockNames[kTitleBlockRows] = {
    "$BauhName", "$BauhAnrede", "$BauhAdresse1", "$BauhAdresse2", "$BauhAdresse3",
    "$BauhZusatz1", "$BauhZusatz2", "$BauhZusatz3", "$BauhBem", "$ProjName", "$ProjDatum",
    "$ProjDateiName", "$ProjAdresse1", "$ProjAdresse2", "$ProjAdresse3", "$ProjZusatz1",
    "$ProjZusatz2", "$ProjZusatz3", "$ProjBem", "$ArchName", "$ArchAnrede", "$ArchAdresse1",
    "$ArchAdresse2", "$ArchAdresse3", "$ArchZusatz1", "$ArchZusatz2", "$ArchZusatz3", "$ArchBem",
    "$DateiName", "$GeschossName", "$MaszStab", "$FreiText", "$PSVersion",
    "$LetzteAenderungBenutzer", "$LetzteAenderungDatum", "$ErsteAenderungName",
    "$ErsteAenderungAnrede", "$ErsteAenderungDatum", "$ZweiteAenderungName",
    "$ZweiteAenderungAnrede", "$ZweiteAenderungDatum", "$DritteAenderungName",
    "$DritteAenderungAnrede", "$DritteAenderungDatum", "$VierteAenderungName",
    "$VierteAenderungAnrede", "$VierteAenderungDatum", "$LayerNr", "$SubLayerNr", "$XKoor",
    "$YKoor", "$Koor"};

// Each meaning sits at the index of its name, so an entry added or moved here needs the same
// change in kTitleBlockNames. In label mode "$BauhName" becomes "$Auftraggeber Name$".
const char* const kTitleBlockMeanings[kTitleBlockRows] = {
    "Auftraggeber Name", "Auftraggeber Anrede", "Auftraggeber Straße", "Auftraggeber Ort",
    "Auftraggeber Land", "Auftraggeber Zusatz 1", "Auftraggeber Zusatz 2", "Auftraggeber Zusatz 3",
    "Auftraggeber Bemerkung", "Projekt Name", "Projekt Datum", "Projekt Dateiname",
    "Projekt Straße", "Projekt Ort", "Projekt Land", "Projekt Zusatz 1", "Projekt Zusatz 2",
    "Projekt Zusatz 3", "Projekt Bemerkung", "Zeichner Name", "Zeichner Anrede", "Zeichner Straße",
    "Zeichner Ort", "Zeichner Land", "Zeichner Zusatz 1", "Zeichner Zusatz 2", "Zeichner Zusatz 3",
    "Zeichner Bemerkung", "Dateiname", "Name der Ebene", "Maßstab", "Freitext", "PS+ Version",
    "Letzte Änderung Name", "Letzte Änderung Datum", "Erste Anderung Name",
    "Erste Änderung Anrede", "Erste Änderung Datum", "Zweite Änderung Name",
    "Zweite Änderung Anrede", "Zweite Änderung Datum", "Dritte Änderung Name",
    "Dritte Änderung Anrede", "Dritte Änderung Datum", "Vierte Änderung Name",
    "Vierte Änderung Anrede", "Vierte Änderung Datum", "Ebenen Nr.", "Unterebenen Nr.",
    "X-Koordinate", "Y-Koordinate", "Koordinaten"};

QDate TitleBlockToday() {
  return gTitleBlockTodayOverride.isValid() ? gTitleBlockTodayOverride : QDate::currentDate();
}

// 5 March 2024 gives "05.03.2024".
std::string TitleBlockDateText(const QDate& date) {
  return QString::asprintf("%02d.%02d.%d", date.day(), date.month(), date.year()).toStdString();
}

namespace {

// The scale of the active layer, or the drawing's when the layer has none.
double ActiveLayerScale() {
  // Layers run from 1 to 64; a current layer outside that range counts as layer 1.
  const int layer = gCurrentLayer >= 1 && gCurrentLayer <= 64 ? gCurrentLayer : 1;
  return gLayerScale[layer] != 0.0 ? gLayerScale[layer] : gDrawingScale;
}

// One user coordinate in the dimension settings' notation.
std::string CoordinateText(double value) {
  // The decimals of the current dimension settings; architectural counts as 2.
  const uint8_t saved = DimensionWorkingSet.Decimals;
  int decimals = CurrentDimensionSettings.Decimals;
  if (decimals == 4) decimals = 2;
  // The working set is shared, so its decimals are changed only while the text is formatted and
  // put back before returning.
  DimensionWorkingSet.Decimals = static_cast<uint8_t>(decimals);
  std::string text;
  // The fraction format receives the value as a whole number of ten-thousandths: 1.5 is passed as
  // 15000. The other branch limits the decimals to 0..18.
  if (gUnitIndex >= 5 && DimensionWorkingSet.ImperialDecimal != 1)
    text = FormatLengthFraction(platform::Round(value * 10000.0));
  else
    text = platform::FloatToTextFixed(value, std::clamp(decimals, 0, 18), '.');
  DimensionWorkingSet.Decimals = saved;
  return text;
}

// The text position as user coordinates (turned, moved to the user origin,
// scaled, y upwards).
void UserCoordinates(double& x, double& y) {
  x = gFlowTextOriginX;
  y = gFlowTextOriginY;
  if (gCoordinateRotation != 0.0f) {
    const double s = SinDeg(-gCoordinateRotation), c = CosDeg(-gCoordinateRotation);
    // Both distances are taken before x is overwritten, since the new y needs the old x as well.
    const double dx = x - gUserOriginX, dy = y - gUserOriginY;
    // Turns the point about the user origin. With a rotation of 90, s is -1 and c is 0, so a point
    // 1 to the right of the origin moves to 1 in positive y, before the sign of y is changed
    // below.
    x = gUserOriginX + dx * c + dy * s;
    y = gUserOriginY + dy * c - dx * s;
  }
  const double factor = ActiveLayerScale() * gUnitFactor;
  x = (x - gUserOriginX) * factor;
  // World y grows downwards and user y upwards: with a factor of 0.5, a point 20 below the origin
  // gets -10.
  y = -((y - gUserOriginY) * factor);
}

// Lengthens a style string with its first character ("0" when it is empty)
// to the length of its line.
void LengthenStyle(const std::string& line, std::string& style) {
  // Nearly always the style is as long as its line already.
  if (IsPlainUtf8(style) && CodePointCount(style) >= CodePointCount(line)) return;
  // Counts code points, not bytes, because a letter such as "ß" takes two bytes in UTF-8 but needs
  // one style character.
  std::u32string s = ToCodePoints(style);
  const size_t length = ToCodePoints(line).size();
  const char32_t fill = s.empty() ? U'0' : s.front();
  // Style "1" for the line "Plan" becomes "1111", and an empty style "0000". A style longer than
  // its line is not cut.
  if (s.size() < length) s.append(length - s.size(), fill);
  style = FromCodePoints(s);
}

}  // namespace

// The row is used as a table index without a check, so callers must pass 0 to kTitleBlockRows - 1.
// Coordinate rows are worked out in ReplacePlaceholders and do not come through here.
std::string TitleBlockValue(int row) {
  switch (row) {
    case kRowFileName:
      // Drops the folder and keeps the file name with its extension.
      return QFileInfo(QString::fromStdString(gSaveDialogFileName)).fileName().toStdString();
    case kRowLayerName:
      return gLayerNames[gCurrentLayer >= 1 && gCurrentLayer <= 64 ? gCurrentLayer : 1];
    // A scale of 100 reads "M 1:100".
    case kRowScale: return "M 1:" + platform::FloatToText(ActiveLayerScale());
    case kRowLastChangeDate: return TitleBlockDateText(TitleBlockToday());
    default: return gTitleBlockTable[row][1];
  }
}

void ReplacePlaceholders(bool values, uint8_t& lineCount) {
  std::string* const lines = PainterLines();
  std::string* const styles = PainterStyles();
  std::string& line = lines[1];
  // Every field's name begins with "$": a line that does not names none
  // (nearly every text of a drawing).
  const bool mayName = !line.empty() && line[0] == '$';
  // In label mode rows from 47 on keep their names as text, and the style is lengthened whether or
  // not a name was found.
  if (!values) {
    for (int row = 0; mayName && row < kTitleBlockDrawingRows; ++row)
      if (line == kTitleBlockNames[row]) line = std::string("$") + kTitleBlockMeanings[row] + "$";
    LengthenStyle(line, styles[1]);
    return;
  }
  // The loop goes on after a match, so a value that is itself the name of a later row is replaced
  // in turn: if "$BauhName" holds "$DateiName", the line ends up as the file name.
  for (int row = 0; mayName && row < kTitleBlockRows; ++row) {
    if (line != kTitleBlockNames[row]) continue;
    if (row >= kRowXCoordinate) {
      double x = 0, y = 0;
      UserCoordinates(x, y);
      const std::string xs = "x " + CoordinateText(x), ys = "y " + CoordinateText(y);
      if (row == kRowXCoordinate) {
        line = xs;
      } else if (row == kRowYCoordinate) {
        line = ys;
      } else {
        line = xs;
        lines[2] = ys;
        styles[2] = styles[1];
        lineCount = 2;
        LengthenStyle(lines[2], styles[2]);
      }
    } else {
      line = TitleBlockValue(row);
    }
    // Reached only for a matching row; a line that names no variable keeps its style unchanged.
    LengthenStyle(line, styles[1]);
  }
}
