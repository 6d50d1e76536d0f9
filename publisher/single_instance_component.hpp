#pragma once
// The framework's plain single-instance component (a test screen reaches
// it): the first one to wake stays for the run and survives scene changes,
// any later one is destroyed at the end of its frame.
#include <string_view>

#include "publisher/single_instance_behaviour.hpp"

namespace game {

class SingleInstanceComponent
    : public eng::Behaviour<
          SingleInstanceComponent,
          SingleInstanceBehaviour<SingleInstanceComponent, SingleInstanceStyle::DuplicateRemovedAtFrameEnd>> {
public:
    static constexpr std::string_view kTypeName = "SingleInstanceComponent";

    // The registered instance; else the first one in the loaded scenes;
    // else a new object named after the class carrying a new one.
    static SingleInstanceComponent* Instance();

protected:
    void awakeAsInstance() override;
};

}  // namespace game
