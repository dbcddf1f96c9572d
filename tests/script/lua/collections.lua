-- ListInt, DictIntStr and String against tables of cases.
local function same(a, b)
  if #a ~= #b then return false end
  for i = 1, #a do if a[i] ~= b[i] then return false end end
  return true
end

local function items(list) return list:ToArray() end

local cases = {}

cases.list_basics = function()
  local l = ListInt()
  for _, v in ipairs({ 5, 3, 9, 3 }) do l:Add(v) end
  assert(l.Count == 4 and l[0] == 5 and l[3] == 3)
  l[1] = 4
  assert(same(items(l), { 5, 4, 9, 3 }))
  assert(l:IndexOf(3) == 3 and l:IndexOf(7) == -1 and l:LastIndexOf(5) == 0)
  assert(l:Contains(9) and not l:Contains(1))
  l:Insert(0, 1)
  l:InsertRange(2, { 7, 7 })
  assert(same(items(l), { 1, 5, 7, 7, 4, 9, 3 }))
  assert(l:Remove(7) and not l:Remove(100))
  l:RemoveAt(0)
  l:RemoveRange(0, 2)
  assert(same(items(l), { 4, 9, 3 }))
  l:AddRange(ListInt({ 8 }))
  l:Reverse()
  assert(same(items(l), { 8, 3, 9, 4 }))
  l:Sort()
  assert(same(items(l), { 3, 4, 8, 9 }))
  assert(l:BinarySearch(8) == 2 and l:BinarySearch(5) == ~2 and l:BinarySearch(100) == ~4)
  assert(same(items(l:GetRange(1, 2)), { 4, 8 }))
  l:Clear()
  assert(l.Count == 0)
end

cases.list_predicates = function()
  local l = ListInt({ 1, 2, 3, 4, 5, 6 })
  local even = function(x) return x % 2 == 0 end
  assert(l:Exists(even) and not l:Exists(function(x) return x > 10 end))
  assert(l:Find(even) == 2 and l:FindLast(even) == 6 and l:Find(function() return false end) == 0)
  assert(same(items(l:FindAll(even)), { 2, 4, 6 }))
  assert(l:FindIndex(even) == 1 and l:FindIndex(2, even) == 3 and l:FindIndex(4, 1, even) == -1)
  assert(l:FindLastIndex(even) == 5 and l:FindLastIndex(4, even) == 3)
  assert(l:TrueForAll(function(x) return x > 0 end) and not l:TrueForAll(even))
  local sum = 0
  l:ForEach(function(x) sum = sum + x end)
  assert(sum == 21)
  assert(l:RemoveAll(even) == 3 and same(items(l), { 1, 3, 5 }))
  l:Sort(function(a, b) return b - a end)
  assert(same(items(l), { 5, 3, 1 }))
end

cases.list_capacity_and_read_only = function()
  local l = ListInt(10)
  assert(l.Capacity >= 10 and l.Count == 0)
  l:Add(1)
  l:TrimExcess()
  assert(l.Capacity == 1)
  l.Capacity = 8
  assert(l.Capacity == 8)
  assert(errorOf(function() l.Capacity = 0 end):find("capacity was less than the current size", 1, true))
  local ro = l:AsReadOnly()
  l:Add(2)
  assert(ro.Count == 2, "a read-only view sees the list's changes")
  assert(errorOf(ro.Add, ro, 3) == "Collection is read-only.")
end

cases.list_errors = function()
  local l = ListInt({ 1, 2 })
  local outOfRange = "Index was out of range. Must be non-negative and less than the size of the collection."
  local errs = {
    { function() return l[2] end, outOfRange },
    { function() return l[-1] end, outOfRange },
    { function() l[5] = 1 end, outOfRange },
    { function() l:RemoveAt(2) end, outOfRange },
    { function() l:Insert(3, 0) end, "Index must be within the bounds of the List." },
    { function() l:GetRange(1, 5) end, "Offset and length were out of bounds" },
    { function() ListInt(-1) end, "Non-negative number required." },
    { function() l:Add("x") end, "number expected, got string" },
    { function() l:Add(1.5) end, "number has no integer representation" },
    { function() l:Add(2 ^ 40) end, "number out of range" },
  }
  for i, e in ipairs(errs) do
    local err = errorOf(e[1])
    assert(err:find(e[2], 1, true), "case " .. i .. ": " .. err)
  end
  local err = errorOf(function() l:Find(function() error("predicate failed") end) end)
  assert(err:find("predicate failed", 1, true), err)
  assert(l.Count == 2)
end

cases.dict = function()
  local d = DictIntStr()
  d:Add(3, "three")
  d:Add(1, "one")
  d[2] = "two"
  assert(d.Count == 3 and d[1] == "one")
  d[1] = "uno"
  assert(same(d.Keys, { 3, 1, 2 }) and same(d.Values, { "three", "uno", "two" }), "insertion order")
  local ok, v = d:TryGetValue(2)
  assert(ok == true and v == "two")
  ok, v = d:TryGetValue(9)
  assert(ok == false and v == "")
  assert(d:ContainsKey(3) and not d:ContainsKey(4) and d:ContainsValue("two") and not d:ContainsValue("x"))
  assert(d:Remove(3) and not d:Remove(3))
  assert(same(d.Keys, { 1, 2 }))
  assert(d.Comparer:Equals(4, 4) and d.Comparer:GetHashCode(7) == 7)
  assert(errorOf(d.Add, d, 1, "again") == "An item with the same key has already been added. Key: 1")
  assert(errorOf(function() return d[42] end) == "The given key '42' was not present in the dictionary.")
  d:Clear()
  assert(d.Count == 0)
end

cases.string_operations = function()
  local S = String
  -- { function, arguments..., expected }
  local table_ = {
    { S.Substring, "héllo", 1, "éllo" },
    { S.Substring, "h😀llo", 1, 2, "😀" },
    { S.Trim, "  a b \t", "a b" },
    { S.Trim, "xxaxx", "x", "a" },
    { S.TrimStart, "  a ", "a " },
    { S.TrimEnd, "  a ", "  a" },
    { S.IndexOf, "abcabc", "c", 2 },
    { S.IndexOf, "abcabc", "c", 3, 5 },
    { S.IndexOf, "abcabc", "c", 3, 1, -1 },
    { S.IndexOf, "h😀b", "b", 3 },
    { S.IndexOf, "abc", 99, 2 },
    { S.LastIndexOf, "abcabc", "b", 4 },
    { S.LastIndexOf, "abcabc", "b", 3, 1 },
    { S.Contains, "abc", "bc", true },
    { S.StartsWith, "abc", "ab", true },
    { S.EndsWith, "abc", "b", false },
    { S.Replace, "a-b-c", "-", "+", "a+b+c" },
    { S.ToUpper, "straße é", "STRAßE É" },  -- per character, as the host maps case
    { S.ToLower, "ÀB", "àb" },
    { S.PadLeft, "7", 3, "007" == nil and "" or "  7" },
    { S.PadLeft, "7", 3, "0", "007" },
    { S.PadRight, "7", 3, "7  " },
    { S.Insert, "ac", 1, "b", "abc" },
    { S.Remove, "abcdef", 3, "abc" },
    { S.Remove, "abcdef", 1, 2, "adef" },
    { S.CompareTo, "a", "b", -1 },
    { S.Compare, "b", "a", 1 },
    { S.Compare, "A", "a", true, 0 },
    { S.Compare, nil, "a", -1 },
    { S.CompareOrdinal, "a", "c", -2 },
    { S.CompareOrdinal, "ab", "a", 1 },
    { S.IsNullOrEmpty, "", true },
    { S.IsNullOrEmpty, nil, true },
    { S.IsNullOrEmpty, "x", false },
    { S.Format, "{0}-{1,4}|{2:N2}", "a", 7, 1234.5, "a-   7|1,234.50" },
    { S.Format, "{0} and {1}", { "x", "y" }, "x and y" },
    { S.Concat, "a", 1, true, nil, "b", "a1Trueb" },
    { S.Join, ",", { "a", "b", "c" }, "a,b,c" },
    { S.Join, "-", "x", "y", "x-y" },
    { S.Copy, "z", "z" },
  }
  for i, c in ipairs(table_) do
    local n = select("#", table.unpack(c))
    local got = c[1](table.unpack(c, 2, n - 1))
    assert(got == c[n], "case " .. i .. ": got " .. tostring(got) .. ", expected " .. tostring(c[n]))
  end
  assert(S.Empty == "")
  assert(same(S.Split("a,b,,c", ","), { "a", "b", "", "c" }))
  assert(same(S.Split("a, b;c", ", ", ";"), { "a", "b", "c" }))
  assert(same(S.Split("a,,b", { "," }, 1), { "a", "b" }))
  assert(same(S.ToCharArray("a😀"), { 97, 0xD83D, 0xDE00 }))
end

cases.string_objects = function()
  local s = String("h😀llo")
  assert(s.Length == 6 and String("").Length == 0)
  assert(s[1] == 0xD83D and s[0] == 104)
  assert(s:Substring(3) == "llo" and s:ToUpper() == "H😀LLO" and s:ToString() == "h😀llo")
  assert(String(120, 3):ToString() == "xxx")
  assert(String({ 104, 105 }):ToString() == "hi")
  assert(String({ 104, 105, 106 }, 1, 2):ToString() == "ij")
  local errs = {
    { function() return s[6] end, "Index was outside the bounds of the array." },
    { function() return s:Substring(7) end, "startIndex cannot be larger than length of string." },
    { function() return s:Substring(2, 10) end, "Index and length must refer to a location within the string." },
    { function() return String.Replace("a", "", "b") end, "String cannot be of zero length." },
    { function() return String.Format("{1}", "a") end, "" },
    { function() return String({}, 2, 1) end, "Index was out of range" },
  }
  for i, e in ipairs(errs) do
    local err = errorOf(e[1])
    assert(err:find(e[2], 1, true), "case " .. i .. ": " .. err)
  end
end

require("cases")(cases)
