// libFuzzer target for unpacking a packed library: whatever the entries say,
// nothing may be written outside the library's folder, and a file the folder
// holds already is never written over (see import_fuzz.h).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/symbolkonverter.h"

static bool Unpack(const std::string& path, const std::string&) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::filesystem::path outside = folder.parent_path();
  const std::filesystem::path guard = folder / "Tür.krs";
  std::ofstream(guard, std::ios::binary) << "bleibt";
  const auto before = std::distance(std::filesystem::directory_iterator(outside), {});
  auspacken(0, folder.string());
  if (std::distance(std::filesystem::directory_iterator(outside), {}) != before) {
    std::fprintf(stderr, "an entry left the library's folder\n");
    std::abort();
  }
  std::ifstream kept(guard, std::ios::binary);
  if (std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()) != "bleibt") {
    std::fprintf(stderr, "an entry was written over a file of the folder\n");
    std::abort();
  }
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != "Symbole.krk") std::filesystem::remove_all(e.path());
  return false;
}
#define KELVORA_IMPORT_FUZZ_NAME "Symbole.krk"
#define KELVORA_IMPORT_FUZZ_READ Unpack
#include "import_fuzz.h"
