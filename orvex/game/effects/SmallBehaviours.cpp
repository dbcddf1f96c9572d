/*
 * Runs the small template helpers, most of which act once as their node comes up, while AutoRemove
 * counts on every Update. RenderQueueSetter and PrefabLightmapData check the template's lists
 * before changing a material or renderer, and report a mismatch with the node's path.
 */
#include "orvex/game/effects/SmallBehaviours.h"

#include <climits>
#include <string>

#include "engine/base/Exception.h"
#include "engine/math/Random.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/LightmapSettings.h"

namespace {
// Gives an empty path for a component without a node, so building an error message cannot fail on
// it.
std::string Where(const engine::Component& c) { return c.node() ? c.node()->path() : std::string(); }
}  // namespace

void AnimDelay::Start() {
  engine::Behaviour* anim = GetComponent<engine::Animator>();
  if (!anim) anim = GetComponent<engine::Animation>();
  if (!anim) return;
  anim->set_enabled(false);
  m_ChosenDelay = m_RandomDelay ? engine::Random::Range(0.0f, m_DelayTime) : m_DelayTime;
  // The animation may be destroyed during the delay; the weak reference then gives null and the
  // callback does nothing.
  engine::WeakRef<engine::Behaviour> target(anim);
  Invoke(
      [target] {
        if (engine::Behaviour* b = target.get()) b->set_enabled(true);
      },
      m_ChosenDelay);
}

void AutoRemove::Update() {
  // The test sees the count before this frame's step: Update 2001 sees 2000 and keeps the node,
  // Update 2002 sees 2001.
  if (m_interval > kFrames) engine::Object::Destroy(node());
  if (m_interval < INT_MAX) ++m_interval;  // a template's huge start value must not overflow
}

void RenderQueueSetter::Awake() {
  auto* renderer = GetComponent<engine::Renderer>();
  if (!renderer) return;
  const auto& materials = renderer->sharedMaterials();
  if (!m_RenderQueues.empty() && m_RenderQueues.size() != materials.size())
    throw engine::InvalidOperationException("RenderQueueSetter on '" + Where(*this) + "' has " +
                                            std::to_string(m_RenderQueues.size()) + " render queues for " +
                                            std::to_string(materials.size()) + " materials");
  m_Materials = materials;
  if (m_RenderQueues.empty()) {
    // An empty material slot still gets a queue, which keeps both lists aligned by index.
    for (const auto& m : m_Materials)
      m_RenderQueues.push_back(m ? m->renderQueue() : engine::Material::kDefaultRenderQueue);
  }
  // These materials are shared, so a write shows on every renderer using them; equal queues are
  // not written.
  for (std::size_t i = 0; i < m_Materials.size(); ++i)
    if (m_Materials[i] && m_Materials[i]->renderQueue() != m_RenderQueues[i])
      m_Materials[i]->set_renderQueue(m_RenderQueues[i]);
}

void PrefabLightmapData::Start() {
  if (m_RendererInfo.empty()) return;
  for (std::size_t i = 0; i < m_RendererInfo.size(); ++i) {
    const auto& info = m_RendererInfo[i];
    // An index that points at an empty lightmap entry is refused as well, which is what lets the
    // last loop dereference the entry without a check.
    if (info && (info->lightmapIndex < 0 || static_cast<std::size_t>(info->lightmapIndex) >= m_LightmapInfo.size() ||
                 !m_LightmapInfo[static_cast<std::size_t>(info->lightmapIndex)]))
      throw engine::ArgumentOutOfRangeException(
          "lightmapIndex", "PrefabLightmapData on '" + Where(*this) + "': renderer entry " + std::to_string(i) +
                               " names lightmap entry " + std::to_string(info->lightmapIndex) + " of " +
                               std::to_string(m_LightmapInfo.size()));
  }
  const std::vector<engine::LightmapData> existing = engine::LightmapSettings::lightmaps();
  std::vector<engine::LightmapData> working = existing;
  for (const auto& info : m_LightmapInfo) {
    if (!info) continue;
    // The list size stands for "not found". With three engine lightmaps, a far texture matching
    // the second gives 1; an unknown one is appended and gives 3.
    std::size_t found = existing.size();
    for (std::size_t i = 0; i < existing.size(); ++i)
      if (existing[i].lightmapColor == info->lightmapFar) {
        found = i;
        break;
      }
    if (found == existing.size()) {
      working.push_back({info->lightmapFar, info->lightmapNear});
      found = working.size() - 1;
    }
    info->lightmapIndex = static_cast<std::int32_t>(found);
  }
  // The extended list is installed before renderers receive indices into it, and left alone when
  // nothing was added.
  if (working.size() > existing.size()) engine::LightmapSettings::set_lightmaps(working);
  for (const auto& info : m_RendererInfo) {
    if (!info) continue;
    if (engine::Renderer* r = info->renderer.get()) {
      // Two steps: the renderer's index picks a template entry, whose own index, set above, is the
      // position in the engine's list.
      r->set_lightmapIndex(m_LightmapInfo[static_cast<std::size_t>(info->lightmapIndex)]->lightmapIndex);
      r->set_lightmapScaleOffset(info->lightmapScaleOffset);
    }
  }
}

engine::Node* TroopController::GetPlaceHolder(int index) const {
  if (index < 0 || index >= count())
    throw engine::ArgumentOutOfRangeException("index",
                                              "Index was out of range. Must be non-negative and less than the size of "
                                              "the collection. (Parameter 'index')");
  // A valid index can still give null, because the node is held weakly.
  return m_PlaceHolders[static_cast<std::size_t>(index)].get();
}
