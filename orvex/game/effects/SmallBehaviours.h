#pragma once
// The small game-side helpers that templates attach to their nodes: a delayed animation start,
// self-removal after a number of frames, render-queue and baked-lighting restoration for
// instantiated templates, troop placeholders and the ActorHead marker.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Node.h"
#include "engine/core/WeakRef.h"
#include "engine/math/Vector4.h"
#include "engine/media/Renderer.h"

// Disables the node's animator (or else its legacy animation) when it starts and enables it again
// after m_DelayTime seconds of game time, or a uniformly random time in [0, m_DelayTime] from the
// engine's shared random source when m_RandomDelay is set. A node without either: nothing.
class AnimDelay : public engine::Behaviour {
  ENGINE_OBJECT(AnimDelay, engine::Behaviour, "AnimDelay")
 public:
  float m_DelayTime = 0;
  bool m_RandomDelay = false;

  // The delay the last start chose (-1 before any).
  float chosenDelay() const { return m_ChosenDelay; }

  void Start() override;

  static void Describe(engine::Descriptor<AnimDelay>& d);

 private:
  float m_ChosenDelay = -1;
};

// Destroys its node (at the end of the frame) on the frame its counter is above 2000; the counter
// starts at its template value and grows by one a frame, so from 0 the node goes on the 2002nd.
class AutoRemove : public engine::Behaviour {
  ENGINE_OBJECT(AutoRemove, engine::Behaviour, "AutoRemove")
 public:
  static constexpr std::int32_t kFrames = 2000;
  std::int32_t m_interval = 0;

  void Update() override;

  static void Describe(engine::Descriptor<AutoRemove>& d);
};

// Restores the render queues of the node's renderer's shared materials when it wakes. With no
// queues on the template it first captures the current ones. Queues given in a number other than
// the materials' raise InvalidOperationException naming the node, and nothing changes.
class RenderQueueSetter : public engine::Behaviour {
  ENGINE_OBJECT(RenderQueueSetter, engine::Behaviour, "RenderQueueSetter")
 public:
  std::vector<std::shared_ptr<engine::Material>> m_Materials;
  std::vector<std::int32_t> m_RenderQueues;

  void Awake() override;

  static void Describe(engine::Descriptor<RenderQueueSetter>& d);
};

// Baked lighting of an instantiated template: which lightmap each renderer uses, and the
// lightmaps themselves, matched by their far texture against the engine's list and appended when
// missing (so a second instance adds none).
class PrefabLightmapData : public engine::Behaviour {
  ENGINE_OBJECT(PrefabLightmapData, engine::Behaviour, "PrefabLightmapData")
 public:
  class RendererInfo : public engine::Object {
    ENGINE_OBJECT(RendererInfo, engine::Object, "PrefabLightmapData.RendererInfo")
   public:
    engine::WeakRef<engine::Renderer> renderer;
    std::int32_t lightmapIndex = 0;  // into m_LightmapInfo
    engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
    static void Describe(engine::Descriptor<RendererInfo>& d);
  };
  class LightmapInfo : public engine::Object {
    ENGINE_OBJECT(LightmapInfo, engine::Object, "PrefabLightmapData.LightmapInfo")
   public:
    std::int32_t lightmapIndex = 0;  // into the engine's list, found at start
    std::shared_ptr<engine::Texture> lightmapFar;
    std::shared_ptr<engine::Texture> lightmapNear;
    static void Describe(engine::Descriptor<LightmapInfo>& d);
  };

  std::vector<std::shared_ptr<RendererInfo>> m_RendererInfo;
  std::vector<std::shared_ptr<LightmapInfo>> m_LightmapInfo;

  // Every renderer entry's lightmapIndex is checked against m_LightmapInfo before anything is
  // installed; one outside it raises ArgumentOutOfRangeException naming the node and the entry.
  void Start() override;

  static void Describe(engine::Descriptor<PrefabLightmapData>& d);
};

// The placeholder nodes where a troop's units stand.
class TroopController : public engine::Behaviour {
  ENGINE_OBJECT(TroopController, engine::Behaviour, "TroopController")
 public:
  std::vector<engine::WeakRef<engine::Node>> m_PlaceHolders;

  int count() const { return static_cast<int>(m_PlaceHolders.size()); }
  // The placeholder node (null when it is gone); an index outside the list raises
  // ArgumentOutOfRangeException("index").
  engine::Node* GetPlaceHolder(int index) const;

  static void Describe(engine::Descriptor<TroopController>& d);
};

// A marker: scripts look it up by type.
class ActorHead : public engine::Behaviour {
  ENGINE_OBJECT(ActorHead, engine::Behaviour, "ActorHead")
 public:
  static void Describe(engine::Descriptor<ActorHead>& d);
};
