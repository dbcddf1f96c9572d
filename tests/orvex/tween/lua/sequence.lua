local E = Orvex.Tweening.Ease
local y, w, done = 0, 0, false
local owner = {}
local s = OrvexTween.Sequence()
s:Insert(0, OrvexTween.ToFloat(function(v) y = v end, 0, 1.5, 1.5):SetEase(E.CubicOut))
 :Insert(0, OrvexTween.ToFloat(function(v) w = v end, 0, 1, 0.5):SetEase(E.ExpoOut))
s:SetTarget(owner):OnComplete(function() done = true end)
Probe.Step(1 / 60, 30)
assert(w == 1, "w is done after 0.5 s: " .. w)
Probe.Step(1 / 60, 59)
assert(not done)
Probe.Step(1 / 60)
assert(done and y == 1.5, "done after 1.5 s")

-- Chaining keeps the sequence's own members; callbacks and intervals.
local log = {}
local s2 = OrvexTween.Sequence():SetLoops(2)
s2:AppendCallback(function() log[#log + 1] = "a" end)
  :AppendInterval(0.5)
  :AppendCallback(function() log[#log + 1] = "b" end)
  :PrependInterval(0.25)
Probe.Step(0.25, 6)
assert(table.concat(log) == "abab", table.concat(log))

-- Node tweens through the facade.
local node = Probe.NewTransform()
OrvexTween.DOLocalMove(node, 1, 2, 3, 1):SetEase(E.Linear)
Probe.Step(0.5)
local px, py, pz = Probe.LocalPosition(node)
assert(math.abs(px - 0.5) < 1e-4 and math.abs(py - 1) < 1e-4 and math.abs(pz - 1.5) < 1e-4)
local path = OrvexTween.DOLocalPath(node, {{x = 1, y = 2, z = 13}, {11, 2, 13}}, 2, Orvex.Tweening.PathType.Linear)
path:SetEase(E.Linear)
local reached = {}
path:OnWaypointChange(function(i) reached[#reached + 1] = i end)
Probe.Step(1, 3)
px, py, pz = Probe.LocalPosition(node)
assert(px == 11 and py == 2 and pz == 13, "path end " .. px .. " " .. py .. " " .. pz)
assert(table.concat(reached, ",") == "0,1,2", table.concat(reached, ","))
-- Camera and audio properties.
local cam = Probe.NewCamera()
local audio = Probe.NewAudio()
local fov0 = cam.fieldOfView
OrvexTween.DOFieldOfView(cam, 30, 1):SetEase(E.Linear)
OrvexTween.DOFade(audio, 0, 1):SetEase(E.Linear)
OrvexTween.DOColor(cam, 1, 0, 0, 1, 1)
Probe.Step(0.5)
assert(math.abs(cam.fieldOfView - (fov0 + 30) / 2) < 1e-3, "field of view halfway: " .. cam.fieldOfView)
assert(math.abs(audio.volume - 0.5) < 1e-4, "fades: " .. audio.volume)
Probe.Step(0.5)
assert(cam.fieldOfView == 30 and audio.volume == 0)
assert(OrvexTween.DOFade(nil, 1, 1) == nil, "an absent target gets no tween")

local ok, err = pcall(OrvexTween.DOScale, node)
assert(not ok and tostring(err):find("No matched override function to call", 1, true), tostring(err))
