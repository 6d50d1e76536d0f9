#pragma once
// The registered instances of the single-instance classes (Singleton<T>,
// SingleInstanceBehaviour<T>): class-wide state, one entry per class and one
// set per engine, so a new engine registers its own instances.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Engine;
}

namespace game {

class SingleInstanceRegistry : public eng::EngineService {
public:
    struct Entry {
        eng::Ref<eng::Component> instance;
        // Singleton<T>: its instance was destroyed while the application quit.
        bool applicationIsQuitting = false;
        // Singleton<T>'s class-wide lock.
        std::recursive_mutex lock;
    };

    // `engine`'s registry, added when missing.
    static SingleInstanceRegistry& of(eng::Engine& engine);
    // The entry of `type` (made empty on first use).
    Entry& entry(std::type_index type);

private:
    std::unordered_map<std::type_index, std::unique_ptr<Entry>> entries_;
};

}  // namespace game
