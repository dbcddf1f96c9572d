#include "orvex/game/numbers/ScreenNumber.h"

#include <algorithm>
#include <span>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "tween/lib/TweenManager.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr float kRise = 1.5f;
constexpr float kLife = 1.5f;
constexpr float kFadeIn = 0.5f;

// The glyph position of a character: digits at 0 to 9, "-" at 10, "a" at 11; anything else may
// fall outside the glyph list, below it included.
int GlyphPosition(char c) {
  if (c == '-') return 10;
  if (c == 'a') return 11;
  return static_cast<int>(static_cast<unsigned char>(c)) - '0';
}

}  // namespace

void ScreenNumber::Describe(engine::Descriptor<ScreenNumber>& d) {
  d.Require<engine::MeshFilter>().Require<engine::MeshRenderer>().Field("m_Sprites", &ScreenNumber::m_Sprites);
}

void ScreenNumber::Awake() { Build(); }

void ScreenNumber::Build() {
  if (m_Built) return;
  m_Built = true;
  for (int s = 0; s < NUMBER_TOTAL; ++s) m_FreeIndices[static_cast<std::size_t>(s)] = s;
  m_FreeHead = 0;
  m_FreeCount = NUMBER_TOTAL;

  constexpr int kVertices = NUMBER_TOTAL * kVerticesPerSlot;
  std::vector<Vector3> vertices(kVertices);
  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(NUMBER_TOTAL) * NUMBER_LENGTH * 6);
  for (int s = 0; s < NUMBER_TOTAL; ++s) {
    for (int v = 0; v < kVerticesPerSlot; ++v)
      vertices[static_cast<std::size_t>(s * kVerticesPerSlot + v)] = Vector3(0, 0, static_cast<float>(s));
    for (int j = 0; j < NUMBER_LENGTH; ++j) {
      const int c = s * kVerticesPerSlot + j * 4;
      triangles.insert(triangles.end(), {c, c + 1, c + 3, c + 1, c + 2, c + 3});
    }
  }
  m_Mesh = std::make_shared<engine::Mesh>();
  m_Mesh->set_name("ScreenNumber");
  m_Mesh->set_vertices(std::move(vertices));
  m_Mesh->set_uv(std::vector<Vector2>(kVertices));
  m_Mesh->set_triangles(std::move(triangles));
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->set_mesh(m_Mesh);

  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    m_Material = renderer->material();
    if (!m_Material) {
      // A renderer left without a material still gets one the per-frame step can feed.
      m_Material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
      renderer->set_material(m_Material);
    }
  }
}

std::vector<int> ScreenNumber::freeIndices() const {
  std::vector<int> out;
  for (int i = 0; i < m_FreeCount; ++i)
    out.push_back(m_FreeIndices[static_cast<std::size_t>((m_FreeHead + i) % NUMBER_TOTAL)]);
  return out;
}

const engine::Sprite* ScreenNumber::GetSprite(const std::string& numbers, std::size_t index) const {
  const char c = numbers[index];
  const int position = GlyphPosition(c);
  const engine::Sprite* sprite = position >= 0 && static_cast<std::size_t>(position) < m_Sprites.size()
                                     ? m_Sprites[static_cast<std::size_t>(position)].get()
                                     : nullptr;
  if (!sprite || !sprite->alive())
    throw engine::ArgumentException("ScreenNumber has no glyph for '" + std::string(1, c) + "' in \"" + numbers + "\"",
                                    "numbers");
  return sprite;
}

void ScreenNumber::CheckText(const std::string& numbers) const {
  if (numbers.size() > static_cast<std::size_t>(NUMBER_LENGTH))
    throw engine::ArgumentException(
        "ScreenNumber shows at most 10 characters; \"" + numbers + "\" has " + std::to_string(numbers.size()),
        "numbers");
  for (std::size_t i = 0; i < numbers.size(); ++i) GetSprite(numbers, i);
}

bool ScreenNumber::ShowNumber(const std::string& numbers, float x, float y, float z) {
  Build();
  // A full instance answers at once: the manager offers each number to every full one in turn.
  if (m_FreeCount == 0) return false;
  CheckText(numbers);

  float W = 0, H = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const engine::Rect& r = GetSprite(numbers, i)->rect();
    W += r.width;
    H = std::max(H, r.height);
  }
  const int s = m_FreeIndices[static_cast<std::size_t>(m_FreeHead)];
  m_FreeHead = (m_FreeHead + 1) % NUMBER_TOTAL;
  --m_FreeCount;

  const float slotZ = static_cast<float>(s);
  float x0 = -W;
  std::size_t v = 0;
  for (std::size_t j = 0; j < numbers.size(); ++j, v += 4) {
    const engine::Sprite& glyph = *GetSprite(numbers, j);
    const float w = glyph.rect().width, h = glyph.rect().height;
    const float x1 = x0 + 2 * w;
    m_SlotVertices[v] = Vector3(x1, H - h, slotZ);
    m_SlotVertices[v + 1] = Vector3(x0, H - h, slotZ);
    m_SlotVertices[v + 2] = Vector3(x0, 2 * h, slotZ);
    m_SlotVertices[v + 3] = Vector3(x1, 2 * h, slotZ);
    const auto& uv = glyph.uv();
    m_SlotUVs[v] = uv[3];
    m_SlotUVs[v + 1] = uv[2];
    m_SlotUVs[v + 2] = uv[0];
    m_SlotUVs[v + 3] = uv[1];
    x0 = x1;
  }
  for (; v < m_SlotVertices.size(); ++v) {
    m_SlotVertices[v] = Vector3(0, 0, slotZ);
    m_SlotUVs[v] = Vector2(0, 0);
  }
  WriteSlot(s);
  m_NumberList[static_cast<std::size_t>(s)] = Vector4(x, y, z, 0);

  auto& tweens = tween::TweenManager::Instance();
  Vector4* entry = &m_NumberList[static_cast<std::size_t>(s)];
  auto* rise = tweens.To<float>(&entry->y, y + kRise, kLife);
  rise->SetEase(tween::Ease::CubicOut);
  auto* fade = tweens.To<float>(&entry->w, 1.0f, kFadeIn);
  fade->SetEase(tween::Ease::ExpoOut);
  tween::Sequence* sequence = tweens.CreateSequence();
  sequence->Insert(0, rise).Insert(0, fade);
  sequence->SetTarget(static_cast<const void*>(this));
  sequence->OnComplete([this, s] { RemoveNumber(s); });
  // Killed before it completes (a script's KillAll, say), the number goes too instead of staying
  // on screen with its slot taken for good. After a completion the slot is already free.
  sequence->OnKill([this, s] { RemoveNumber(s); });
  m_Busy[static_cast<std::size_t>(s)] = true;

  if (engine::Node* n = node(); n && !n->activeSelf()) n->SetActive(true);
  return true;
}

void ScreenNumber::WriteSlot(int slot) {
  const int start = slot * kVerticesPerSlot;
  m_Mesh->SetVertices(start, std::span<const Vector3>(m_SlotVertices));
  m_Mesh->SetUVs(start, std::span<const Vector2>(m_SlotUVs));
}

void ScreenNumber::RemoveNumber(int index) {
  if (m_Dead || !alive() || index < 0 || index >= NUMBER_TOTAL || !m_Busy[static_cast<std::size_t>(index)]) return;
  m_Busy[static_cast<std::size_t>(index)] = false;
  const float slotZ = static_cast<float>(index);
  for (std::size_t v = 0; v < m_SlotVertices.size(); ++v) {
    m_SlotVertices[v] = Vector3(0, 0, slotZ);
    m_SlotUVs[v] = Vector2(0, 0);
  }
  WriteSlot(index);
  m_NumberList[static_cast<std::size_t>(index)] = Vector4::zero();
  m_FreeIndices[static_cast<std::size_t>((m_FreeHead + m_FreeCount) % NUMBER_TOTAL)] = index;
  ++m_FreeCount;
}

void ScreenNumber::Clear() { tween::TweenManager::Instance().Complete(static_cast<const void*>(this)); }

void ScreenNumber::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  const engine::ViewportProjection projection = camera ? camera->viewportProjection() : engine::ViewportProjection();
  for (std::size_t s = 0; s < m_NumberList.size(); ++s) {
    const Vector4 n = m_NumberList[s];
    if (n.w == 0 || !camera) {
      m_ScreenPointList[s] = Vector4::zero();
      continue;
    }
    const Vector3 viewport = projection.Project(Vector3(n.x, n.y, n.z));
    m_ScreenPointList[s] = Vector4(viewport.x, viewport.y, n.z, n.w);
  }
  static const std::string kName = kNumVars;
  if (m_Material) m_Material->SetVectorArray(kName, std::span<const Vector4>(m_ScreenPointList));
  if (m_FreeCount == NUMBER_TOTAL)
    if (engine::Node* n = node()) n->SetActive(false);
}

void ScreenNumber::OnDestroy() {
  m_Dead = true;
  // The numbers die with the component: their steps must not touch it any more.
  tween::TweenManager::Instance().Kill(static_cast<const void*>(this));
}
