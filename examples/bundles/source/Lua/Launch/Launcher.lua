-- The launcher runs once, after every class has been registered: read the asset index first.
Orvex.Assets.Initialize()
require("Main")
