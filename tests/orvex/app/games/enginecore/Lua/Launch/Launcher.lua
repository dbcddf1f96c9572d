require("Main")
