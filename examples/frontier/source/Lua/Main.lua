-- Frontier: signs in through the publisher's SDK (the desktop stand-in answers with --sdk),
-- reports the role, then opens the city; closing the city leads to the training yard. Without an
-- SDK answer the game plays offline. The scripted input in OrvexInput walks through every screen
-- and ends the game with the back key.
local SDK = Orvex.External.OrvexSDK
local Scheduler = Orvex.Scheduler
local Locale = Orvex.Locale
local Language = Orvex.Language
local Views = require("Frontier.City")
local Yard = require("Frontier.Yard")
local News = require("Frontier.News")

local function log(fmt, ...) print(string.format("[frontier] " .. fmt, ...)) end

Locale.Load(Language.English, "Text/en.txt")
Locale.Load(Language.French, "Text/fr.txt")

local account = nil
Views.City.statusText = function()
  if account then return Locale.GetText("status.online", account.user, account.server) end
  return Locale.GetText("status.offline")
end

SDK.Login(function(_, _, userName)
  log("logged in as %s", userName)
  SDK.GetServerList(function(servers)
    log("%d server(s), first %s", #servers, servers[1] and servers[1].serverName or "none")
    local server = servers[1]
    if not server then return end
    SDK.InitServer(server.id, function(serverId)
      SDK.SubmitRoleInfo(Orvex.External.GamePhase.EnterGame, "role-1", "Ann", "12")
      account = {user = userName, server = server.serverName}
      log("role reported on server %s", serverId)
    end)
  end)
end, function(code, message) log("login failed: %d %s", code, message) end)

News.Start(log)

local node = Orvex.Assets.InstantiatePrefab("UI/Root")
local root = node:GetComponent(Orvex.UIViewRoot)
-- The language controller beside the root swaps the language pack: its texts, the font every text
-- draws with, and the atlas that replaces the items atlas.
local languages = node:GetComponent(LocalizationController)
languages:SetLanguage(Language.English)
Views.City.languages = languages
Locale.onLocalized = function()
  log("language %s", tostring(Locale.language))
  if Views.City.current then Views.City.current:Localize() end
end

-- Leaving the city opens the training yard beneath it.
Views.City.onClosed = function() Yard.Open(log) end

-- The city opens after a second, whether or not the SDK answered.
Scheduler.Timeout(function()
  if not account then log("playing offline") end
  root:Open(Views.City)
end, 1.0)

OrvexHelper.onBackButtonPressed = function(handled)
  log("back key %s", handled and "taken by a view" or "not taken: nothing is open")
  if not handled then Engine.Application.Quit() end
end
