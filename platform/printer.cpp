// The default printer's printable page through Qt's print support.
#include "platform/printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

TPrinterPageQuery& Query() {
  static TPrinterPageQuery query;
  return query;
}

bool RealPrinterPage(double& width, double& height) {
  try {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    if (dpiX <= 0 || dpiY <= 0) return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    width = page.width() / dpiX * 25.4;
    height = page.height() / dpiY * 25.4;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool DefaultPrinterPageMillimetres(double& width, double& height) {
  if (Query()) return Query()(width, height);
  return RealPrinterPage(width, height);
}

void SetPrinterPageQuery(TPrinterPageQuery query) { Query() = std::move(query); }

}  // namespace platform
