-- Runs before any framework class exists: plain Lua only.
print("[locale] preload")
