// Any bytes as a headless script: parsed, or refused with a ScriptError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    app::parse_script(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const app::ScriptError&) {
  }
  return 0;
}
