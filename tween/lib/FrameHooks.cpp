#include "tween/lib/FrameHooks.h"

#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace tween {

void AttachToPlayer(TweenManager& manager) {
  using engine::Time;
  engine::Player::AddHook(engine::FramePhase::FixedUpdate, [&manager] {
    manager.Update(UpdateType::Fixed, Time::fixedDeltaTime() * Time::timeScale(), Time::fixedDeltaTime());
  });
  // After the scheduler and every LateUpdate: normal tweens, then late ones.
  engine::Player::AddHook(engine::FramePhase::Tweens, [&manager] {
    manager.Update(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime());
    manager.Update(UpdateType::Late, Time::deltaTime(), Time::unscaledDeltaTime());
  });
}

}  // namespace tween
