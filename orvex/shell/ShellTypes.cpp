// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/shell/LuaDataBridge.h"
#include "orvex/shell/OrvexHelper.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void Orvex::LuaDataBridge::Describe(engine::Descriptor<LuaDataBridge>& d) {
  d.Field("ints", &LuaDataBridge::ints).Field("floats", &LuaDataBridge::floats).Field("strs", &LuaDataBridge::strs);
}

ENGINE_OBJECT_DEFINE(Orvex::LuaDataBridge)
ENGINE_OBJECT_DEFINE(Orvex::OrvexHelper::OrvexBehaviour)
ENGINE_OBJECT_DEFINE(Orvex::DontDestroyOnLoadScript)
