-- The game's entry point: the launcher requires it at start-up and the host runs it again after
-- every reload.
-- luacheck: globals HelloRuns HelloCounterLoads HelloScratch HelloKept
local Scheduler = Orvex.Scheduler
local TimeHelper = Orvex.TimeHelper
local Counter = require("Hello.Counter")

HelloRuns = (HelloRuns or 0) + 1
local run = HelloRuns
local function log(fmt, ...)
    print(string.format("[hello] " .. fmt, ...))
end

log("Main run %d: Counter module loaded %d time(s), counter at %d", run, HelloCounterLoads, Counter.value)

if run == 1 then
    -- A global that the reload removes, and one that survives it.
    HelloScratch = "made by the first run"
    __orvex_reload_global.HelloScratch = true
    HelloKept = "kept across reloads"

    -- Per-frame task: the first five frames.
    local frames = 0
    Scheduler.Update(function()
        frames = frames + 1
        Counter.Add()
        log("frame task %d", frames)
    end, 5)

    -- Delayed and repeating tasks on the game clock and on the real clock.
    Scheduler.Timeout(function() log("timeout after 0.5 s of game time") end, 0.5)
    local ticks = 0
    Scheduler.Interval(function()
        ticks = ticks + 1
        log("game-clock interval %d", ticks)
    end, 0.25, 3)
    Scheduler.Interval(function() log("real-clock interval") end, 0.4, 2, true)

    -- A proxy groups the tasks of one owner; releasing it stops them all.
    local proxy = Scheduler.Proxy.Get()
    local proxyRuns = 0
    proxy:Interval(function() proxyRuns = proxyRuns + 1 end, 0.1)
    Scheduler.Timeout(function()
        Scheduler.Proxy.Release(proxy)
        log("proxy released after %d runs", proxyRuns)
    end, 0.55)

    -- Removing a task by its id returns the flag and the updated id.
    local id = Scheduler.Timeout(function() log("this never runs") end, 5)
    local removed, newId = Scheduler.Remove(id)
    log("removed task %d: %s, id is now %d", id, tostring(removed), newId)

    TimeHelper.Sync(1000)
    log("server timestamp after sync: %d", TimeHelper.timestamp)

    -- Asking twice in one frame gives one reload, on the next frame.
    Scheduler.Timeout(function()
        log("asking for a reload")
        OrvexHelper.Reload()
        OrvexHelper.Reload()
    end, 1.0)
else
    log("after reload: HelloScratch is %s, HelloKept is %s", tostring(HelloScratch), tostring(HelloKept))
    log("after reload: Counter starts again at %d", Counter.value)
    Scheduler.Timeout(function()
        log("done")
        Engine.Application.Quit()
    end, 0.2)
end
