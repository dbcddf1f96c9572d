-- Runs before any framework class is registered: plain Lua and the App table only.
print(string.format("[frontier] preload: version %s", App.version))
