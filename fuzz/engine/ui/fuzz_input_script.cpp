// Fuzz target for the scripted-input file format: any bytes either parse or raise FormatException.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Exception.h"
#include "engine/ui/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const engine::InputScript script =
        engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)script.lastFrame();
  } catch (const engine::FormatException&) {}
  return 0;
}
