// The clock the dry pass of the transform preview is timed by in the tests
// (SetPreviewTrialClock): it stands still unless a test moves it, so that
// whether a selection previews as outlines or as its frame never depends on
// how busy the machine is. The test entry point puts it in.
#pragma once
#include <cstdint>

inline int64_t gTestPreviewTicks = 0;
inline int64_t TestPreviewTicks() { return gTestPreviewTicks; }
