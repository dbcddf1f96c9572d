-- Runs once every class is registered.
print("[atlases] launcher: classes are registered")
require("Atlases.Shop")
