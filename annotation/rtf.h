// Rich-text files: the editor's formatted text written as RTF and read back.
// What the editor formats survives the round trip: bold, italic, underline,
// strike-out, superscript, subscript, text and background colours and the
// paragraph alignment.
#pragma once
#include <QByteArray>

class QTextDocument;

// The document as an RTF file (code page 1252, other characters as \u).
QByteArray DocumentToRtf(const QTextDocument& document);
// Whether the data is RTF ("{\rtf" at its start).
bool IsRtf(const QByteArray& data);

// What reading an RTF file could not bring into the text.
struct RtfReadReport {
  int pictures = 0;  // pictures, which a text cannot hold
  int objects = 0;   // embedded objects and drawing shapes
  bool cut = false;       // the file ends inside a group: its rest is missing
  bool damaged = false;   // text goes on after the file's closing brace
};

// Replaces the document's contents with the RTF text. Table cells are kept
// apart by a blank and rows end their line; footnotes follow the text, each
// in its own paragraph after its number; characters of 8-bit code pages are
// read in the code page of their font (\fcharset, \cpg) or of the file
// (\ansicpg, \mac, \pc, \pca). Groups the editor does not know (styles,
// information, headers) are skipped; pictures and objects are counted.
RtfReadReport RtfToDocument(const QByteArray& data, QTextDocument& document);
