-- Buttons answer a tap with a short bounce: a sequence scales the button up and back.
local Buttons = {}

function Buttons.Bounce(button)
  local t = button.transform
  OrvexTween.Kill(t)
  t.localScale = Engine.Vector3(1, 1, 1)
  OrvexTween.Sequence()
    :Append(OrvexTween.DOScale(t, 1.12, 0.08))
    :Append(OrvexTween.DOScale(t, 1.0, 0.12))
end

return Buttons
