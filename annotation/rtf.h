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
// Replaces the document's contents with the RTF text; groups the editor
// does not know (fonts, styles, pictures, information) are skipped.
void RtfToDocument(const QByteArray& data, QTextDocument& document);
