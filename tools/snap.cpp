// The snap engine. Until it is built every position snaps to itself.
#include "tools/snap.h"

void SnapPoint(int x, int y, double& outX, double& outY) {
  outX = x;
  outY = y;
}
