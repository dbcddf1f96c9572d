-- Every frame makes a node, destroys it and drops it: from then on only its garbage userdata holds
-- the destroyed node, until the collector comes by. The game makes little other Lua garbage.
Orvex.Scheduler.Update(function() Engine.Object.Destroy(Engine.Node("scratch")) end)
print("[garbage] ready")
