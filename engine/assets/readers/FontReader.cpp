// Font files (".ttf", ".otf"), at the size the import settings give.
#include "engine/assets/Font.h"
#include "engine/assets/readers/AssetFileReader.h"

namespace engine {

// Builds the table entry for font files. A request matches when Font is the requested type or
// derives from it, and one file gives one cached font whatever follows "#".
AssetFileReader FontReader() {
  return {"font",
          {".ttf", ".otf"},
          [](const TypeInfo& type) { return Font::StaticType().IsA(type); },
          false,
          [](AssetFile& f) -> std::shared_ptr<Object> {
            using namespace json_support;
            int size = Font::kDefaultSize;
            if (f.hasSettings) {
              CheckKeys(f.settings, {"fontSize"}, f.settingsAt, "font settings");
              // The bounds 1 to 4096 are applied to the wide integer, before the cast to int could
              // change its value.
              if (const Json* s = Member(f.settings, "fontSize"))
                size = static_cast<int>(ReadInteger(*s, f.settingsAt.Key("fontSize"), 1, 4096));
            }
            return Font::FromBytes(std::move(f.bytes), f.name, size);
          }};
}

}  // namespace engine
