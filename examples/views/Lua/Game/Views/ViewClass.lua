-- A small class helper for script views: View("Menu", "UI/Menu") gives a class table with its
-- `name` (the view's identity in a root), every method the framework calls (doing nothing unless
-- the class overrides it), and instances that carry their class.
local function log(fmt, ...) print(string.format("[views] " .. fmt, ...)) end

local methods = {
  "OnAppear", "OnOpened", "OnClosed", "OnDisappear", "OnDestroyed", "OnBackButtonPressed", "OnLocalized",
  "OnButtonClick", "OnValueChanged", "OnBeforeViewStackValueChanged", "OnTableViewCellInit",
  "OnTableViewSelected", "OnTableViewCellClick",
}

return function(name, path, count)
  local cls = {name = name}
  cls.__index = cls
  setmetatable(cls, {__call = function(c) return setmetatable({class = c}, c) end})
  for _, m in ipairs(methods) do cls[m] = function() end end
  function cls:OnCreated()
    local _, components = Orvex.UIScriptableView.Initialize(self, path, count)
    self.components = components or {}
    log("%s created", name)
  end
  function cls:OnFocusChanged(focus) log("%s focus %s", name, tostring(focus)) end
  cls.log = log
  return cls
end
