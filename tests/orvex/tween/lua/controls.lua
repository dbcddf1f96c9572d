local Linear = Orvex.Tweening.Ease.Linear
local value = 0
local function make()
  return OrvexTween.ToFloat(function(v) value = v end, 0, 10, 1):SetEase(Linear):SetDelay(0.5):SetId("d")
end
local function near(a, b, what) assert(math.abs(a - b) < 1e-3, what .. ": " .. a .. " vs " .. b) end

make()
Probe.Step(0.25, 4)  -- 0.5 s into the tween
near(value, 5, "after the delay")
assert(OrvexTween.Restart("d") == 1)
near(value, 0, "restart shows the start")
Probe.Step(0.25)
near(value, 0, "restart waits the delay again")
Probe.Step(0.5)
near(value, 2.5, "then plays")
assert(OrvexTween.Rewind("d") == 1)
near(value, 0, "rewound")
assert(OrvexTween.TotalPlayingTweens() == 0, "rewound tweens are paused")
assert(OrvexTween.Play("d") == 1)
Probe.Step(0.25)
near(value, 0, "rewind keeps the delay")
assert(OrvexTween.Restart("d", false) == 1)
Probe.Step(0.25)
near(value, 2.5, "restart without the delay plays at once")

-- Kill(id) does not complete; Kill(id, true) does.
assert(OrvexTween.Kill("d") == 1)
near(value, 2.5, "left where it was")
assert(not OrvexTween.IsTweening("d"))
make()
Probe.Step(0.75)
assert(OrvexTween.Kill("d", true) == 1)
near(value, 10, "completed first")

-- Targets: script tables and host objects compare by identity.
local owner = {}
OrvexTween.ToFloat(function() end, 0, 1, 1):SetTarget(owner)
assert(OrvexTween.IsTweening(owner))
assert(not OrvexTween.IsTweening({}))
assert(OrvexTween.Pause(owner) == 1 and OrvexTween.TogglePause(owner) == 1)
assert(OrvexTween.Complete(owner) == 1)
assert(not OrvexTween.IsTweening(owner))
local node = Probe.NewTransform()
OrvexTween.DOLocalMoveX(node, 4, 1)
assert(OrvexTween.IsTweening(node), "node tweens target the transform")
assert(OrvexTween.KillAll(false, {node}) == 0)
assert(OrvexTween.KillAll(true) == 1)
local x = Probe.LocalPosition(node)
near(x, 4, "KillAll(true) completes")
