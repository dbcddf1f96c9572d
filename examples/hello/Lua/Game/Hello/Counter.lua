-- A module under the "Game" package folder. Its file runs again after a reload, because the
-- reload forgets every loaded module.
-- luacheck: globals HelloCounterLoads
HelloCounterLoads = (HelloCounterLoads or 0) + 1

local Counter = { value = 0 }

function Counter.Add(n)
    Counter.value = Counter.value + (n or 1)
    return Counter.value
end

return Counter
