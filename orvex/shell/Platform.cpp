/*
 * Thin wrappers that pass the shell's requests on to engine resources, movie playback and Java
 * classes, holding no state between calls.
 */
#include "orvex/shell/Platform.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clone.h"
#include "engine/core/Movie.h"
#include "engine/native/JavaClass.h"

namespace Orvex::Platform {

namespace {
engine::JavaObject CurrentActivity() {
  return engine::JavaClass(engine::kPlayerClassName).GetStatic<engine::JavaObject>("currentActivity");
}
}  // namespace

// The loaded template is only the source of the copy, so changes to the returned node are made on
// the instance.
std::shared_ptr<engine::Node> InstantiateBuiltinTemplate(const std::string& path) {
  auto templ = engine::Resources::Load<engine::Node>(path);
  return templ ? engine::Instantiate(*templ) : nullptr;
}

// Both integers are cast unconverted, so callers must pass the engine's own enum values. The
// background is opaque black.
void PlayFullScreenMovie(const std::string& path, int controlMode, int scalingMode) {
  engine::Movie::PlayFullScreen(path, engine::Color(0, 0, 0, 1),
                                static_cast<engine::FullScreenMovieControlMode>(controlMode),
                                static_cast<engine::FullScreenMovieScalingMode>(scalingMode));
}

void InitChatSdk() {
  // The application context lives as long as the process, whereas an activity can be destroyed
  // earlier.
  auto context = CurrentActivity().Call<engine::JavaObject>("getApplicationContext");
  engine::JavaClass("com.varnok.natter.Natter").CallStatic("init", context, engine::Device::deviceUniqueIdentifier());
}

engine::JavaObject AndroidAssetManager() { return CurrentActivity().Call<engine::JavaObject>("getAssets"); }

}  // namespace Orvex::Platform
