// A small RTF writer and reader for the formats the text editor uses.
#include "annotation/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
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
      // The blank ends the last control word; without one it would be text.
      body += "{" + codes + (codes.empty() ? "" : " ");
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

namespace {

// Reads RTF into a document, one token after the other. The character
// format, the font and the skipping of unknown destinations belong to the
// group; alignment and the table state belong to the paragraph.
class RtfReader {
 public:
  RtfReader(const QByteArray& data, QTextDocument& document)
      : s_(data.constData(), static_cast<size_t>(data.size())),
        main_{QTextCursor(&document)},
        notes_{QTextCursor(&notesDocument_)} {}

  RtfReadReport Read();

 private:
  struct Group {
    QTextCharFormat format;
    bool skip = false;
    bool fontTable = false;
    int ucSkip = 1;
    int font = -1;  // -1: the default font
  };
  // Where text goes: the document, or the footnotes gathered for its end.
  struct Output {
    QTextCursor cursor;
    bool firstBlock = true;
    bool parPending = false;  // a paragraph end that a table cell or a note's end may swallow
  };

  void Token();
  void ControlWord(const std::string& word, bool hasParam, int param);
  bool Skipping() const { return groups_.back().skip; }
  bool ParentSkips() const { return groups_.size() > 1 && groups_[groups_.size() - 2].skip; }
  int CodePageOf(int font) const;
  // A byte of the text in the code page of the current font.
  void Byte(unsigned char byte);
  void Text(const QString& text);
  bool ConsumeFallback();
  void FlushBytes();
  void Flush();
  void ResolvePar();
  void Paragraph();
  void EndGroup();

  const std::string s_;
  size_t i_ = 0;
  QTextDocument notesDocument_;
  Output main_;
  Output notes_;
  Output* out_ = &main_;
  size_t noteDepth_ = 0;  // the group depth of the footnote being read
  Qt::Alignment textAlignment_ = Qt::AlignLeft;  // the text's paragraph state during a note
  bool textInTable_ = false;
  int noteNumber_ = 0;
  std::vector<Group> groups_ = std::vector<Group>(1);
  std::vector<QColor> colours_;  // entry 0 is the automatic colour
  int colourParts_[3] = {0, 0, 0};
  bool inColourTable_ = false;
  int fileCodePage_ = 1252;
  int defaultFont_ = 0;
  int definedFont_ = 0;
  std::map<int, int> fontCharsets_;   // font number -> \fcharset
  std::map<int, int> fontCodePages_;  // font number -> \cpg
  std::string bytes_;
  int bytesCodePage_ = 1252;
  QString pendingText_;
  int pendingSkip_ = 0;  // fallback characters after \u still to skip
  bool cellGap_ = false;
  bool inTable_ = false;
  bool ended_ = false;  // the outermost group has closed
  Qt::Alignment alignment_ = Qt::AlignLeft;
  RtfReadReport report_;
};

int RtfReader::CodePageOf(int font) const {
  if (font < 0) font = defaultFont_;
  if (const auto cpg = fontCodePages_.find(font); cpg != fontCodePages_.end() && cpg->second > 0)
    return cpg->second;
  const auto charset = fontCharsets_.find(font);
  if (charset == fontCharsets_.end()) return fileCodePage_;
  // ANSI, default and symbol fonts use the file's code page.
  if (charset->second == 0 || charset->second == 1 || charset->second == 2) return fileCodePage_;
  return platform::CodePageOfCharset(charset->second);
}

bool RtfReader::ConsumeFallback() {
  if (pendingSkip_ <= 0) return false;
  --pendingSkip_;
  return true;
}

void RtfReader::Byte(unsigned char byte) {
  if (Skipping() || ConsumeFallback()) return;
  if (byte == '\t') return Text("\t");
  if (byte < 0x20) return;  // line ends and control bytes are no text in RTF
  ResolvePar();
  const int codePage = CodePageOf(groups_.back().font);
  if (codePage != bytesCodePage_) FlushBytes();
  bytesCodePage_ = codePage;
  if (cellGap_) bytes_ += ' ';
  cellGap_ = false;
  bytes_ += static_cast<char>(byte);
}

void RtfReader::Text(const QString& text) {
  if (Skipping() || ConsumeFallback()) return;
  ResolvePar();
  FlushBytes();
  if (cellGap_) pendingText_ += ' ';
  cellGap_ = false;
  pendingText_ += text;
}

void RtfReader::FlushBytes() {
  if (bytes_.empty()) return;
  pendingText_ += QString::fromStdString(platform::CodePageToUtf8(bytes_, bytesCodePage_));
  bytes_.clear();
}

void RtfReader::Flush() {
  FlushBytes();
  if (pendingText_.isEmpty()) return;
  out_->cursor.insertText(pendingText_, groups_.back().format);
  pendingText_.clear();
}

void RtfReader::ResolvePar() {
  if (!out_->parPending) return;
  out_->parPending = false;
  Paragraph();
}

void RtfReader::Paragraph() {
  Flush();
  cellGap_ = false;
  QTextBlockFormat b;
  b.setAlignment(alignment_);
  if (out_->firstBlock) out_->cursor.setBlockFormat(b);
  out_->cursor.insertBlock(b);
  out_->firstBlock = false;
}

void RtfReader::EndGroup() {
  Flush();
  pendingSkip_ = 0;
  inColourTable_ = false;
  if (groups_.size() > 1) groups_.pop_back();
  if (out_ == &notes_ && groups_.size() < noteDepth_) {
    // A paragraph end that closes a footnote adds no empty line.
    notes_.parPending = false;
    out_ = &main_;
    alignment_ = textAlignment_;
    inTable_ = textInTable_;
  }
  if (groups_.size() == 1) ended_ = true;
}

RtfReadReport RtfReader::Read() {
  // Text is inserted as one edit: outside of one, every insertion lays out
  // its whole paragraph again, which made a long paragraph slow to load.
  main_.cursor.beginEditBlock();
  notes_.cursor.beginEditBlock();
  while (i_ < s_.size()) Token();
  Flush();
  report_.cut = groups_.size() > 1;
  if (out_ == &notes_) notes_.parPending = false;
  out_ = &main_;
  ResolvePar();
  notes_.cursor.endEditBlock();
  if (!notesDocument_.isEmpty()) {
    if (main_.cursor.block().length() > 1) Paragraph();
    main_.cursor.insertFragment(QTextDocumentFragment(&notesDocument_));
  }
  if (main_.firstBlock) {
    QTextBlockFormat b = main_.cursor.blockFormat();
    b.setAlignment(alignment_);
    main_.cursor.setBlockFormat(b);
  }
  main_.cursor.endEditBlock();
  return report_;
}

void RtfReader::Token() {
  const char c = s_[i_];
  if (ended_ && c != '}' && c != '\0' && c != '\x1A' && !std::isspace(static_cast<unsigned char>(c))) {
    // The file goes on after its closing brace: a brace was lost or added.
    // What follows is read as well.
    report_.damaged = true;
    ended_ = false;
  }
  if (c == '{') {
    Flush();
    groups_.push_back(groups_.back());
    ++i_;
    // A group of an unknown destination ("\*") is skipped whole.
    if (s_.compare(i_, 2, "\\*") == 0) groups_.back().skip = true;
    return;
  }
  if (c == '}') {
    ++i_;
    EndGroup();
    return;
  }
  if (c == '\r' || c == '\n') {
    ++i_;  // line ends of the file are no text
    return;
  }
  if (c != '\\') {
    ++i_;
    if (inColourTable_ && c == ';') {
      colours_.emplace_back(colourParts_[0], colourParts_[1], colourParts_[2]);
      colourParts_[0] = colourParts_[1] = colourParts_[2] = 0;
    } else if (!inColourTable_) {
      Byte(static_cast<unsigned char>(c));
    }
    return;
  }
  // A control symbol or word.
  ++i_;
  if (i_ >= s_.size()) return;
  const char d = s_[i_];
  if (d == '\\' || d == '{' || d == '}') {
    Byte(static_cast<unsigned char>(d));
    ++i_;
    return;
  }
  if (d == '\'') {
    const std::string hex = s_.substr(i_ + 1, 2);
    i_ = std::min(i_ + 3, s_.size());
    char* end = nullptr;
    const long byte = std::strtol(hex.c_str(), &end, 16);
    if (hex.size() == 2 && end == hex.c_str() + 2) Byte(static_cast<unsigned char>(byte));
    return;
  }
  if (!std::isalpha(static_cast<unsigned char>(d))) {
    ++i_;
    if (d == '~') {
      Text(QString(QChar(0x00A0)));
    } else if (d == '_') {
      Text(QString(QChar(0x2011)));
    } else if ((d == '\n' || d == '\r') && !Skipping()) {
      // A backslash before a line end is a paragraph end.
      ControlWord("par", false, 0);
    }
    return;
  }
  std::string word;
  while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) word += s_[i_++];
  bool hasParam = false;
  int param = 0;
  const size_t start = i_;
  if (i_ < s_.size() && (s_[i_] == '-' || std::isdigit(static_cast<unsigned char>(s_[i_])))) {
    ++i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    // Parameters are at most 32-bit; a longer digit run of a damaged file is clamped.
    param = static_cast<int>(std::clamp(std::strtoll(s_.substr(start, i_ - start).c_str(), nullptr, 10),
                                        -2147483647LL, 2147483647LL));
    hasParam = true;
  }
  if (i_ < s_.size() && s_[i_] == ' ') ++i_;
  ControlWord(word, hasParam, param);
}

void RtfReader::ControlWord(const std::string& word, bool hasParam, int param) {
  Group& g = groups_.back();
  if (word == "bin") {
    // Binary data (of a picture) that follows as raw bytes, which may hold braces.
    i_ += std::min(static_cast<size_t>(std::max(param, 0)), s_.size() - i_);
    return;
  }
  if (inColourTable_) {
    if (word == "red" || word == "green" || word == "blue")
      colourParts_[word == "red" ? 0 : word == "green" ? 1 : 2] = param;
    return;
  }
  if (g.fontTable) {
    if (word == "f") definedFont_ = param;
    else if (word == "fcharset") fontCharsets_[definedFont_] = param;
    else if (word == "cpg") fontCodePages_[definedFont_] = param;
    return;
  }
  if (word == "footnote" && !ParentSkips() && out_ == &main_) {
    // Footnotes (and endnotes) are gathered and follow the text.
    Flush();
    g.skip = false;
    g.format = QTextCharFormat();
    pendingSkip_ = 0;
    out_ = &notes_;
    noteDepth_ = groups_.size();
    textAlignment_ = alignment_;
    textInTable_ = inTable_;
    if (!notes_.firstBlock || !notes_.cursor.atStart()) Paragraph();
    return;
  }
  if (word == "shppict" && !ParentSkips()) {
    // The picture of the current form; its older form (\nonshppict) is skipped.
    g.skip = false;
    return;
  }
  if (g.skip) return;
  if (word == "fonttbl") {
    g.skip = true;
    g.fontTable = true;
  } else if (word == "colortbl") {
    g.skip = true;
    inColourTable_ = true;
  } else if (word == "pict") {
    ++report_.pictures;
    g.skip = true;
  } else if (word == "object" || word == "shp" || word == "do") {
    ++report_.objects;
    g.skip = true;
  } else if (word == "stylesheet" || word == "info" || word == "header" || word == "headerl" ||
             word == "headerr" || word == "headerf" || word == "footer" || word == "footerl" ||
             word == "footerr" || word == "footerf" || word == "fldinst" ||
             word == "nonshppict" || word == "footnote" || word == "ftnsep" ||
             word == "ftnsepc" || word == "aftnsep" || word == "aftnsepc") {
    g.skip = true;
  } else if (word == "ansi") {
    fileCodePage_ = 1252;
  } else if (word == "mac") {
    fileCodePage_ = 10000;
  } else if (word == "pc") {
    fileCodePage_ = 437;
  } else if (word == "pca") {
    fileCodePage_ = 850;
  } else if (word == "ansicpg") {
    if (param > 0) fileCodePage_ = param;
  } else if (word == "deff") {
    defaultFont_ = param;
  } else if (word == "f") {
    g.font = param;
  } else if (word == "par") {
    // In a table a cell's last paragraph ends with the cell; in a footnote
    // the last one with the note.
    if (inTable_ || out_ == &notes_) {
      Flush();
      out_->parPending = true;
    } else {
      Paragraph();
    }
  } else if (word == "cell" || word == "nestcell") {
    Flush();
    out_->parPending = false;
    cellGap_ = true;
  } else if (word == "row" || word == "nestrow") {
    out_->parPending = false;
    Paragraph();
  } else if (word == "intbl") {
    inTable_ = true;
  } else if (word == "pard") {
    alignment_ = Qt::AlignLeft;
    inTable_ = false;
  } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
    ResolvePar();
    Flush();
    alignment_ = word == "qc" ? Qt::AlignHCenter : word == "qr" ? Qt::AlignRight : Qt::AlignLeft;
    QTextBlockFormat b = out_->cursor.blockFormat();
    b.setAlignment(alignment_);
    out_->cursor.setBlockFormat(b);
  } else if (word == "line") {
    Text(QString(QChar(0x2028)));
  } else if (word == "tab") {
    Text("\t");
  } else if (word == "chftn") {
    // The footnote's number, in the text and again before the note.
    if (out_ == &main_) ++noteNumber_;
    Text(QString::number(std::max(noteNumber_, 1)));
  } else if (const char16_t symbol = SymbolWord(word)) {
    Text(QString(QChar(symbol)));
  } else if (word == "uc") {
    g.ucSkip = std::max(param, 0);
  } else if (word == "u") {
    Text(QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
    pendingSkip_ = g.ucSkip;
  } else {
    Flush();
    const bool on = !hasParam || param != 0;
    QTextCharFormat& f = g.format;
    if (word == "b") f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (word == "i") f.setFontItalic(on);
    else if (word == "ul") f.setFontUnderline(on);
    else if (word == "ulnone") f.setFontUnderline(false);
    else if (word == "strike") f.setFontStrikeOut(on);
    else if (word == "super") f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (word == "sub") f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (word == "nosupersub") f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    else if (word == "plain") {
      f = QTextCharFormat();
      g.font = -1;
    } else if (word == "cf" && param > 0 && static_cast<size_t>(param) < colours_.size())
      f.setForeground(colours_[static_cast<size_t>(param)]);
    else if (word == "cf" && param == 0)  // back to the automatic colour
      f.clearForeground();
    else if ((word == "highlight" || word == "cb") && param > 0 &&
             static_cast<size_t>(param) < colours_.size())
      f.setBackground(colours_[static_cast<size_t>(param)]);
    else if ((word == "highlight" || word == "cb") && param == 0)
      f.clearBackground();
  }
}

}  // namespace

RtfReadReport RtfToDocument(const QByteArray& data, QTextDocument& document) {
  document.clear();
  return RtfReader(data, document).Read();
}
