#include "engine/assets/Shader.h"

#include <map>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  // Never destroyed, and weak: a shader lives as long as its users, not the process.
  static auto* cache = new std::map<std::string, std::weak_ptr<Shader>>;
  if (auto found = (*cache)[name].lock(); found && found->alive()) return found;
  auto made = std::make_shared<Shader>();
  made->set_name(name);
  (*cache)[name] = made;
  return made;
}

}  // namespace engine
