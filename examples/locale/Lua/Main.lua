-- A title screen in two languages: the texts, the flag and the button follow the language, and a
-- tap on the button switches between English and French.
local Locale = Orvex.Locale
local Language = Orvex.Language

local function log(fmt, ...)
    print(string.format("[locale] " .. fmt, ...))
end

Locale.Load(Language.English, "Text/en.txt")
Locale.Load(Language.French, "Text/fr.txt")

local screen = Orvex.Assets.InstantiatePrefab("UI/Title")
local controller = screen:Find("Controller"):GetComponent(LocalizationController)
local heading = screen:Find("Heading"):GetComponent(Engine.Text)

Locale.onLocalized = function()
    -- The framework's components have redone their elements by now.
    log("language %s: %s", Locale.language, heading.text)
end

controller:SetLanguage(Language.English)
log("%s", Locale.GetText("subtitle"))

screen:Find("Switch"):GetComponent(Engine.Button).onClick = function()
    local next = Locale.language == Language.English and Language.French or Language.English
    log("switch to %s", next)
    controller:SetLanguage(next)
end
