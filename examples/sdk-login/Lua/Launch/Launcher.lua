-- Logs in through the publisher's SDK, picks the first server, enters the game and reports the
-- role. Run with `orvex run examples/sdk-login --sdk examples/sdk-login/desktop-sdk.json`: the
-- desktop stand-in answers like a device. Without --sdk nothing answers, as on a device without
-- the SDK, and the game quits after its timeout.
local SDK = Orvex.External.OrvexSDK
local Scheduler = Orvex.Scheduler

local function log(fmt, ...)
    print(string.format("[sdk-login] " .. fmt, ...))
end

local function finish(code)
    log("done")
    Engine.Application.Quit(code)
end

SDK.onLoginSuccess = function(vrsso, vrperson, userName, userId)
    log("event: logged in as %s", userName)
end

local function enterGame(server)
    SDK.InitServer(server.id, function(serverId)
        log("server %s initialised", serverId)
        SDK.SubmitRoleInfo(Orvex.External.GamePhase.EnterGame, "role-1", "Ann", "12")
        log("role reported")
        finish(0)
    end)
end

SDK.Login(function(vrsso, vrperson, userName, userId)
    log("logged in: user %s (id %s)", userName, userId)
    SDK.GetServerList(function(servers)
        log("%d server(s)", #servers)
        for i, s in ipairs(servers) do
            log("  %d. %s at %s:%s%s", i, s.serverName, s.serverHost, s.serverPort, s.inited and "" or " (new)")
        end
        if #servers == 0 then return finish(4) end
        enterGame(servers[1])
    end)
end, function(retCode, retMsg)
    log("login failed: %d %s", retCode, retMsg)
    finish(5)
end)

log("device id: %s", tostring(SDK.GetOpenUUID()))
Scheduler.Timeout(function()
    log("no answer from the SDK")
    finish(3)
end, 5)
