#pragma once
// Private to engine_assets: work deferred to the end of the current frame (scene loads, unused
// asset sweeps). Outside the frame loop there is no frame to wait for, so the work runs at once.
#include <functional>

namespace engine::FrameTasks {

void AtEndOfFrame(std::function<void()> fn);
// Runs `fn` in the end-of-frame phase of every frame until it returns true.
void EveryEndOfFrame(std::function<bool()> fn);

}  // namespace engine::FrameTasks
