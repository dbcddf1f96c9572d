-- Test views: every view logs its calls into `log` ("A.OnCreated", "A.Focus(true)" ...); hooks run
-- after the log entry and let a case close, open or fail from inside a callback.
log = {}
function L(s) log[#log + 1] = s end
function Flush()
  local s = table.concat(log, " ")
  log = {}
  return s
end

function View(name, path, count)
  local cls = {name = name, path = path or "UI/Bare", count = count or 0, hooks = {}}
  cls.__index = cls
  -- Instances carry their class, as the game's class helper gives them.
  setmetatable(cls, {__call = function(c) return setmetatable({class = c}, c) end})
  local function hook(self, m, ...)
    local h = cls.hooks[m]
    if h then return h(self, ...) end
  end
  local function simple(m, tag)
    cls[m] = function(self)
      L(name .. "." .. tag)
      hook(self, m)
    end
  end
  function cls:OnCreated()
    L(name .. ".OnCreated")
    hook(self, "OnCreated")
    if cls.noNode then return end
    local ok, comps = Orvex.UIScriptableView.Initialize(self, cls.path, cls.count)
    self.comps = comps
    hook(self, "AfterInitialize")
  end
  simple("OnAppear", "OnAppear")
  simple("OnOpened", "OnOpened")
  simple("OnClosed", "OnClosed")
  simple("OnDisappear", "OnDisappear")
  simple("OnDestroyed", "OnDestroyed")
  simple("OnBackButtonPressed", "OnBackButtonPressed")
  simple("OnLocalized", "OnLocalized")
  function cls:OnFocusChanged(focus)
    L(name .. ".Focus(" .. tostring(focus) .. ")")
    hook(self, "OnFocusChanged", focus)
  end
  function cls:OnButtonClick(com) L(name .. ".Click(" .. com.node.name .. ")") end
  function cls:OnValueChanged(com, value)
    local kind = math.type(value) or type(value)
    L(name .. ".Value(" .. com.node.name .. "," .. kind .. "," .. tostring(value) .. ")")
  end
  function cls:OnBeforeViewStackValueChanged(stack) L(name .. ".BeforeStack(" .. stack.selectedIndex .. ")") end
  function cls:OnTableViewCellInit() end
  function cls:OnTableViewSelected() end
  function cls:OnTableViewCellClick() end
  return cls
end

-- The result of pcall(f, ...) as text: "ok" or the error's message without its position.
function Try(f, ...)
  local ok, err = pcall(f, ...)
  if ok then return "ok" end
  return (tostring(err):gsub("^[^:]*:%d+: ", ""))
end
