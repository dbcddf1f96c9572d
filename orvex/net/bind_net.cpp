#include "orvex/net/bind_net.h"

#include <functional>
#include <lua.hpp>
#include <string>
#include <utility>
#include <vector>

#include "orvex/net/HttpPush.h"
#include "orvex/net/HttpSock.h"
#include "orvex/net/Sock.h"
#include "orvex/net/WebSocket.h"
#include "script/Script.h"

namespace Orvex {

namespace {

// True while a script is running on the state (an event raised inside a script's own call,
// such as the scheme error of Connect).
bool InsideScript(lua_State* L) {
  lua_Debug ar;
  return lua_getstack(L, 0, &ar) != 0;
}

// A script's listener for one of the four delegate fields. Handlers run on the main thread from
// the connection's per-frame pump; a failing handler is logged by the call path and the pump
// goes on with the next event. Raised inside a script's call, the failure goes back to that
// script instead.
template <class... A>
std::function<void(A...)> Listener(script::Function fn) {
  if (!fn) return nullptr;
  return [fn = std::move(fn)](A... args) {
    if (!fn) return;  // the state that owns the handler has closed
    if (InsideScript(fn.state())) {
      fn.Call(args...);
      return;
    }
    try {
      fn.Call(args...);
    } catch (const script::ScriptError&) {}
  };
}

}  // namespace

void BindSock(script::Binder& b) {
  using S = Sock;
  b.Enum<S::ReadyState>("Orvex.Sock.ReadyState")
      .Value("None", S::ReadyState::None)
      .Value("Connecting", S::ReadyState::Connecting)
      .Value("Connected", S::ReadyState::Connected)
      .Value("Closing", S::ReadyState::Closing)
      .Value("Closed", S::ReadyState::Closed);
  b.Class<S::Message>("Orvex.Sock.Message")
      .ValueType()
      .Property("data", [](const S::Message& m) { return m.data; })
      .Property("text", [](const S::Message& m) { return m.text(); });
  b.Class<S>("Orvex.Sock")
      .Property("connected", [](const S& s) { return s.connected(); })
      .Property("readyState", [](const S& s) { return s.readyState(); })
      .Method("Close", [](S& s, bool fireEvent) { s.Close(fireEvent); }, {"fireEvent"})
      .Event("onOpen", [](S& s, script::Function fn) { s.onOpen = Listener<>(std::move(fn)); })
      .Event("onClose", [](S& s, script::Function fn) { s.onClose = Listener<>(std::move(fn)); })
      .Event("onError", [](S& s, script::Function fn) { s.onError = Listener<const std::string&>(std::move(fn)); })
      .Event("onMessage", [](S& s, script::Function fn) { s.onMessage = Listener<const S::Message&>(std::move(fn)); });

  using H = WebHeaderCollection;
  b.Class<H>("Orvex.WebHeaderCollection")
      .Property("count", [](const H& h) { return static_cast<std::int32_t>(h.count()); })
      .Method("Get", [](const H& h, const std::string& name) { return h.Get(name); }, {"name"})
      .Method("AllKeys", [](const H& h) { return h.AllKeys(); })
      .Method("ToString", [](const H& h) { return h.ToString(); });
  b.Class<HttpSock>("Orvex.HttpSock")
      .Base<S>()
      .Property("statusCode", [](const HttpSock& s) { return s.statusCode(); })
      .Property("responseHeaders", [](const HttpSock& s) { return s.responseHeaders(); });
}

void BindHttpPush(script::Binder& b) {
  b.Class<HttpPush>("Orvex.HttpPush")
      .Base<HttpSock>()
      .Constructor([] { return std::make_shared<HttpPush>(); })
      .Method("Connect", [](HttpPush& p, const std::string& url) { p.Connect(url); }, {"url"})
      .Property(
          "maxContentSize", [](const HttpPush& p) { return p.maxContentSize(); },
          [](HttpPush& p, std::int64_t value) { p.set_maxContentSize(value); });
}

void BindWebSocket(script::Binder& b) {
  b.Class<WebSocket>("Orvex.WebSocket")
      .Base<HttpSock>()
      .Constructor([] { return std::make_shared<WebSocket>(); })
      .Method("Connect", [](WebSocket& w, const std::string& url) { w.Connect(url); }, {"url"})
      .Method("Connect",
              [](WebSocket& w, const std::string& url, const std::vector<std::string>& protocols) {
                w.Connect(url, protocols);
              },
              {"url", "protocols"});
}

script::LuaServer::List NetworkClasses() { return {"network classes", {&BindSock, &BindHttpPush, &BindWebSocket}}; }

}  // namespace Orvex
