#pragma once
// The registration steps of the engine core list, one per class family, each in its own file
// (bind_engine_<family>.cpp). EngineCoreSteps() is the list in its order; the script host's
// progress and the annotation writer both read it.
#include <vector>

#include "script/LuaServer.h"

namespace engine {
class TypeInfo;
}

namespace script {

// The engine type a class table stands for (node:GetComponent(Engine.Camera)); a class that is no
// engine class fails with "not an engine class".
const engine::TypeInfo& HostType(TypeArg t);

void BindValueTypes(Binder& b);  // bind_engine_values.cpp: vectors, colours, then BindMathValues
void BindMathValues(Binder& b);  // bind_engine_math.cpp: rects, bounds, rays, matrices, Mathf, Random
void BindObjects(Binder& b);     // bind_engine_core.cpp: Object, Node, Component, then BindTransforms
void BindTransforms(Binder& b);  // bind_engine_transform.cpp: Space, Transform, Behaviour
void BindProgram(Binder& b);     // bind_engine_app.cpp: Screen, Input, Time, Application, PlayerPrefs, Debug
void BindRoutines(Binder& b);    // Routine.cpp: coroutines and yield instructions
#ifdef ORVEX_SCRIPT_ENGINE_MEDIA
void BindScenes(Binder& b);  // bind_engine_scene.cpp: Scene, SceneManager
void BindMedia(Binder& b);   // bind_engine_media.cpp: cameras, textures, animation, BindParticlesAndPhysics, bundles
void BindParticlesAndPhysics(Binder& b);  // bind_engine_physics.cpp: particles, trails, colliders, ray casts
#endif

std::vector<LuaServer::Step> EngineCoreSteps();

}  // namespace script
