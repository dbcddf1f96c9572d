/*
 * Publishes OrvexHelper and LuaDataBridge to scripts by describing their members to the binder.
 * Each function is a small lambda that forwards to the C++ method, so behaviour stays in those
 * classes and only the script-visible surface is decided here.
 */
#include "orvex/shell/bind_shell.h"

#include "engine/assets/Material.h"
#include "engine/ui/Graphic.h"
#include "orvex/shell/LuaDataBridge.h"
#include "orvex/shell/OrvexHelper.h"
#include "script/Script.h"
#include "script/engine/EventField.h"
#include "script/engine/Routine.h"

namespace Orvex {

// The four SetGray entries share one script name; their lambdas' parameter types select the node
// or graphic form, with or without a material. The paths are registered with a getter alone, and
// each read asks OrvexHelper again. onInternalReload is left out, so scripts can hook the later
// onReload stage but not the framework's own resets. The events are passed as accessor functions,
// not as event objects.
void BindOrvexHelper(script::Binder& b) {
  b.StaticClass("OrvexHelper")
      .Function("Reload", [] { OrvexHelper::Reload(); })
      .Function("SetLayer", [](engine::Node* node, int32_t layer) { OrvexHelper::SetLayer(node, layer); })
      .Function("SetGray", [](engine::Node* root, bool gray) { OrvexHelper::SetGray(root, gray); })
      .Function("SetGray", [](engine::Node* root, bool gray,
                              std::shared_ptr<engine::Material> m) { OrvexHelper::SetGray(root, gray, m); })
      .Function("SetGray", [](engine::Graphic* g, bool gray) { OrvexHelper::SetGray(g, gray); })
      .Function("SetGray", [](engine::Graphic* g, bool gray,
                              std::shared_ptr<engine::Material> m) { OrvexHelper::SetGray(g, gray, m); })
      .Function(
          "StartCoroutine",
          [](std::unique_ptr<engine::RoutineBody> routine) { return OrvexHelper::StartCoroutine(std::move(routine)); })
      .Function("StopCoroutine",
                [](std::shared_ptr<engine::Coroutine> routine) { OrvexHelper::StopCoroutine(routine); })
      .Constant("version", std::string(OrvexHelper::version))
      .Constant("OrvexAssetIndexName", std::string(OrvexHelper::OrvexAssetIndexName))
      .Constant("OrvexUpdateIndexName", std::string(OrvexHelper::OrvexUpdateIndexName))
      .StaticProperty("persistentDataPath", [] { return OrvexHelper::persistentDataPath(); })
      .StaticProperty("dataPath", [] { return OrvexHelper::dataPath(); })
      .StaticProperty("assetsPath", [] { return OrvexHelper::assetsPath(); })
      .StaticProperty("staticAssetsPath", [] { return OrvexHelper::staticAssetsPath(); })
      .StaticEvent("onScreenSizeChanged", script::EventField(&OrvexHelper::onScreenSizeChanged))
      .StaticEvent("onReload", script::EventField(&OrvexHelper::onReload))
      .StaticEvent("onAppQuit", script::EventField(&OrvexHelper::onAppQuit))
      .StaticEvent("onAppPause", script::EventField(&OrvexHelper::onAppPause))
      .StaticEvent("onAppFocus", script::EventField(&OrvexHelper::onAppFocus))
      .StaticEvent("onBackButtonPressed", script::EventField(&OrvexHelper::onBackButtonPressed));
}

// Each field pointer is given twice, once for reading and once for writing, so scripts can replace
// the lists as well as read them.
void BindLuaDataBridge(script::Binder& b) {
  b.Class<LuaDataBridge>("LuaDataBridge")
      .Property("ints", &LuaDataBridge::ints, &LuaDataBridge::ints)
      .Property("floats", &LuaDataBridge::floats, &LuaDataBridge::floats)
      .Property("strs", &LuaDataBridge::strs, &LuaDataBridge::strs);
}

}  // namespace Orvex
