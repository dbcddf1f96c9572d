-- The launcher runs once every class is registered: read the asset index of the packed bundles
-- first. A reload re-enters through Main.
print("[frontier] launcher: classes are registered")
Orvex.Assets.Initialize()
require("Main")
