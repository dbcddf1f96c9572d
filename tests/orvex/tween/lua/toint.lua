-- ToInt(f, 0, 100, 1) calls f with integers from 0 to 100 over one second.
local seen = {}
local t = OrvexTween.ToInt(function(v) seen[#seen + 1] = v end, 0, 100, 1)
t:SetEase(Orvex.Tweening.Ease.Linear)
Probe.Step(1 / 60, 59)
assert(#seen == 59, "one call per frame, got " .. #seen)
assert(seen[#seen] < 100, "not at the end before one second")
Probe.Step(1 / 60)
assert(seen[#seen] == 100, "ends at 100, got " .. tostring(seen[#seen]))
for i, v in ipairs(seen) do
  assert(math.type(v) == "integer", "value " .. i .. " is " .. math.type(v))
  assert(v >= 0 and v <= 100)
  if i > 1 then assert(v >= seen[i - 1], "values only grow") end
end
assert(seen[1] <= 2, "starts next to 0, got " .. seen[1])
assert(not OrvexTween.IsTweening(t), "the wrapper itself is no target")
assert(OrvexTween.TotalPlayingTweens() == 0, "completed and killed")
