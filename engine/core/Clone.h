#pragma once
// Instantiate: copies of nodes, components and assets.
//  - A node copy is a deep copy of the subtree with every component: the node data (name,
//    active flag, layer, tag), and each component's described (persisted) fields. References
//    that point into the copied subtree (nodes, components) are remapped to the copies;
//    references outside it are kept. Records (types described with Record()) that the
//    components hold are not shared: each copy gets its own copies, filled the same way.
//    Run-time fields (not described) keep the values a fresh object is constructed with.
//    OnAfterDeserialize runs on every copied record, then on every copied component, then the copy
//    is placed: under `parent` (keeping its local placement unless worldPositionStays) or as a
//    root of the active scene, keeping its active flag. A copy placed active in a scene gets
//    Awake and OnEnable at once. The copy keeps the original's name.
//  - A component copy copies the component's whole node subtree and returns the matching
//    component of the copy.
//  - Another object (an asset or a record) is copied through its type's factory and fields,
//    with its own records copied too.
// Works on templates (nodes outside every scene) and on live scene nodes alike.
#include <memory>

#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<Node> Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
std::shared_ptr<Node> Instantiate(const Node& original, Vector3 position, Quaternion rotation, Node* parent = nullptr);
// The copy is not placed in any scene: no life-cycle calls (used to build templates).
std::shared_ptr<Node> InstantiateDetached(const Node& original);
Component* InstantiateComponent(const Component& original, Node* parent = nullptr, bool worldPositionStays = false);
std::shared_ptr<Object> InstantiateObject(const Object& original);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Node* parent = nullptr,
                                                        bool worldPositionStays = false) {
  return dynamic_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

}  // namespace engine
