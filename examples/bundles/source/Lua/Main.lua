-- Loads everything from the bundles orvex-pack made: a view template by its alias, pooled cards
-- from a dependency bundle, a text asset from a single-asset bundle, and a scene from its bundle.
local Assets = Orvex.Assets
local SceneHelper = Orvex.SceneHelper
local Scheduler = Orvex.Scheduler
local Cards = require("Bundles.Cards")

local function log(fmt, ...)
    print(string.format("[bundles] " .. fmt, ...))
end

local greeting = Assets.Load("Text/Greeting.txt", Engine.TextAsset)
log("greeting: %s", greeting and greeting.text or "(missing)")

local title = Assets.InstantiatePrefab("Title")
log("view %s with %d children", title.name, title.transform.childCount)

local pool = Orvex.GameObjectPool("cards")
local shown = Cards.Deal(pool, 3)
log("dealt %d cards", #shown)
Cards.Collect(pool, shown)
log("dealt again, reused: %s", tostring(Cards.Deal(pool, 1)[1] == shown[#shown]))

SceneHelper.LoadScene("Scenes/Arena", true, function()
    log("scene %s is active", SceneHelper.GetActiveScene().name)
    Engine.Object.Destroy(title)
    pool:Dispose()
    -- Destroys happen at the end of the frame; the release pass after them closes the bundles.
    Scheduler.Timeout(function()
        Assets.UnloadUnusedAssetBundles()
        log("done")
        Engine.Application.Quit()
    end, 0.1)
end)
