-- The launcher runs once every class is registered; a reload re-enters through Main.
print("[frontier] launcher: classes are registered")
require("Main")
