-- A tween whose OnKill is set and that dies by KillAll calls it once; the wrapper comes back
-- for the next tween of the same kind.
local kills = 0
local value = 0
local first = OrvexTween.ToFloat(function(v) value = v end, 0, 1, 5)
  :OnKill(function() kills = kills + 1 end)
Probe.Step(0.1)
assert(OrvexTween.KillAll() == 1)
assert(kills == 1, "OnKill ran " .. kills .. " times")
assert(OrvexTween.KillAll() == 0)
OrvexTween.Clear()
Probe.Step(0.1, 3)
assert(kills == 1, "OnKill ran again")
assert(value > 0 and value < 1, "killed where it was")

local second = OrvexTween.ToFloat(function(v) value = v end, 0, 1, 5)
assert(rawequal(first, second), "the pooled wrapper is handed out again")
assert(OrvexTween.Sequence() ~= second, "sequences have their own pool")

-- Every kind of death runs it once: completion with auto-kill, Kill, Clear.
local deaths = 0
local function counted(id, duration)
  return OrvexTween.ToFloat(function() end, 0, 1, duration):SetId(id):OnKill(function() deaths = deaths + 1 end)
end
counted("done", 0.5)
counted("kill", 0.5)
counted("clear", 9)
Probe.Step(0.1)
assert(OrvexTween.Kill("kill") == 1)
Probe.Step(0.5)
assert(deaths == 2, "completion and Kill, got " .. deaths)
OrvexTween.Clear()
assert(deaths == 3)
