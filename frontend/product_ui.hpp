#pragma once
// The widgets of one product tile of the store (no behaviour of its own),
// and the store's list of tiles in the order of the product list.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::ui {
class Text;
}

namespace game {

class ProductUI : public eng::Behaviour<ProductUI> {
public:
    static constexpr std::string_view kTypeName = "ProductUI";

    eng::Ref<eng::ui::Text> PriceInCoins;
    eng::Ref<eng::ui::Text> PriceInDiamonds;
    eng::Ref<eng::ui::Text> Name;
    eng::Ref<eng::ui::Text> ConsumablePurchasedCount;
    eng::Ref<eng::ui::Text> Ammount;
    eng::Ref<eng::SceneObject> NonConsumableLockedImage;
    eng::Ref<eng::SceneObject> NonConsumablePurchasedImage;
};

class ProductUIAssign : public eng::Behaviour<ProductUIAssign> {
public:
    static constexpr std::string_view kTypeName = "ProductUIAssign";

    std::vector<eng::Ref<ProductUI>> ProductUIs;
};

}  // namespace game
