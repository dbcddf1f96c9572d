-- Builds the view root from its template and opens the menu; the back key then walks back
-- through the views (OrvexInput plays a walk through them).
local Views = require("Views.Views")

local node = Orvex.Assets.InstantiatePrefab("UI/Root")
local root = node:GetComponent(Orvex.UIViewRoot)
root:Open(Views.Menu)

OrvexHelper.onBackButtonPressed = function(handled)
  print("[views] back key " .. (handled and "taken by a view" or "not taken: nothing is open"))
  if not handled then Engine.Application.Quit() end
end
