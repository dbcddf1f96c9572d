local E = Orvex.Tweening.Ease
local cases = {
  {E.Linear, 1}, {E.SineIn, 2}, {E.QuadOut, 6}, {E.CubicOut, 9}, {E.ExpoOut, 18}, {E.ElasticIn, 23},
  {E.BackInOut, 28}, {E.BounceIn, 29}, {E.Flash, 32}, {E.FlashInOut, 35},
  {Orvex.Tweening.LoopType.Restart, 0}, {Orvex.Tweening.LoopType.Yoyo, 1}, {Orvex.Tweening.LoopType.Incremental, 2},
  {Orvex.Tweening.UpdateType.Normal, 0}, {Orvex.Tweening.UpdateType.Late, 1}, {Orvex.Tweening.UpdateType.Fixed, 2},
  {Orvex.Tweening.RotateMode.Fast, 0}, {Orvex.Tweening.RotateMode.LocalAxisAdd, 3},
  {Orvex.Tweening.PathType.CatmullRom, 1}, {Orvex.Tweening.PathMode.Sidescroller2D, 3},
}
for i, c in ipairs(cases) do
  assert(c[1] == c[2], "case " .. i .. ": " .. tostring(c[1]) .. " ~= " .. c[2])
end
