#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/scene/SceneObject.h"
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
    activations.push_back(collider.activation);
    parts.push_back(PartOf(collider));
    ++collidersChanges;
}

void PhysicsWorld::Remove(Collider& collider) {
    // The colliders stand in the order of activation: a field of bodies going back to their pools in one frame finds
    // each from the place of the one before.
    auto index = PlaceOf(collider.activation);
    if (index == colliders.size() || colliders[index] != &collider) {
        index = static_cast<size_t>(std::ranges::find(colliders, &collider) - colliders.begin());
    }
    collider.activation = 0;
    if (index == colliders.size()) return;
    colliders[index] = nullptr;
    lastRemoved = index;
    hasGaps = true;
    ++collidersChanges;
}

size_t PhysicsWorld::PlaceOf(uint32_t activation) const {
    const auto begin = activations.begin();
    const size_t count = activations.size();
    if (lastRemoved >= count) return static_cast<size_t>(std::ranges::lower_bound(activations, activation) - begin);
    // The activations ascend: the bracket from the last removal's place doubles until it holds the place, on lines
    // that the last removal brought into the cache, and is then halved.
    size_t low = lastRemoved;
    size_t high = lastRemoved;
    size_t step = 1;
    if (activations[lastRemoved] < activation) {
        while (high < count && activations[high] < activation) {
            low = high + 1;
            high = std::min(count, high + step);
            step *= 2;
        }
    } else {
        while (low > 0 && activations[low - 1] >= activation) {
            high = low - 1;
            low = low > step ? low - step : 0;
            step *= 2;
        }
    }
    return static_cast<size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(low),
                                                begin + static_cast<std::ptrdiff_t>(high), activation) -
                               begin);
}

void PhysicsWorld::Settle() {
    if (!std::exchange(hasGaps, false)) return;
    size_t kept = 0;
    for (size_t index = 0; index < colliders.size(); ++index) {
        if (!colliders[index]) continue;
        colliders[kept] = colliders[index];
        activations[kept] = activations[index];
        parts[kept] = parts[index];
        ++kept;
    }
    colliders.resize(kept);
    activations.resize(kept);
    parts.resize(kept);
}

void PhysicsWorld::Reset() {
    contacts.clear();
    lastActivations.clear();
    order.clear();
    lastActivation = 0;
}

Collider* PhysicsWorld::Find(uint32_t activation) const {
    const auto found = std::ranges::lower_bound(activations, activation);
    const auto index = static_cast<size_t>(found - activations.begin());
    // A gap, or the activation of a collider that has since been disabled, finds none.
    return index < colliders.size() && *found == activation ? colliders[index] : nullptr;
}

PhysicsWorld::Part PhysicsWorld::PartOf(Collider& collider) {
    const int layer = collider.GetLayer();
    return {&collider,          collider.GetTransform(), nullptr, LayerMask::Of(layer), {}, layer,
            collider.isTrigger, collider.HasListener()};
}

void PhysicsWorld::AskAhead(const Part& part) {
    // The collider's kind and its own fields, after those of every component.
    const char* collider = reinterpret_cast<const char*>(part.Source);
    __builtin_prefetch(collider);
    __builtin_prefetch(collider + sizeof(Collider) - 1);
    // The transform's local values, its parent and its world values, all after the component's own fields; the world
    // values are written when they were stale.
    const char* pose = reinterpret_cast<const char*>(part.Pose);
    __builtin_prefetch(pose + 64);
    __builtin_prefetch(pose + 128, 1);
    __builtin_prefetch(pose + sizeof(Transform) - 1, 1);
}

void PhysicsWorld::RefreshParts() {
    const PartsStamp stamp{SceneObject::MakeUpChanges(), Collider::SettingsChanges()};
    if (stamp == partsStamp) return;
    for (size_t index = 0; index < colliders.size(); ++index) parts[index] = PartOf(*colliders[index]);
    partsStamp = stamp;
}

const std::vector<Collider*>& PhysicsWorld::SolidsIn(LayerMask layers) {
    Settle();
    RefreshParts();
    if (solids.IsKept && solids.Layers.Bits == layers.Bits && solids.Stamp == partsStamp &&
        solids.CollidersChanges == collidersChanges) {
        return solids.Colliders;
    }
    solids.IsKept = true;
    solids.Layers = layers;
    solids.Stamp = partsStamp;
    solids.CollidersChanges = collidersChanges;
    solids.Colliders.clear();
    for (const Part& part : parts) {
        if (!part.IsTrigger && (part.Layer.Bits & layers.Bits) != 0) solids.Colliders.push_back(part.Source);
    }
    return solids.Colliders;
}

void PhysicsWorld::GatherProxies() {
    // First what each collider can do: a collider that could take part in no contact and no push, as a solid that
    // neither listens nor gives way among others that cannot move it, needs no shape worked out, and stays out of the
    // sweep. What a collider is comes from the kept list, read again from the colliders only after a change to any
    // object's make-up or any collider's kind; the bodies that give way are looked for in each step. The layers' kinds
    // here count every collider, those scaled to nothing too: a kind too many only lets the sweep look at a pair that
    // then does nothing.
    Settle();
    RefreshParts();
    kinds = {};
    for (Part& part : parts) {
        part.Body = part.IsTrigger || bodies.empty() ? nullptr : YieldingBodyOf(*part.Source);
        part.Meets = MeetsOf.at(part.LayerIndex);
        const uint32_t bit = part.Layer.Bits;
        if (part.Listens) kinds.Listening |= bit;
        if (part.IsTrigger) kinds.Triggers |= bit;
        if (part.IsTrigger && part.Listens) kinds.ListeningTriggers |= bit;
        if (!part.IsTrigger) kinds.Solids |= bit;
        if (!part.IsTrigger && part.Body) kinds.SolidsWithBodies |= bit;
    }
    // The layers that some collider looks into, of those that hold one: the layers meet each other both ways, so a
    // collider that looks into none of them, as a demon's hurt box while no blow is under way, and that none looks
    // into, meets nothing in this step.
    uint32_t present = 0;
    for (const Part& part : parts) present |= part.Layer.Bits;
    uint32_t looked = 0;
    for (const Part& part : parts) looked |= part.Meets.Bits & LayersWorthMeeting(part) & present;

    // A crowded layer whose colliders can meet only a few others, as the demons' hurt boxes while a blow or two is
    // under way, is shaped only where those few can reach: its colliders are looked at after them, each first by a
    // bound around its root's origin that takes no working out of its pose.
    std::array<uint32_t, Layers::Count> counts{};
    for (const Part& part : parts) {
        if ((part.Layer.Bits & looked) != 0) ++counts[part.LayerIndex];
    }
    uint32_t sparse = 0;
    partnersOf.fill(0);
    for (uint32_t rest = looked; rest != 0; rest &= rest - 1) {
        const int layer = std::countr_zero(rest);
        const uint32_t partners = MeetsOf.at(layer).Bits & looked;
        uint32_t partnerCount = 0;
        for (uint32_t other = partners; other != 0; other &= other - 1) partnerCount += counts[std::countr_zero(other)];
        constexpr uint32_t FewPartners = 16;
        if ((partners & (1u << layer)) == 0 && partnerCount <= FewPartners && counts[layer] > 2 * partnerCount) {
            sparse |= 1u << layer;
            partnersOf[layer] = partners;
        }
    }

    // The colliders and their transforms lie scattered in memory, and a crowd's are not in the cache when the step
    // begins: the walk that works out the shapes asks for each collider's lines a few colliders ahead.
    shaped.reserve(parts.capacity());
    shaped.clear();
    for (uint32_t index = 0; index < parts.size(); ++index) {
        if ((parts[index].Layer.Bits & looked & ~sparse) != 0) shaped.push_back(index);
    }
    // How many colliders are shaped changes from step to step as blows come and go: the step's lists are kept as large
    // as the colliders' own, so that a warm world still allocates nothing.
    proxies.reserve(parts.capacity());
    proxies.clear();
    Shape(proxies);
    if (sparse == 0) return;

    // Kept as large as the colliders' own list, so that they grow only with it.
    extents.reserve(parts.capacity());
    candidates.reserve(parts.capacity());
    sparseProxies.reserve(parts.capacity());
    extents.clear();
    for (const Proxy& proxy : proxies) extents.push_back({proxy.Min, proxy.Max, proxy.Layer.Bits});
    // Those colliders lie as scattered as the others: the walk asks for each one's lines a few colliders ahead.
    candidates.clear();
    for (uint32_t index = 0; index < parts.size(); ++index) {
        if ((parts[index].Layer.Bits & sparse) != 0) candidates.push_back(index);
    }
    constexpr size_t Ahead = 6;
    for (size_t at = 0; at < std::min(Ahead, candidates.size()); ++at) AskAhead(parts[candidates[at]]);
    shaped.clear();
    for (size_t at = 0; at < candidates.size(); ++at) {
        if (at + Ahead < candidates.size()) AskAhead(parts[candidates[at + Ahead]]);
        const Part& part = parts[candidates[at]];
        if (MayReach(part, partnersOf[part.LayerIndex])) shaped.push_back(candidates[at]);
    }
    sparseProxies.clear();
    Shape(sparseProxies);
    // Merged in from the back, both in the order of activation as the colliders are, which the sweep's order relies on.
    size_t kept = proxies.size();
    size_t added = sparseProxies.size();
    proxies.resize(kept + added);
    for (size_t at = kept + added; added > 0;) {
        const bool keptLater = kept > 0 && proxies[kept - 1].Activation > sparseProxies[added - 1].Activation;
        proxies[--at] = keptLater ? proxies[--kept] : sparseProxies[--added];
    }
}

void PhysicsWorld::Shape(std::vector<Proxy>& shapes) {
    constexpr size_t Ahead = 6;
    for (size_t at = 0; at < std::min(Ahead, shaped.size()); ++at) AskAhead(parts[shaped[at]]);
    for (size_t at = 0; at < shaped.size(); ++at) {
        if (at + Ahead < shaped.size()) AskAhead(parts[shaped[at + Ahead]]);
        const Part& part = parts[shaped[at]];
        const Prism shape = part.Source->GetPrism();
        const Bounds bounds = shape.GetBounds();
        // Scaled to nothing it touches nothing; a position that is no number would also upset the sort.
        if (!(bounds.Size.x + bounds.Size.z > 0) || !std::isfinite(bounds.Min().x)) continue;
        shapes.push_back({part.Source, part.Body, shape, bounds.Min().XZ(), bounds.Max().XZ(), part.Layer, part.Meets,
                          part.Source->activation, part.IsTrigger, part.Listens});
    }
}

bool PhysicsWorld::MayReach(const Part& part, uint32_t partners) const {
    // Its shape lies within a box around its root's origin, which a root keeps as its own position: the collider's
    // centre is no farther from there than its offsets, and its shape no wider than its reach, each scaled by at most
    // the largest of the scales on the way; turns change neither. Only a collider on a root or on a root's child is
    // bounded so; any other is worked out.
    const Transform& pose = *part.Pose;
    const Ref<Transform> parent = pose.GetParent();
    const Transform* root = parent.Get();
    if (root && root->GetParent()) return true;
    const auto largest = [](Vector3 scale) {
        return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    };
    const float own = largest(pose.GetLocalScale()) * (part.Source->Center.Length() + part.Source->GetReach());
    const float extent = root ? largest(root->GetLocalScale()) * (pose.GetLocalPosition().Length() + own) : own;
    const Vector3 origin = (root ? root : &pose)->GetLocalPosition();
    // Wide enough for the rounding of the pose's products.
    const float margin = extent * 1e-3f + 1e-3f;
    const Vector2 low = origin.XZ() - Vector2::One * (extent + margin);
    const Vector2 high = origin.XZ() + Vector2::One * (extent + margin);
    if (!std::isfinite(low.x + low.y + high.x + high.y)) return true;
    return std::ranges::any_of(extents, [&](const Extent& other) {
        return (other.Layer & partners) != 0 && low.x <= other.Max.x && other.Min.x <= high.x && low.y <= other.Max.y &&
               other.Min.y <= high.y;
    });
}

uint32_t PhysicsWorld::LayersWorthMeeting(const Part& part) const {
    // A trigger's contact is told only where one side listens; two solids push only where a body gives way.
    if (part.IsTrigger) return part.Listens ? ~0u : kinds.Listening;
    return (part.Listens ? kinds.Triggers : kinds.ListeningTriggers) |
           (part.Body ? kinds.Solids : kinds.SolidsWithBodies);
}

uint32_t PhysicsWorld::LayersWorthMeeting(const Proxy& proxy) const {
    return LayersWorthMeeting(
        Part{proxy.Source, nullptr, proxy.Body, proxy.Layer, proxy.Meets, 0, proxy.IsTrigger, proxy.Listens});
}

namespace {

/// Orders as the floats do, with -0 and 0 as one.
uint32_t OrderedBits(float value) {
    const auto bits = std::bit_cast<uint32_t>(value + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

}  // namespace

void PhysicsWorld::Order() {
    const auto keyOf = [&](uint32_t index) { return uint64_t{OrderedBits(proxies[index].Min.x)} << 32 | index; };

    // Both lists run in the order of activation, as the colliders do: one walk pairs the proxies that stayed.
    newIndexOf.assign(lastActivations.size(), UINT32_MAX);
    isOrdered.assign(proxies.size(), false);
    size_t stayed = 0;
    for (uint32_t last = 0, index = 0; last < lastActivations.size() && index < proxies.size();) {
        if (lastActivations[last] < proxies[index].Activation) {
            ++last;
        } else if (proxies[index].Activation < lastActivations[last]) {
            ++index;
        } else {
            newIndexOf[last++] = index;
            isOrdered[index++] = true;
            ++stayed;
        }
    }
    lastActivations.clear();
    for (const Proxy& proxy : proxies) lastActivations.push_back(proxy.Activation);

    // Units move little in a step, so last step's order is nearly this one's: an insertion sort then does in one pass
    // what a full sort does in several. Newcomers join at the end and walk in; many of them call for the full sort.
    constexpr size_t FewNewcomers = 64;
    if (proxies.size() - stayed > std::max(FewNewcomers, proxies.size() / 8)) {
        order.clear();
        for (uint32_t index = 0; index < proxies.size(); ++index) order.push_back(keyOf(index));
        std::ranges::sort(order);
        return;
    }
    size_t kept = 0;
    for (const uint64_t key : order) {
        const uint32_t index = newIndexOf[static_cast<uint32_t>(key)];
        if (index != UINT32_MAX) order[kept++] = keyOf(index);
    }
    order.resize(kept);
    for (uint32_t index = 0; index < proxies.size(); ++index) {
        if (!isOrdered[index]) order.push_back(keyOf(index));
    }
    for (size_t next = 1; next < order.size(); ++next) {
        const uint64_t key = order[next];
        size_t at = next;
        for (; at > 0 && key < order[at - 1]; --at) order[at] = order[at - 1];
        order[at] = key;
    }
}

void PhysicsWorld::Sweep() {
    // The field is cut into bands along z as well, so that a slice along x of a crowded field is not walked whole for
    // each collider, at most this many for each layer that is filed.
    constexpr float BandDepth = 1.5f;
    constexpr int MaxBands = 128;
    const size_t room = proxies.capacity();
    // Every layer's row of cells, from the first step: a field that spreads out or a layer filed for the first time
    // does not grow the lists in a later one (32 layers of 128 bands, 16 kB each).
    constexpr size_t MostCells = size_t{32} * MaxBands;
    cellStart.reserve(MostCells + 1);
    cellNext.reserve(MostCells);
    // A trigger meets a few colliders at a time: room for two contacts a proxy, in both steps' lists, which swap.
    for (auto* list : {&contacts, &earlierContacts}) list->reserve(2 * room);
    // And for the trigger listeners of the collider being told, which are a few.
    listeners.reserve(8);
    order.reserve(room);
    for (auto* list : {&lastActivations, &newIndexOf, &partners}) list->reserve(room);
    isOrdered.reserve(room);
    spans.reserve(room);
    cellSpans.reserve(2 * room);
    Order();

    // A span that lies in no band (its z is no number) meets nothing.
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    spans.clear();
    // The layers that some proxy looks into for a partner: only their spans are filed by band.
    uint32_t looked = 0;
    for (const uint64_t key : order) {
        const Proxy& proxy = proxies[static_cast<uint32_t>(key)];
        // Written in place, field by field: a span built aside and copied in is read back wider than it was written.
        Span& span = spans.emplace_back();
        span.Min = proxy.Min;
        span.Max = proxy.Max;
        span.Layer = proxy.Layer.Bits;
        span.Index = static_cast<uint32_t>(key);
        span.FirstBand = 0;
        span.LastBand = 0;
        looked |= proxy.Meets.Bits & LayersWorthMeeting(proxy);
        if (std::isfinite(proxy.Min.y)) low = std::min(low, proxy.Min.y);
        if (std::isfinite(proxy.Max.y)) high = std::max(high, proxy.Max.y);
    }
    const float depth = high - low;
    const int bands = depth > 0 ? static_cast<int>(std::clamp(std::ceil(depth / BandDepth), 1.0f, float{MaxBands})) : 1;
    const float perMetre = depth > 0 ? static_cast<float>(bands) / depth : 0;
    const auto bandOf = [&](float z) {
        const float at = (z - low) * perMetre;
        if (!(at > 0)) return 0u;
        return at < static_cast<float>(bands) ? std::min(static_cast<uint32_t>(at), static_cast<uint32_t>(bands - 1))
                                              : static_cast<uint32_t>(bands - 1);
    };
    const auto banded = [](const Span& span) { return !std::isnan(span.Min.y) && !std::isnan(span.Max.y); };
    const auto filed = [&](const Span& span) { return (span.Layer & looked) != 0 && banded(span); };

    // Each filed layer's spans by band, in the sweep's order; there each holds its rank in `spans`. Only the layers
    // that hold a filed span have a row of cells, so that a step with few colliders clears and counts few cells.
    uint32_t filedLayers = 0;
    for (Span& span : spans) {
        if (!banded(span)) continue;
        span.FirstBand = bandOf(span.Min.y);
        span.LastBand = bandOf(span.Max.y);
        if (filed(span)) filedLayers |= span.Layer;
    }
    const auto rowOf = [&](uint32_t layer) {
        return size_t(std::popcount(filedLayers & (layer - 1))) * static_cast<size_t>(bands);
    };
    const size_t cells = size_t(std::popcount(filedLayers)) * bands;
    cellStart.assign(cells + 1, 0);
    for (const Span& span : spans) {
        if (!filed(span)) continue;
        const size_t row = rowOf(span.Layer);
        for (uint32_t band = span.FirstBand; band <= span.LastBand; ++band) ++cellStart[row + band + 1];
    }
    for (size_t cell = 0; cell < cells; ++cell) cellStart[cell + 1] += cellStart[cell];
    cellNext.assign(cellStart.begin(), cellStart.end() - 1);
    cellSpans.resize(cellStart.back());
    for (uint32_t rank = 0; rank < spans.size(); ++rank) {
        Span span = spans[rank];
        if (!filed(span)) continue;
        span.Index = rank;
        const size_t row = rowOf(span.Layer);
        for (uint32_t band = span.FirstBand; band <= span.LastBand; ++band) cellSpans[cellNext[row + band]++] = span;
    }
    cellNext.assign(cellStart.begin(), cellStart.end() - 1);

    // A span has each other one as a partner once at most: room for all of them keeps a busier step from growing it.
    partners.reserve(room);
    // The pairs are touched in the order of one sweep along x all the same: for each span, those after it that it
    // overlaps, by rank. A pair that shares several bands is taken in the first of them only.
    for (uint32_t rank = 0; rank < spans.size(); ++rank) {
        const Span& first = spans[rank];
        if (!banded(first)) continue;
        const Proxy& proxy = proxies[first.Index];
        partners.clear();
        int runsMet = 0;
        for (uint32_t meets = proxy.Meets.Bits & LayersWorthMeeting(proxy) & filedLayers; meets != 0;
             meets &= meets - 1) {
            const size_t row = rowOf(meets & -meets);
            for (uint32_t band = first.FirstBand; band <= first.LastBand; ++band) {
                const size_t cell = row + band;
                const uint32_t end = cellStart[cell + 1];
                uint32_t& next = cellNext[cell];
                while (next < end && cellSpans[next].Index <= rank) ++next;
                const size_t before = partners.size();
                for (uint32_t other = next; other < end && cellSpans[other].Min.x <= first.Max.x; ++other) {
                    const Span& second = cellSpans[other];
                    if (second.Min.y <= first.Max.y && first.Min.y <= second.Max.y &&
                        std::max(first.FirstBand, second.FirstBand) == band) {
                        partners.push_back(second.Index);
                    }
                }
                runsMet += partners.size() > before ? 1 : 0;
            }
        }
        if (runsMet > 1) std::ranges::sort(partners);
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

void PhysicsWorld::Report(Contact contact, void (ITriggerListener::*event)(Collider&)) {
    const auto earlier = static_cast<uint32_t>(contact >> 32);
    const auto later = static_cast<uint32_t>(contact);
    for (const auto& [own, others] : {std::pair(earlier, later), std::pair(later, earlier)}) {
        // Looked up each time: a listener may have disabled either, or put it back into its pool.
        const Ref<Collider> self = Find(own);
        const Ref<Collider> other = Find(others);
        if (!self || !other) return;
        if (!self->hasListener) continue;

        // On a copy, as a listener may add or remove components.
        listeners.clear();
        for (const Ref<Component>& component : self->GetSceneObject()->GetAllComponents()) {
            if (dynamic_cast<ITriggerListener*>(component.Get())) listeners.emplace_back(component);
        }
        for (const Ref<Component>& listener : listeners) {
            if (!listener || !other || !listener->IsActiveAndEnabled()) continue;
            const auto call = [&] { (dynamic_cast<ITriggerListener&>(*listener).*event)(*other); };
            // By reference, so that the guard's function holds no copy on the heap.
            Diagnostics::RunGuarded(std::ref(call), "A trigger's listener");
        }
        listeners.clear();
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
