#pragma once
// BuildChecks: data checks that need a whole tree built and live, such as a button's operation,
// which may live on any object of the world. They run once a scene has been built and activated
// (engine/data) and once a template has been instantiated (World::instantiate), so the order in
// which a file lists its objects does not matter. Modules register their checks at start-up.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kb {

class Component;
class SceneObject;
class World;

class BuildChecks {
 public:
  struct Fault {
    std::string field;  // "Button.onClick"
    std::string what;
  };
  // Returns the fault of a component it rejects; nullopt for a sound one or one of another kind.
  using Check = std::function<std::optional<Fault>(const Component&, World&)>;

  static BuildChecks& instance();
  // Registers the check under `name`, replacing one of that name.
  void add(const std::string& name, Check check) { checks_[name] = std::move(check); }
  // Runs every check on every component below `roots`, active or not. The first fault throws
  // DataError "FILE: object/path: field: what".
  void run(const std::vector<SceneObject*>& roots, World& world, const std::string& file) const;

  // "Root/Child/Object": the object's names from its root down.
  static std::string pathOf(const SceneObject& object);

 private:
  std::map<std::string, Check> checks_;
};

}  // namespace kb
