-- Binding conventions as scripts see them. Each case is a function that raises on failure.
local Counter, Animal, Dog, Zoo = Test.Counter, Test.Animal, Test.Animal.Dog, Test.Zoo

local cases = {}

cases.overloads_by_kind_and_count = function()
  local c = Counter()
  local picks = {
    { 1, "int" }, { 2.5, "float" }, { 2.0, "float" }, { "x", "string" }, { {1, 2}, "table" },
  }
  for _, p in ipairs(picks) do
    assert(c:Add(p[1]) == p[2], "Add(" .. tostring(p[1]) .. ") picked " .. c:Add(p[1]))
  end
  assert(c:Add(1, 2) == "pair")
  assert(c:Add(1.0, 2) == "pair", "an integral float fits an integer parameter")
end

cases.no_matching_overload = function()
  local c = Counter()
  assert(errorOf(c.Add, c, function() end) == "No matched override function to call")
  assert(errorOf(c.Add, c, 1, 2, 3) == "No matched override function to call")
  assert(errorOf(c.Add, c, 1.5, 2) == "No matched override function to call")
end

cases.constructors = function()
  assert(Counter().value == 0)
  assert(Counter(5).value == 5)
  assert(Counter.New(6, "six").label == "six")
  assert(errorOf(Counter, "five") == "New object failed.")
  assert(errorOf(Counter.New, {}) == "New object failed.")
end

cases.single_form_errors_follow_lua = function()
  local c = Counter()
  local err = errorOf(function() return c:Twice("x") end)
  assert(err:find("bad argument #1 to 'Twice' (number expected, got string)", 1, true), err)
  err = errorOf(c.Twice, 5, 1)
  assert(err:find("Test.Counter expected, got number", 1, true), err)
  err = errorOf(function() return c:Twice(1.5) end)
  assert(err:find("number has no integer representation", 1, true), err)
end

cases.default_arguments_fill_what_is_left_out = function()
  local c = Counter()
  assert(c:Step() == 2, "by 1, times 2")
  assert(c:Step(3) == 8)
  assert(c:Step(1, 1) == 9)
  assert(c:Step(nil, 3) == 12, "nil takes the default")
  local Holder = Test.Holder
  assert(Holder.Join("a", "b") == "a, b")
  assert(Holder.Join("a", "b", "-") == "a-b")
  assert(Holder.Scaled(2) == 3.0)
  assert(Holder.Scaled(2, 2) == 4.0)
  assert(Holder.Join("a") == "a, ", "a left-out string is empty, as without defaults")
  local err = errorOf(function() return Holder.Scaled() end)
  assert(err:find("bad argument #1 to 'Scaled' (number expected, got no value)", 1, true), err)
  err = errorOf(function() return c:Step("x") end)
  assert(err:find("bad argument #1 to 'Step' (number expected, got string)", 1, true), err)
end

cases.properties_read_and_write_like_fields = function()
  local c = Counter(3)
  assert(c.value == 3)
  c.value = 9
  assert(c.value == 9)
  assert(c.label == "counter")
  local err = errorOf(function() c.label = "no" end)
  assert(err:find("member 'label' of Test.Counter is read-only", 1, true), err)
  err = errorOf(function() c.nothing = 1 end)
  assert(err:find("Test.Counter has no member 'nothing' to set", 1, true), err)
  err = errorOf(function() c.value = "nine" end)
  assert(err:find("bad value for Test.Counter.value (number expected, got string)", 1, true), err)
  assert(c.missing == nil)
end

cases.statics_constants_enums = function()
  assert(Counter.limit == 10)
  assert(Counter.Kind == "counter")
  assert(Test.Color.Green == 2 and math.type(Test.Color.Green) == "integer")
  assert(Test.Holder.Color(Test.Color.Blue) == 40)
end

cases.by_reference_parameters_come_back = function()
  local ok, id = Counter.TryRemove(5)
  assert(ok == true and id == 0)
  ok, id = Counter.TryRemove(5)
  assert(ok == false and id == 5)
  ok, id = Counter.TryRemove(7)
  assert(ok == true and id == 0)
end

cases.inheritance = function()
  local d = Dog()
  assert(d:Speak() == "animal speaks", "base method on derived object")
  d.name = "rex"
  assert(d:Speak() == "rex speaks", "base property on derived object")
  assert(d:Fetch() == "fetched")
  assert(d:Kind() == "dog", "virtual dispatch")
  assert(Dog.Legs() == 4, "base static through the derived class table")
  local a = Zoo.MakeDog()  -- returned as Animal, pushed as its registered dynamic class
  assert(a:Fetch() == "fetched")
  assert(Zoo.KindOf(a) == "dog")
  local err = errorOf(d.Fetch, Animal())
  assert(err:find("Test.Animal.Dog expected, got Test.Animal", 1, true), err)
end

cases.identity = function()
  assert(Counter.Shared() == Counter.Shared())
  assert(rawequal(Counter.Shared(), Counter.Shared()))
  local d = Dog()
  assert(Zoo.Same(d, d))
  assert(not rawequal(Dog(), Dog()))
end

cases.events_are_written_not_read = function()
  local c = Counter(4)
  local seen
  c.onChanged = function(v) seen = v end
  c:Raise()
  assert(seen == 4)
  assert(c.onChanged == nil, "events are not readable")
  c.onChanged = nil
  seen = nil
  c:Raise()
  assert(seen == nil)
end

cases.same_function_same_callback = function()
  local f = function() end
  Test.Holder.KeepFunction(f)
  Test.Holder.KeepFunction(f)
  assert(Test.Holder.SameFunctions())
  Test.Holder.KeepFunction(function() end)
  assert(not Test.Holder.SameFunctions())
  Test.Holder.Drop()
end

cases.host_exceptions_become_errors = function()
  local c = Counter()
  local err = errorOf(c.Fail, c, "index was out of range")
  assert(err == "index was out of range", err)
  assert(c:Add(1) == "int", "the object still works")
end

cases.conversions = function()
  local H = Test.Holder
  assert(H.Bytes("a\0b") == "b\0a")
  local d = H.Doubles({ 1, 2, 3 })
  assert(#d == 3 and d[3] == 6)
  assert(H.Optional() == -1 and H.Optional(nil) == -1 and H.Optional(3) == 3)
  assert(H.Flag(true) == true and H.Flag(nil) == false and H.Flag(1) == false)
  assert(math.type(H.Mul(2, 1.5)) == "float" and H.Mul(2, 1.5) == 3.0)
  assert(H.TypeName(Test.Animal.Dog) == "Test.Animal.Dog")
  local ok, r = H.Pair()
  assert(ok == true and r == "result")
  assert(Counter():Sum(1, 2, 3) == 6 and Counter():Sum() == 0)
end

cases.destroyed_objects = function()
  local m = Test.Mortal()
  assert(IsAlive(m) and m:Pulse() == 1)
  m:Kill()
  assert(not IsAlive(m))
  assert(not IsAlive(nil))
  local err = errorOf(m.Pulse, m)
  assert(err:find("attempt to use a destroyed Test.Mortal", 1, true), err)
  assert(tostring(m) == "Test.Mortal (destroyed)")
end

return require("cases")(cases)
