/*
 * Keeps per-class entries that are made on demand and stay at one address while the registry
 * lives.
 */
#include "publisher/single_instance_registry.hpp"

#include "engine/core/class_wide.hpp"

namespace game {

SingleInstanceRegistry& SingleInstanceRegistry::of(eng::Engine& engine) {
    return eng::serviceOf<SingleInstanceRegistry>(engine);
}

SingleInstanceRegistry::Entry& SingleInstanceRegistry::entry(std::type_index type) {
    std::unique_ptr<Entry>& e = entries_[type];
    // operator[] inserts a null pointer for a new type.
    if (!e) e = std::make_unique<Entry>();
    return *e;
}

}  // namespace game
