/*
 * Puts together the lists of binders that make up the script interface and feeds them to a Lua
 * server. ScriptClassLists is the single source of both content and order; RegisterAllClasses
 * walks its result from front to back, and WriteAnnotations runs that same registration on a
 * server of its own, then writes the annotations from the registry this filled. A class added to a
 * list therefore reaches registration and annotations without a second edit. Only the globals
 * described in WriteAnnotations are kept by hand, apart from the lists.
 */
#include "orvex/app/ScriptClasses.h"

#include <filesystem>

#include "orvex/assets/bind_assets.h"
#include "orvex/data/bind_data.h"
#include "orvex/game/anchored/bind_anchored.h"
#include "orvex/game/arrows/bind_arrows.h"
#include "orvex/game/effects/bind_effects.h"
#include "orvex/game/mapdata/bind_mapdata.h"
#include "orvex/game/numbers/bind_numbers.h"
#include "orvex/locale/bind_locale.h"
#include "orvex/net/bind_net.h"
#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/sdk/bind_sdk.h"
#include "orvex/shell/bind_shell.h"
#include "orvex/tween/bind_tween.h"
#include "orvex/ui/controls/bind_controls.h"
#include "orvex/ui/views/bind_views.h"
#include "script/Annotations.h"
#include "script/Collections.h"
#include "script/engine/EngineClasses.h"

namespace Orvex {

// The rows are addresses of binder functions, so building the custom list runs none of them; they
// are handed on when a server registers the list. The position of a row is its place in the
// registration order: a row put in the middle moves all later ones back by one. Most binders come
// from Orvex, the two SDK ones from Orvex::External, and the last three, for ListInt, DictIntStr
// and String, from the script library. Each call builds the lists afresh and returns them by
// value, so a caller may keep or change its copy without touching anyone else's.
std::vector<script::LuaServer::List> ScriptClassLists() {
  // The custom classes in the fixed order of the script interface; each module's rows go into
  // their place here.
  script::LuaServer::List custom{"custom classes",
                                 {
                                     &Orvex::BindFileHelper,              // Orvex.FileHelper
                                     &Orvex::BindLanguage,                // Orvex.Language
                                     &Orvex::BindLocale,                  // Orvex.Locale
                                     &Orvex::BindEase,                    // Orvex.Tweening.Ease
                                     &Orvex::BindOrvexTween,              // OrvexTween
                                     &Orvex::BindUpdateType,              // Orvex.Tweening.UpdateType
                                     &Orvex::BindLoopType,                // Orvex.Tweening.LoopType
                                     &Orvex::BindTween,                   // Orvex.Tweening.Tween
                                     &Orvex::BindTweener,                 // Orvex.Tweening.Tweener
                                     &Orvex::BindSequence,                // Orvex.Tweening.Sequence
                                     &Orvex::BindRotateMode,              // Orvex.Tweening.RotateMode
                                     &Orvex::BindPathType,                // Orvex.Tweening.PathType
                                     &Orvex::BindPathMode,                // Orvex.Tweening.PathMode
                                     &Orvex::BindUIAtlasBase,             // Orvex.UIAtlasBase
                                     &Orvex::BindUIAtlas,                 // Orvex.UIAtlas
                                     &Orvex::BindUIVirtualAtlas,          // Orvex.UIVirtualAtlas
                                     &Orvex::BindUIImage,                 // Orvex.UIImage
                                     &Orvex::BindUIIcon,                  // Orvex.UIIcon
                                     &Orvex::BindUIRect,                  // Orvex.UIRect
                                     &Orvex::BindUIScroller,              // Orvex.UIScroller
                                     &Orvex::BindUITableView,             // Orvex.UITableView
                                     &Orvex::BindUITableViewCellTrigger,  // Orvex.UITableViewCellTrigger
                                     &Orvex::BindUITableViewCell,         // Orvex.UITableViewCell
                                     &Orvex::BindUIToggleButton,          // Orvex.UIToggleButton
                                     &Orvex::BindUIContext,               // Orvex.UIContext
                                     &Orvex::BindUIFont,                  // Orvex.UIFont
                                     &Orvex::BindUIScriptableView,        // Orvex.UIScriptableView
                                     &Orvex::BindUIStyle,                 // Orvex.UIStyle
                                     &Orvex::BindUIViewRoot,              // Orvex.UIViewRoot
                                     &Orvex::BindUIViewStack,             // Orvex.UIViewStack
                                     &Orvex::BindAssets,                  // Orvex.Assets
                                     &Orvex::BindDisposable,              // Orvex.Disposable
                                     &Orvex::BindGameObjectPool,          // Orvex.GameObjectPool
                                     &Orvex::BindSceneHelper,             // Orvex.SceneHelper
                                     &Orvex::BindScheduler,               // Orvex.Scheduler
                                     &Orvex::BindSchedulerProxy,          // Orvex.Scheduler.Proxy
                                     &Orvex::BindOrvexHelper,             // OrvexHelper
                                     &Orvex::BindTimeHelper,              // Orvex.TimeHelper
                                     &Orvex::BindActorHead,               // ActorHead
                                     &Orvex::BindEffectController,        // EffectController
                                     &Orvex::BindAudioManager,            // AudioManager
                                     &Orvex::BindLocalizationController,  // LocalizationController
                                     &Orvex::BindArrowLine,               // ArrowLine
                                     &Orvex::BindLuaDataBridge,           // LuaDataBridge
                                     &Orvex::BindCityInfo,                // MapInfo.CityInfo
                                     &Orvex::BindCityInfoCollection,      // MapInfo.CityInfoCollection
                                     &Orvex::BindRoadInfo,                // MapInfo.RoadInfo
                                     &Orvex::BindRoadInfoCollection,      // MapInfo.RoadInfoCollection
                                     &Orvex::External::BindOrvexSDK,      // Orvex.External.OrvexSDK
                                     &Orvex::External::BindOrvexSDKUtil,  // Orvex.External.OrvexSDKUtil
                                     &Orvex::BindSceneUI,                 // SceneUI
                                     &Orvex::BindSceneUIManager,          // SceneUIManager
                                     &Orvex::BindScreenNumberManager,     // ScreenNumberManager
                                     &Orvex::BindUIButton,                // UIButton
                                     &Orvex::BindUIGraphicsDarkEffect,    // UIGraphicsDarkEffect
                                     &Orvex::BindUIRendererSprite,        // UIRendererSprite
                                     &Orvex::BindEventTriggerListener,    // EventTriggerListener
                                     &Orvex::BindSpriteCollection,        // SpriteCollection
                                     &Orvex::BindTroopController,         // TroopController
                                     &script::BindListInt,                // ListInt
                                     &script::BindDictIntStr,             // DictIntStr
                                     &script::BindString,                 // String
                                 }};
  // The connections come after the fixed lists, in a list of their own.
  return {script::EngineCoreClasses(), script::EngineUIClasses(), custom, script::ExtensionSteps(), NetworkClasses()};
}

// Does the whole registration within one call, in the order ScriptClassLists returns. It keeps no
// record of servers already served, so a second call with the same server passes all the lists to
// Register again.
void RegisterAllClasses(script::LuaServer& server) {
  // The loop keeps the returned vector alive until it ends, so the references into it stay valid
  // while Register runs. A binder that throws ends the loop there, with the earlier lists already
  // registered and the later ones not.
  for (const auto& list : ScriptClassLists()) server.Register(list);
}

// Needs no running game: the class descriptions come from a registration made just for this call,
// and the globals from the table below. When a global the script host sets changes its type or
// meaning, its row here has to be changed by hand, since nothing derives it from the host.
void WriteAnnotations(const std::string& dir) {
  // A server of its own keeps this registration apart from that of a running game. It has to live
  // until the last line, which reads its registry.
  script::LuaServer server;
  // Has to come before the write, which would otherwise be given a registry without these classes.
  RegisterAllClasses(server);
  std::error_code ec;
  // Makes missing parent folders as well: for "out/lua" first "out", then "lua" inside it. A
  // folder that already exists is no error, and with the error_code overload a file system failure
  // does not throw here, so control goes on to the write.
  std::filesystem::create_directories(dir, ec);
  // What the script host sets up before any script runs (see docs/runner.md).
  const std::vector<script::ScriptGlobal> globals = {
      {"App",
       "{ version: string, dataPath: string, assetsPath: string, staticAssetsPath: string, persistentDataPath: string "
       "}",
       "The application's folders and version, set before Launch.Preload runs; scripts may add fields.", true},
      {"__ANDROID", "boolean", "Set to true by the script host, as on the device."},
      {"__ENGINE_VERSION", "string", "The engine's version text."},
      {"__orvex_reload_global", "table<string, boolean>",
       "Globals named as keys here are removed by OrvexHelper.Reload().", true},
  };
  // The globals go in beside the registry because no class list holds them. App and
  // __orvex_reload_global, the two tables, set the trailing flag in their rows; the two plain
  // values leave it at its default.
  script::WriteAnnotations(server.registry(), dir, globals);
}

}  // namespace Orvex
