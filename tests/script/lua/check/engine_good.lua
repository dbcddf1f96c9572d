-- Engine core names a game uses: luacheck passes it with the generated standard.
local E = Engine
local safe = E.Screen.safeArea
local cam = E.Camera.main
local ok, hit = E.Physics.Raycast(cam:ScreenPointToRay(E.Input.mousePosition), E.Mathf.Infinity)
E.PlayerPrefs.SetInt("runs", E.PlayerPrefs.GetInt("runs", 0) + 1)
E.PlayerPrefs.Save()
E.SceneManager.sceneLoaded = function(scene, mode) print(scene.name, mode == E.LoadSceneMode.Additive) end
E.Application.logMessageReceived = function(text, _, kind) print(text, kind == E.LogType.Error) end
E.Application.targetFrameRate = 30
E.Screen.orientation = E.ScreenOrientation.Portrait
E.Time.timeScale = 0.5
local touch = E.Input.touchCount > 0 and E.Input.GetTouch(0)
print(safe, ok, hit, touch and touch.phase == E.TouchPhase.Began, E.Input.GetKeyUp(E.KeyCode.Escape))
print(E.Vector3.zero + E.Vector3.one * 2, E.Quaternion.Euler(0, 90, 0), E.Color.red, E.Color32(1, 2, 3, 4))
print(E.Matrix4x4.identity, E.Rect.zero, E.Bounds(E.Vector3.zero, E.Vector3.one), E.Random.Range(0, 3))
print(E.Object.Instantiate, E.Node.FindWithTag("Player"), E.Shader.Find("UI/Default"), E.Texture2D(2, 2))
print(E.Resources.Load("x"), E.AssetBundle.LoadFromFile, E.Debug.Log, E.WaitUntil, E.Animator.StringToHash("Idle"))
