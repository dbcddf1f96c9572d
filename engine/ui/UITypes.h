#pragma once
// Makes every engine UI type known by name (TypeInfo::Find), so templates and scenes can name any
// of them even when the program itself never uses the type (a static library's unused object
// files would otherwise leave their types unregistered).
namespace engine {
void RegisterUITypes();
}  // namespace engine
