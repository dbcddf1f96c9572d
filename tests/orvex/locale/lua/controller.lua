-- A script switching the language through the controller and reading what the components did.
results = {}
local controller = screen:Find("Controller"):GetComponent(LocalizationController)
local title = screen:Find("Title"):GetComponent(Engine.Text)
local mesh = screen:Find("Mesh"):GetComponent(Engine.TextMesh)
local button = screen:Find("FullButton"):GetComponent(Engine.Button)

local seenInHandler
Orvex.Locale.onLocalized = function() seenInHandler = title.text end
controller:SetLanguage("fr")
Orvex.Locale.onLocalized = nil
results.title = title.text
results.inHandler = seenInHandler
results.mesh = mesh.text
results.language = Orvex.Locale.language
results.fontsAlike = tostring(title.font ~= nil and mesh.font ~= nil)
results.enabled = tostring(controller.enabled)

local state = button.spriteState
results.highlighted = tostring(state.highlightedSprite ~= nil)
results.pressed = tostring(state.pressedSprite ~= nil)
results.selected = tostring(state.selectedSprite == nil)
local fresh = Engine.SpriteState()
fresh.pressedSprite = state.highlightedSprite
button.spriteState = fresh
results.written = tostring(button.spriteState.highlightedSprite == nil and button.spriteState.pressedSprite ~= nil)

title.font = nil
results.fontCleared = tostring(title.font == nil)
mesh.text = "written"
results.meshText = mesh.text

controller:SetLanguage(nil)
results.afterNil = Orvex.Locale.language
