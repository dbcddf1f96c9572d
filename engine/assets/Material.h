#pragma once
// engine::Material: a shader name plus the values handed to it. Headless nothing is drawn with
// the shader, but every value is kept so that it can be read back: textures with their offset and
// scale per property ("_MainTex" is the main texture), colours, floats, vectors, vector arrays
// ("_NumVars"), the render queue and the blend factors.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

// Blend factors of the colour blending stage.
enum class BlendFactor {
  Zero = 0,
  One = 1,
  SrcColor = 2,
  OneMinusSrcColor = 3,
  SrcAlpha = 4,
  OneMinusSrcAlpha = 5,
  DstAlpha = 6,
  OneMinusDstAlpha = 7,
  DstColor = 8,
  OneMinusDstColor = 9,
};

class Material : public Object {
  ENGINE_OBJECT(Material, Object, "engine.Material")
 public:
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kColor = "_Color";
  static constexpr int kDefaultRenderQueue = 2000;

  Material() = default;
  explicit Material(std::string shaderName) : m_Shader(std::move(shaderName)) {}
  // A copy with every value of `source` (the textures are shared, not copied).
  static std::shared_ptr<Material> Copy(const Material& source);

  const std::string& shader() const { return m_Shader; }
  void set_shader(std::string name) { m_Shader = std::move(name); }

  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void set_mainTextureOffset(Vector2 v) { SetTextureOffset(kMainTex, v); }
  Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
  void set_mainTextureScale(Vector2 v) { SetTextureScale(kMainTex, v); }
  Color color() const { return GetColor(kColor); }
  void set_color(Color c) { SetColor(kColor, c); }

  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  Vector2 GetTextureOffset(const std::string& property) const;  // (0, 0) when never set
  void SetTextureOffset(const std::string& property, Vector2 offset);
  Vector2 GetTextureScale(const std::string& property) const;  // (1, 1) when never set
  void SetTextureScale(const std::string& property, Vector2 scale);

  Color GetColor(const std::string& property) const;  // white when never set
  void SetColor(const std::string& property, Color c);
  float GetFloat(const std::string& property) const;  // 0 when never set
  void SetFloat(const std::string& property, float v);
  int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
  void SetInt(const std::string& property, int v) { SetFloat(property, static_cast<float>(v)); }
  Vector4 GetVector(const std::string& property) const;
  void SetVector(const std::string& property, Vector4 v);
  std::vector<Vector4> GetVectorArray(const std::string& property) const;
  void SetVectorArray(const std::string& property, std::vector<Vector4> values);
  // Copies into the array the property already holds when the length is the same, so a value
  // refreshed every frame allocates nothing once set.
  void SetVectorArray(const std::string& property, std::span<const Vector4> values);
  // The array as stored, for readers that must not copy it (the renderer); empty when never set.
  std::span<const Vector4> VectorArrayView(const std::string& property) const;
  bool HasProperty(const std::string& property) const;

  int renderQueue() const { return m_RenderQueue; }
  // -1 returns to the shader's queue (kDefaultRenderQueue here).
  void set_renderQueue(int q) { m_RenderQueue = q < 0 ? kDefaultRenderQueue : q; }
  BlendFactor srcBlend() const { return m_SrcBlend; }
  void set_srcBlend(BlendFactor f) { m_SrcBlend = f; }
  BlendFactor dstBlend() const { return m_DstBlend; }
  void set_dstBlend(BlendFactor f) { m_DstBlend = f; }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  std::string m_Shader = "Default";
  std::map<std::string, TextureSlot> m_Textures;
  std::map<std::string, Color> m_Colors;
  std::map<std::string, float> m_Floats;
  std::map<std::string, Vector4> m_Vectors;
  std::map<std::string, std::vector<Vector4>> m_VectorArrays;
  int m_RenderQueue = kDefaultRenderQueue;
  BlendFactor m_SrcBlend = BlendFactor::SrcAlpha;
  BlendFactor m_DstBlend = BlendFactor::OneMinusSrcAlpha;
};

}  // namespace engine
