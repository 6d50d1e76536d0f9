/*
 * Looks the component up in widening steps, so a new object is created when neither the registry
 * nor the engine's object search yields one.
 */
#include "publisher/single_instance_component.hpp"

namespace game {

SingleInstanceComponent* SingleInstanceComponent::Instance() {
    if (auto* registered = RegisteredInstance()) return registered;
    eng::Engine& engine = eng::Engine::get();
    if (auto* found = engine.findObjectOfType<SingleInstanceComponent>()) return found;
    return &engine.createObject(std::string(kTypeName)).add<SingleInstanceComponent>();
}

void SingleInstanceComponent::awakeAsInstance() {
    eng::log::info("This Will Get Called One Time Only, No Matter What Happens");
}

}  // namespace game
