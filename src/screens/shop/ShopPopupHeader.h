// The header above a shop category: the close button, a timer, the caption and a description. The shop popup takes
// one from the pool by the category's header key at each population; the shop screen holds an empty one. Blocks
// without a timer of their own use its timer, and the offer road and upsell pick write their description into it.
#pragma once

#include <string_view>

#include "data/assets/Poolable.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {
class UIButton;
}

namespace Tarnwick {

using namespace Quorvel;

class ShopTimer;

class ShopPopupHeader final : public Poolable {
public:
    static void Describe(TypeBuilder<ShopPopupHeader> type);

    /// A localised text; nothing without a caption label.
    void SetupCaption(std::string_view text);
    void SetupDescription(std::string_view text);

    Ref<UIButton> CloseButton;
    Ref<Tarnwick::ShopTimer> ShopTimer;
    Ref<Label> Caption;
    Ref<Label> Description;
};

}  // namespace Tarnwick
