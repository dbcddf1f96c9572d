-- Members through a chain of classes registered leaf first (Hero : Unit : Part), with members
-- added to the root afterwards; see MembersReachDerivedClassesInAnyRegistrationOrder.
local Hero, Unit, Part, Minion = Fold.Hero, Fold.Unit, Fold.Part, Fold.Minion

local cases = {}

cases.reads_at_every_depth = function()
  local reads = {
    { Hero(), { level = 7, speed = 3, hp = 10, id = 1, armour = 20 } },
    { Unit(), { speed = 3, hp = 10, id = 1, armour = 20 } },
    { Minion(), { hp = 10, id = 1, armour = 20 } },
    { Part(), { hp = 10, id = 1, armour = 20 } },
  }
  for _, r in ipairs(reads) do
    for name, want in pairs(r[2]) do
      local got = r[1][name]
      assert(got == want, tostring(r[1]) .. "." .. name .. " is " .. tostring(got))
    end
  end
  assert(Unit().level == nil, "a derived class's member is not the base's")
end

cases.writes_at_every_depth = function()
  local h = Hero()
  local writes = { { "level", 8 }, { "speed", 4 }, { "hp", 6 } }
  for _, w in ipairs(writes) do
    h[w[1]] = w[2]
    assert(h[w[1]] == w[2], w[1] .. " is " .. tostring(h[w[1]]))
  end
  assert(h.armour == 12, "a late getter reads the written base field")
end

cases.own_member_hides_the_base_one = function()
  local names = { { Hero(), "hero" }, { Unit(), "part" }, { Minion(), "part" }, { Part(), "part" } }
  for _, n in ipairs(names) do assert(n[1]:Name() == n[2], tostring(n[1]) .. ":Name() is " .. n[1]:Name()) end
end

cases.late_members_reach_every_class = function()
  for _, o in ipairs({ Hero(), Unit(), Minion(), Part() }) do
    assert(o:Late() == 42, tostring(o))
    assert(o.Late == Part().Late, "one function for every class of the chain")
  end
end

cases.events_stay_write_only = function()
  local h, seen = Hero(), nil
  h.onHit = function(hp) seen = hp end
  assert(h.onHit == nil, "an event is not read back")
  h:Hit(3)
  assert(seen == 7, tostring(seen))
  h.onHit = nil
  h:Hit(1)
  assert(seen == 7, "a cleared event is not called")
end

cases.errors_name_the_object_class = function()
  local h = Hero()
  local err = errorOf(function() h.id = 2 end)
  assert(err:find("member 'id' of Fold.Hero is read-only", 1, true), err)
  err = errorOf(function() h.armour = 2 end)
  assert(err:find("member 'armour' of Fold.Hero is read-only", 1, true), err)
  err = errorOf(function() h.nothing = 1 end)
  assert(err:find("Fold.Hero has no member 'nothing' to set", 1, true), err)
  err = errorOf(function() h.hp = "x" end)
  assert(err:find("bad value for Fold.Part.hp", 1, true), err)
  assert(h.nothing == nil)
  err = errorOf(Hero().Name, Part())
  assert(err:find("Fold.Hero expected, got Fold.Part", 1, true), err)
end

return require("cases")(cases)
