-- The training yard, shown once the city closes: a recruit walks across the ground under the main
-- camera with its body and health bar following it (scene-anchored UI), and on a timer a training
-- blow raises a damage number over its head and shortens the bar.
local Scheduler = Orvex.Scheduler
local Assets = Orvex.Assets

local Yard = {}

local HEALTH = 100
local BLOW = 35
local BAR_WIDTH = 80

function Yard.Open(log)
  local node = Assets.InstantiatePrefab("Yard/Yard")
  local t = node.transform
  local unit = t:Find("Unit").node
  local numbers = t:Find("Numbers").node:GetComponent(ScreenNumberManager)
  local canvas = t:Find("Canvas")
  local manager = canvas:Find("SceneUI").node:GetComponent(SceneUIManager)
  local body = canvas:Find("Body").node:GetComponent(SceneUI)
  local bar = canvas:Find("HealthBar").node:GetComponent(SceneUI)
  local fill = canvas:Find("HealthBar/Fill")
  canvas:Find("Title").node:GetComponent(Engine.Text).text = Orvex.Locale.GetText("yard.title")

  -- The body stands on the unit; the bar floats one unit above it and draws over the body.
  body:Set(unit, 0, 0, 0, 0)
  bar:Set(unit, 0, 1, 0, 1)
  manager:AddUI(body)
  manager:AddUI(bar)
  local health = HEALTH
  log("training yard opened: recruit at %d of %d health", health, HEALTH)

  -- The recruit walks right at one unit a second; the bar the last late update placed is
  -- logged every third of a second (72 canvas units per world unit, one unit higher).
  local start = Engine.Time.frameCount
  local shownAt
  Scheduler.Update(function()
    local frames = Engine.Time.frameCount - start
    if frames > 0 and frames % 20 == 0 then
      local x, y = unit.transform:GetPosition()
      local bx, by = bar.transform:GetAnchoredPosition()
      log("recruit at %.2f, %.2f; health bar at %.1f, %.1f", x, y, bx, by)
    end
    if shownAt and Engine.Time.frameCount == shownAt + 25 then
      local copy = t:Find("Numbers"):GetChild(1).node
      local slot = copy:GetComponent(Engine.MeshRenderer).material:GetVectorArray("_NumVars")[1]
      log("damage number rising: visible %s", tostring(slot.w > 0))
    end
    unit.transform:SetPosition(-3 + (frames + 1) / 60, -1, 0)
  end)

  -- The training blow lands a quarter of a second after the yard opens.
  Scheduler.Timeout(function()
    health = health - BLOW
    local x, y, z = unit.transform:GetPosition()
    numbers:ShowNumber("-" .. BLOW, x, y + 1.5, z)
    shownAt = Engine.Time.frameCount
    fill:SetSizeDelta(BAR_WIDTH * health / HEALTH, -4)
    log("training blow: -%d raised over the recruit, health %d of %d, bar %.0f of %d wide", BLOW, health, HEALTH,
        fill:GetSizeDelta(), BAR_WIDTH)
  end, 0.25)
  return node
end

return Yard
