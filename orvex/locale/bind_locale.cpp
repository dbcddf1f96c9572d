#include "orvex/locale/bind_locale.h"

#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "orvex/data/bind_value.h"
#include "orvex/locale/Language.h"
#include "orvex/locale/Locale.h"
#include "orvex/locale/LocalizationController.h"
#include "script/Call.h"
#include "script/Error.h"
#include "script/ScriptLog.h"
#include "script/engine/EventField.h"

namespace Orvex {

namespace {

std::string RequireLanguage(const std::optional<std::string>& language) {
  if (!language) throw script::ArgError(1, "language: string expected, got nil");
  return *language;
}

// A key or text of a table handed to Set: strings, and numbers with their Lua text.
bool TextAt(lua_State* L, int idx, std::string& out) {
  const int type = lua_type(L, idx);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
  lua_pushvalue(L, idx);  // lua_tolstring converts a number in place; keep lua_next's key intact
  std::size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  out.assign(s, n);
  lua_pop(L, 1);
  return true;
}

// Every entry is read before anything is stored, so a bad one leaves the tables as they were.
std::optional<LocaleTable> TableArg(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return std::nullopt;
  if (!lua_istable(L, idx)) throw script::ArgError(idx, "table expected, got " + std::string(luaL_typename(L, idx)));
  LocaleTable table;
  std::string key, text;
  lua_pushnil(L);
  while (lua_next(L, idx) != 0) {
    if (!TextAt(L, -2, key) || !TextAt(L, -1, text)) {
      const std::string what = std::string(luaL_typename(L, -2)) + " key with " + luaL_typename(L, -1) + " value";
      lua_pop(L, 2);
      throw script::ArgError(idx, "string keys and texts expected, got a " + what);
    }
    table.insert_or_assign(key, text);
    lua_pop(L, 1);
  }
  return table;
}

// A script value as String.Format writes it: integers as integers, other numbers in the runtime's
// number text (numeric formats apply to both), booleans True/False, nil nothing, anything else in
// its text form.
engine::FormatArg ToFormatArg(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Null:
    case ValueKind::Undefined:
      return engine::FormatArg();
    case ValueKind::Boolean:
      return engine::FormatArg(v.AsBoolean());
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      return engine::FormatArg(static_cast<long long>(v.AsInt64()));
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
      return engine::FormatArg(static_cast<unsigned long long>(v.AsUInt64()));
    case ValueKind::Single:
      return engine::FormatArg(v.AsSingle());
    case ValueKind::Double:
      return engine::FormatArg(v.AsDouble());
    case ValueKind::String:
      return engine::FormatArg(v.AsString());
    default:
      return engine::FormatArg(v.ToString());
  }
}

int GetTextBody(lua_State* L) {
  const int top = lua_gettop(L);
  if (lua_type(L, 1) != LUA_TSTRING)
    throw script::ArgError(1, "string expected, got " + std::string(luaL_typename(L, 1)));
  std::size_t n = 0;
  const char* k = lua_tolstring(L, 1, &n);
  const std::string_view key(k, n);
  if (top <= 1) {
    const std::string_view text = Locale::GetText(key);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  }
  std::vector<engine::FormatArg> args;
  args.reserve(static_cast<std::size_t>(top - 1));
  for (int i = 2; i <= top; ++i) args.push_back(ToFormatArg(script::Traits<Value>::Check(L, i)));
  const std::string text = Locale::GetText(key, args);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

// Orvex.Locale.GetText(key, ...): a plain function for speed; failures are raised after the catch.
int GetText(lua_State* L) {
  int arg = 0;
  try {
    return GetTextBody(L);
  } catch (const script::ArgError& e) {
    lua_pushstring(L, e.what());
    arg = e.arg();
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  if (arg > 0) return luaL_argerror(L, arg, lua_tostring(L, -1));
  return lua_error(L);
}

// A script handler of the announcement: a failure is logged with its traceback and stops neither
// the other handlers nor whoever changed the language.
void CallLogged(const script::Function& fn) {
  lua_State* L = fn.state();
  if (!L) return;
  const int top = lua_gettop(L);
  lua_pushcfunction(L, &script::Traceback);
  fn.Push(L);
  if (lua_pcall(L, 0, 0, top + 1) != LUA_OK) {
    std::size_t n = 0;
    const char* msg = lua_tolstring(L, -1, &n);
    script::Log(script::LogLevel::Error, msg ? std::string_view(msg, n) : std::string_view("error in onLocalized"));
  }
  lua_settop(L, top);
}

}  // namespace

void BindLanguage(script::Binder& b) {
  auto c = b.StaticClass("Orvex.Language");
  for (const Language::Entry& e : Language::all)
    c.StaticProperty(std::string(e.name), [code = e.code] { return code; });
}

void BindLocale(script::Binder& b) {
  b.StaticClass("Orvex.Locale")
      .Function("Load", [](std::optional<std::string> language,
                           script::Params<std::string> paths) { Locale::Load(RequireLanguage(language), paths); })
      .Function("Load", [](std::optional<std::string> language,
                           std::vector<std::string> paths) { Locale::Load(RequireLanguage(language), paths); })
      .Function("Set",
                [](lua_State* L, std::optional<std::string> language, std::optional<script::Table>) {
                  const std::string code = RequireLanguage(language);
                  Locale::Set(code, TableArg(L, 2));
                })
      .Raw("GetText", &GetText)
      .StaticProperty(
          "language", [] { return Locale::language(); },
          [](std::optional<std::string> value) { Locale::set_language(std::move(value)); })
      .StaticEvent("onLocalized", script::EventField(&Locale::onLocalized,
                                                     [](script::Function fn) { return [fn] { CallLogged(fn); }; }));
}

void BindLocalizationController(script::Binder& b) {
  b.Class<LocalizationController>("LocalizationController")
      .Base<engine::Behaviour>()
      .Method("SetLanguage", [](LocalizationController& c, std::optional<std::string> language) {
        c.SetLanguage(language.value_or(std::string()));
      });
}

}  // namespace Orvex
