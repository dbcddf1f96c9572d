-- Uses only registered names: luacheck passes it with the generated standard.
local list = ListInt()
list:Add(1)
local text = String.Join(",", { "a", "b" })
local ok, id = Test.Counter.TryRemove(3)
print(text, ok, id, Test.Counter.limit, Test.Color.Red, IsAlive(list))
import("Test")
