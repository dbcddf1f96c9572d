-- Four table views driven by the input file OrvexInput: a list of 10 000 rows, a grid of three
-- columns with at most three selected, a snapping carousel and a loop list. Each phase of the
-- input prints what it checks as "[lists] check <what>: ok" (or FAIL).
local Scheduler = Orvex.Scheduler

local function log(fmt, ...)
    print(string.format("[lists] " .. fmt, ...))
end
local function check(what, ok, detail)
    log("check %s: %s%s", what, ok and "ok" or "FAIL", detail and (" (" .. detail .. ")") or "")
end
local function tableAt(path)
    return Engine.Node.FindNode(path):GetComponent(Orvex.UITableView)
end
local function setLabel(cell, text)
    cell.transform:Find("Label").node:GetComponent(Engine.Text).text = text
end

-- The list: 10 000 rows, labelled when a cell is bound.
local list = tableAt("/Canvas/List")
local longPresses, pressedRow = 0, nil
list.onCellInit = function(_, cell, data) setLabel(cell, "Row " .. data.index) end
list.onCellLongPress = function(_, _, _, data)
    longPresses = longPresses + 1
    pressedRow = data.index
end
for i = 1, 10000 do list:AddData({index = i}) end

-- The grid: mixed cell sizes, up to three selected, the others dimmed meanwhile.
local grid = tableAt("/Canvas/Grid")
local selections = {}
grid.onCellInit = function(_, cell, data) setLabel(cell, data.name) end
grid.onSelected = function(_, data) selections[#selections + 1] = data.name end
for i = 1, 12 do
    grid:AddData({name = "G" .. i}, (i % 4 == 0) and "tall" or "small")
end

-- The carousel: snaps a card to the middle after a swipe.
local carousel = tableAt("/Canvas/Carousel")
carousel.onCellInit = function(_, cell, data) setLabel(cell, "Card " .. data) end
for i = 1, 8 do carousel:AddData(i) end

-- The loop list: five slots that never end.
local loop = tableAt("/Canvas/Loop")
local loopJumps, lastLoop = 0, nil
loop.onCellInit = function(_, cell, data) setLabel(cell, "Slot " .. data) end
loop.onValueChanged = function(v)
    if lastLoop and math.abs(v - lastLoop) > 0.2 then loopJumps = loopJumps + 1 end
    lastLoop = v
end
for i = 1, 5 do loop:AddData(i) end

log("filled: list %d, grid %d, carousel %d, loop %d", list.dataCount, grid.dataCount, carousel.dataCount,
    loop.dataCount)

local checks = {
    [90] = function()
        check("the flick ran out", list.normalizedPosition < 1, string.format("%.4f", list.normalizedPosition))
        check("the list shows rows past the first screen", list:GetCellAt(0) == nil)
    end,
    [150] = function()
        local _, y = grid.transform:Find("Container"):GetAnchoredPosition()
        check("the grid sprang back to its top", math.abs(y) < 0.5, string.format("%.2f", y))
    end,
    [200] = function()
        check("three selected, the fourth tap refused", grid.selectedCount == 3,
            table.concat(selections, ","))
        check("the other grid cells are dimmed", grid:IsDimmed(4) and not grid:IsDimmed(0))
        local indices = grid.selectedIndices
        check("selected indices", indices.Count == 3 and indices[0] == 0, string.format("%d", indices.Count))
    end,
    [260] = function()
        check("a long press on a row", longPresses >= 1, tostring(pressedRow))
    end,
    [330] = function()
        check("the carousel snapped", carousel.normalizedPosition > 0,
            string.format("%.4f", carousel.normalizedPosition))
    end,
    [400] = function()
        check("the loop list wrapped around", loopJumps >= 1, tostring(loopJumps))
    end,
}

local frame = 0
Scheduler.Update(function()
    frame = frame + 1
    local f = checks[frame]
    if f then f() end
end)
