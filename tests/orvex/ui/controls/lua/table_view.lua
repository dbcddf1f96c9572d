-- The table view from a script: items keep their identity, events hand them back unchanged,
-- queries by item find them, and the selection reads back as a ListInt and a sequence.
local t = tableView
local log = {}
local function note(s) log[#log + 1] = s end

local a, b, c = {name = "a"}, {name = "b"}, {name = "c"}
local seen = {}
t.onCellInit = function(table, cell, data) seen[data] = cell end
t.onSelected = function(table, data) note("selected " .. data.name) end
t.onDeselected = function(table, data) note("deselected " .. data.name) end
t.onSelectionChanged = function(table) note("changed " .. table.selectedCount) end
t.maxSelection = 0
t:AddData(a)
t:AddData(b)
t:AddData(c)
t:AddDataAt(3, 42)
t:AddData("text")
assert(t.dataCount == 5, "dataCount")
assert(t:GetDataAt(0) == a, "the same table comes back")
assert(t:GetDataIndex(b) == 1, "found by identity")
assert(t:GetDataIndex({name = "b"}) == -1, "an equal-looking table is another item")
assert(t:GetDataIndex(42.0) == 3, "5 and 5.0 are the same item")
assert(t:GetDataIndex("text") == 4, "strings by value")
step()
assert(seen[a] ~= nil and seen[c] ~= nil, "cells were bound with the script's own tables")
assert(t:GetCell(b) == seen[b], "the cell of an item")
assert(t:GetData(seen[c]) == c, "the item of a cell")
assert(t:GetDataIndex(seen[c]) == 2, "the index of a cell")
t:SetSelect(c, true)
t:SetSelectAt(0, true)
local indices = t.selectedIndices
assert(indices.Count == 2 and indices[0] == 2 and indices[1] == 0, "selectedIndices as a ListInt")
local items = t.selectedItems
assert(#items == 2 and items[1] == c and items[2] == a, "selectedItems in selection order")
assert(t.selectedItem == c and t.selectedIndex == 2, "first selected")
t:SetSelect(c, false, false)
t:RemoveData(a)
assert(t.selectedCount == 0 and t.dataCount == 4, "removing a selected item")
t.onSelected = nil
t:SetSelectAt(0, true)
assert(t:IsSelected(0) and not t:IsDimmed(1) and not t:IsDisabled(1), "queries")
t:Clear(true)
assert(t.dataCount == 0, "cleared")
t.cancelable = true
assert(t.cancelable == true and t.maxSelection == 0, "properties")
t.onValueChanged = function(v) note("moved") end
t.normalizedPosition = 1
t:JumpTo(0)
t:JumpTo(0, 0.1)
return table.concat(log, "; ")
