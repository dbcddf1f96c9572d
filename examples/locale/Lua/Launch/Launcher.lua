-- The launcher runs once, after every class has been registered.
require("Main")
