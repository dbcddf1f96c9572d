/*
 * Keeps shader values in one ordered map per kind of value, keyed by property name, and copies or
 * looks them up on request. The getters use find and fall back to a neutral value, so reading an
 * unset property adds nothing to the maps. The setters create the entry on first use, and
 * HasProperty reports whether such an entry exists in one of the five maps.
 */
#include "engine/assets/Material.h"

#include <algorithm>

namespace engine {

// Copies member by member, so a field added to Material must be added here too. The maps are then
// independent, while a change made to a texture object itself shows in both materials.
std::shared_ptr<Material> Material::Copy(const Material& source) {
  auto m = std::make_shared<Material>(source.m_Shader);
  m->set_name(source.name());
  m->m_Textures = source.m_Textures;
  m->m_Colors = source.m_Colors;
  m->m_Floats = source.m_Floats;
  m->m_Vectors = source.m_Vectors;
  m->m_VectorArrays = source.m_VectorArrays;
  m->m_RenderQueue = source.m_RenderQueue;
  m->m_SrcBlend = source.m_SrcBlend;
  m->m_DstBlend = source.m_DstBlend;
  return m;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = m_Textures.find(property);
  return it == m_Textures.end() ? nullptr : it->second.texture;
}

// Touches only the texture of the slot: an existing offset and scale survive, and a new slot
// starts at (0, 0) and (1, 1). Setting null keeps the slot, so HasProperty stays true.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  m_Textures[property].texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
  auto it = m_Textures.find(property);
  return it == m_Textures.end() ? Vector2(0, 0) : it->second.offset;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) { m_Textures[property].offset = offset; }

Vector2 Material::GetTextureScale(const std::string& property) const {
  auto it = m_Textures.find(property);
  return it == m_Textures.end() ? Vector2(1, 1) : it->second.scale;
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) { m_Textures[property].scale = scale; }

Color Material::GetColor(const std::string& property) const {
  auto it = m_Colors.find(property);
  return it == m_Colors.end() ? Color::white() : it->second;
}

void Material::SetColor(const std::string& property, Color c) { m_Colors[property] = c; }

float Material::GetFloat(const std::string& property) const {
  auto it = m_Floats.find(property);
  return it == m_Floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float v) { m_Floats[property] = v; }

Vector4 Material::GetVector(const std::string& property) const {
  auto it = m_Vectors.find(property);
  return it == m_Vectors.end() ? Vector4() : it->second;
}

void Material::SetVector(const std::string& property, Vector4 v) { m_Vectors[property] = v; }

std::vector<Vector4> Material::GetVectorArray(const std::string& property) const {
  auto it = m_VectorArrays.find(property);
  return it == m_VectorArrays.end() ? std::vector<Vector4>() : it->second;
}

void Material::SetVectorArray(const std::string& property, std::vector<Vector4> values) {
  m_VectorArrays[property] = std::move(values);
}

// With an equal length, earlier views stay valid and see the new values; a different length may
// move the storage.
void Material::SetVectorArray(const std::string& property, std::span<const Vector4> values) {
  auto& stored = m_VectorArrays[property];
  if (stored.size() == values.size())
    std::copy(values.begin(), values.end(), stored.begin());
  else
    stored.assign(values.begin(), values.end());
}

// The span borrows the stored array, so it must not outlive the material or a replacement of that
// array.
std::span<const Vector4> Material::VectorArrayView(const std::string& property) const {
  auto it = m_VectorArrays.find(property);
  return it == m_VectorArrays.end() ? std::span<const Vector4>() : std::span<const Vector4>(it->second);
}

bool Material::HasProperty(const std::string& property) const {
  return m_Textures.count(property) || m_Colors.count(property) || m_Floats.count(property) ||
         m_Vectors.count(property) || m_VectorArrays.count(property);
}

}  // namespace engine
