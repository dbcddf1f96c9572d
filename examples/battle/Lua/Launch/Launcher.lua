-- Runs once every class is registered.
require("Battle.Battle")
