-- The city's news ticker: the lines of the push server that FRONTIER_PUSH_URL names (an
-- Orvex.HttpPush stream: one chunk, one line), shown one after another. Without a server the
-- ticker says it is offline and the game goes on.
local Locale = Orvex.Locale

local News = {lines = {}, shown = 0}

-- How long each line stays before the next one that has arrived (game seconds).
News.SECONDS_PER_LINE = 2.0

function News.Start(log)
  local url = os.getenv("FRONTIER_PUSH_URL")
  if not url or url == "" then
    log("news offline: no push server")
    return
  end
  local push = Orvex.HttpPush()
  push.onOpen = function() log("news stream open") end
  push.onMessage = function(msg)
    News.lines[#News.lines + 1] = msg.text
    log("news %d: %s", #News.lines, msg.text)
    if News.shown == 0 and News.onChanged then News.Next() end
  end
  push.onClose = function() log("news stream closed") end
  push.onError = function(text) log("news offline: %s", text) end
  push:Connect(url)
  News.push = push
end

-- Moves to the next line that has arrived, if any; true when the shown line changed.
function News.Next()
  if News.shown >= #News.lines then return false end
  News.shown = News.shown + 1
  if News.onChanged then News.onChanged(News.lines[News.shown]) end
  return true
end

-- The ticker's text in the current language.
function News.Text()
  local line = News.lines[News.shown]
  if line then return Locale.GetText("news.line", line) end
  return Locale.GetText("news.offline")
end

return News
