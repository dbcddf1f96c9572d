-- The city: tabs over a view stack (the mail list and the bag), a settings popup over a mask,
-- a language switch and a victory effect. The back key closes the popup, then the city.
local View = require("Frontier.ViewClass")
local Buttons = require("Frontier.Buttons")
local News = require("Frontier.News")
local Locale = Orvex.Locale
local Language = Orvex.Language
local Assets = Orvex.Assets

local City = View("City", "UI/City", 9)
local Settings = View("Settings", "UI/Settings", 2)

local MAILS = 10000
local ITEMS = {"sword", "shield", "potion", "gem", "scroll", "ring", "bow", "coin"}

local function label(button, text)
  button.transform:Find("Label").node:GetComponent(Engine.Text).text = text
end

function City:Setup()
  local c = self.components
  self.mailTab, self.bagTab, self.settings, self.language, self.victory = c[1], c[2], c[3], c[4], c[5]
  self.stack, self.title, self.status, self.news = c[6], c[7], c[8], c[9]
  self.preview = self.node.transform:Find("Pages/Mail/Preview").node:GetComponent(Engine.Text)
  self.effects = self.node.transform:Find("Effects")
end

-- The mail list: ten thousand rows, made as they scroll into sight.
function City:FillMail()
  local list = self.node.transform:Find("Pages/Mail/List").node:GetComponent(Orvex.UITableView)
  self.list = list
  list.onCellInit = function(_, cell, data)
    local subject = Locale.GetText("mail.subject." .. (data.index % 3 + 1))
    cell.transform:Find("Label").node:GetComponent(Engine.Text).text = Locale.GetText("mail.row", data.index, subject)
  end
  list.onSelected = function(_, data)
    self.preview.text = Locale.GetText("mail.preview", data.index, MAILS)
    self.log("mail %d selected", data.index)
  end
  list.onCellLongPress = function(_, _, _, data)
    self.preview.text = Locale.GetText("mail.pressed", data.index)
    self.log("mail %d held", data.index)
  end
  for i = 1, MAILS do list:AddData({index = i}) end
  self.log("mail list filled with %d mails", list.dataCount)
end

-- The bag: twelve slots, icons from the items atlas (or its replacement).
function City:FillBag()
  local slots = self.node.transform:Find("Pages/Bag")
  for i = 1, slots.childCount do
    local icon = slots:GetChild(i - 1):Find("Icon").node:GetComponent(Orvex.UIIcon)
    local name = ITEMS[(i - 1) % #ITEMS + 1]
    icon.spriteName = ""
    icon.spriteName = name
  end
end

function City:Localize()
  self.title.text = Locale.GetText("title")
  label(self.mailTab, Locale.GetText("button.mail"))
  label(self.bagTab, Locale.GetText("button.bag"))
  label(self.settings, Locale.GetText("button.settings"))
  label(self.language, Locale.GetText("language.button"))
  label(self.victory, Locale.GetText("button.victory"))
  self.status.text = City.statusText and City.statusText() or ""
  self.news.text = News.Text()
  -- The pack set the items atlas's replacement (the French pack shows the night set of the same
  -- items) and the font's; the icons pick their sprites again.
  self:FillBag()
  -- Every text on show draws with the pack's face.
  local face = self.title.font and self.title.font.name or "the default face"
  local texts, drawn = self.node:GetComponentsInChildren(Engine.Text, false), 0
  for _, t in ipairs(texts) do
    if t.font and t.font.name == face then drawn = drawn + 1 end
  end
  self.log("texts drawn with %s: %d of %d", face, drawn, #texts)
  if self.list then self.list:Refresh() end
end

function City:OnOpened()
  self:FillMail()
  self:Localize()
  self.stack.selectedName = "Mail"
  City.current = self
  self.log("city opened")
  -- The ticker: a line as it arrives, then the next one every few seconds.
  News.onChanged = function(line)
    self.news.text = News.Text()
    self.log("ticker shows: %s", line)
  end
  News.Next()
  self.ticker = Orvex.Scheduler.Interval(function() News.Next() end, News.SECONDS_PER_LINE)
end

function City:OnButtonClick(com)
  Buttons.Bounce(com)
  if com == self.mailTab then
    self.stack.selectedName = "Mail"
  elseif com == self.bagTab then
    self.stack.selectedName = "Bag"
  elseif com == self.settings then
    self.root:Open(Settings)
  elseif com == self.language then
    City.languages:SetLanguage(Locale.language == Language.English and Language.French or Language.English)
  elseif com == self.victory then
    local fx = Assets.InstantiatePrefab("Effects/Victory")
    fx.transform:SetParent(self.effects, false)
    self.log("victory effect playing")
  end
end

function City:OnValueChanged(_, index)
  self.log("tab %d (%s)", index, tostring(self.stack.selectedName))
end
function City:OnFocusChanged(focus) self.log("city focus %s", tostring(focus)) end
function City:OnClosed()
  City.current = nil
  News.onChanged = nil
  Orvex.Scheduler.Remove(self.ticker)
  self.log("city closed")
  if City.onClosed then City.onClosed() end
end

function Settings:Setup()
  self.components[2].text = Locale.GetText("settings.text")
end
function Settings:OnOpened() self.log("settings opened") end
function Settings:OnButtonClick(com)
  Buttons.Bounce(com)
  self.root:Close(Settings, false)
end
function Settings:OnClosed() self.log("settings closed") end

return {City = City, Settings = Settings}
