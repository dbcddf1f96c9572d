#pragma once
// The engine classes scripts see, as the "engine core classes" registration list (its steps, one
// per class family, are in EngineSteps.h; docs/scripting.md lists the script names), and the
// extension steps that add the transform (and UI-rectangle) helpers to their class tables.
#include "script/LuaServer.h"

namespace script {

LuaServer::List EngineCoreClasses();

// Engine.AudioSource (clip, isPlaying, time, volume, mute, loop, spatialBlend, maxDistance; Play,
// Stop) and Engine.AudioClip (name, length): a step of the engine core list.
void BindEngineAudio(Binder& b);

// BindExtension: functions that read and write transform values as plain numbers, so scripts
// make no vector objects for them: transform:GetPosition() returns x, y, z;
// transform:SetPosition(x, y, z) returns nothing.
struct BindExtension {
  struct TransformExtension {
    enum class Property { Position = 0, LocalPosition = 1, EulerAngles = 2, LocalEulerAngles = 3, LocalScale = 4 };
    // The registration step: adds GetPosition ... SetLocalScale to the class table of
    // Engine.Transform (found by full name in the registry).
    static void Register(Binder& b);
    static int Get(lua_State* L, Property property);
    static int Set(lua_State* L, Property property);
  };
  // transform:GetAnchoredPosition() returns x, y; GetAnchoredPosition3D() x, y, z; GetSizeDelta()
  // x, y; the setters take the same numbers. Added to Engine.RectTransform.
  struct RectTransformExtension {
    enum class Property { AnchoredPosition = 0, AnchoredPosition3D = 1, SizeDelta = 2 };
    static void Register(Binder& b);
    static int Get(lua_State* L, Property property);
    static int Set(lua_State* L, Property property);
  };
};

// The engine UI classes (built with the engine UI): Engine.RectTransform, Engine.Rect and the
// controls Engine.Graphic, Engine.Image, Engine.Text, Engine.Selectable, Engine.Button,
// Engine.Toggle and Engine.Slider.
LuaServer::List EngineUIClasses();
// Steps of that list: the controls, layout (elements, groups, fitters) and the canvas-wide
// classes (scaler, groups, effects, scroll rect, event system) with the rest of the controls'
// members.
void BindEngineControls(Binder& b);
// Its two halves: the canvas, raycasters, graphics and texts; then the selectables, from sprite
// states to input fields.
void BindEngineGraphics(Binder& b);
void BindEngineSelectables(Binder& b);
void BindEngineLayout(Binder& b);
void BindEngineCanvas(Binder& b);
// The rest of the controls' members, the canvas step's last part.
void BindEngineControlMembers(Binder& b);

// Both extension steps, in order; the UI-rectangle one is present when the engine UI is.
LuaServer::List ExtensionSteps();

}  // namespace script
