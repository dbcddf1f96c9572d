-- The launcher runs once every class is registered: it builds the view root from its template
-- and opens the menu.
require("Main")
