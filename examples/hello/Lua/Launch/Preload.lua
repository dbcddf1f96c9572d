-- Runs before any framework class is registered: plain Lua and the App table only.
print(string.format("[hello] preload: version %s, data at %s", App.version, App.dataPath))
App.helloStartedAt = os.clock()
