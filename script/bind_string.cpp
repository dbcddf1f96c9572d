// The String class: .NET-style text operations on UTF-8 strings, as methods of String objects
// and as functions of the String table taking the text first.
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Utf.h"
#include "script/Collections.h"
#include "script/String.h"

namespace script {

namespace {

// Every instance operation is reachable both as s:Op(...) on a String and as String.Op(text, ...).
template <class F, class... Rest>
auto OnStringObject(F f, std::tuple<Rest...>*) {
  // The tuple pointer is null and is never read; its type alone lets the compiler deduce Rest, the
  // argument types after the text. The lambda thus gets a concrete signature, which a generic one
  // would not have.
  return [f](const String& self, Rest... rest) { return f(self.value(), std::forward<Rest>(rest)...); };
}

// Registers f twice under one name. The first parameter of f must be the text, since DropFirst
// removes it to form the method's arguments: a Substring taking (text, int, int) becomes
// String.Substring(text, int, int) and s:Substring(int, int).
template <class F>
void Both(ClassBuilder<String>& c, const std::string& name, F f) {
  c.Function(name, f);
  using Rest = typename detail::DropFirst<typename detail::CallableSig<F>::Args>::type;
  c.Method(name, OnStringObject(f, static_cast<Rest*>(nullptr)));
}

// Turns a numeric character into text so that the number forms of IndexOf and LastIndexOf can
// share the string search. The cast keeps the low 16 bits: 65 gives "A", and so does 65601, which
// is 65536 + 65.
std::string CodeUnit(int c) { return engine::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c))); }

char16_t PadChar(const std::optional<std::string>& c) {
  // The empty test must come before the indexing below: element 0 of an empty string is its
  // terminating zero, which would then become the padding. Of a longer text just the first code
  // unit counts, so "ab" pads with "a".
  if (!c || c->empty()) return u' ';
  return engine::Utf8ToUtf16(*c)[0];
}

// The text of any script value, without calling metamethods (they could raise through us).
std::string ValueText(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return {};
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? "True" : "False";
    case LUA_TNUMBER:
    case LUA_TSTRING: {
      // lua_tolstring converts a number in place, so it works on a pushed copy and the script's
      // own value stays a number. The text is copied out with its length before the pop, which
      // keeps embedded zeros and does not depend on Lua holding the string afterwards.
      lua_pushvalue(L, idx);
      size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      std::string out(s, n);
      lua_pop(L, 1);
      return out;
    }
    default:
      // A host object that can be cast to String gives its text, and another host object gives its
      // class name. Values without a box, such as plain tables and functions, fall through to the
      // type name and address below.
      if (Box* box = ToBox(L, idx)) {
        if (const ClassInfo* sc = Registry::Of(L).Find<String>(); sc && CastTo(box, sc))
          return static_cast<String*>(CastTo(box, sc))->value();
        return box->cls->name;
      }
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s: %p", luaL_typename(L, idx), lua_topointer(L, idx));
      return buf;
  }
}

// Booleans and numbers keep their type here, so the formatter receives a number and not its text;
// nil becomes an empty argument that still holds its place.
engine::FormatArg FormatValue(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE:
      return {};
    case LUA_TBOOLEAN:
      return engine::FormatArg(static_cast<bool>(lua_toboolean(L, idx)));
    case LUA_TNUMBER:
      // The integer test comes first because a double cannot hold every 64-bit integer exactly.
      // The Lua value 3 is passed as an integer, 3.0 as a double.
      if (lua_isinteger(L, idx)) return engine::FormatArg(static_cast<long long>(lua_tointeger(L, idx)));
      return engine::FormatArg(static_cast<double>(lua_tonumber(L, idx)));
    default:
      return engine::FormatArg(ValueText(L, idx));
  }
}

}  // namespace

void BindString(Binder& b) {
  using Opt = std::optional<std::string>;
  auto c = b.Class<String>("String");
  c.Constructor([](const std::string& s) { return std::make_shared<String>(s); })
      .Constructor([](int ch, int count) { return std::make_shared<String>(static_cast<char16_t>(ch), count); })
      .Constructor([](const std::vector<int>& chars) { return std::make_shared<String>(chars); })
      .Constructor([](const std::vector<int>& chars, int start, int length) {
        return std::make_shared<String>(chars, start, length);
      })
      .Constant("Empty", std::string())
      .Property("Length", [](const String& s) { return String::Length(s.value()); })
      .Indexer([](const String& s, int i) { return String::CharAt(s.value(), i); })
      .Method("ToString", [](const String& s) { return s.value(); });

  Both(c, "Split", [](const std::string& s, const Params<std::string>& seps) { return String::Split(s, seps); });
  Both(c, "Split", [](const std::string& s, const std::vector<std::string>& seps, int options) {
    std::vector<std::string> parts = String::Split(s, seps);
    // Just the lowest bit is tested, so 3 acts like 1 and 2 like 0. Splitting "a,,b" at "," gives
    // "a", "", "b"; with options 1 the middle part is erased.
    if (options & 1) std::erase(parts, std::string());  // StringSplitOptions.RemoveEmptyEntries
    return parts;
  });
  Both(c, "Substring", [](const std::string& s, int start) { return String::Substring(s, start); });
  Both(c, "Substring", [](const std::string& s, int start, int n) { return String::Substring(s, start, n); });
  Both(c, "Trim", [](const std::string& s, const Opt& chars) { return String::Trim(s, chars); });
  Both(c, "TrimStart", [](const std::string& s, const Opt& chars) { return String::TrimStart(s, chars); });
  Both(c, "TrimEnd", [](const std::string& s, const Opt& chars) { return String::TrimEnd(s, chars); });
  Both(c, "IndexOf", [](const std::string& s, const std::string& v, std::optional<int> start, std::optional<int> n) {
    return String::IndexOf(s, v, start.value_or(0), n);
  });
  Both(c, "IndexOf", [](const std::string& s, int ch, std::optional<int> start, std::optional<int> n) {
    return String::IndexOf(s, CodeUnit(ch), start.value_or(0), n);
  });
  // Unlike IndexOf, a missing start is passed on as missing: 0 would put a backward search at the
  // front of the text.
  Both(c, "LastIndexOf",
       [](const std::string& s, const std::string& v, std::optional<int> start, std::optional<int> n) {
         return String::LastIndexOf(s, v, start, n);
       });
  Both(c, "LastIndexOf", [](const std::string& s, int ch, std::optional<int> start, std::optional<int> n) {
    return String::LastIndexOf(s, CodeUnit(ch), start, n);
  });
  Both(c, "Contains", &String::Contains);
  Both(c, "StartsWith", &String::StartsWith);
  Both(c, "EndsWith", &String::EndsWith);
  Both(c, "Replace", &String::Replace);
  Both(c, "ToLower", &String::ToLower);
  Both(c, "ToUpper", &String::ToUpper);
  Both(c, "PadLeft", [](const std::string& s, int w, const Opt& p) { return String::PadLeft(s, w, PadChar(p)); });
  Both(c, "PadRight", [](const std::string& s, int w, const Opt& p) { return String::PadRight(s, w, PadChar(p)); });
  Both(c, "Insert", &String::Insert);
  Both(c, "Remove", &String::Remove);
  // A nil argument is accepted and orders first, so s:CompareTo(nil) gives 1.
  Both(c, "CompareTo", [](const std::string& s, const Opt& other) { return String::Compare(s, other); });
  Both(c, "ToCharArray", [](const std::string& s) { return String::ToCharArray(s); });
  Both(c, "ToCharArray", [](const std::string& s, int start, int n) { return String::ToCharArray(s, start, n); });

  // These go on the class table alone. Compare and IsNullOrEmpty accept nil as their first text,
  // which could not be the receiver of a method call.
  c.Function("Compare",
             [](const Opt& a, const Opt& b2, std::optional<bool> ignoreCase) {
               return String::Compare(a, b2, ignoreCase.value_or(false));
             })
      .Function("CompareOrdinal", &String::CompareOrdinal)
      .Function("IsNullOrEmpty", &String::IsNullOrEmpty)
      .Function("Copy", [](const std::string& s) { return s; })
      .Function("Join", [](const std::string& sep,
                           const std::vector<std::string>& values) { return String::Join(sep, values); })
      .Function("Join",
                [](const std::string& sep, const Params<std::string>& values) { return String::Join(sep, values); })
      // String.Format(format, arg0, arg1, ...) or String.Format(format, { arg0, arg1, ... }).
      .Function("Format",
                [](lua_State* L, const std::string& format) {
                  std::vector<engine::FormatArg> args;
                  const int top = lua_gettop(L);
                  // A single plain table after the format is taken as the argument list. With more
                  // arguments, a table is an ordinary value to be formatted.
                  bool array = top == 2 && lua_istable(L, 2);
                  if (array && lua_getmetatable(L, 2)) {
                    // lua_getmetatable pushes a value only when it finds one, so the pop belongs
                    // inside this branch.
                    lua_pop(L, 1);
                    array = false;  // an object, not an argument list
                  }
                  if (array) {
                    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 2));
                    for (lua_Integer i = 1; i <= n; ++i) {
                      lua_rawgeti(L, 2, i);
                      args.push_back(FormatValue(L, -1));
                      lua_pop(L, 1);
                    }
                  } else {
                    // Slot 1 holds the format, so slot 2 becomes argument 0. A nil still adds an
                    // entry, which keeps later arguments at their numbers.
                    for (int i = 2; i <= top; ++i) args.push_back(FormatValue(L, i));
                  }
                  return engine::Format(format, std::span<const engine::FormatArg>(args));
                })
      .Function("Concat", [](lua_State* L) {
        std::string out;
        // Nil adds nothing: Concat("a", nil, 1, true) gives "a1True".
        for (int i = 1, top = lua_gettop(L); i <= top; ++i) out += ValueText(L, i);
        return out;
      });
}

}  // namespace script
