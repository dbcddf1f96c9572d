-- Reads what the engine core list gives a game: the screen, the main camera and a ray through
-- the screen centre, touches and keys from the scripted input, preferences kept across runs, and
-- a scene loaded and unloaded with its events, and an audio clip played to its end. Every line
-- starts with "[core]" for the test.
local E = Engine
local function log(fmt, ...) print("[core] " .. string.format(fmt, ...)) end
local phases = { [0] = "Began", "Moved", "Stationary", "Ended", "Canceled" }

local S = E.Screen
local safe = S.safeArea
log("screen %dx%d dpi %g safe %g,%g,%g,%g orientation %d", S.width, S.height, S.dpi, safe.x, safe.y,
  safe.width, safe.height, S.orientation)

local cam = E.Camera.main
local centre = cam:WorldToScreenPoint(E.Vector3(0, 0, 0))
log("camera %s depth %g aspect %.4f centre %g,%g,%g", cam.name, cam.depth, cam.aspect, centre.x, centre.y, centre.z)
local ray = cam:ScreenPointToRay(E.Vector3(S.width / 2, S.height / 2, 0))
local hitOk, hit = E.Physics.Raycast(ray)
log("ray hits %s at %g distance %.2f", hitOk and hit.transform.name or "nothing", hit and hit.point.z or 0,
  hit and hit.distance or 0)

local P = E.PlayerPrefs
local runs = P.GetInt("runs") + 1
log("run %d, last greeting '%s', volume %g", runs, P.GetString("greeting", "none"), P.GetFloat("volume", 1))
P.SetInt("runs", runs)
P.SetString("greeting", "hello from run " .. runs)
P.SetFloat("volume", runs / 4)
P.Save()

local SM = E.SceneManager
SM.sceneLoaded = function(scene, mode)
  log("loaded %s mode %d roots %d barkeep %s", scene.name, mode, scene.rootCount,
    tostring(E.Node.FindWithTag("Player") ~= nil))
  SM.UnloadScene(scene)
end
SM.sceneUnloaded = function(scene) log("unloaded %s valid %s", scene.name, tostring(scene:IsValid())) end
SM.LoadScene("Tavern", E.LoadSceneMode.Additive)

local clip = E.Resources.Load("Audio/chime", E.AudioClip)
local speaker = E.Node("Speaker"):AddComponent(E.AudioSource)
speaker.clip = clip
speaker.volume = 0.5
speaker:Play()
log("audio %s length %g volume %g playing %s", speaker.clip.name, clip.length, speaker.volume,
  tostring(speaker.isPlaying))
local heard = true

local frames = 0
Orvex.Scheduler.Update(function()
  frames = frames + 1
  if heard and not speaker.isPlaying then
    heard = false
    log("audio %s stopped by itself on frame %d", clip.name, frames)
  elseif heard and frames == 6 then
    log("audio %s at %.3f s on frame 6", clip.name, speaker.time)
  end
  local I = E.Input
  for i = 0, I.touchCount - 1 do
    local t = I.GetTouch(i)
    log("frame %d touch %d %s at %g,%g delta %g,%g", E.Time.frameCount, t.fingerId, phases[t.phase], t.position.x,
      t.position.y, t.deltaPosition.x, t.deltaPosition.y)
  end
  if I.GetMouseButtonDown(1) then
    log("right button at %g,%g", I.mousePosition.x, I.mousePosition.y)
  end
  if I.GetKeyUp(E.KeyCode.Escape) then
    log("back key (down in the same frame: %s)", tostring(I.GetKeyDown("escape")))
    E.Application.Quit(0)
  end
end)

OrvexHelper.StartCoroutine(function()
  coroutine.yield(E.WaitUntil(function() return frames >= 3 end))
  log("waited until frame count %d", frames)
  coroutine.yield(E.WaitWhile(function() return frames < 6 end))
  log("waited while frame count was below 6: %d", frames)
end)
