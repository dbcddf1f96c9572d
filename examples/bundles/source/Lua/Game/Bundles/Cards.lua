-- Cards come from a pool keyed by their template path, so dealing again reuses returned ones.
local Cards = {}
local kCard = "UI/Widgets/Card.prefab"

function Cards.Deal(pool, count)
    local dealt = {}
    for i = 1, count do
        dealt[i] = pool:BorrowObject(kCard, function(node) node.name = "Card" .. i end)
    end
    return dealt
end

function Cards.Collect(pool, cards)
    for _, card in ipairs(cards) do pool:ReturnObject(card) end
end

return Cards
