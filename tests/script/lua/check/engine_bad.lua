-- Misspelled engine names: luacheck flags each.
print(Engine.Screen.widht)
Engine.PlayerPrefs.SetIntt("runs", 1)
print(Engine.Physics.RayCast)
Engine.Screen.width = 5
