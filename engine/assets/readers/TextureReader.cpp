// Images (".png", ".jpg", ".jpeg", ".tga", ".bmp") as textures, with their filter and wrap modes
// from the import settings.
#include "engine/assets/AssetStore.h"
#include "engine/assets/Texture.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/assets/readers/ReaderSupport.h"

namespace engine {

namespace readers {

using namespace json_support;

bool IsImageExtension(const std::string& ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".bmp";
}

std::shared_ptr<Texture> ImageTexture(AssetFile& f, bool rememberNew) {
  auto tex = std::static_pointer_cast<Texture>(f.store.Cached("texture", f.file, {}));
  const Where& at = f.settingsAt;
  if (f.hasSettings)
    CheckKeys(f.settings, {"pixelsPerUnit", "pivot", "border", "filterMode", "wrapMode", "sprites"}, at,
              "image settings");
  if (tex) return tex;
  tex = Texture::Decode(f.bytes, f.name);
  if (const Json* m = Member(f.settings, "filterMode"))
    tex->set_filterMode(ReadEnumName<FilterMode>(
        *m, at.Key("filterMode"),
        {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}}));
  if (const Json* w = Member(f.settings, "wrapMode"))
    tex->set_wrapMode(ReadEnumName<TextureWrapMode>(
        *w, at.Key("wrapMode"),
        {{"Repeat", TextureWrapMode::Repeat}, {"Clamp", TextureWrapMode::Clamp}, {"Mirror", TextureWrapMode::Mirror}}));
  if (rememberNew) f.store.Remember("texture", f.file, {}, tex);
  return tex;
}

}  // namespace readers

AssetFileReader TextureReader() {
  return {"texture",
          {".png", ".jpg", ".jpeg", ".tga", ".bmp"},
          [](const TypeInfo& type) { return Texture::StaticType().IsA(type); },
          false,
          // The store remembers what this makes; a sprite of the same image finds it there.
          [](AssetFile& f) -> std::shared_ptr<Object> { return readers::ImageTexture(f, false); }};
}

}  // namespace engine
