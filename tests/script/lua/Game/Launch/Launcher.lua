-- Loaded through require from the package folder; uses a sibling module.
local util = require("Launch.Util")
Launched = util.twice(21)
return { loaded = true }
