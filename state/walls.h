// Flags of the wall calculation that the kernel sets when wall outlines change,
// and the wall panel's background settings that new wall polygons take.
#pragma once
#include <cstdint>

// One byte per layer 1..64: 1 = the walls of that layer must be merged again.
inline uint8_t gWallsChanged[65] = {};
// 1 = merge the walls at the next full redraw.
inline uint8_t gWallRecalcPending = 0;
// 1 while wall merging runs; wall changes are then not marked.
inline uint8_t gWallMergeRunning = 0;
// "Hintergrund" and "Hintergrundfarbe für Mauern" of the wall panel, kept in
// the settings group "Stifte" as "Hintergrund" and "Hintergrundfarbe".
inline uint8_t gWallBackground = 0;
inline int32_t gWallBackgroundColour = 16776960;
// The architecture panel's choices the wall, niche and door tools read:
// niche (1) or slot (0) in mode 703, door hinged left (1) or right (0) in
// mode 704, and the reference side of a wall: 0 centre line, 1 and 2 the faces.
inline uint8_t gWallNiche = 0;
inline uint8_t gDoorHingeLeft = 0;
inline uint8_t gWallReferenceSide = 0;
