-- The case runner the script test files share: `require("cases")(cases, afterEach)` runs every
-- named case of the table in name order, each in its own pcall so one failure hides no other,
-- calls afterEach (when given) after each case, and fails once with every failing case's message.
-- It returns the number of cases run.
return function(cases, afterEach)
  local names = {}
  for name in pairs(cases) do names[#names + 1] = name end
  table.sort(names)
  local failures = {}
  for _, name in ipairs(names) do
    local ok, err = pcall(cases[name])
    if not ok then failures[#failures + 1] = name .. ": " .. tostring(err) end
    if afterEach then afterEach() end
  end
  assert(#failures == 0, table.concat(failures, "\n"))
  return #names
end
