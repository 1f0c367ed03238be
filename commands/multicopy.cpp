// The multiple copies. Linear and matrix copies are the kernel's; radial and
// rotated copies are made here, each copy from the one before, so that copy i
// stands i steps from the sources.
#include "commands/multicopy.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "settings/copydialogs.h"
#include "state/multicopy.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

double RadialCopyAngle(int32_t& count, bool fullCircle, double typedAngle) {
  // count is passed by reference: a value out of range comes back to the caller as 0, which the
  // copy command takes as nothing to do.
  if (count < 1 || count > 1000) count = 0;
  if (count == 0) return 0.0;
  // The source takes one place on the circle itself: 5 copies give 360 / 6 = 60 degrees.
  if (fullCircle) return 360.0 / (count + 1);
  // fmod keeps the sign, so negative angles need the extra turn: -90 becomes 270, and 450 becomes
  // 90. A full 360 becomes 0, which RadialCopyCommand refuses.
  double a = std::fmod(typedAngle, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

void LinearCopyCommand(const TLinearCopyValues& v) {
  if (v.count <= 0 || gSelectionPresent != 1) return;
  BeginUndoStep();
  double dx = v.dx, dy = v.dy;
  const float r = gCoordinateRotation;
  if (r != 0.0f) {
    // The step is given along the user's rotated axes.
    dx = v.dx * CosDeg(r) - v.dy * CosDeg(r + 90.0f);
    // Uses v.dx, since dx has already been overwritten. At r = 90 a step of (10, 0) becomes (0,
    // -10), and (0, 10) becomes (10, 0).
    dy = -v.dx * SinDeg(r) + v.dy * SinDeg(r + 90.0f);
  }
  CopySelectionLinear(v.count, dx, dy);
  FullRedraw();
}

void MatrixCopyCommand(const TMatrixCopyValues& v) {
  if ((v.columns <= 0 && v.rows <= 0) || gSelectionPresent != 1) return;
  BeginUndoStep();
  // One direction may be empty as long as the other has copies; a negative count is passed on as
  // 0.
  CopySelectionMatrix(std::max(v.columns, 0), std::max(v.rows, 0), v.dx, v.dy);
  FullRedraw();
}

void RadialCopyCommand(const TRadialCopyValues& v, bool rotation) {
  // Nothing to copy, nothing to undo: no step is opened.
  if (v.count <= 0 || !(v.angle > 0.0) || gSelectionPresent != 1) {
    gDrawingMode = kModeSelect;
    return;
  }
  // The extents must be current before the default centre and the first copy's centre are taken
  // from them.
  ComputeSelectionExtents();
  double a = 0, b = 0;
  switch (v.centre) {
    case 1:
      a = gReferencePointX * gZoom;
      b = gReferencePointY * gZoom;
      break;
    case 2:
      a = gUserOriginX;
      b = gUserOriginY;
      break;
    default:
      a = (gSelectionMinX + gSelectionMaxX) / 2.0;
      b = (gSelectionMinY + gSelectionMaxY) / 2.0;
      break;
  }
  const double w = v.angle + gCoordinateRotation;
  const double s = std::sin(w * std::numbers::pi / 180.0), c = std::cos(w * std::numbers::pi / 180.0);
  // A leftover abort flag would end the loop after its first copy.
  gRasterAbort = 0;
  BeginUndoStep();
  SaveSelection();
  {
    TProgressGauge gauge(rotation ? gStatusMultiCopyRotation : gStatusMultiCopyRadial);
    // The sources are listed once before copying; from the second copy on, the previous range is
    // duplicated instead.
    const std::vector<int32_t> sources = editing::SelectedObjects();
    // Radial copies are translations of the sources: the centre of copy i
    // follows from the centre of copy i - 1, with no walk over the drawing.
    double cx = (gSelectionMinX + gSelectionMaxX) / 2.0, cy = (gSelectionMinY + gSelectionMaxY) / 2.0;
    editing::TCopyRange copies;
    for (int32_t i = 1; i <= v.count; ++i) {
      gauge.Show(static_cast<double>(i) / v.count);
      copies = i == 1 ? editing::DuplicateObjects(sources) : editing::DuplicateRange(copies);
      if (rotation) {
        // The range already stands at the previous copy's angle, so one more step is enough: with
        // w = 30 the third copy stands at 90 degrees.
        editing::RotateRange(copies, a, b, w);
      } else {
        // Only the centre is turned about (a, b), and the range is moved by the difference, which
        // keeps its orientation. About (0, 0) with w = 90, a centre at (10, 0) goes to (0, -10), a
        // move of (-10, -10).
        const double nx = a + (cx - a) * c + (cy - b) * s;
        const double ny = b - (cx - a) * s + (cy - b) * c;
        editing::MoveRange(copies, nx - cx, ny - cy);
        cx = nx;
        cy = ny;
      }
      // Tested after a copy is complete, so an abort leaves whole copies, all within the one undo
      // step.
      if (gRasterAbort == 1) break;
    }
  }
  RestoreSelection();
  ComputeSelectionExtents();
  if (gInputPointGripsShown == 1) gSelectionPresent = 0;
  FullRedraw();
  Host().pfeilaktiv();
  gExpectPoint1 = 1;
  gDrawingMode = kModeSelect;
}

void Linear1Click() {
  if (!RunLinearCopyDialog()) return;
  LinearCopyCommand({gLinearCopyCount, gLinearOffsetX, gLinearOffsetY});
}

void Matrix1Click() {
  if (!RunMatrixCopyDialog()) return;
  MatrixCopyCommand({gMatrixCopyCountX, gMatrixCopyCountY, gMatrixOffsetX, gMatrixOffsetY});
}

namespace {
void RunRadial(bool rotation) {
  const int saved = gDrawingMode;
  gDrawingMode = rotation ? kModeCopyRotation : kModeCopyRadial;
  const std::string& label = rotation ? gLabelMultiCopyRotation : gLabelMultiCopyRadial;
  const bool ok = RunRadialCopyDialog(!label.empty()      ? label
                                      : rotation ? "Mehrfachkopie Rotation"
                                                 : "Mehrfachkopie radial");
  // The copy mode holds only while the dialog runs; RadialCopyCommand itself ends in kModeSelect
  // on both of its paths.
  gDrawingMode = saved;
  TRadialCopyValues v;
  // After a cancelled dialog v keeps its count of 0. The command is still called, makes no copy
  // and only sets the selection mode.
  if (ok) v = {gRadialCopyCount, gRadialCopyAngle, gRadialCentreChoice};
  RadialCopyCommand(v, rotation);
}
}  // namespace

void Radial1Click() { RunRadial(false); }
void Rotieren2Click() { RunRadial(true); }
