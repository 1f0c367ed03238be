// The drawing's texture and hatch lists.
#include "state/drawing.h"

#include <algorithm>

void AddDrawingHatchName(const std::string& name) {
  if (name.empty()) return;
  // The comparison is exact, so names differing in case are both kept.
  if (std::find(bildschraffurnamen.begin(), bildschraffurnamen.end(), name) != bildschraffurnamen.end())
    return;
  bildschraffurnamen.push_back(name);
}

void ClearDrawingLists() {
  // Names, pictures and count are emptied together because texture numbers index both lists.
  bildtexturnamen.clear();
  gTexturePictures.clear();
  gTextureCount = 0;
  bildschraffurnamen.clear();
}
