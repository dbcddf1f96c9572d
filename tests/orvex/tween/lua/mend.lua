-- SetTimeScale on a wrapper whose tween was killed fails with a clear error.
local t = OrvexTween.ToFloat(function() end, 0, 1, 1):SetId("a")
assert(t:SetTimeScale(2) == t)
OrvexTween.Kill("a")
local ok, err = pcall(t.SetTimeScale, t, 2)
assert(not ok, "expected an error")
assert(tostring(err):find("killed", 1, true), "unclear error: " .. tostring(err))
-- The other settings do nothing on it.
assert(t:SetDelay(1):SetLoops(2) == t)

-- An OnKill that fails still lets the wrapper go back to its pool before the error arrives.
local boom = OrvexTween.ToFloat(function() end, 0, 1, 1):SetId("boom")
boom:OnKill(function() error("kill callback failed") end)
ok, err = pcall(OrvexTween.Kill, "boom")
assert(not ok and tostring(err):find("kill callback failed", 1, true), tostring(err))
assert(not OrvexTween.IsTweening("boom"), "the tween is dead")
local again = OrvexTween.ToFloat(function() end, 0, 1, 1)
assert(rawequal(again, boom), "the wrapper was released")
Probe.Step(0.1)
assert(OrvexTween.TotalPlayingTweens() == 1)
