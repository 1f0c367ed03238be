// Wall merging: the painted lines of the walls of one layer are derived anew
// from the walls' outline lines, so that walls that meet form clean
// junctions (miter, bevel for very acute corners, flush T-joint) and free
// ends are closed; painted lines are cut where they run through another wall
// or lie on a longer line.
#pragma once
#include <cstdint>

// Merges the walls of layer 1..64. A failure shows "Testwert: " with the
// step label and leaves the drawing as it was; the current layer, sub-layer,
// colour, pen and line style are the same afterwards.
void Verschmelzen(uint8_t layer);
