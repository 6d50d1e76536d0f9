#pragma once
// A scene: the set of objects a scene builder created. A scene change
// replaces every object of the old scene; objects moved to the engine's
// persistent scene (Engine::dontDestroyOnLoad) survive it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // Creates an object (active) under `parent`, or as a root object.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);

    // Every object, in creation order (active or not, not yet destroyed ones too).
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> roots() const;
    // A root object by name, or a path "Root/Child/..." (active or not).
    SceneObject* findPath(std::string_view path) const;

    // True once the scene is active: components wake as objects activate.
    // While a builder fills a scene it is not live and nothing wakes.
    bool isLive() const { return live_; }

private:
    friend class Engine;
    friend class SceneObject;

    Engine* engine_;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    bool live_ = false;
};

}  // namespace eng
