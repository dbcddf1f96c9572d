#pragma once
// engine::Scene: a set of root nodes. Nodes made with Node::Create go to the active scene; a scene
// owns its roots (and through them every node below). The persistent scene ("DontDestroyOnLoad")
// holds the nodes marked to survive scene loads; it is never the active scene and is not in
// Loaded(). Scene management (loading from files, single and additive modes) builds on this:
// Create a scene, fill it, SetActive it, Close the old one (which destroys its nodes).
// A Scene* stays valid for the rest of the program: a closed scene is kept as an empty, unloaded
// scene (isLoaded() false) that can be read but no longer holds nodes or becomes active.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scene {
 public:
  // A new, empty, loaded scene. The first scene created becomes the active one.
  static Scene* Create(std::string name, std::string path = {});
  // The active scene; one named "Untitled" is made when there is none.
  static Scene* Active();
  static void SetActive(Scene* scene);
  static Scene* Persistent();
  // Loaded scenes in load order (the persistent scene excluded).
  static std::vector<Scene*> Loaded();
  static Scene* FindByName(const std::string& name);
  // Destroys every node of the scene at once and takes it out of Loaded(); the scene object
  // itself stays, unloaded, so pointers held to it never dangle. Closing it again does nothing.
  // The persistent scene is emptied but kept loaded. If the active scene closes, the first
  // loaded scene left becomes active.
  static void Close(Scene* scene);
  // Closes every scene and empties the persistent one (world reset for tests and reloads).
  static void CloseAll();

  const std::string& name() const { return m_Name; }
  void set_name(std::string n) { m_Name = std::move(n); }
  const std::string& path() const { return m_Path; }
  int handle() const { return m_Handle; }
  int buildIndex() const { return m_BuildIndex; }
  void set_buildIndex(int i) { m_BuildIndex = i; }
  bool isLoaded() const { return m_Loaded; }
  bool isPersistent() const { return m_Persistent; }
  int rootCount() const { return static_cast<int>(m_Roots.size()); }
  const std::vector<std::shared_ptr<Node>>& roots() const { return m_Roots; }
  std::vector<Node*> GetRootNodes() const;
  // Moves a root node (from another scene or a detached tree) into this scene, as the last root.
  // An unloaded scene takes no nodes: the node stays where it was and an error is logged.
  void MoveRoot(Node* root);

  Scene(std::string name, std::string path, int handle, bool persistent);

 private:
  friend class Node;
  std::string m_Name;
  std::string m_Path;
  int m_Handle;
  int m_BuildIndex = -1;
  bool m_Loaded = true;
  bool m_Persistent;
  std::vector<std::shared_ptr<Node>> m_Roots;
};

}  // namespace engine
