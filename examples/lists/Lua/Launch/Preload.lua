-- Runs before any framework class is registered: plain Lua only.
print("[lists] preload")
