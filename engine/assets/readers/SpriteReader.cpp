// Images as sprites: the whole image, or one named sprite of the sheet the import settings
// describe ("sheet.png#name"; an unnamed load takes the sheet's first sprite).
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/assets/readers/ReaderSupport.h"

namespace engine {

namespace {

using namespace json_support;

// Makes a sprite over the image's shared texture. ImageTexture is told to remember a new texture
// because the store caches this reader's result as a sprite; a later load of the same image as a
// texture or another sprite then reuses it.
std::shared_ptr<Object> ReadSprite(AssetFile& f) {
  std::shared_ptr<Texture> tex = readers::ImageTexture(f, true);
  const Where& mat = f.settingsAt;
  const Json& settings = f.settings;
  float ppu = 100.0f;
  Vector2 pivot(0.5f, 0.5f);
  Vector4 border;
  if (const Json* p = Member(settings, "pixelsPerUnit")) {
    ppu = ReadFloat(*p, mat.Key("pixelsPerUnit"));
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(ppu > 0)) mat.Key("pixelsPerUnit").Fail("must be above 0");
  }
  if (const Json* p = Member(settings, "pivot"))
    pivot = ReadMath(*p, FieldType::Vector2, mat.Key("pivot")).As<Vector2>();
  if (const Json* b = Member(settings, "border"))
    border = ReadMath(*b, FieldType::Vector4, mat.Key("border")).As<Vector4>();
  const Json* sheet = Member(settings, "sprites");
  if (!sheet) {
    // Without a sheet the only sprite is the whole image, named after the file: "hero.png" and
    // "hero.png#hero" both give it, "hero.png#arm" gives null.
    if (!f.sub.empty() && f.sub != f.name) return nullptr;
    auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                 pivot, ppu, border);
    sprite->set_name(f.name);
    return sprite;
  }
  Where sat = mat.Key("sprites");
  ReadArray(*sheet, sat);
  // The first entry that matches wins, so a duplicate name further down is never reached, and
  // entries after the match are not checked.
  for (size_t i = 0; i < sheet->size(); ++i) {
    Where si = sat.Index(i);
    const Json& s = ReadObject((*sheet)[i], si);
    CheckKeys(s, {"name", "rect", "pivot", "border"}, si, "a sprite");
    const Json* n = Member(s, "name");
    const Json* r = Member(s, "rect");
    if (!n || !r) si.Fail("a sprite needs \"name\" and \"rect\"");
    const std::string& spriteName = ReadString(*n, si.Key("name"));
    if (!f.sub.empty() && spriteName != f.sub) continue;
    Rect topLeft = ReadMath(*r, FieldType::Rect, si.Key("rect")).As<Rect>();
    // Sheets give rectangles from the image's top-left corner, as image editors show them.
    Rect rect(topLeft.x, static_cast<float>(tex->height()) - topLeft.y - topLeft.height, topLeft.width, topLeft.height);
    // The pivot and border at the top of the settings serve as defaults that a sheet entry may
    // override; pixelsPerUnit holds for the whole sheet.
    Vector2 sp = pivot;
    Vector4 sb = border;
    if (const Json* p = Member(s, "pivot")) sp = ReadMath(*p, FieldType::Vector2, si.Key("pivot")).As<Vector2>();
    if (const Json* b = Member(s, "border")) sb = ReadMath(*b, FieldType::Vector4, si.Key("border")).As<Vector4>();
    auto sprite = Sprite::Create(tex, rect, sp, ppu, sb);
    sprite->set_name(spriteName);
    return sprite;
  }
  // The sheet is empty or has no sprite of the name asked for.
  return nullptr;
}

}  // namespace

// Only a request for exactly Sprite matches, unlike TextureReader, which also serves the base
// types of Texture. keyedBySub is true because each name after "#" is a different object.
AssetFileReader SpriteReader() {
  return {"sprite",
          {".png", ".jpg", ".jpeg", ".tga", ".bmp"},
          [](const TypeInfo& type) { return type == Sprite::StaticType(); },
          true,
          &ReadSprite};
}

}  // namespace engine
