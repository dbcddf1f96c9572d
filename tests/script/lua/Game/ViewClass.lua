-- A script class of the kind views use: callable class table, methods called without self.
local View = setmetatable({}, { __call = function(cls) return setmetatable({ opened = 0 }, { __index = cls }) end })
function View.OnOpened(self, n) self.opened = self.opened + n return self.opened end
View.notAFunction = 5
return View
