// How the kernel measures one-line texts for the boxes of texts, flow texts
// and dimension labels: through the platform's font metrics, with one set of
// metrics kept per font (face, height, weight and style; the escapement does
// not change a text's extent), so that a box costs no font creation once its
// font has been met. Tests may install a measurer with fixed metrics.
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
// How many fonts the platform measurer has created since the last reset.
int64_t MeasuredFontsCreated();
