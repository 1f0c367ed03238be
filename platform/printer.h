// The default printer's printable page, as the main window compares it with
// the sheet at its first activation.
#pragma once
#include <functional>

namespace platform {

// The printable page of the default printer in millimetres (page pixels /
// pixels per inch x 25.4, not rounded). False when there is no printer or it
// cannot be asked; width and height are then left alone.
bool DefaultPrinterPageMillimetres(double& width, double& height);

// Replaces the printer query (tests); an empty function restores the real one.
using TPrinterPageQuery = std::function<bool(double& width, double& height)>;
void SetPrinterPageQuery(TPrinterPageQuery query);

}  // namespace platform
