#include "platform/physics/PhysicsWorld.h"

#include <bit>

#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

Vector3 Unfrozen(Vector3 change, BodyConstraints constraints, BodyConstraints firstAxis) {
    for (int axis = 0; axis < 3; ++axis) {
        if (HasFlag(constraints, static_cast<BodyConstraints>(static_cast<int>(firstAxis) << axis))) change[axis] = 0;
    }
    return change;
}

void Shift(PhysicsBody& body, Vector3 displacement) {
    displacement = Unfrozen(displacement, body.Constraints, BodyConstraints::FreezePositionX);
    if (displacement != Vector3::Zero) body.Move(body.GetPosition() + displacement);
}

void Drift(PhysicsBody& body, float seconds) {
    Shift(body, body.Velocity * seconds);
    const Vector3 turn = Unfrozen(body.AngularVelocity * seconds, body.Constraints, BodyConstraints::FreezeRotationX);
    if (turn != Vector3::Zero) body.GetTransform()->Rotate(turn);
}

/// The body that gives way when this solid collider is pushed, if any.
PhysicsBody* YieldingBodyOf(const Collider& collider) {
    PhysicsBody* body = collider.FindInParents<PhysicsBody>().Get();
    return body && body->IsActiveAndEnabled() && !body->IsKinematic ? body : nullptr;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld& world = *new PhysicsWorld;
    return world;
}

void PhysicsWorld::Add(Collider& collider) {
    collider.activation = ++lastActivation;
    colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    std::erase(colliders, &collider);
    collider.activation = 0;
}

void PhysicsWorld::Reset() {
    contacts.clear();
    lastActivation = 0;
}

Collider* PhysicsWorld::Find(uint32_t activation) const {
    const auto found = std::ranges::lower_bound(colliders, activation, {}, &Collider::activation);
    return found != colliders.end() && (*found)->activation == activation ? *found : nullptr;
}

bool PhysicsWorld::Listens(Collider& collider) {
    const size_t components = collider.GetSceneObject()->GetAllComponents().size();
    if (std::exchange(collider.componentsSeen, components) != components) {
        collider.hasListener = static_cast<bool>(collider.GetComponent<ITriggerListener>());
    }
    return collider.hasListener;
}

void PhysicsWorld::GatherProxies() {
    proxies.clear();
    for (Collider* collider : colliders) {
        const int layer = collider->GetLayer();
        const Prism shape = collider->GetPrism();
        const Bounds bounds = shape.GetBounds();
        // Scaled to nothing it touches nothing; a position that is no number would also upset the sort.
        if (!(bounds.Size.x + bounds.Size.z > 0) || !std::isfinite(bounds.Min().x)) continue;

        PhysicsBody* body = collider->IsTrigger || bodies.empty() ? nullptr : YieldingBodyOf(*collider);
        proxies.push_back({collider, body, shape, bounds.Min().XZ(), bounds.Max().XZ(), LayerMask::Of(layer),
                           MeetsOf.at(layer), collider->IsTrigger, Listens(*collider)});
    }
}

void PhysicsWorld::Sweep() {
    spans.clear();
    for (const Proxy& proxy : proxies) {
        spans.push_back({proxy.Min, proxy.Max, proxy.Layer.Bits, static_cast<uint32_t>(spans.size())});
    }
    std::ranges::sort(spans, {}, [](const Span& span) { return std::pair(span.Min.x, span.Index); });

    // In a crowded field one slice along x holds many that the layer table keeps apart, so each layer is swept on its
    // own. The pairs are touched in the order of the one sweep all the same.
    for (std::vector<Span>& layer : layerSpans) layer.clear();
    for (uint32_t rank = 0; rank < spans.size(); ++rank) {
        Span span = spans[rank];
        span.Index = rank;
        layerSpans[std::countr_zero(span.Layer)].push_back(span);
    }
    std::array<size_t, Layers::Count> passed{};
    for (uint32_t rank = 0; rank < spans.size(); ++rank) {
        const Span& first = spans[rank];
        const Proxy& proxy = proxies[first.Index];
        partners.clear();
        int layersMet = 0;
        for (uint32_t meets = proxy.Meets.Bits; meets != 0; meets &= meets - 1) {
            const int layer = std::countr_zero(meets);
            const std::vector<Span>& others = layerSpans[layer];
            size_t& next = passed[layer];
            while (next < others.size() && others[next].Index <= rank) ++next;
            const size_t before = partners.size();
            for (size_t other = next; other < others.size() && others[other].Min.x <= first.Max.x; ++other) {
                const Span& second = others[other];
                if (second.Min.y <= first.Max.y && first.Min.y <= second.Max.y) partners.push_back(second.Index);
            }
            layersMet += partners.size() > before ? 1 : 0;
        }
        if (layersMet > 1) std::ranges::sort(partners);
        for (const uint32_t partner : partners) Touch(proxy, proxies[spans[partner].Index]);
    }
}

void PhysicsWorld::Touch(const Proxy& first, const Proxy& second) {
    if (first.IsTrigger || second.IsTrigger) {
        if (!(first.Listens || second.Listens) || !first.Shape.Overlaps(second.Shape)) return;
        if (first.Source->GetSceneObject() == second.Source->GetSceneObject()) return;

        const auto [earlier, later] = std::minmax(first.Source->activation, second.Source->activation);
        contacts.push_back(Contact{earlier} << 32 | later);
        return;
    }
    if (first.Body == second.Body) return;

    const Proxy& mover = first.Body ? first : second;
    const Proxy& other = first.Body ? second : first;
    const auto way = mover.Shape.WayOutOf(other.Shape);
    if (!way) return;

    // Between two bodies, short of half each: in a pack every one is pushed from several sides in the same step.
    constexpr float Share = 0.35f;
    Shift(*mover.Body, Vector3::FromXZ(*way) * (other.Body ? Share : 1));
    if (other.Body) Shift(*other.Body, Vector3::FromXZ(*way) * -Share);
}

void PhysicsWorld::Report(Contact contact, void (ITriggerListener::*event)(Collider&)) const {
    const auto earlier = static_cast<uint32_t>(contact >> 32);
    const auto later = static_cast<uint32_t>(contact);
    for (const auto& [own, others] : {std::pair(earlier, later), std::pair(later, earlier)}) {
        // Looked up each time: a listener may have disabled either, or put it back into its pool.
        const Ref<Collider> self = Find(own);
        const Ref<Collider> other = Find(others);
        if (!self || !other) return;
        if (!self->hasListener) continue;

        for (const Ref<ITriggerListener>& listener : self->GetComponents<ITriggerListener>()) {
            if (!listener || !other || !As<Component>(listener)->IsActiveAndEnabled()) continue;
            Diagnostics::RunGuarded([&] { ((*listener).*event)(*other); }, "A trigger's listener");
        }
    }
}

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0) return;
    for (PhysicsBody* body : bodies) {
        if (!body->IsKinematic) Drift(*body, seconds);
    }

    earlierContacts.swap(contacts);
    contacts.clear();
    GatherProxies();
    Sweep();
    std::ranges::sort(contacts);

    for (const Contact contact : earlierContacts) {
        if (!std::ranges::binary_search(contacts, contact)) Report(contact, &ITriggerListener::OnTriggerExit);
    }
    for (const Contact contact : contacts) {
        if (!std::ranges::binary_search(earlierContacts, contact)) Report(contact, &ITriggerListener::OnTriggerEnter);
    }
}

}  // namespace Quorvel
