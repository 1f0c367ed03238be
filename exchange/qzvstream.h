// The qzv stream reader: the qzv text that the layer import dialog writes
// becomes new layers of the open drawing, after the layers it already uses.
#pragma once
#include <cstdint>
#include <string>

// The program pen nearest to the width of each of the stream's pens 1..24;
// kept between imports (an entry a stream does not fill keeps its value).
inline uint8_t gQzvImportPens[25] = {};
// "Blattformat ignorieren" of the import dialog: the sheet does not grow.
inline bool gQzvIgnoreSheetFormat = true;
inline constexpr const char* kQzvStreamUnreadable = "Stream konnte nicht gelesen werden!";

// Reads the stream into the drawing as one undo step. Pictures named in the
// stream that do not exist are looked up in pictureFolder. A stream that does
// not begin with "QZ" shows kQzvStreamUnreadable; a damaged stream is rolled
// back with a message. Either way the drawing stays as it was and the result
// is false.
bool ReadQzvStream(const std::string& stream, const std::string& pictureFolder = std::string());
