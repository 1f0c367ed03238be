// The layer tables that the layer commands and dialogs keep: the names of the
// 64 sub-layers of each of the 64 layers, the active sub-layer of every layer,
// and the two switches of the grey display of inactive layers and sub-layers.
#pragma once
#include <cstdint>
#include <string>

// Layer names, index 1..64; an empty name marks an unused slot.
inline std::string gLayerNames[65];
// [layer][sub-layer], both 1-based (index 0 unused). The named sub-layers of a
// layer occupy the slots from 1 upwards; an empty name marks an unused slot.
inline std::string gSubLayerNames[65][65];
// The sub-layer that is active on each layer (index 1..64).
inline uint8_t gActiveSubLayer[65] = {};
// "Inaktive Planteile grau darstellen": objects outside the current layer are grey.
inline uint8_t gGreyInactiveLayers = 0;
// Objects outside the active sub-layer of a layer with several sub-layers are grey.
inline uint8_t gGreyInactiveSubLayers = 0;
