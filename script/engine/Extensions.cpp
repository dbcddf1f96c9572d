/*
 * Lets scripts read and write a transform's position, angles and scale as three plain numbers, and
 * builds the list of extension steps. Register adds a getter and a setter closure per table row,
 * both carrying the property's number. A call enters Entry, which reads that number back and
 * passes it to Get or Set, and these take the transform from stack slot 1.
 */
#include <cstdint>

#include "engine/core/Transform.h"
#include "script/Convert.h"
#include "script/engine/EngineClasses.h"

namespace script {
namespace {

using Property = BindExtension::TransformExtension::Property;

// The receiver must be a live transform; anything else is a script error and changes nothing.
engine::Transform& Receiver(lua_State* L) { return *detail::CheckObject<engine::Transform>(L, 1, false); }

float Number(lua_State* L, int idx) { return Traits<float>::Check(L, idx); }

// Getters and setters share one body per direction; the upvalue says which property it serves.
template <bool Getter>
int Entry(lua_State* L) {
  return detail::Boundary(
      L,
      [](lua_State* S, const void*) {
        // The number was stored by Register, so the enum's values must mean the same on both
        // sides.
        auto property = static_cast<Property>(lua_tointeger(S, lua_upvalueindex(1)));
        return Getter ? BindExtension::TransformExtension::Get(S, property)
                      : BindExtension::TransformExtension::Set(S, property);
      },
      nullptr);
}

}  // namespace

int BindExtension::TransformExtension::Get(lua_State* L, Property property) {
  engine::Transform& t = Receiver(L);
  engine::Vector3 v;
  switch (property) {
    case Property::Position:
      v = t.position();
      break;
    case Property::LocalPosition:
      v = t.localPosition();
      break;
    case Property::EulerAngles:
      v = t.eulerAngles();
      break;
    case Property::LocalEulerAngles:
      v = t.localEulerAngles();
      break;
    case Property::LocalScale:
      v = t.localScale();
      break;
    // A number outside 0 to 4 yields zeros, so the caller still receives three results.
    default:
      v = engine::Vector3(0, 0, 0);
      break;
  }
  // Lua returns the top three values in the order pushed, so x comes first.
  lua_pushnumber(L, v.x);
  lua_pushnumber(L, v.y);
  lua_pushnumber(L, v.z);
  return 3;
}

int BindExtension::TransformExtension::Set(lua_State* L, Property property) {
  engine::Transform& t = Receiver(L);
  // All three numbers are read before anything changes.
  const engine::Vector3 v(Number(L, 2), Number(L, 3), Number(L, 4));
  switch (property) {
    case Property::Position:
      t.set_position(v);
      break;
    case Property::LocalPosition:
      t.set_localPosition(v);
      break;
    case Property::EulerAngles:
      t.set_eulerAngles(v);
      break;
    case Property::LocalEulerAngles:
      t.set_localEulerAngles(v);
      break;
    case Property::LocalScale:
      t.set_localScale(v);
      break;
    default:
      break;
  }
  return 0;
}

void BindExtension::TransformExtension::Register(Binder& b) {
  static const struct {
    const char* get;
    const char* set;
    Property property;
  } kFunctions[] = {
      {"GetPosition", "SetPosition", Property::Position},
      {"GetLocalPosition", "SetLocalPosition", Property::LocalPosition},
      {"GetEulerAngles", "SetEulerAngles", Property::EulerAngles},
      {"GetLocalEulerAngles", "SetLocalEulerAngles", Property::LocalEulerAngles},
      {"GetLocalScale", "SetLocalScale", Property::LocalScale},
  };
  // The row for LocalScale, for example, makes GetLocalScale from Entry<true> and SetLocalScale
  // from Entry<false>, both bound to 4. Rows carry their property explicitly, so their order does
  // not matter.
  for (const auto& f : kFunctions) {
    b.AddClosure("Engine.Transform", f.get, &Entry<true>, static_cast<lua_Integer>(f.property));
    b.AddClosure("Engine.Transform", f.set, &Entry<false>, static_cast<lua_Integer>(f.property));
  }
}

}  // namespace script

namespace script {

#ifdef ORVEX_SCRIPT_ENGINE_UI
void RegisterRectTransformExtension(Binder& b);
#endif

LuaServer::List ExtensionSteps() {
  LuaServer::List list{"extensions", {&BindExtension::TransformExtension::Register}};
#ifdef ORVEX_SCRIPT_ENGINE_UI
  // The declaration above and this use share one condition, so a build without the engine UI never
  // refers to the function and links without it.
  list.steps.push_back(&RegisterRectTransformExtension);
#endif
  return list;
}

}  // namespace script
