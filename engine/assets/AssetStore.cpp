#include "engine/assets/AssetStore.h"

#include <algorithm>

#include "engine/assets/AssetReaders.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/JsonSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/assets/ZipArchive.h"
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/base/Utf.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

using namespace json_support;

std::string LowerExtension(const std::string& file) { return ToLower(Path::GetExtension(file)); }

bool IsImage(const std::string& ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".bmp";
}
bool IsFontFile(const std::string& ext) { return ext == ".ttf" || ext == ".otf"; }
bool IsAudio(const std::string& ext) { return ext == ".wav" || ext == ".ogg" || ext == ".mp3"; }

void SplitSub(const std::string& path, std::string& file, std::string& sub) {
  auto hash = path.find('#');
  file = hash == std::string::npos ? path : path.substr(0, hash);
  sub = hash == std::string::npos ? std::string() : path.substr(hash + 1);
}

template <class E>
E ReadEnumName(const Json& v, const Where& at, std::initializer_list<std::pair<const char*, E>> names) {
  if (v.is_string()) {
    for (auto& [n, e] : names)
      if (v.get_ref<const std::string&>() == n) return e;
    std::string list;
    for (auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    at.Fail("unknown value \"" + v.get<std::string>() + "\" (expected one of " + list + ")");
  }
  return static_cast<E>(ReadInteger(v, at, 0, static_cast<std::int64_t>(names.size()) - 1));
}

BlendFactor ReadBlend(const Json& v, const Where& at) {
  return ReadEnumName<BlendFactor>(v, at,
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

}  // namespace

std::optional<AssetStore::Kind> AssetStore::KindFor(const std::string& file, const TypeInfo& type) const {
  const std::string ext = LowerExtension(file);
  if (ext == ".meta") return std::nullopt;
  auto wants = [&](const TypeInfo& t) { return t.IsA(type); };  // the made kind satisfies `type`
  if (ext == ".prefab" && (wants(Node::StaticType()) || type.IsA(Component::StaticType()))) return Kind::Template;
  if (IsImage(ext) && wants(Texture::StaticType())) return Kind::Texture;
  if (IsImage(ext) && type == Sprite::StaticType()) return Kind::Sprite;
  if (IsFontFile(ext) && wants(Font::StaticType())) return Kind::Font;
  if (IsAudio(ext) && wants(AudioClip::StaticType())) return Kind::Audio;
  if (ext == ".mat" && wants(Material::StaticType())) return Kind::Material;
  if (ext == ".mesh" && wants(Mesh::StaticType())) return Kind::Mesh;
  if (ext == ".scene") return std::nullopt;  // scenes load through the scene manager
  if (const AssetReader* reader = FindAssetReader(file); reader && wants(*reader->type)) return Kind::Registered;
  if (type == TextAsset::StaticType() || type == Object::StaticType()) return Kind::Text;
  return std::nullopt;
}

bool AssetStore::HasPath(const std::string& path) const {
  std::string file, sub;
  SplitSub(path, file, sub);
  return HasFile(file);
}

std::shared_ptr<Object> AssetStore::LoadPath(const std::string& path, const TypeInfo& type) {
  std::string file, sub;
  SplitSub(path, file, sub);
  auto kind = KindFor(file, type);
  if (!kind || !HasFile(file)) return nullptr;
  std::shared_ptr<Object> obj = Cached(*kind, file, *kind == Kind::Sprite ? sub : std::string());
  if (!obj) {
    obj = Make(*kind, file, sub);
    if (!obj) return nullptr;
  }
  if (*kind == Kind::Template && type.IsA(Component::StaticType())) {
    // The handle owns the template and the component: while anyone holds the component, the
    // template lives, so the same path keeps giving this component whatever kind it is asked for;
    // and a component destroyed meanwhile stays readable as destroyed instead of being freed.
    Component* c = static_cast<Node*>(obj.get())->GetComponent(type);
    if (!c) return nullptr;
    struct Holder {
      std::shared_ptr<Object> node, component;
    };
    // One handle per component while it lives, so scripts holding it see one object.
    std::weak_ptr<Object>& cached = m_ComponentHandles[c];
    if (auto handle = cached.lock()) return handle;
    auto holder = std::make_shared<Holder>(Holder{obj, c->SharedFromThis<Object>()});
    std::shared_ptr<Object> handle(holder, c);
    cached = handle;
    return handle;
  }
  return obj->Is(type) ? obj : nullptr;
}

std::shared_ptr<Object> AssetStore::ResolveAsset(const std::string& path, const TypeInfo& type) {
  if (HasPath(path)) return LoadPath(path, type);
  return ResolveElsewhere(path, type);
}

std::shared_ptr<Object> AssetStore::Cached(Kind kind, const std::string& file, const std::string& sub) const {
  auto it = m_Cache.find({static_cast<int>(kind), file, sub});
  if (it == m_Cache.end()) return nullptr;
  auto obj = it->second.lock();
  return obj && obj->alive() ? obj : nullptr;
}

void AssetStore::Remember(Kind kind, const std::string& file, const std::string& sub,
                          const std::shared_ptr<Object>& obj) {
  m_Cache[{static_cast<int>(kind), file, sub}] = obj;
  m_Made.push_back(obj);
  // What was made and has died since is let go now and then: an asset loaded again and again (a
  // prefab instantiated on every tap) would otherwise keep every dead copy's memory (a weak
  // pointer holds the block it was made in) and the lists would grow without end.
  if (m_Made.size() >= m_PruneAt) {
    Prune();
    m_PruneAt = std::max<std::size_t>(kFirstPrune, m_Made.size() * 2);
  }
}

std::optional<std::vector<std::uint8_t>> AssetStore::ReadMeta(const std::string& file) const {
  if (!HasFile(file + ".meta")) return std::nullopt;
  return ReadFile(file + ".meta");
}

std::shared_ptr<Object> AssetStore::Make(Kind kind, const std::string& file, const std::string& sub) {
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  const std::string name = Path::GetFileNameWithoutExtension(file);
  auto meta = ReadMeta(file);
  Json settings = meta ? Parse(*meta, file + ".meta") : Json::object();
  const Where mat(file + ".meta");
  if (meta) ReadObject(settings, mat);

  switch (kind) {
    case Kind::Registered: {
      const AssetReader* reader = FindAssetReader(file);
      if (!reader) return nullptr;
      std::shared_ptr<Object> obj;
      try {
        obj = reader->read(file, *bytes);
      } catch (const InvalidDataException& e) {
        const std::string what = e.what();
        // Readers usually name the file themselves.
        if (what.rfind(file, 0) == 0) throw;
        throw InvalidDataException(file + ": " + what);
      }
      if (obj) Remember(kind, file, {}, obj);
      return obj;
    }
    case Kind::Template: {
      auto root = TemplateReader::ReadTemplate(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file, this);
      Remember(kind, file, {}, root);
      return root;
    }
    case Kind::Texture:
    case Kind::Sprite: {
      std::shared_ptr<Texture> tex = std::static_pointer_cast<Texture>(Cached(Kind::Texture, file, {}));
      if (meta)
        CheckKeys(settings, {"pixelsPerUnit", "pivot", "border", "filterMode", "wrapMode", "sprites"}, mat,
                  "image settings");
      if (!tex) {
        tex = Texture::Decode(*bytes, name);
        if (const Json* f = Member(settings, "filterMode"))
          tex->set_filterMode(ReadEnumName<FilterMode>(*f, mat.Key("filterMode"),
                                                       {{"Point", FilterMode::Point},
                                                        {"Bilinear", FilterMode::Bilinear},
                                                        {"Trilinear", FilterMode::Trilinear}}));
        if (const Json* w = Member(settings, "wrapMode"))
          tex->set_wrapMode(ReadEnumName<TextureWrapMode>(*w, mat.Key("wrapMode"),
                                                          {{"Repeat", TextureWrapMode::Repeat},
                                                           {"Clamp", TextureWrapMode::Clamp},
                                                           {"Mirror", TextureWrapMode::Mirror}}));
        Remember(Kind::Texture, file, {}, tex);
      }
      if (kind == Kind::Texture) return tex;
      float ppu = 100.0f;
      Vector2 pivot(0.5f, 0.5f);
      Vector4 border;
      if (const Json* p = Member(settings, "pixelsPerUnit")) {
        ppu = ReadFloat(*p, mat.Key("pixelsPerUnit"));
        if (!(ppu > 0)) mat.Key("pixelsPerUnit").Fail("must be above 0");
      }
      if (const Json* p = Member(settings, "pivot"))
        pivot = ReadMath(*p, FieldType::Vector2, mat.Key("pivot")).As<Vector2>();
      if (const Json* b = Member(settings, "border"))
        border = ReadMath(*b, FieldType::Vector4, mat.Key("border")).As<Vector4>();
      const Json* sheet = Member(settings, "sprites");
      if (!sheet) {
        if (!sub.empty() && sub != name) return nullptr;
        auto sprite = Sprite::Create(
            tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), pivot, ppu, border);
        sprite->set_name(name);
        Remember(Kind::Sprite, file, sub, sprite);
        return sprite;
      }
      Where sat = mat.Key("sprites");
      ReadArray(*sheet, sat);
      for (size_t i = 0; i < sheet->size(); ++i) {
        Where si = sat.Index(i);
        const Json& s = ReadObject((*sheet)[i], si);
        CheckKeys(s, {"name", "rect", "pivot", "border"}, si, "a sprite");
        const Json* n = Member(s, "name");
        const Json* r = Member(s, "rect");
        if (!n || !r) si.Fail("a sprite needs \"name\" and \"rect\"");
        const std::string& spriteName = ReadString(*n, si.Key("name"));
        // An unnamed load takes the sheet's first sprite.
        if (!sub.empty() && spriteName != sub) continue;
        Rect topLeft = ReadMath(*r, FieldType::Rect, si.Key("rect")).As<Rect>();
        // Sheets give rectangles from the image's top-left corner, as image editors show them.
        Rect rect(topLeft.x, static_cast<float>(tex->height()) - topLeft.y - topLeft.height, topLeft.width,
                  topLeft.height);
        Vector2 sp = pivot;
        Vector4 sb = border;
        if (const Json* p = Member(s, "pivot")) sp = ReadMath(*p, FieldType::Vector2, si.Key("pivot")).As<Vector2>();
        if (const Json* b = Member(s, "border")) sb = ReadMath(*b, FieldType::Vector4, si.Key("border")).As<Vector4>();
        auto sprite = Sprite::Create(tex, rect, sp, ppu, sb);
        sprite->set_name(spriteName);
        Remember(Kind::Sprite, file, sub, sprite);
        return sprite;
      }
      return nullptr;
    }
    case Kind::Font: {
      int size = Font::kDefaultSize;
      if (meta) {
        CheckKeys(settings, {"fontSize"}, mat, "font settings");
        if (const Json* s = Member(settings, "fontSize"))
          size = static_cast<int>(ReadInteger(*s, mat.Key("fontSize"), 1, 4096));
      }
      auto font = Font::FromBytes(std::move(*bytes), name, size);
      Remember(kind, file, {}, font);
      return font;
    }
    case Kind::Audio: {
      AudioClipLoadType type = AudioClipLoadType::DecompressOnLoad;
      float length = 0;
      if (meta) {
        CheckKeys(settings, {"loadType", "length"}, mat, "audio settings");
        if (const Json* t = Member(settings, "loadType"))
          type = ReadEnumName<AudioClipLoadType>(*t, mat.Key("loadType"),
                                                 {{"DecompressOnLoad", AudioClipLoadType::DecompressOnLoad},
                                                  {"CompressedInMemory", AudioClipLoadType::CompressedInMemory},
                                                  {"Streaming", AudioClipLoadType::Streaming}});
        if (const Json* l = Member(settings, "length")) length = ReadFloat(*l, mat.Key("length"));
      }
      std::shared_ptr<AudioClip> clip;
      if (type == AudioClipLoadType::Streaming && archive())
        clip = AudioClip::Streaming(name, archive(), file, length);
      else
        clip = AudioClip::FromBytes(name, std::move(*bytes), type, length);
      Remember(kind, file, {}, clip);
      return clip;
    }
    case Kind::Material: {
      Json doc = Parse(*bytes, file);
      Where at(file);
      ReadObject(doc, at);
      CheckKeys(doc,
                {"shader", "renderQueue", "srcBlend", "dstBlend", "color", "mainTexture", "mainTextureOffset",
                 "mainTextureScale", "textures", "colors", "floats", "vectors", "vectorArrays"},
                at, "a material");
      auto m = std::make_shared<Material>();
      m->set_name(name);
      auto texture = [&](const Json& v, const Where& w) -> std::shared_ptr<Texture> {
        if (v.is_null()) return nullptr;
        ReadObject(v, w);
        CheckKeys(v, {"asset"}, w, "a texture reference");
        const Json* a = Member(v, "asset");
        if (!a) w.Fail("a texture reference needs {\"asset\": path}");
        return std::dynamic_pointer_cast<Texture>(ResolveAsset(ReadString(*a, w.Key("asset")), Texture::StaticType()));
      };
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
      if ((v = Member(doc, "colors")))
        for (auto& [prop, c] : ReadObject(*v, at.Key("colors")).items())
          m->SetColor(prop, ReadMath(c, FieldType::Color, at.Key("colors").Key(prop)).As<Color>());
      if ((v = Member(doc, "floats")))
        for (auto& [prop, f] : ReadObject(*v, at.Key("floats")).items())
          m->SetFloat(prop, ReadFloat(f, at.Key("floats").Key(prop)));
      if ((v = Member(doc, "vectors")))
        for (auto& [prop, x] : ReadObject(*v, at.Key("vectors")).items())
          m->SetVector(prop, ReadMath(x, FieldType::Vector4, at.Key("vectors").Key(prop)).As<Vector4>());
      if ((v = Member(doc, "vectorArrays"))) {
        for (auto& [prop, list] : ReadObject(*v, at.Key("vectorArrays")).items()) {
          Where p = at.Key("vectorArrays").Key(prop);
          std::vector<Vector4> values;
          for (size_t i = 0; i < ReadArray(list, p).size(); ++i)
            values.push_back(ReadMath(list[i], FieldType::Vector4, p.Index(i)).As<Vector4>());
          m->SetVectorArray(prop, std::move(values));
        }
      }
      Remember(kind, file, {}, m);
      return m;
    }
    case Kind::Mesh: {
      Json doc = Parse(*bytes, file);
      Where at(file);
      ReadObject(doc, at);
      CheckKeys(doc, {"vertices", "uv", "colors", "triangles"}, at, "a mesh");
      auto mesh = std::make_shared<Mesh>();
      mesh->set_name(name);
      auto list = [&](const char* key, FieldType type, auto fn) {
        const Json* v = Member(doc, key);
        if (!v) return;
        Where w = at.Key(key);
        ReadArray(*v, w);
        if (v->size() > static_cast<size_t>(Mesh::kMaxVertices) * 6) w.Fail("too many entries");
        for (size_t i = 0; i < v->size(); ++i) fn((*v)[i], w.Index(i), type);
      };
      std::vector<Vector3> vertices;
      std::vector<Vector2> uv;
      std::vector<Color32> colors;
      std::vector<int> triangles;
      list("vertices", FieldType::Vector3,
           [&](const Json& x, const Where& w, FieldType t) { vertices.push_back(ReadMath(x, t, w).As<Vector3>()); });
      list("uv", FieldType::Vector2,
           [&](const Json& x, const Where& w, FieldType t) { uv.push_back(ReadMath(x, t, w).As<Vector2>()); });
      list("colors", FieldType::Color32,
           [&](const Json& x, const Where& w, FieldType t) { colors.push_back(ReadMath(x, t, w).As<Color32>()); });
      list("triangles", FieldType::Int, [&](const Json& x, const Where& w, FieldType) {
        triangles.push_back(static_cast<int>(ReadInteger(x, w, 0, Mesh::kMaxVertices - 1)));
      });
      try {
        mesh->set_vertices(std::move(vertices));
        mesh->set_uv(std::move(uv));
        mesh->set_colors32(std::move(colors));
        mesh->set_triangles(std::move(triangles));
      } catch (const ArgumentException& e) {
        at.Fail(e.message());
      }
      Remember(kind, file, {}, mesh);
      return mesh;
    }
    case Kind::Text: {
      auto text = std::make_shared<TextAsset>(name, std::move(*bytes));
      Remember(kind, file, {}, text);
      return text;
    }
  }
  return nullptr;
}

void AssetStore::DestroyLoadedObjects() {
  std::vector<std::weak_ptr<Object>> made;
  made.swap(m_Made);
  m_Cache.clear();
  for (auto& w : made)
    if (auto obj = w.lock(); obj && obj->alive()) Object::DestroyImmediate(obj.get());
}

void AssetStore::Prune() {
  std::erase_if(m_ComponentHandles, [](const auto& entry) { return entry.second.expired(); });
  std::erase_if(m_Made, [](const std::weak_ptr<Object>& w) {
    auto p = w.lock();
    return !p || !p->alive();
  });
  for (auto it = m_Cache.begin(); it != m_Cache.end();) {
    auto p = it->second.lock();
    if (!p || !p->alive())
      it = m_Cache.erase(it);
    else
      ++it;
  }
}

size_t AssetStore::liveObjectCount() const {
  size_t n = 0;
  for (auto& w : m_Made)
    if (auto p = w.lock(); p && p->alive()) ++n;
  return n;
}

}  // namespace engine
