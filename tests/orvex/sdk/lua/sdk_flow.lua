-- A login flow as game scripts write it: log in, list the servers, pick one, report the role.
local SDK = Orvex.External.OrvexSDK
result = { events = {} }

SDK.onLoginSuccess = function(vrsso, vrperson, userName, userId)
  table.insert(result.events, "event login " .. userName)
end
SDK.onReceiveUnhandledMessage = function(op, data)
  result.unhandled = op .. ":" .. data.order .. ":" .. tostring(data.items[2])
end

SDK.Login(function(vrsso, vrperson, userName, userId)
  result.user = userName
  result.userId = userId
  SDK.GetServerList(function(servers)
    result.serverCount = #servers
    local first = servers[1]
    result.serverName = first.serverName
    result.inited = first.inited
    SDK.InitServer(first.id, function(serverId)
      result.initServer = serverId
      SDK.SubmitRoleInfo(Orvex.External.GamePhase.EnterGame, "r-9", "Ann", "12")
    end)
  end)
end, function(code, msg)
  result.error = code
end)

result.uuid = SDK.GetOpenUUID()
result.fbName = SDK.GetFbUserName()
result.packageName = Orvex.External.OrvexSDKUtil.GetPackageName()
result.viaCallStatic = Orvex.External.OrvexSDKUtil.CallStatic("com.varnok.orvex.OrvexSDK", "GetOpenUUID")
