/*
 * Builds the lists of binding functions that register the script classes, as four groups in a set
 * sequence. Only the custom group is put together here; the other three come ready from the script
 * library. The assets and SDK macros guard both the includes and the matching rows, so a build
 * without a module neither declares nor names its binders.
 */
#include "apps/orvex/ScriptClasses.h"

#include "orvex/scheduler/bind_scheduler.h"
#include "orvex/shell/bind_shell.h"
#include "script/Collections.h"
#include "script/EngineClasses.h"

#ifdef ORVEX_RUNNER_ASSETS
#include "orvex/assets/bind_assets.h"
#endif
#ifdef ORVEX_RUNNER_SDK
#include "orvex/sdk/bind_sdk.h"
#endif

namespace orvex_runner {

// With both modules the custom list has 14 rows. Leaving out assets drops three and leaving out
// the SDK drops two, while the remaining rows keep their relative order. A new row that depends on
// a module belongs inside that module's guard.
std::vector<script::LuaServer::List> ScriptClassLists() {
    // The custom classes in their fixed order; each module adds its rows where they belong.
    script::LuaServer::List custom{"custom classes",
                                   {
#ifdef ORVEX_RUNNER_ASSETS
                                       &Orvex::BindAssets,           // Orvex.Assets
#endif
                                       &Orvex::BindDisposable,       // Orvex.Disposable
#ifdef ORVEX_RUNNER_ASSETS
                                       &Orvex::BindGameObjectPool,   // Orvex.GameObjectPool
                                       &Orvex::BindSceneHelper,      // Orvex.SceneHelper
#endif
                                       &Orvex::BindScheduler,        // Orvex.Scheduler
                                       &Orvex::BindSchedulerProxy,   // Orvex.Scheduler.Proxy
                                       &Orvex::BindOrvexHelper,      // OrvexHelper
                                       &Orvex::BindTimeHelper,       // Orvex.TimeHelper
                                       &Orvex::BindLuaDataBridge,    // LuaDataBridge
#ifdef ORVEX_RUNNER_SDK
                                       &Orvex::External::BindOrvexSDK,      // Orvex.External.OrvexSDK
                                       &Orvex::External::BindOrvexSDKUtil,  // Orvex.External.OrvexSDKUtil
#endif
                                       &script::BindListInt,         // ListInt
                                       &script::BindDictIntStr,      // DictIntStr
                                       &script::BindString,          // String
                                   }};
    // The position in this vector is the order callers receive, so a new group has to go where its
    // classes should be registered.
    return {script::EngineCoreClasses(), script::EngineUIClasses(), custom, script::ExtensionSteps()};
}

} // namespace orvex_runner
