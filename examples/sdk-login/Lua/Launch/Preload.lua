-- Plain Lua before the classes exist.
print("[sdk-login] preload")
