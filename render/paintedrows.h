// A canvas that paints nothing and notes the rows its drawing would touch.
// A full redraw shared out in bands runs the painters of objects whose
// extent is not known ahead (dimensions with their labels) on it once, so
// that each such object goes only to the bands it really paints on.
#pragma once
#include <memory>

namespace platform {
class Canvas;
}

class TPaintedRows {
 public:
  // A surface of the size of the target the rows are meant for.
  TPaintedRows(int width, int height);
  ~TPaintedRows();
  TPaintedRows(const TPaintedRows&) = delete;
  TPaintedRows& operator=(const TPaintedRows&) = delete;

  int Width() const;
  int Height() const;
  platform::Canvas& Canvas();
  // Forgets the rows noted so far.
  void Clear();
  // The rows noted since Clear (pixel positions, top above bottom, not cut
  // to the target); false when nothing was drawn.
  bool Rows(double& top, double& bottom) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
