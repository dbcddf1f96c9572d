/*
 * Takes the address of every effect component's run-time type, nested lightmap records included;
 * the array is then discarded, since referring to the types is what links in their definitions.
 */
#include "orvex/game/effects/Effects.h"

void RegisterEffectsTypes() {
  const engine::TypeInfo* types[] = {
      &EffectController::StaticType(),
      &AudioManager::StaticType(),
      &AnimDelay::StaticType(),
      &AutoRemove::StaticType(),
      &RenderQueueSetter::StaticType(),
      &PrefabLightmapData::StaticType(),
      &PrefabLightmapData::RendererInfo::StaticType(),
      &PrefabLightmapData::LightmapInfo::StaticType(),
      &TroopController::StaticType(),
      &CharacterMotionPlayer::StaticType(),
      &ActorHead::StaticType(),
  };
  (void)types;
}
