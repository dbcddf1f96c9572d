-- A shop list: each row shows an item icon from a packed atlas, tapping a row shows its detail
-- picture from a virtual atlas, and the swap button redirects the item atlas to its night set the
-- way a language pack redirects an atlas. Rows refreshed after the swap show the other set.
local Assets = Orvex.Assets
local function log(fmt, ...) print(string.format("[atlases] " .. fmt, ...)) end

local items = Assets.Load("Atlases/Items", Orvex.UIAtlas)
local night = Assets.Load("Atlases/ItemsNight", Orvex.UIAtlas)
local details = { "sword", "sword", "shield", "shield" }

local rows = {}
for i = 1, 4 do
    local node = Engine.Node.FindNode("Canvas/Rows/Row" .. i)
    rows[i] = node:Find("Icon"):GetComponent(Orvex.UIIcon)
    node:GetComponent(Engine.Button).onClick = function()
        local detail = Engine.Node.FindNode("Canvas/Detail"):GetComponent(Orvex.UIImage)
        detail.spriteName = details[i]
        log("row %d: %s, detail %s (%dx%d)", i, rows[i].spriteName, detail.spriteName, detail.sprite.rect.width,
            detail.sprite.rect.height)
    end
end

-- A row refreshes when its name is set again, as a table view's cell does when it is filled.
local function refresh()
    for _, icon in ipairs(rows) do
        local name = icon.spriteName
        icon.spriteName = ""
        icon.spriteName = name
    end
end

Engine.Node.FindNode("Canvas/Swap"):GetComponent(UIButton).onClick = function()
    items.replacement = items.replacement == nil and night or nil
    refresh()
    log("swapped: the items atlas now answers from %s", items.replacement and "its night set" or "itself")
end

refresh()  -- the icons were saved without sprites: fill them once
log("%d items, first icon %s", items.spriteCount, rows[1].sprite.name)
