/*
 * Resolves a character's collisions inside its own Move, against shapes gathered once at the start
 * of the call, and writes the transform once at the end. A PhysicsBody only enters or leaves the
 * world's list here; the world's step drifts and pushes it.
 */
#include "platform/physics/Bodies.h"

#include "platform/physics/PhysicsWorld.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void CharacterMover::Describe(TypeBuilder<CharacterMover> type) {
    type.Base<CapsuleCollider>();
}

CharacterMover::CharacterMover() {
    SetIsTrigger(false);
    // The default height of 2 puts the centre at 1 and the origin at the feet. A later change of
    // Height does not move Center.
    Center.y = Height / 2;
}

void CharacterMover::Move(Vector3 displacement) {
    constexpr int MaxStrides = 64;
    constexpr int CornerPasses = 3;

    PhysicsWorld& world = PhysicsWorld::Get();
    const LayerMask meets = IsActiveAndEnabled() ? world.MeetsOf.at(GetLayer()) : LayerMask();
    // Kept from move to move, so that the hero's steps allocate nothing. The listeners of no collider run in between.
    static std::vector<Prism>& solids = *new std::vector<Prism>;
    solids.clear();
    for (const Collider* other : world.SolidsIn(meets)) {
        if (!other->GetTransform()->IsChildOf(GetTransform())) solids.push_back(other->GetPrism());
    }

    // In strides of half its radius, so that it passes through nothing.
    Prism shape = GetPrism();
    // A radius of 0.5 and a move of 2 m give 8 strides of 0.25 m. One stride runs even for a zero
    // move, which still frees the mover from an overlap.
    const int strides = Math::Clamp(Math::CeilToInt(2 * displacement.XZ().Length() / shape.Radius), 1, MaxStrides);
    Vector2 pushedBack;
    for (int stride = 0; stride < strides; ++stride) {
        shape.Center += displacement.XZ() / static_cast<float>(strides);
        // The way out of one solid can lead into its neighbour, as in a corner, so the solids are
        // gone through again.
        for (int pass = 0; pass < CornerPasses; ++pass) {
            for (const Prism& solid : solids) {
                const Vector2 way = shape.WayOutOf(solid).value_or(Vector2::Zero);
                shape.Center += way;
                pushedBack += way;
            }
        }
    }
    GetTransform()->SetPosition(GetTransform()->GetPosition() + displacement + Vector3::FromXZ(pushedBack));
}

void PhysicsBody::Describe(TypeBuilder<PhysicsBody> type) {
    type.Base<Component>().Fields(FIELD(IsKinematic), FIELD(Constraints));
}

void PhysicsBody::OnEnabled() {
    PhysicsWorld::Get().Add(*this);
}

void PhysicsBody::OnDisabled() {
    PhysicsWorld::Get().Remove(*this);
}

}  // namespace Quorvel
