// Materials (".mat"): a shader name, blending, and the properties with their textures, which are
// references to other files.
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/assets/readers/ReaderSupport.h"

namespace engine {

namespace {

using namespace json_support;

// Takes a factor by name or by number. A number from 0 to 9 is cast straight to BlendFactor, so
// names and numbers agree only while this list follows the order of the enum's values.
BlendFactor ReadBlend(const Json& v, const Where& at) {
  return readers::ReadEnumName<BlendFactor>(v, at,
                                            {{"Zero", BlendFactor::Zero},
                                             {"One", BlendFactor::One},
                                             {"SrcColor", BlendFactor::SrcColor},
                                             {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
                                             {"SrcAlpha", BlendFactor::SrcAlpha},
                                             {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
                                             {"DstAlpha", BlendFactor::DstAlpha},
                                             {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
                                             {"DstColor", BlendFactor::DstColor},
                                             {"OneMinusDstColor", BlendFactor::OneMinusDstColor}});
}

// Parses the file as JSON and copies each key that is present into a new Material; an absent key
// leaves what the Material constructor set. The Where objects carry the file name and the key path
// down to each value, so that a failure can say where in the file it arose.
std::shared_ptr<Object> ReadMaterial(AssetFile& f) {
  Json doc = Parse(f.bytes, f.file);
  Where at(f.file);
  ReadObject(doc, at);
  // A new material property has to be added to this list as well as read below.
  CheckKeys(doc,
            {"shader", "renderQueue", "srcBlend", "dstBlend", "color", "mainTexture", "mainTextureOffset",
             "mainTextureScale", "textures", "colors", "floats", "vectors", "vectorArrays"},
            at, "a material");
  auto m = std::make_shared<Material>();
  m->set_name(f.name);
  // Turns a reference such as {"asset": "a.png"} into a texture by asking the store for that file,
  // so loading a material also loads the images it names. An explicit null gives no texture. The
  // dynamic cast also gives null when the store returns an object that is not a Texture.
  auto texture = [&](const Json& v, const Where& w) -> std::shared_ptr<Texture> {
    if (v.is_null()) return nullptr;
    ReadObject(v, w);
    CheckKeys(v, {"asset"}, w, "a texture reference");
    const Json* a = Member(v, "asset");
    if (!a) w.Fail("a texture reference needs {\"asset\": path}");
    return std::dynamic_pointer_cast<Texture>(
        f.store.ResolveAsset(ReadString(*a, w.Key("asset")), Texture::StaticType()));
  };
  // Reused by the lookups below: each condition assigns the result of Member and tests it for
  // null, hence the doubled parentheses.
  const Json* v = nullptr;
  if ((v = Member(doc, "shader"))) m->set_shader(ReadString(*v, at.Key("shader")));
  if ((v = Member(doc, "renderQueue")))
    m->set_renderQueue(static_cast<int>(ReadInteger(*v, at.Key("renderQueue"), -1, 5000)));
  if ((v = Member(doc, "srcBlend"))) m->set_srcBlend(ReadBlend(*v, at.Key("srcBlend")));
  if ((v = Member(doc, "dstBlend"))) m->set_dstBlend(ReadBlend(*v, at.Key("dstBlend")));
  if ((v = Member(doc, "color"))) m->set_color(ReadMath(*v, FieldType::Color, at.Key("color")).As<Color>());
  if ((v = Member(doc, "mainTexture"))) m->set_mainTexture(texture(*v, at.Key("mainTexture")));
  if ((v = Member(doc, "mainTextureOffset")))
    m->set_mainTextureOffset(ReadMath(*v, FieldType::Vector2, at.Key("mainTextureOffset")).As<Vector2>());
  if ((v = Member(doc, "mainTextureScale")))
    m->set_mainTextureScale(ReadMath(*v, FieldType::Vector2, at.Key("mainTextureScale")).As<Vector2>());
  if ((v = Member(doc, "textures"))) {
    Where tat = at.Key("textures");
    // The keys here are property names chosen by the file, so only the object under each one has a
    // fixed set of keys. Texture, offset and scale are applied independently; an entry may give an
    // offset and no texture.
    for (auto& [prop, t] : ReadObject(*v, tat).items()) {
      Where p = tat.Key(prop);
      ReadObject(t, p);
      CheckKeys(t, {"texture", "offset", "scale"}, p, "a texture property");
      if (const Json* x = Member(t, "texture")) m->SetTexture(prop, texture(*x, p.Key("texture")));
      if (const Json* x = Member(t, "offset"))
        m->SetTextureOffset(prop, ReadMath(*x, FieldType::Vector2, p.Key("offset")).As<Vector2>());
      if (const Json* x = Member(t, "scale"))
        m->SetTextureScale(prop, ReadMath(*x, FieldType::Vector2, p.Key("scale")).As<Vector2>());
    }
  }
  // Colours, floats and vectors share one shape, an object from property name to value. The
  // property name is added to the location, so an error points at the single bad entry.
  if ((v = Member(doc, "colors")))
    for (auto& [prop, c] : ReadObject(*v, at.Key("colors")).items())
      m->SetColor(prop, ReadMath(c, FieldType::Color, at.Key("colors").Key(prop)).As<Color>());
  if ((v = Member(doc, "floats")))
    for (auto& [prop, x] : ReadObject(*v, at.Key("floats")).items())
      m->SetFloat(prop, ReadFloat(x, at.Key("floats").Key(prop)));
  if ((v = Member(doc, "vectors")))
    for (auto& [prop, x] : ReadObject(*v, at.Key("vectors")).items())
      m->SetVector(prop, ReadMath(x, FieldType::Vector4, at.Key("vectors").Key(prop)).As<Vector4>());
  if ((v = Member(doc, "vectorArrays"))) {
    for (auto& [prop, list] : ReadObject(*v, at.Key("vectorArrays")).items()) {
      Where p = at.Key("vectorArrays").Key(prop);
      std::vector<Vector4> values;
      // ReadArray runs in the loop condition, before the first list[i], so the value is checked to
      // be an array even when it holds nothing. An empty array still reaches SetVectorArray, as an
      // empty list.
      for (size_t i = 0; i < ReadArray(list, p).size(); ++i)
        values.push_back(ReadMath(list[i], FieldType::Vector4, p.Index(i)).As<Vector4>());
      m->SetVectorArray(prop, std::move(values));
    }
  }
  return m;
}

}  // namespace

// Builds the table entry for materials. A request matches when Material is the requested type or
// derives from it.
AssetFileReader MaterialReader() {
  return {"material",
          {".mat"},
          [](const TypeInfo& type) { return Material::StaticType().IsA(type); },
          false,
          &ReadMaterial};
}

}  // namespace engine
