// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Gradient.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Descriptor.h"

ENGINE_OBJECT_DEFINE(engine::AssetBundle)
ENGINE_OBJECT_DEFINE(engine::AudioClip)
ENGINE_OBJECT_DEFINE(engine::Font)
ENGINE_OBJECT_DEFINE(engine::Gradient)
ENGINE_OBJECT_DEFINE(engine::Material)
ENGINE_OBJECT_DEFINE(engine::Mesh)
ENGINE_OBJECT_DEFINE(engine::Shader)
ENGINE_OBJECT_DEFINE(engine::Sprite)
ENGINE_OBJECT_DEFINE(engine::TextAsset)
ENGINE_OBJECT_DEFINE(engine::Texture)
ENGINE_OBJECT_DEFINE(engine::Texture2D)
