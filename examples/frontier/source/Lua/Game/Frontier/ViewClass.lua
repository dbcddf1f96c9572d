-- A small class helper for script views: View("City", "UI/City", 8) gives a class table with its
-- `name` (the view's identity in a root), every method the framework calls (doing nothing unless
-- the class overrides it), and instances that carry their class.
local function log(fmt, ...) print(string.format("[frontier] " .. fmt, ...)) end

local methods = {
  "OnAppear", "OnOpened", "OnClosed", "OnDisappear", "OnDestroyed", "OnBackButtonPressed", "OnLocalized",
  "OnButtonClick", "OnValueChanged", "OnBeforeViewStackValueChanged", "OnTableViewCellInit",
  "OnTableViewSelected", "OnTableViewCellClick", "OnFocusChanged",
}

return function(name, path, count)
  local cls = {name = name}
  cls.__index = cls
  setmetatable(cls, {__call = function(c) return setmetatable({class = c}, c) end})
  for _, m in ipairs(methods) do cls[m] = function() end end
  function cls:OnCreated()
    local _, components = Orvex.UIScriptableView.Initialize(self, path, count)
    self.node = self.gameObject  -- set by the framework once the template is made
    self.components = components or {}
    log("%s created", name)
    if self.Setup then self:Setup() end
  end
  cls.log = log
  return cls
end
