// Libraries that only one command needs are opened when it first runs, not
// linked: a linked library, and all it depends on, is loaded at every start.
#pragma once
#include <QLibrary>

namespace platform {

// Sets `function` to the library's function `name` (loading the library if
// it is not yet); false when the library or the function is missing.
template <class Function>
bool ResolveFunction(QLibrary& library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(library.resolve(name));
  return function != nullptr;
}

}  // namespace platform
