/*
 * Loads models and motions from small JSON documents and plays a motion by measuring time on the
 * game clock. Both loaders go through ParseObject and Number, so bad syntax, wrong types and
 * out-of-range values all surface as InvalidDataException with the given name. MotionQueue2D
 * stores only a start time; isFinished and updateParam derive the position from it when asked, and
 * updateParam writes it into the model.
 */
#include "engine/media/CharacterAnimation.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Exception.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

bool g_Initialized = false;
constexpr float kMaxTextures = 64;

nlohmann::json ParseObject(std::span<const std::uint8_t> bytes, const std::string& name) {
  nlohmann::json doc;
  try {
    // The last argument turns parse exceptions off, so a syntax error comes back as a discarded
    // value and is reported below.
    doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  } catch (const nlohmann::json::exception&) {
    doc = nlohmann::json(nlohmann::json::value_t::discarded);
  }
  if (doc.is_discarded()) throw InvalidDataException(name + ": not valid JSON");
  if (!doc.is_object()) throw InvalidDataException(name + ": expected a JSON object");
  return doc;
}

float Number(const nlohmann::json& doc, const char* key, const std::string& name, float min, float fallback) {
  auto it = doc.find(key);
  // Only a missing key takes the fallback, which is not range-checked; a key present with null is
  // rejected as not a number.
  if (it == doc.end()) return fallback;
  if (!it->is_number()) throw InvalidDataException(name + ": \"" + key + "\" must be a number");
  double v = it->get<double>();
  // Checked as a double, before narrowing: 1e39 is finite here but does not fit a float.
  if (!std::isfinite(v) || v < min || v > FLT_MAX)
    throw InvalidDataException(name + ": \"" + key + "\" is out of range");
  return static_cast<float>(v);
}

}  // namespace

void CharacterAnimation2D::init() { g_Initialized = true; }
bool CharacterAnimation2D::initialized() { return g_Initialized; }

std::shared_ptr<CharacterModel2D> CharacterModel2D::loadModel(std::span<const std::uint8_t> bytes,
                                                              const std::string& name) {
  auto doc = ParseObject(bytes, name);
  auto m = std::make_shared<CharacterModel2D>();
  m->m_CanvasWidth = Number(doc, "canvasWidth", name, 0, 0);
  // The height defaults to the width, so {"canvasWidth": 1024} alone describes a 1024 by 1024
  // canvas.
  m->m_CanvasHeight = Number(doc, "canvasHeight", name, 0, m->m_CanvasWidth);
  // Checked while still a float: converting a count past the int range first is undefined.
  const float textureCount = Number(doc, "textureCount", name, 0, 0);
  if (textureCount > kMaxTextures) throw InvalidDataException(name + ": \"textureCount\" is out of range");
  m->m_TextureCount = static_cast<int>(textureCount);
  // Sized to the count, with empty slots, so setTexture's check against m_TextureCount also bounds
  // the vector index.
  m->m_Textures.resize(static_cast<size_t>(m->m_TextureCount));
  return m;
}

void CharacterModel2D::setTexture(int index, std::shared_ptr<Texture> texture) {
  if (index < 0 || index >= m_TextureCount) return;
  m_Textures[static_cast<size_t>(index)] = std::move(texture);
}

std::shared_ptr<CharacterMotion2D> CharacterMotion2D::loadMotion(std::span<const std::uint8_t> bytes,
                                                                 const std::string& name) {
  auto doc = ParseObject(bytes, name);
  auto m = std::make_shared<CharacterMotion2D>();
  m->m_Duration = Number(doc, "duration", name, 0, 0);
  return m;
}

void MotionQueue2D::startMotion(std::shared_ptr<CharacterMotion2D> motion) {
  m_Motion = std::move(motion);
  m_StartTime = Time::time();
  ++m_StartCount;
}

// A queue with no motion counts as finished, and a motion of duration 0 is finished as soon as it
// starts.
bool MotionQueue2D::isFinished() const { return !m_Motion || Time::time() - m_StartTime >= m_Motion->duration(); }

bool MotionQueue2D::updateParam(CharacterModel2D& model) {
  if (!m_Motion) return false;
  // The time is held at the end: started at 10 with duration 2.5, a call at 13 writes 2.5, not 3.
  // The finished motion stays assigned, so the result is still true.
  model.m_MotionTime = std::min(Time::time() - m_StartTime, m_Motion->duration());
  return true;
}

}  // namespace engine
