-- The launcher runs once, after every class has been registered. A reload re-enters through Main.
print("[hello] launcher: classes are registered")
require("Main")
