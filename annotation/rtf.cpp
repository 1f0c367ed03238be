// A small RTF writer and reader for the formats the text editor uses.
#include "annotation/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace {

int ColourIndex(std::vector<QRgb>& table, const QColor& colour) {
  const QRgb rgb = colour.rgb();
  for (size_t k = 0; k < table.size(); ++k)
    if (table[k] == rgb) return static_cast<int>(k) + 1;
  table.push_back(rgb);
  return static_cast<int>(table.size());
}

void AppendText(std::string& out, const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == 0x2028) {
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u >= 0x20) {
      const std::string cp = platform::Utf8ToCp1252(QString(c).toStdString());
      if (cp.size() == 1 && cp[0] != '?') {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(cp[0]));
        out += hex;
      } else {
        out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
      }
    }
  }
}

// The character a control word of typography stands for, 0 for other words.
char16_t SymbolWord(const std::string& word) {
  static const std::pair<const char*, char16_t> kSymbols[] = {
      {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
      {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
      {"enspace", 0x2002}, {"qmspace", 0x2005}};
  for (const auto& [name, symbol] : kSymbols)
    if (word == name) return symbol;
  return 0;
}

}  // namespace

bool IsRtf(const QByteArray& data) { return data.startsWith("{\\rtf"); }

QByteArray DocumentToRtf(const QTextDocument& document) {
  std::vector<QRgb> colours;
  std::string body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    body += "\\pard";
    const Qt::Alignment align = block.blockFormat().alignment();
    body += align & Qt::AlignHCenter ? "\\qc" : align & Qt::AlignRight ? "\\qr" : "\\ql";
    body += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat f = fragment.charFormat();
      std::string codes;
      if (f.fontWeight() >= QFont::DemiBold) codes += "\\b";
      if (f.fontItalic()) codes += "\\i";
      if (f.fontUnderline()) codes += "\\ul";
      if (f.fontStrikeOut()) codes += "\\strike";
      if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) codes += "\\super";
      if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) codes += "\\sub";
      if (f.hasProperty(QTextFormat::ForegroundBrush))
        codes += "\\cf" + std::to_string(ColourIndex(colours, f.foreground().color()));
      if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        codes += "\\highlight" + std::to_string(ColourIndex(colours, f.background().color()));
      body += "{" + codes + " ";
      AppendText(body, fragment.text());
      body += "}";
    }
    if (block.next().isValid()) body += "\\par\n";
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}";
  out += "{\\colortbl ;";
  for (QRgb c : colours)
    out += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
           std::to_string(qBlue(c)) + ";";
  out += "}\n" + body + "}\n";
  return QByteArray::fromStdString(out);
}

void RtfToDocument(const QByteArray& data, QTextDocument& document) {
  struct TState {
    QTextCharFormat format;
    bool skip = false;
    int ucSkip = 1;
  };
  document.clear();
  QTextCursor cursor(&document);
  std::vector<QColor> colours;  // entry 0 is the automatic colour
  std::vector<TState> stack(1);
  std::vector<int> colourParts = {0, 0, 0};
  bool inColourTable = false, firstBlock = true;
  int pendingSkip = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  QString pendingText;
  auto flush = [&] {
    if (pendingText.isEmpty()) return;
    cursor.insertText(pendingText, stack.back().format);
    pendingText.clear();
  };
  auto text = [&](const QString& t) {
    if (stack.back().skip) return;
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    pendingText += t;
  };
  auto paragraph = [&] {
    flush();
    if (firstBlock) {
      QTextBlockFormat b;
      b.setAlignment(alignment);
      cursor.setBlockFormat(b);
    }
    QTextBlockFormat b;
    b.setAlignment(alignment);
    cursor.insertBlock(b);
    firstBlock = false;
  };
  const std::string s = data.toStdString();
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '{') {
      flush();
      stack.push_back(stack.back());
      ++i;
      // A group of an unknown destination ("\*") is skipped whole.
      if (s.compare(i, 2, "\\*") == 0) stack.back().skip = true;
      continue;
    }
    if (c == '}') {
      flush();
      if (stack.size() > 1) stack.pop_back();
      inColourTable = false;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      if (inColourTable && c == ';') {
        colours.emplace_back(colourParts[0], colourParts[1], colourParts[2]);
        colourParts = {0, 0, 0};
      } else if (!inColourTable) {
        text(QString(QChar(static_cast<unsigned char>(c))));
      }
      ++i;
      continue;
    }
    // A control symbol or word.
    ++i;
    if (i >= s.size()) break;
    const char d = s[i];
    if (d == '\\' || d == '{' || d == '}') {
      text(QString(QChar(d)));
      ++i;
      continue;
    }
    if (d == '\'') {
      const int byte = std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16);
      text(QString::fromStdString(platform::Cp1252ToUtf8(std::string(1, static_cast<char>(byte)))));
      i += 3;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(d))) {
      ++i;
      if (d == '~') {
        text(QString(QChar(0x00A0)));
      } else if (d == '_') {
        text(QString(QChar(0x2011)));
      } else if ((d == '\n' || d == '\r') && !stack.back().skip) {
        // A backslash before a line end is a paragraph end.
        paragraph();
      }
      continue;
    }
    std::string word;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) word += s[i++];
    bool hasParam = false;
    int param = 0;
    const size_t start = i;
    if (i < s.size() && (s[i] == '-' || std::isdigit(static_cast<unsigned char>(s[i])))) {
      ++i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      // Parameters are at most 32-bit; a longer digit run of a damaged file is clamped.
      param =
          static_cast<int>(std::clamp(std::strtoll(s.substr(start, i - start).c_str(), nullptr, 10),
                                      -2147483647LL, 2147483647LL));
      hasParam = true;
    }
    if (i < s.size() && s[i] == ' ') ++i;
    TState& st = stack.back();
    const bool on = !hasParam || param != 0;
    if (word == "bin") {
      // Binary data (of a picture) that follows as raw bytes, which may hold braces.
      i += std::min(static_cast<size_t>(std::max(param, 0)), s.size() - i);
    } else if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict" ||
               word == "header" || word == "headerl" || word == "headerr" || word == "headerf" ||
               word == "footer" || word == "footerl" || word == "footerr" || word == "footerf" ||
               word == "fldinst" || word == "object" || word == "footnote") {
      st.skip = true;
    } else if (word == "colortbl") {
      st.skip = true;
      inColourTable = true;
    } else if (word == "red" || word == "green" || word == "blue") {
      colourParts[word == "red" ? 0 : word == "green" ? 1 : 2] = param;
    } else if (st.skip) {
      continue;
    } else if (word == "par") {
      paragraph();
    } else if (word == "pard") {
      alignment = Qt::AlignLeft;
    } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
      flush();
      alignment = word == "qc" ? Qt::AlignHCenter : word == "qr" ? Qt::AlignRight : Qt::AlignLeft;
      QTextBlockFormat b = cursor.blockFormat();
      b.setAlignment(alignment);
      cursor.setBlockFormat(b);
    } else if (word == "line") {
      text(QString(QChar(0x2028)));
    } else if (word == "tab") {
      text("\t");
    } else if (const char16_t symbol = SymbolWord(word)) {
      text(QString(QChar(symbol)));
    } else if (word == "uc") {
      st.ucSkip = param;
    } else if (word == "u") {
      text(QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
      pendingSkip = st.ucSkip;
    } else {
      flush();
      QTextCharFormat& f = st.format;
      if (word == "b") f.setFontWeight(on ? QFont::Bold : QFont::Normal);
      else if (word == "i") f.setFontItalic(on);
      else if (word == "ul") f.setFontUnderline(on);
      else if (word == "ulnone") f.setFontUnderline(false);
      else if (word == "strike") f.setFontStrikeOut(on);
      else if (word == "super") f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      else if (word == "sub") f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      else if (word == "nosupersub") f.setVerticalAlignment(QTextCharFormat::AlignNormal);
      else if (word == "plain") f = QTextCharFormat();
      else if (word == "cf" && param > 0 && static_cast<size_t>(param) < colours.size())
        f.setForeground(colours[static_cast<size_t>(param)]);
      else if (word == "cf" && param == 0)  // back to the automatic colour
        f.clearForeground();
      else if ((word == "highlight" || word == "cb") && param > 0 &&
               static_cast<size_t>(param) < colours.size())
        f.setBackground(colours[static_cast<size_t>(param)]);
      else if ((word == "highlight" || word == "cb") && param == 0)
        f.clearBackground();
    }
  }
  flush();
  if (firstBlock) {
    QTextBlockFormat b = cursor.blockFormat();
    b.setAlignment(alignment);
    cursor.setBlockFormat(b);
  }
}
