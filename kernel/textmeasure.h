// How the kernel measures one-line texts for the boxes of texts, flow texts
// and dimension labels: through the platform's font metrics of the face and
// style at one reference size, scaled to the text's size (the height, the
// escapement and the lines under or through letters do not load another
// font), so that a box costs no font creation once its face and style have
// been met. Tests may install a measurer with fixed metrics.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/fonts.h"

using TextMeasurer =
    std::function<platform::TextSize(const platform::FontSpec& font, std::string_view utf8)>;

// Width and height (ascent + descent) of the text in the font, as the
// drawing area's canvas measures them.
platform::TextSize MeasureText(const platform::FontSpec& font, std::string_view utf8);
// Installs a measurer in place of the platform's metrics; an empty one
// restores them.
void SetTextMeasurer(TextMeasurer measurer);
// Restores the platform's metrics and forgets the kept fonts.
void ResetTextMeasurer();
// How many fonts (faces and styles) the platform measurer keeps since the
// last reset.
int64_t MeasuredFontsCreated();
