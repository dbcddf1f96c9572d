-- A small battle scene: a unit walks right under an orthographic camera with its health bar
-- following it, a troop marker stands still below it, music plays, the Attack button plays a hit
-- sound and effect on the unit, and the map editor's city and road files are written.
local Scheduler = Orvex.Scheduler

local function log(fmt, ...)
    print(string.format("[battle] " .. fmt, ...))
end

local unit = Engine.Node.FindNode("Unit")
local troopNode = Engine.Node.FindNode("Troop")
local manager = Engine.Node.FindNode("Canvas/SceneUI"):GetComponent(SceneUIManager)
local bar = Engine.Node.FindNode("Canvas/HealthBar"):GetComponent(SceneUI)
local marker = Engine.Node.FindNode("Canvas/Marker"):GetComponent(SceneUI)

-- The bar floats one unit above the unit and draws over the marker.
bar:Set(unit, 0, 1, 0, 1)
marker:Set(troopNode.transform, 0, 0.5, 0, 0)
manager:AddUI(bar)
manager:AddUI(marker)
local mx, my = marker.transform:GetAnchoredPosition()
log("marker at %.1f, %.1f", mx, my)

local troop = troopNode:GetComponent(TroopController)
log("troop of %d: %s, %s; head marker %s", troop.count, troop:GetPlaceHolder(0).name,
    troop:GetPlaceHolder(1).name, tostring(troopNode:GetComponent(ActorHead) ~= nil))

AudioManager.PlayMusic("battle", 0.8)
AudioManager.PlayMusic("battle")  -- the same music keeps playing, at its volume
local music = Engine.Node.FindNode("Audio"):GetComponent(Engine.AudioSource)
log("music %s playing %s, looping %s, volume %.2f", music.clip.name, tostring(music.isPlaying),
    tostring(music.loop), music.volume)

-- Attack: a positional hit on the unit and the hit effect played on it.
local hit
Engine.Node.FindNode("Canvas/Attack"):GetComponent(UIButton).onClick = function()
    AudioManager.PlaySound("hit", unit)
    local source = unit:GetComponent(Engine.AudioSource)
    log("attack at frame %d: %s on the unit, 3D %.1f, heard to %.0f, muted %s", Engine.Time.frameCount,
        source.clip.name, source.spatialBlend, source.maxDistance, tostring(source.mute))
    if not hit then
        hit = Orvex.Assets.InstantiatePrefab("Effects/Hit"):GetComponent(EffectController)
        hit.transform:SetParent(unit.transform, false)
    end
    hit:Play()
    log("hit effect played: loop %s, %.1f s", tostring(hit.loop), hit.duration)
end

-- The map editor's files under the application data folder.
local function writeMap()
    local cities = MapInfo.CityInfoCollection({MapInfo.CityInfo(1, 10, 20, 3, 4), MapInfo.CityInfo(2, 30, 44, 2, 1)})
    cities:WriteToFile()
    local roads = MapInfo.RoadInfoCollection({MapInfo.RoadInfo(100, 1, 2)})
    roads:WriteToFile()
    log("map files written")
end

-- The unit walks one unit a second. Each second, before it moves on, its position and the bar the
-- last late update placed for it are logged: the bar is 72 canvas units per world unit from the
-- centre (720 / 2 / orthographic size 5), one unit higher.
local start = Engine.Time.frameCount
Scheduler.Update(function()
    local frames = Engine.Time.frameCount - start
    if frames > 0 and frames % 30 == 0 then
        local x, y = unit.transform:GetPosition()
        local bx, by = bar.transform:GetAnchoredPosition()
        log("frame %d: unit at %.2f, %.2f; bar at %.1f, %.1f; bar drawn %s the marker", frames, x, y, bx, by,
            bar.transform:GetSiblingIndex() > marker.transform:GetSiblingIndex() and "over" or "under")
    end
    if frames == 100 then writeMap() end
    if frames == 150 then
        log("music still %s at %.1f s", tostring(music.isPlaying), music.time)
        Engine.Application.Quit()
    end
    unit.transform:SetPosition(-3 + (frames + 1) / 60, 0, 0)
end)
log("ready")
