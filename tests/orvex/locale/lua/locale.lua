-- The locale as scripts use it: codes, tables, loads, lookups and the announcement.
results = {}
local Locale = Orvex.Locale

codes = {}
for _, name in ipairs(languageNames) do codes[#codes + 1] = Orvex.Language[name] end
results.writeCode = select(2, pcall(function() Orvex.Language.English = "xx" end))
results.englishAfter = Orvex.Language.English

local heard = {}
Locale.onLocalized = function() heard[#heard + 1] = "first:" .. Locale.GetText("hello") end
Locale.onLocalized = function() heard[#heard + 1] = "second:" .. Locale.GetText("hello") end

Locale.Set("lua-a", { hello = "Hello {0}", [7] = 8, count = "{0} of {1}", kinds = "{0}|{1}|{2}|{3}|" })
Locale.language = "lua-a"
results.language = Locale.language
results.plain = Locale.GetText("hello")
results.formatted = Locale.GetText("hello", "Ann")
results.numberKey = Locale.GetText("7")
results.count = Locale.GetText("count", 3, 10)
results.kinds = Locale.GetText("kinds", 2.5, true, false, nil)
results.absent = Locale.GetText("absent", 1)
results.beyond = select(2, pcall(Locale.GetText, "count", 1))

results.badValue = select(2, pcall(Locale.Set, "lua-a", { hello = {} }))
results.afterBadValue = Locale.GetText("hello")
results.nilLanguage = select(2, pcall(Locale.Set, nil, {}))
results.nilLoad = select(2, pcall(Locale.Load, nil, "Lua/a.txt"))

Locale.Load("lua-b", "Lua/b1.txt", "Lua/missing.txt", "Lua/b2.txt")
Locale.Load("lua-c", { "Lua/b2.txt", "Lua/b1.txt" })
Locale.language = "lua-b"
results.fromFiles = Locale.GetText("hello") .. "/" .. Locale.GetText("only")
Locale.language = "lua-c"
results.listForm = Locale.GetText("hello")

Locale.onLocalized = function() error("handler broke") end
results.failingHandler = tostring(pcall(function() Locale.language = "lua-a" end))
results.languageAfterFailure = Locale.language
Locale.onLocalized = nil
Locale.language = "lua-b"
Locale.language = nil
results.noLanguage = tostring(Locale.language)
results.heard = table.concat(heard, ",")
