#pragma once
// Script surface of the connections: the push stream and the WebSocket handshake client with
// their base classes. They are registered as a list of their own after the fixed class lists.
#include "script/Bind.h"
#include "script/LuaServer.h"

namespace Orvex {

// Orvex.Sock (with Orvex.Sock.ReadyState and Orvex.Sock.Message), Orvex.WebHeaderCollection
// and Orvex.HttpSock.
void BindSock(script::Binder& b);
void BindHttpPush(script::Binder& b);
void BindWebSocket(script::Binder& b);

// The network classes, in the order above.
script::LuaServer::List NetworkClasses();

}  // namespace Orvex
