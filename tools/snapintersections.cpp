// The intersection passes of the snap engine. Until they are built they offer
// no candidates: the search goes on with the fixed candidates.
#include "tools/snap.h"

void SnapToLineArcIntersections(double&, double&, double, double) {}
void SnapToPolygonEdgeIntersections(double&, double&, double, double) {}
