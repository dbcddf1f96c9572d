-- Fails on line 3 so the traceback can be checked.
local t = nil
return t.field
