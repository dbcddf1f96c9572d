-- A push client as a game script writes one: every event it hears goes into `events`, in order,
-- as "open", "message <text>", "close true", "error <text>".
events = {}

local function note(entry)
  events[#events + 1] = entry
end

function Listen(url, options)
  options = options or {}
  local push = Orvex.HttpPush()
  local messages = 0
  push.onOpen = function()
    -- the request has just gone out: no answer yet
    note("open")
    assert(push.connected and push.statusCode == 0, "open before the answer")
  end
  push.onMessage = function(msg)
    messages = messages + 1
    note("message " .. msg.text)
    assert(msg.data == msg.text, "the bytes of a text message read back as its text")
    assert(push.statusCode == 200, push.statusCode)
    if options.failOnFirst and messages == 1 then
      error("the handler failed on purpose")
    end
    if options.closeAfter and messages == options.closeAfter then
      push:Close(options.closeEvent)
      note("closed by the script, connected " .. tostring(push.connected))
    end
  end
  push.onClose = function()
    note("close " .. tostring(push.readyState == Orvex.Sock.ReadyState.Closed))
  end
  push.onError = function(text)
    note("error " .. text)
  end
  push:Connect(url)
  note("connecting " .. tostring(push.readyState == Orvex.Sock.ReadyState.Connecting))
  current = push
  return push
end

function Header(name)
  return current.responseHeaders:Get(name)
end

-- A client whose handlers do not hold it: once the script lets go of it, nothing does.
function ListenUnheld(url)
  local push = Orvex.HttpPush()
  push.onMessage = function(msg)
    note("message " .. msg.text)
  end
  push:Connect(url)
  return push
end
