-- The controls' script surface, checked from a script the way game code uses it. Every check
-- appends to `log`; the test compares the lines.
log = {}
local function say(fmt, ...) log[#log + 1] = string.format(fmt, ...) end

local Assets = Orvex.Assets
local a = Assets.Load("Atlases/A", Orvex.UIAtlas)
say("A: %d sprite(s), answers red with %s", a.spriteCount, a:GetSprite("red").name)
say("A's replacement has %d, its replacement %d", a.replacement.spriteCount, a.replacement.replacement.spriteCount)
say("only_b through the chain: %s", tostring(a:GetSprite("only_b")))
local list = a.sprites
say("sprites through the chain: %d, first %s", #list, list[1].name)
say("same atlas by any kind: %s", tostring(Assets.Load("Atlases/C", Orvex.UIAtlasBase) == a.replacement.replacement))

local virtual = Assets.Load("Atlases/Virtual", Orvex.UIVirtualAtlas)
local star = virtual:GetSprite("star")
say("virtual: %d listed, star is %gx%g, sprites %s", virtual.spriteCount, star.rect.width, star.rect.height,
    tostring(virtual.sprites))

local common = Assets.Load("Atlases/Common", Orvex.UIAtlasBase)
local alt = Assets.Load("Atlases/CommonAlt", Orvex.UIAtlas)
local images = Assets.InstantiatePrefab("UI/Images")
local image = images:Find("Image"):GetComponent(Orvex.UIImage)
say("image shows %s until changed; atlas is Common: %s", image.sprite.name, tostring(image.atlas == common))
common.replacement = alt
say("after the swap the image still shows %s", image.sprite.name)
image.spriteName = "blue"
say("renamed: %s from the replacement: %s", image.sprite.name, tostring(image.sprite == alt:GetSprite("blue")))
common.replacement = nil
image.atlas = nil
say("no atlas: %s", tostring(image.sprite))
image.color = Engine.Color(1, 0, 0, 1)
say("inherited colour: %g", image.color.r)

local icon = images:Find("Icon"):GetComponent(Orvex.UIIcon)
icon.spriteName = "green"
say("icon loaded its atlas: %s, shows %s", tostring(icon.atlas == common), icon.sprite.name)

local unitNode = images:Find("Unit")
local unit = unitNode:GetComponent(UIRendererSprite)
local renderer = unitNode:GetComponent(Engine.SpriteRenderer)
unit.spriteName = "move_0"
say("renderer: %s (%s), colour alpha %g", renderer.sprite.name, unit.spriteName, renderer.color.a)
local units = Assets.Load("Atlases/Units", SpriteCollection)
units.attackFrames = units.attackFrames + 2
say("frames %d %d %d %d, %d sprite(s), idle_1 is %s", units.idleFrames, units.moveFrames, units.deadFrames,
    units.attackFrames, units.spriteCount, units:GetSprite("idle_1").name)

local font = Assets.Load("Atlases/Font", Orvex.UIFont)
say("font replacement: %s", tostring(font.replacement))

local panel = Engine.Node("Panel")
local dark = panel:AddComponent(UIGraphicsDarkEffect)
dark.dark = true
say("dark: %s", tostring(dark.dark))
local toggle = panel:AddComponent(Orvex.UIToggleButton)
toggle.isOn = false
say("toggle button is a toggle: isOn %s", tostring(toggle.isOn))
local button = Engine.Node("Button"):AddComponent(UIButton)
button.onClick = function() end
say("button: %s", tostring(button ~= nil))

-- The listener: callbacks assigned by field; the test raises the events.
zone = Engine.Node("Zone"):AddComponent(EventTriggerListener)
zone.onDrog = function(e) say("onDrog at %g,%g by button %d", e.position.x, e.position.y, e.button) end
zone.onMove = function(e) say("onMove %d", e.moveDir) end
zone.onSubmit = function(e) say("onSubmit used %s", tostring(e.used)) end
zone.onPointerClick = function(e) error("a failing callback") end
