// The texts of DXF files, and circles under uneven scaling, for both imports.
#include "exchange/dxfshared.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <numbers>
#include <utility>

#include "annotation/flowtextreflow.h"
#include "annotation/flowtextstyles.h"
#include "kernel/texts_store.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "render/textfonts.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsUtf8(std::string_view s) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = utf8.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
  return !utf8.hasError();
}

// The name of a DXF code page ("ANSI_1251", "DOS850", "MACINTOSH") as the
// converter knows it; empty for Windows-1252 and for names it does not know.
QByteArray CodePageName(std::string_view dxf) {
  std::string name(Trim(dxf));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  QByteArray icu;
  if (name.rfind("ANSI_", 0) == 0) {
    icu = "windows-" + QByteArray::fromStdString(name.substr(5));
  } else if (name.rfind("DOS", 0) == 0) {
    icu = "cp" + QByteArray::fromStdString(name.substr(3));
  } else if (name.rfind("ISO8859", 0) == 0 && name.size() > 8) {
    icu = "ISO-8859-" + QByteArray::fromStdString(name.substr(8));
  } else if (name == "MACINTOSH") {
    icu = "macintosh";
  } else if (name == "BIG5") {
    icu = "Big5";
  } else if (name == "GB2312") {
    icu = "GB2312";
  } else if (name == "KSC5601") {
    icu = "windows-949";
  }
  if (icu.isEmpty() || icu == "windows-1252" || !QStringDecoder(icu.constData()).isValid()) return {};
  return icu;
}

bool IsHex(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The style character of the flow text for the style bits v.
QChar StyleChar(int v) { return QChar(v < 10 ? '0' + v : 'A' + v - 10); }

constexpr int kUnderline = 4, kStrikeOut = 8, kSuperscript = 32, kSubscript = 64;

}  // namespace

void DxfTextDecoder::SetVariable(const std::string& key, const std::string& value) {
  if (key == "$ACADVER") {
    const std::string_view v = Trim(value);
    // AC1021 (DXF 2007) and later are UTF-8.
    utf8_ = v.size() >= 6 && v.substr(0, 2) == "AC" && v.substr(2) >= "1021";
  } else if (key == "$DWGCODEPAGE") {
    codePage_ = CodePageName(value);
    decoder_.reset();
  }
}

std::string DxfTextDecoder::Decode(std::string_view raw) const {
  const bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && raw.find("\\U+") == std::string_view::npos) return std::string(raw);
  QString s;
  if (ascii || utf8_ || IsUtf8(raw)) {
    s = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
  } else if (codePage_.isEmpty()) {
    s = QString::fromStdString(platform::Cp1252ToUtf8(raw));
  } else {
    if (!decoder_) decoder_.emplace(codePage_.constData());
    decoder_->resetState();
    s = decoder_->decode(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
  }
  for (qsizetype k = 0; (k = s.indexOf(QLatin1String("\\U+"), k)) >= 0;) {
    if (k + 7 > s.size() || !std::all_of(s.begin() + k + 3, s.begin() + k + 7, IsHex)) {
      k += 3;
      continue;
    }
    s.replace(k, 7, QChar(static_cast<char16_t>(s.mid(k + 3, 4).toUInt(nullptr, 16))));
    ++k;
  }
  return s.toStdString();
}

std::string DxfEscapedCp1252(std::string_view utf8) {
  const std::string plain = platform::Utf8ToCp1252(utf8);
  if (plain.find('?') == std::string::npos) return plain;
  std::string out;
  const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (qsizetype k = 0; k < s.size(); ++k) {
    const QChar c = s[k];
    const std::string b = platform::Utf8ToCp1252(QString(c).toStdString());
    if (b != "?" || c == '?') {
      out += b;
    } else if (c.isHighSurrogate() || c.isLowSurrogate()) {
      if (!c.isLowSurrogate()) out += '?';  // beyond four hex digits
    } else {
      char u[8];
      std::snprintf(u, sizeof u, "\\U+%04X", static_cast<unsigned>(c.unicode()));
      out += u;
    }
  }
  return out;
}

std::vector<DxfTextLine> DxfTextLines(const std::string& text, bool paragraph, double height) {
  const QString s = QString::fromStdString(text);
  std::vector<QString> texts(1), styles(1);
  std::vector<std::vector<double>> heights(1);
  std::vector<std::vector<int32_t>> colours(1);
  // What the codes set for the characters that follow, kept within braces.
  struct Format {
    int style = 0;
    double height = 0;
    int32_t colour = kDxfOwnColour;
  } format;
  format.height = height;
  std::vector<Format> stack;
  int& style = format.style;
  // Per line: how many of its letters have each height, the colour of all
  // of them (kUnseen before the first), and the format at its end.
  constexpr int32_t kUnseen = -3;
  struct LineLook {
    std::vector<std::pair<double, int>> heights;
    int32_t colour = kUnseen;
    Format end;
  };
  std::vector<LineLook> looks(1);
  const auto put = [&](QChar c) {
    texts.back() += c;
    styles.back() += StyleChar(style);
    heights.back().push_back(format.height);
    colours.back().push_back(format.colour);
    if (c.isSpace()) return;
    LineLook& look = looks.back();
    const auto same = std::find_if(look.heights.begin(), look.heights.end(),
                                   [&](const std::pair<double, int>& h) { return h.first == format.height; });
    if (same == look.heights.end())
      look.heights.emplace_back(format.height, 1);
    else
      ++same->second;
    look.colour = look.colour == kUnseen || look.colour == format.colour ? format.colour : kDxfMixedColour;
  };
  const auto newLine = [&] {
    looks.back().end = format;
    texts.emplace_back();
    styles.emplace_back();
    heights.emplace_back();
    colours.emplace_back();
    looks.emplace_back();
  };
  // The argument of a code, up to its ";"; k is left on the ";".
  const auto argument = [&](qsizetype& k) {
    qsizetype end = s.indexOf(';', k + 1);
    if (end < 0) end = s.size();
    const QString arg = s.mid(k + 1, end - k - 1);
    k = end;
    return arg;
  };
  for (qsizetype k = 0; k < s.size(); ++k) {
    const QChar c = s[k];
    if (c == '%' && k + 2 < s.size() && s[k + 1] == '%') {
      const QChar code = s[k + 2].toLower();
      k += 2;
      if (code == 'd') put(QChar(0x00B0));
      else if (code == 'c') put(QChar(0x00D8));
      else if (code == 'p') put(QChar(0x00B1));
      else if (code == '%') put('%');
      else if (code == 'u') style ^= kUnderline;
      else if (code == 'k') style ^= kStrikeOut;
      else if (code == 'o') {
      } else if (code.isDigit() && k + 2 < s.size() && s[k + 1].isDigit() && s[k + 2].isDigit()) {
        const int n = s.mid(k, 3).toInt();
        put(QChar(static_cast<char16_t>(platform::Cp1252ToCodePoint(static_cast<unsigned char>(n)))));
        k += 2;
      } else {
        k -= 2;
        put(c);
      }
    } else if (c == '^' && k + 1 < s.size()) {
      const QChar code = s[k + 1];
      if (code == ' ') {
        put('^');
      } else if (code == 'J') {
        newLine();
      } else if (code == 'I') {
        put(' ');
      } else if (code.unicode() < '@' || code.unicode() > '_') {
        put(c);  // no control character: the caret stands for itself
        continue;
      }
      ++k;  // the other control characters are not drawn
    } else if (paragraph && c == '{') {
      stack.push_back(format);
    } else if (paragraph && c == '}') {
      if (!stack.empty()) format = stack.back(), stack.pop_back();
    } else if (!paragraph || c != '\\' || k + 1 >= s.size()) {
      put(c);
    } else {
      const QChar code = s[++k];
      switch (code.unicode()) {
        case 'P':
        case 'N':
        case 'X':
          newLine();
          break;
        case '~':
          put(' ');
          break;
        case '\\':
        case '{':
        case '}':
          put(code);
          break;
        case 'L':
          style |= kUnderline;
          break;
        case 'l':
          style &= ~kUnderline;
          break;
        case 'K':
          style |= kStrikeOut;
          break;
        case 'k':
          style &= ~kStrikeOut;
          break;
        case 'O':
        case 'o':
          break;
        case 'S': {
          // Its upper and lower part, parted by the first "/", "#" or "^"
          // no backslash escapes; the stack ends at the first ";" no
          // backslash escapes.
          QString upper, lower;
          QChar kind;
          for (++k; k < s.size() && s[k] != ';'; ++k) {
            QChar f = s[k];
            if (f == '\\' && k + 1 < s.size()) {
              f = s[++k];
            } else if (kind.isNull() && (f == '/' || f == '#' || f == '^')) {
              kind = f;
              // AutoCAD writes "^ " so that no caret code is read there.
              if (f == '^' && k + 1 < s.size() && s[k + 1] == ' ') ++k;
              continue;
            }
            (kind.isNull() ? upper : lower) += f;
          }
          const int plain = style;
          if (kind == '^') {
            style = (plain & ~kSubscript) | kSuperscript;
            for (const QChar f : upper) put(f);
            style = (plain & ~kSuperscript) | kSubscript;
            for (const QChar f : lower) put(f);
          } else {
            for (const QChar f : upper) put(f);
            if (!kind.isNull()) put('/');
            for (const QChar f : lower) put(f);
          }
          style = plain;
          break;
        }
        case 'f':
        case 'F': {
          const QString font = argument(k);
          style &= ~3;
          if (font.contains(QLatin1String("|b1"))) style |= 1;
          if (font.contains(QLatin1String("|i1"))) style |= 2;
          break;
        }
        case 'H': {
          // A height, or a factor of the height in force ("0.5x").
          QString value = argument(k).trimmed();
          const bool factor = value.endsWith('x', Qt::CaseInsensitive);
          if (factor) value.chop(1);
          bool ok = false;
          const double v = std::fabs(value.toDouble(&ok));
          const double h = factor ? format.height * v : v;
          if (ok && std::isfinite(h) && h > 0) format.height = h;
          break;
        }
        case 'C': {
          // A colour index; 0 (by block) and 256 (by layer) give the text's own.
          bool ok = false;
          const int aci = argument(k).trimmed().toInt(&ok);
          if (ok) format.colour = aci >= 1 && aci <= 255 ? CadColourOfDxf(aci, -1) : kDxfOwnColour;
          break;
        }
        case 'c': {
          // A true colour, written blue, green, red from the high byte down.
          bool ok = false;
          const long rgb = argument(k).trimmed().toLong(&ok);
          if (ok && rgb >= 0) format.colour = static_cast<int32_t>(rgb & 0xFFFFFF);
          break;
        }
        case 'A':
        case 'Q':
        case 'T':
        case 'W':
        case 'p':
          argument(k);
          break;
        default:
          put('\\');
          put(code);
          break;
      }
    }
  }
  looks.back().end = format;
  std::vector<DxfTextLine> lines;
  lines.reserve(texts.size());
  // A line without letters is as high and of the colour as the line before
  // it (the first with letters for those before it), so that it parts no
  // run of lines.
  const auto lettered = std::find_if(looks.begin(), looks.end(), [](const LineLook& l) { return !l.heights.empty(); });
  const LineLook* before = lettered == looks.end() ? nullptr : &*lettered;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const LineLook& look = looks[k].heights.empty() && before ? *before : looks[k];
    DxfTextLine line{texts[k].toStdString(), styles[k].toStdString()};
    line.heights = std::move(heights[k]);
    line.colours = std::move(colours[k]);
    line.height = look.end.height;
    int most = 0;
    for (const auto& [h, count] : look.heights)
      if (count > most) line.height = h, most = count;
    line.colour = look.colour == kUnseen ? look.end.colour : look.colour;
    lines.push_back(std::move(line));
    if (!looks[k].heights.empty()) before = &looks[k];
  }
  return lines;
}

namespace {

// Whether the segments p1p2 and p3p4 cross inside both (in the drawing's plane).
bool FillEdgesCross(const TCadPoint& p1, const TCadPoint& p2, const TCadPoint& p3,
                    const TCadPoint& p4) {
  const auto side = [](const TCadPoint& a, const TCadPoint& b, const TCadPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const double d1 = side(p3, p4, p1), d2 = side(p3, p4, p2), d3 = side(p1, p2, p3),
               d4 = side(p1, p2, p4);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether the corners lie at one height, but for rounding.
bool FillAtOneHeight(const TCadPoint (&c)[4]) {
  double size = 1.0;
  for (const TCadPoint& p : c) size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  for (const TCadPoint& p : c)
    if (std::fabs(p.z - c[0].z) > 1e-9 * size) return false;
  return true;
}

}  // namespace

bool DxfFillOutline(const TCadPoint (&corners)[4], bool face, TCadPoint (&outline)[4]) {
  if (face && !FillAtOneHeight(corners)) {
    std::copy(std::begin(corners), std::end(corners), outline);
    return false;
  }
  outline[0] = corners[0], outline[1] = corners[1], outline[2] = corners[3], outline[3] = corners[2];
  // Corners given around the outline make a bow tie in this order: its
  // second and fourth edge cross.
  if (FillEdgesCross(outline[1], outline[2], outline[3], outline[0])) std::swap(outline[2], outline[3]);
  return true;
}

std::vector<DxfTextLine> DxfWrappedLines(const std::vector<DxfTextLine>& lines,
                                         const std::string& face, double height, double width) {
  // Measured with the letters 138 pixels high; a column wider than that
  // can hold is no column.
  const double pixels = width / height * 100.0;
  if (!(height > 0) || !(width > 0) || !std::isfinite(pixels) || pixels > 1e8 || lines.empty())
    return lines;
  // The reflow works on the text tool's buffers and font: they are given back.
  const uint8_t savedCount = gFlowTextLineCount;
  const int32_t savedWidth = gFlowTextWidth;
  const uint16_t savedHeight = gTextFontHeight;
  const std::string savedFace = gTypedTextFaceName;
  std::vector<std::string> savedLines(std::begin(gFlowTextLines), std::end(gFlowTextLines));
  std::vector<std::string> savedStyles(std::begin(gFlowTextStyles), std::end(gFlowTextStyles));
  const std::size_t count = std::min<std::size_t>(lines.size(), 255);
  for (std::size_t k = 0; k < count; ++k) {
    // A carriage return ends each paragraph but the last.
    gFlowTextLines[k + 1] = lines[k].text + (k + 1 < count ? "\r" : "");
    gFlowTextStyles[k + 1] = lines[k].styles;
  }
  gFlowTextLineCount = static_cast<uint8_t>(count);
  gFlowTextWidth = static_cast<int32_t>(std::lround(pixels));
  ReflowTypedText(138, face);
  std::vector<DxfTextLine> wrapped;
  for (int k = 1; k <= gFlowTextLineCount; ++k) {
    DxfTextLine line{gFlowTextLines[k], gFlowTextStyles[k]};
    // A paragraph's carriage return ends its last line, with its style.
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      QString styles = QString::fromStdString(line.styles);
      styles.chop(1);
      line.styles = styles.toStdString();
    }
    wrapped.push_back(std::move(line));
  }
  std::copy(savedLines.begin(), savedLines.end(), gFlowTextLines);
  std::copy(savedStyles.begin(), savedStyles.end(), gFlowTextStyles);
  gFlowTextLineCount = savedCount;
  gFlowTextWidth = savedWidth;
  gTextFontHeight = savedHeight;
  gTypedTextFaceName = savedFace;
  return wrapped;
}

namespace {

// The characters from..to of a line (UTF-16 units of its text, as its
// style characters, heights and colours count them).
DxfTextLine NoteLineSlice(const DxfTextLine& line, qsizetype from, qsizetype to) {
  DxfTextLine slice;
  slice.text = QString::fromStdString(line.text).mid(from, to - from).toStdString();
  slice.styles = QString::fromStdString(line.styles).mid(from, to - from).toStdString();
  slice.heights.assign(line.heights.begin() + from, line.heights.begin() + to);
  slice.colours.assign(line.colours.begin() + from, line.colours.begin() + to);
  slice.height = line.height;
  slice.colour = line.colour;
  return slice;
}

}  // namespace

std::vector<DxfTextLine> DxfLineParts(const DxfTextLine& line) {
  const QString text = QString::fromStdString(line.text);
  const qsizetype n = text.size();
  if (line.heights.size() != static_cast<std::size_t>(n) || line.colours.size() != line.heights.size() ||
      QString::fromStdString(line.styles).size() != n)
    return {line};
  // Each part begins at a letter of another height than the letters before
  // it; the blanks before that letter went with them.
  std::vector<qsizetype> starts;
  double before = 0;
  for (qsizetype k = 0; k < n; ++k) {
    if (text[k].isSpace()) continue;
    const double h = line.heights[static_cast<std::size_t>(k)];
    if (starts.empty())
      starts.push_back(0);
    else if (std::fabs(h - before) > 1e-9 * std::max(std::fabs(h), std::fabs(before)))
      starts.push_back(k);
    before = h;
  }
  if (starts.size() < 2) return {line};
  std::vector<DxfTextLine> parts;
  for (std::size_t p = 0; p < starts.size(); ++p) {
    const qsizetype from = starts[p], to = p + 1 < starts.size() ? starts[p + 1] : n;
    DxfTextLine part = NoteLineSlice(line, from, to);
    constexpr int32_t kUnseen = -3;
    int32_t colour = kUnseen;
    for (qsizetype k = from; k < to; ++k) {
      if (text[k].isSpace()) continue;
      const std::size_t at = static_cast<std::size_t>(k);
      if (colour == kUnseen) part.height = line.heights[at];
      const int32_t c = line.colours[at];
      colour = colour == kUnseen || colour == c ? c : kDxfMixedColour;
    }
    part.colour = colour;
    parts.push_back(std::move(part));
  }
  return parts;
}

double DxfLineWidth(const DxfTextLine& line, const std::string& face) {
  // Measured with the letters 138 pixels high, as DxfWrappedLines does.
  platform::FontSpec font;
  font.face = face.empty() ? std::string("Arial") : face;
  font.height = -138;
  double total = 0;
  TStyledRuns runs(line.text, line.styles);
  while (runs.Next()) {
    if (runs.Text().empty()) continue;
    font.weight = runs.Code() & kStyleBold ? 700 : 400;
    font.italic = (runs.Code() & kStyleItalic) != 0;
    total += platform::ScaledTextExtent(font, runs.Text()).cx;
  }
  return total / 100.0;
}

namespace {

// The width of a line of several heights in the face, in the text's unit.
double NoteLineWidth(const DxfTextLine& line, const std::string& face) {
  double width = 0;
  for (const DxfTextLine& part : DxfLineParts(line)) width += DxfLineWidth(part, face) * part.height;
  return width;
}

// A line of several heights wrapped into the column (width, in the text's
// unit; 0 none) word by word, a word alone on its line however wide; the
// blanks at a break are dropped.
std::vector<DxfTextLine> NoteWrappedLine(const DxfTextLine& line, const std::string& face, double width) {
  if (!(width > 0) || !std::isfinite(width) || NoteLineWidth(line, face) <= width) return {line};
  const QString text = QString::fromStdString(line.text);
  std::vector<DxfTextLine> rows;
  qsizetype rowStart = 0, rowEnd = 0;  // the row so far, without the blanks after it
  for (qsizetype k = 0; k < text.size();) {
    // The next word and the blanks before it.
    qsizetype wordStart = k;
    while (wordStart < text.size() && text[wordStart].isSpace()) ++wordStart;
    qsizetype wordEnd = wordStart;
    while (wordEnd < text.size() && !text[wordEnd].isSpace()) ++wordEnd;
    if (rowEnd > rowStart &&
        NoteLineWidth(NoteLineSlice(line, rowStart, wordEnd), face) > width) {
      rows.push_back(NoteLineSlice(line, rowStart, rowEnd));
      rowStart = wordStart;
    }
    rowEnd = wordEnd;
    k = wordEnd;
  }
  rows.push_back(NoteLineSlice(line, rowStart, text.size()));
  return rows;
}

}  // namespace

std::vector<DxfNotePiece> DxfNotePieces(const std::string& text, double height, double width,
                                        const std::string& face, int column) {
  const std::vector<DxfTextLine> lines = DxfTextLines(text, true, height);
  std::vector<DxfNotePiece> pieces;
  const auto pitch = [](double h) { return 1.1 * 1.38 * h; };
  double down = 0;
  for (std::size_t from = 0; from < lines.size();) {
    if (DxfLineParts(lines[from]).size() > 1) {
      // Each part of each of its lines a piece after the part before it,
      // standing on the line's baseline, one ascent of the line's highest
      // part below its top.
      const double depth = DxfBaselineDepth(face);
      for (const DxfTextLine& row : NoteWrappedLine(lines[from], face, width)) {
        const std::vector<DxfTextLine> parts = DxfLineParts(row);
        double tallest = 0, total = 0;
        for (const DxfTextLine& part : parts) {
          tallest = std::max(tallest, part.height);
          total += DxfLineWidth(part, face) * part.height;
        }
        double along = -total * std::clamp(column, 0, 2) / 2.0;
        for (const DxfTextLine& part : parts) {
          DxfNotePiece piece;
          piece.height = part.height;
          piece.down = down + depth * (tallest - part.height);
          piece.colour = part.colour == kDxfMixedColour ? kDxfOwnColour : part.colour;
          piece.fromStart = true;
          piece.along = along;
          piece.tall = &part == &parts.front() ? 5.0 / 3.0 * tallest : 0.0;
          along += DxfLineWidth(part, face) * part.height;
          piece.lines = {part};
          pieces.push_back(std::move(piece));
        }
        down += pitch(tallest);
      }
      ++from;
      continue;
    }
    const double h = lines[from].height;
    std::size_t to = from + 1;
    while (to < lines.size() && std::fabs(lines[to].height - h) <= 1e-9 * h && DxfLineParts(lines[to]).size() == 1)
      ++to;
    DxfNotePiece piece;
    piece.height = h;
    piece.down = down;
    piece.colour = lines[from].colour;
    for (std::size_t k = from; k < to; ++k)
      if (lines[k].colour != piece.colour) piece.colour = kDxfOwnColour;
    if (piece.colour == kDxfMixedColour) piece.colour = kDxfOwnColour;
    piece.lines = DxfWrappedLines({lines.begin() + static_cast<std::ptrdiff_t>(from),
                                   lines.begin() + static_cast<std::ptrdiff_t>(to)},
                                  face, h, width);
    const double count = static_cast<double>(std::min<std::size_t>(piece.lines.size(), 255));
    piece.tall = count * 5.0 / 3.0 * h;
    down += static_cast<double>(piece.lines.size()) * pitch(h);
    pieces.push_back(std::move(piece));
    from = to;
  }
  return pieces;
}

bool DxfMapKeepsCircles(double ux, double uy, double vx, double vy) {
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  const double eps = 1e-9 * std::max(lu, lv);
  return std::fabs(lu - lv) <= eps && std::fabs(ux * vx + uy * vy) <= eps * std::max(lu, lv);
}

DxfEllipse DxfCircleUnderMap(double ux, double uy, double vx, double vy, double r, double a1,
                             double a2) {
  // The map as a turn by phi, a scaling by sx and sy along the axes, and a
  // turn by theta (the singular values of the 2 x 2 matrix).
  const double e = (ux + vy) / 2, f = (ux - vy) / 2, g = (uy + vx) / 2, h = (uy - vx) / 2;
  const double q = std::hypot(e, h), w = std::hypot(f, g);
  const double sx = q + w, sy = q - w;
  const double b1 = std::atan2(g, f), b2 = std::atan2(h, e);
  const double deg = 180.0 / std::numbers::pi;
  const double theta = (b2 - b1) / 2 * deg, phi = (b2 + b1) / 2 * deg;
  while (a2 <= a1) a2 += 360.0;
  // A mirroring map (sy below 0) runs the arc the other way.
  DxfEllipse out{r * sx, r * std::fabs(sy), phi, a1 + theta, a2 + theta};
  if (sy < 0) out.start = -(a2 + theta), out.end = -(a1 + theta);
  out.start = std::fmod(out.start, 360.0);
  if (out.start < 0) out.start += 360.0;
  out.end = out.start + (a2 - a1);
  return out;
}

double DxfBaselineDepth(const std::string& face) {
  static std::map<std::string, double> known;
  const auto found = known.find(face);
  if (found != known.end()) return found->second;
  platform::FontSpec font;
  if (!face.empty()) font.face = face;
  font.height = -1000;
  const double depth = 1.38 * platform::GetTextMetrics(font).ascent / 1000.0;
  known[face] = depth;
  return depth;
}

DxfTextAnchor DxfTextAnchorOf(int halign, int valign, double px, double py, double qx, double qy,
                              double height, double angle) {
  if ((halign == 0 && valign == 0) || halign == 3 || halign == 5 || halign < 0 || halign > 5 ||
      valign < 0 || valign > 3 || !std::isfinite(qx) || !std::isfinite(qy))
    return {px, py, 0};
  const int column = halign == 1 || halign == 4 ? 1 : halign == 2 ? 2 : 0;
  // The baseline lies above the bottom of the descenders, half the height
  // below the middle of the capitals and the height below their top.
  static const double kDescent = [] {
    platform::FontSpec font;
    font.height = -1000;
    return 1.38 * platform::GetTextMetrics(font).descent / 1000.0;
  }();
  const double up = halign == 4 || valign == 2 ? -height / 2
                    : valign == 1            ? kDescent * height
                    : valign == 3            ? -height
                                             : 0.0;
  const double a = angle * std::numbers::pi / 180.0;
  return {qx - std::sin(a) * up, qy + std::cos(a) * up, column};
}

std::string DxfCataloguePattern(const std::string& pattern) {
  static const char* const kCatalogue[] = {"Windows-Standard 1",
                                           "Windows-Standard 2",
                                           "Windows-Standard 3",
                                           "Windows-Standard 4",
                                           "Windows-Standard 5",
                                           "Windows-Standard 6",
                                           "Beton",
                                           "Fliesen 30",
                                           "Holz",
                                           "Mauerwerk",
                                           "Stahlbeton"};
  static const std::pair<const char*, const char*> kNearest[] = {
      {"ANSI31", "Windows-Standard 4"}, {"ANSI32", "Stahlbeton"},
      {"ANSI33", "Windows-Standard 4"}, {"ANSI37", "Windows-Standard 6"},
      {"ANSI38", "Windows-Standard 6"}, {"NET", "Windows-Standard 5"},
      {"LINE", "Windows-Standard 1"},   {"AR-CONC", "Beton"},
      {"AR-BRSTD", "Mauerwerk"},        {"BRICK", "Mauerwerk"},
      {"AR-B816", "Mauerwerk"},         {"WOOD", "Holz"},
      {"SQUARE", "Windows-Standard 5"}, {"CROSS", "Windows-Standard 5"}};
  const QString name = QString::fromStdString(pattern).trimmed();
  for (const char* c : kCatalogue)
    if (name.compare(QString::fromUtf8(c), Qt::CaseInsensitive) == 0) return c;
  for (const auto& [dxf, ours] : kNearest)
    if (name.compare(QString::fromUtf8(dxf), Qt::CaseInsensitive) == 0) return ours;
  return std::string();
}

std::string DxfUnknownPatternsNote(const std::map<std::string, int>& unknown) {
  std::string list;
  for (const auto& [name, count] : unknown)
    list += (list.empty() ? "" : ", ") + (name.empty() ? std::string("(ohne Namen)") : name) + " (" +
            std::to_string(count) + (count == 1 ? " Schraffur)" : " Schraffuren)");
  if (list.empty()) return list;
  return "Schraffurmuster, die das Programm nicht kennt, sind als „Windows-Standard 1“ übernommen: " + list + ".";
}

namespace {

// The foot of p on the line through a in direction (ux, uy) (a unit vector).
TCadPoint DimensionFoot(const TCadPoint& p, const TCadPoint& a, double ux, double uy) {
  const double t = (p.x - a.x) * ux + (p.y - a.y) * uy;
  return {a.x + t * ux, a.y + t * uy, 0};
}

// Counter-clockwise angle of the direction (x, y), 0..360 degrees.
double DimensionDirection(double x, double y) {
  double a = std::atan2(y, x) * 180.0 / std::numbers::pi;
  if (a < 0) a += 360.0;
  return a;
}

}  // namespace

bool DxfDimensionOfDefinition(const DxfDimensionDefinition& d, DxfDimensionPoints& out) {
  const auto finite = [](const TCadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  const auto same = [](const TCadPoint& a, const TCadPoint& b) { return a.x == b.x && a.y == b.y; };
  if (!finite(d.d10) || !finite(d.d13) || !finite(d.d14) || !finite(d.d15) || !finite(d.d16))
    return false;
  switch (d.type & 7) {
    case 0:
    case 1: {
      // The dimension line runs through point 10: along the angle of a
      // rotated dimension, along the measured points of an aligned one.
      double ux = 0, uy = 0;
      if ((d.type & 7) == 0) {
        const double a = d.angle * std::numbers::pi / 180.0;
        ux = std::cos(a), uy = std::sin(a);
      } else {
        const double l = std::hypot(d.d14.x - d.d13.x, d.d14.y - d.d13.y);
        if (!(l > 0)) return false;
        ux = (d.d14.x - d.d13.x) / l, uy = (d.d14.y - d.d13.y) / l;
      }
      if (!std::isfinite(ux) || !std::isfinite(uy)) return false;
      const TCadPoint e1 = DimensionFoot(d.d13, d.d10, ux, uy), e2 = DimensionFoot(d.d14, d.d10, ux, uy);
      if (same(e1, e2)) return false;
      // The second measured point where the first lies, moved by the
      // measured distance: the value is the distance along the line.
      const double along = (d.d14.x - d.d13.x) * ux + (d.d14.y - d.d13.y) * uy;
      const bool axis = std::fmod(std::fabs(d.angle), 90.0) == 0.0 && (d.type & 7) == 0;
      out.kind = axis ? 3 : 2;
      out.p[0] = e1, out.p[1] = e2, out.p[2] = d.d13;
      out.p[3] = {d.d13.x + along * ux, d.d13.y + along * uy, 0};
      return true;
    }
    case 3:  // diameter: point 15 on the circle, point 10 across from it
      if (same(d.d10, d.d15)) return false;
      out.kind = 5;
      out.p[0] = out.p[2] = d.d15;
      out.p[1] = out.p[3] = d.d10;
      return true;
    case 4:  // radius: point 10 the centre, point 15 on the circle
      if (same(d.d10, d.d15)) return false;
      out.kind = 6;
      out.p[0] = out.p[2] = d.d10;
      out.p[1] = out.p[3] = d.d15;
      return true;
    case 2:
    case 5: {
      // Two lines (13-14 and 15-10, their crossing the vertex, 16 the arc's
      // point) or three points (15 the vertex, 13 and 14 on the legs, 10
      // the arc's point).
      TCadPoint vertex = d.d15, leg1 = d.d13, leg2 = d.d14, arc = d.d10;
      if ((d.type & 7) == 2) {
        const double ax = d.d14.x - d.d13.x, ay = d.d14.y - d.d13.y;
        const double bx = d.d10.x - d.d15.x, by = d.d10.y - d.d15.y;
        const double den = ax * by - ay * bx;
        if (den == 0 || !std::isfinite(den)) return false;
        const double t = ((d.d15.x - d.d13.x) * by - (d.d15.y - d.d13.y) * bx) / den;
        vertex = {d.d13.x + t * ax, d.d13.y + t * ay, 0};
        // Each leg by whichever end of its line lies off the vertex.
        const auto off = [&](const TCadPoint& a, const TCadPoint& b) {
          return std::hypot(a.x - vertex.x, a.y - vertex.y) >= std::hypot(b.x - vertex.x, b.y - vertex.y) ? a : b;
        };
        leg1 = off(d.d13, d.d14), leg2 = off(d.d15, d.d10), arc = d.d16;
      }
      if (same(vertex, leg1) || same(vertex, leg2) || same(vertex, arc) || !std::isfinite(vertex.x) ||
          !std::isfinite(vertex.y))
        return false;
      // Of the legs' rays (each way along its line), the two that enclose
      // the arc's point in less than half a turn, counter-clockwise.
      const double at = DimensionDirection(arc.x - vertex.x, arc.y - vertex.y);
      const double l1 = DimensionDirection(leg1.x - vertex.x, leg1.y - vertex.y);
      const double l2 = DimensionDirection(leg2.x - vertex.x, leg2.y - vertex.y);
      const auto ccw = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
      double from = 0, to = 0;
      bool found = false;
      for (const double a : {l1, l1 + 180.0})
        for (const double b : {l2, l2 + 180.0}) {
          for (const auto& [s, e] : {std::pair{a, b}, std::pair{b, a}}) {
            const double sweep = ccw(s, e);
            if (!found && sweep > 0 && sweep < 180.0 && ccw(s, at) <= sweep) from = s, to = e, found = true;
          }
        }
      if (!found) return false;
      const double r1 = std::hypot(leg1.x - vertex.x, leg1.y - vertex.y);
      const double r2 = std::hypot(leg2.x - vertex.x, leg2.y - vertex.y);
      const auto ray = [&](double a, double r) {
        const double t = a * std::numbers::pi / 180.0;
        return TCadPoint{vertex.x + r * std::cos(t), vertex.y + r * std::sin(t), 0};
      };
      out.kind = 14;
      out.p[0] = vertex;
      out.p[1] = ray(from, std::fabs(ccw(l1, from)) < 1 ? r1 : r2);
      out.p[2] = ray(to, std::fabs(ccw(l2, to)) < 1 ? r2 : r1);
      out.p[3] = arc;
      return true;
    }
    default:
      return false;  // ordinate
  }
}

std::string DxfDimensionValueText(const std::string& text, double measurement, const DxfDimensionStyle& style) {
  if (text.empty() || text == "<>") return std::string();
  std::string joined;
  for (const DxfTextLine& line : DxfTextLines(text, true))
    joined += (joined.empty() ? "" : " ") + line.text;
  const std::size_t at = joined.find("<>");
  if (at == std::string::npos) return joined;
  std::string n;
  if (std::isfinite(measurement)) {
    // Written as the C locale writes numbers, whatever the program's locale.
    char number[400];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, measurement, std::chars_format::fixed,
                                         std::clamp(style.decimals >= 0 ? style.decimals : 2, 0, 8));
    n.assign(number, ec == std::errc() ? end : number);
    if (style.noTrailingZeros != 0 && n.find('.') != std::string::npos) {
      while (n.back() == '0') n.pop_back();
      if (n.back() == '.') n.pop_back();
    }
    if (style.degreeSign) n += "°";
  }
  return joined.replace(at, 2, n);
}

double DxfDimensionMeasured(const DxfDimensionPoints& d, double given) {
  if (std::isfinite(given) && given > 0) return given;
  const TCadPoint* p = d.p;
  if (d.kind == 14) {
    const double a = DimensionDirection(p[1].x - p[0].x, p[1].y - p[0].y);
    const double b = DimensionDirection(p[2].x - p[0].x, p[2].y - p[0].y);
    return std::fmod(b - a + 360.0, 360.0);
  }
  if (d.kind == 5 || d.kind == 6) return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
  return std::hypot(p[3].x - p[2].x, p[3].y - p[2].y);
}

bool DxfFitText(int halign, double px, double py, double qx, double qy, const std::vector<DxfTextLine>& lines,
                const std::string& face, double& height, double& angle) {
  if (halign != 3 && halign != 5) return false;
  const double length = std::hypot(qx - px, qy - py);
  if (!(length > 0) || !std::isfinite(length) || !(height > 0)) return false;
  // Measured with the letters 138 pixels high, as DxfWrappedLines does.
  platform::FontSpec font;
  if (!face.empty()) font.face = face;
  font.height = -138;
  double widest = 0;
  for (const DxfTextLine& line : lines) widest = std::max(widest, platform::ScaledTextExtent(font, line.text).cx);
  if (!(widest > 0)) return false;
  const double fitted = length / (widest / 100.0);
  height = halign == 3 ? fitted : std::min(height, fitted);
  angle = std::atan2(qy - py, qx - px) * 180.0 / std::numbers::pi;
  return true;
}

std::vector<DxfColumnPart> DxfParagraphColumns(const std::string& text, const DxfColumns& columns,
                                               const std::string& face, double height) {
  if (columns.type < 1 || !(columns.width > 0) || !std::isfinite(columns.width)) return {{text, 0}};
  const double step = columns.width + (std::isfinite(columns.gutter) ? std::max(0.0, columns.gutter) : 0.0);
  std::vector<DxfColumnPart> parts;
  // The column breaks "\N" (a backslash before them escapes it).
  std::size_t from = 0;
  for (std::size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] == '\\' && text[k + 1] == '\\') {
      ++k;
    } else if (text[k] == '\\' && text[k + 1] == 'N') {
      parts.push_back({text.substr(from, k - from), step * static_cast<double>(parts.size())});
      from = k + 2;
      ++k;
    }
  }
  parts.push_back({text.substr(from), step * static_cast<double>(parts.size())});
  if (parts.size() > 1 || columns.count < 2 || !(height > 0)) return parts;
  // No breaks: the wrapped lines flow from column to column.
  const std::vector<DxfTextLine> lines =
      DxfWrappedLines(DxfTextLines(text, true), face, height, columns.width);
  const double pitch = 5.0 / 3.0 * height;
  parts.clear();
  std::size_t line = 0;
  for (int c = 0; c < columns.count && line < lines.size(); ++c) {
    const double h = c < static_cast<int>(columns.heights.size()) ? columns.heights[static_cast<std::size_t>(c)]
                                                                   : columns.height;
    std::size_t fits = lines.size() - line;
    if (c + 1 < columns.count && h > 0 && std::isfinite(h))
      fits = std::min(fits, std::max<std::size_t>(1, static_cast<std::size_t>(h / pitch + 1e-9)));
    std::string part;
    for (std::size_t k = 0; k < fits; ++k) part += (k ? "\\P" : "") + lines[line + k].text;
    parts.push_back({part, step * c});
    line += fits;
  }
  return parts;
}
