#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/native/JavaClass.h"

// The engine services the shell reaches through one seam each: built-in templates, movie playback
// and the chat SDK's native class, and the asset manager the native runtime is given.
namespace Orvex::Platform {

// A new instance of the built-in template at path, or null when there is none.
std::shared_ptr<engine::Node> InstantiateBuiltinTemplate(const std::string& path);

// Returns when playback has ended.
void PlayFullScreenMovie(const std::string& path, int controlMode, int scalingMode);

// com.varnok.natter.Natter.init(applicationContext, deviceId); a no-op without the native class.
void InitChatSdk();
// The activity's asset manager (absent without the native classes).
engine::JavaObject AndroidAssetManager();

}  // namespace Orvex::Platform
