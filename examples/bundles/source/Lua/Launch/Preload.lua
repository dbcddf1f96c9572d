-- Runs before any framework class is registered: plain Lua and the App table only.
print("[bundles] preload: assets at " .. App.assetsPath)
