#pragma once
// Makes every engine media type known by name (TypeInfo::Find), so templates and scenes can name
// any of them (an animator, a collider, ...) even when no code of the program refers to the type
// (a static library's unused object files would otherwise leave their types unregistered).
namespace engine {
void RegisterMediaTypes();
}  // namespace engine
