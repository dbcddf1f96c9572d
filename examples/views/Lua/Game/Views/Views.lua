-- The example's views: a menu, a details view pushed with a context, a popup with a mask and a
-- tab view stack.
local View = require("Views.ViewClass")

local Views = {}
local Menu = View("Menu", "UI/Menu", 3)
local Details = View("Details", "UI/Details", 2)
local Popup = View("Popup", "UI/Popup", 1)
local Tabs = View("Tabs", "UI/Tabs", 3)
Views.Menu, Views.Details, Views.Popup, Views.Tabs = Menu, Details, Popup, Tabs

function Menu:OnOpened()
  self.log("Menu opened (%s)", self.context:Contains("from") and self.context:Get("from") or "fresh")
end
function Menu:OnButtonClick(com)
  local details, popup, tabs = self.components[1], self.components[2], self.components[3]
  if com == details then
    self.log("Menu: push Details")
    self.root:OpenAndPush(Details, Menu, Orvex.UIContext.Get({item = "Iron sword", price = 120}))
  elseif com == popup then
    self.root:Open(Popup)
  elseif com == tabs then
    self.root:Open(Tabs)
  end
end
function Menu:OnClosed() self.log("Menu closed") end

function Details:OnOpened()
  local item, price = self.context:Get("item"), self.context:Get("price")
  self.components[1].text = string.format("%s: %d gold", item, price)
  self.log("Details opened for %s (%s)", item, math.type(price))
end
function Details:OnButtonClick() self.root:CloseAndBack(Details) end
function Details:OnClosed() self.log("Details closed") end

function Popup:OnOpened() self.log("Popup opened") end
function Popup:OnButtonClick() self.log("Popup: OK") self.root:Close(Popup, false) end
function Popup:OnClosed() self.log("Popup closed") end

function Tabs:OnOpened()
  self.stack = self.components[3]
  self.stack.selectedName = "Info"
end
function Tabs:OnButtonClick(com) self.stack.selectedName = com == self.components[1] and "Info" or "Shop" end
function Tabs:OnBeforeViewStackValueChanged(stack) self.log("Tabs: the page changes") end
function Tabs:OnValueChanged(com, index) self.log("Tabs: page %d (%s)", index, tostring(com.selectedName)) end
function Tabs:OnClosed() self.log("Tabs closed") end

return Views
