/*
 * Describes the two kinds of unlockable to the type system and compares them by what they unlock,
 * so that a value built by Of matches the full entry from the data.
 */
#include "game_logic/definitions/shared/Unlockables.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void IUnlockable::Describe(TypeBuilder<IUnlockable> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void UnlockableEnum::Describe(TypeBuilder<UnlockableEnum> type) {
    type.Base<IUnlockable>().Fields(FIELD(ImageKey), FIELD(HasFeatureScreen), FIELD(Unlockable),
                                    FIELD(DisplayName).With(HoldsTextKey{}));
}

void UnlockableAbilityTreeSelection::Describe(TypeBuilder<UnlockableAbilityTreeSelection> type) {
    type.Base<IUnlockable>().Fields(FIELD(Selection));
}

// An unlockable of another kind fails the cast and is unequal. Equal features also share a hash,
// since both use Unlockable alone.
bool UnlockableEnum::Equals(const IUnlockable& other) const {
    const auto* feature = As<UnlockableEnum>(&other);
    return feature && feature->Unlockable == Unlockable;
}

bool UnlockableAbilityTreeSelection::Equals(const IUnlockable& other) const {
    const auto* tree = As<UnlockableAbilityTreeSelection>(&other);
    return tree && tree->Selection == Selection;
}

// Image, name and screen flag keep their defaults; Of(Unlockable::Gear) still equals the data's
// Gear entry, and both hash to 3.
Ref<UnlockableEnum> Unlockables::Of(Unlockable feature) {
    const auto value = Make<UnlockableEnum>();
    value->Unlockable = feature;
    return value;
}

void RegisterUnlockables() {
    RegisterTypes<UnlockableEnum, UnlockableAbilityTreeSelection>();
}

}  // namespace Tarnwick
