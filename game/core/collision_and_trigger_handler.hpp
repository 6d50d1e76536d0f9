#pragma once
// A general-purpose contact handler: a trigger entry or collision with an
// object tagged comparingTag runs the event bound in the scene.
//
// Each reaction is armed by its flag. When it fires it logs, disarms itself
// for 3 s of game time (a timed call re-arms it), runs its event and, when
// its destroy flag is set, removes this handler (its object stays and the
// pending re-arm is dropped with it). So each reaction fires at most once
// per 3 s.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/widgets/binding.hpp"

namespace game {

class CollisionAndTriggerHandler : public eng::Behaviour<CollisionAndTriggerHandler> {
public:
    static constexpr std::string_view kTypeName = "CollisionAndTriggerHandler";
    static constexpr float RearmSeconds = 3.0f;

    std::string comparingTag = "PlayerCar";
    bool isCollisionToBeCalled = false;
    bool isDestroyAfterCollision = false;
    std::vector<eng::ui::Binding> collisionCallBack;
    bool isTriggerToBeCalled = false;
    bool isDestroyAfterTrigger = false;
    std::vector<eng::ui::Binding> triggerCallBack;

    void onTriggerEnter(eng::SceneObject& other) override;
    void onCollisionEnter(eng::SceneObject& other) override;
    void resetTriggerBool() { isTriggerToBeCalled = true; }
    void resetColliderBool() { isCollisionToBeCalled = true; }

    static void declareOperations(eng::Operations<CollisionAndTriggerHandler>& ops) {
        ops.add("resetTriggerBool", &CollisionAndTriggerHandler::resetTriggerBool);
        ops.add("resetColliderBool", &CollisionAndTriggerHandler::resetColliderBool);
    }
};

}  // namespace game
