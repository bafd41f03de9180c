// All enabled colliders and bodies, and the contacts between them. Private to this module.
#pragma once

#include <array>

#include "platform/physics/Bodies.h"
#include "platform/physics/Prism.h"
#include "platform/scene/Layers.h"

namespace Quorvel {

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(PhysicsBody& body) { bodies.push_back(&body); }
    void Remove(PhysicsBody& body) { std::erase(bodies, &body); }

    /// In the order in which they were enabled.
    const std::vector<Collider*>& Colliders() {
        Settle();
        return colliders;
    }
    /// The solid colliders in those layers, in the same order. Kept until a collider is enabled or disabled, any
    /// object's make-up or any collider's kind changes, or other layers are asked for: a mover among a crowd then
    /// reads no collider that could not stop it.
    const std::vector<Collider*>& SolidsIn(LayerMask layers);

    /// Moves the bodies, pushes them apart and reports the contacts that began or ended.
    void Step(float seconds);
    void Reset();

    /// For each layer, those that it meets.
    std::array<LayerMask, Layers::Count> MeetsOf{};

private:
    /// A collider as it stood when the step began.
    struct Proxy {
        Collider* Source;
        PhysicsBody* Body;
        Prism Shape;
        Vector2 Min;
        Vector2 Max;
        LayerMask Layer;
        LayerMask Meets;
        uint32_t Activation;
        bool IsTrigger;
        bool Listens;
    };

    /// The activations of two colliders, the earlier in the upper half.
    using Contact = uint64_t;

    /// The layers of this step's proxies by what they can do in a contact, a bit for each layer.
    struct LayerKinds {
        uint32_t Listening = 0;
        uint32_t Triggers = 0;
        uint32_t ListeningTriggers = 0;
        uint32_t Solids = 0;
        uint32_t SolidsWithBodies = 0;
    };

    /// What a collider can do in a contact, read before its shape is worked out. Its body and the layers that it meets
    /// are filled in for each step.
    struct Part {
        Collider* Source;
        /// The collider's, which stays with it: a walk can ask for it ahead without reading the collider.
        const Transform* Pose;
        PhysicsBody* Body;
        LayerMask Layer;
        LayerMask Meets;
        int LayerIndex;
        bool IsTrigger;
        bool Listens;
    };
    /// The counts of changes to the objects' make-up and to the colliders' kinds at which the parts were read.
    using PartsStamp = std::pair<uint64_t, uint64_t>;

    static Part PartOf(Collider& collider);
    /// Asks for the lines of the collider and its transform that working out its shape reads, without reading them.
    static void AskAhead(const Part& part);
    /// Closes the gaps that disabled colliders left in the lists.
    void Settle();
    /// Reads the parts again from the colliders after a change to any object's make-up or any collider's kind.
    void RefreshParts();

    /// The layers in which a partner of the proxy could make a contact or a push: a pair of triggers or a trigger and
    /// a solid that nobody listens to, or two solids of which neither gives way, do nothing, and are not looked for.
    uint32_t LayersWorthMeeting(const Part& part) const;
    uint32_t LayersWorthMeeting(const Proxy& proxy) const;
    Collider* Find(uint32_t activation) const;
    /// The place of the activation in `activations`, as a search of the whole list finds it, looked for about
    /// `lastRemoved` first.
    size_t PlaceOf(uint32_t activation) const;
    void GatherProxies();
    /// Works out the shapes of the `shaped` colliders into `shapes`.
    void Shape(std::vector<Proxy>& shapes);
    /// Whether the collider could reach one of this step's proxies in those layers; true when that cannot be told
    /// without working out its shape.
    bool MayReach(const Part& part, uint32_t partners) const;
    /// Brings `order` up to the proxies of this step: from the last step's order where most proxies stayed, sorted
    /// anew otherwise. Either way it is the one order of x and index.
    void Order();
    void Sweep();
    void Touch(const Proxy& first, const Proxy& second);
    void Report(Contact contact, void (ITriggerListener::*event)(Collider&));

    /// A proxy's extent, in the order of the sweep along x.
    struct Span {
        Vector2 Min;
        Vector2 Max;
        uint32_t Layer;
        uint32_t Index;
        /// The bands along z that it spans.
        uint32_t FirstBand;
        uint32_t LastBand;
    };

    /// A disabled collider leaves a gap, null, until the next reader of the lists closes the gaps in one pass: a field
    /// of bodies going back to their pools in one frame then moves the lists once, not once for each.
    std::vector<Collider*> colliders;
    /// Each collider's activation, by its place in `colliders`, gaps too: ascending, and searched without reading the
    /// colliders.
    std::vector<uint32_t> activations;
    bool hasGaps = false;
    /// The place of the collider last disabled: a crowd's bodies go back to their pools in the order in which they
    /// came, their colliders one after the other, and the next one is looked for from there.
    size_t lastRemoved = 0;
    /// Counts every change to `colliders`.
    uint64_t collidersChanges = 0;
    std::vector<PhysicsBody*> bodies;
    uint32_t lastActivation = 0;
    std::vector<Proxy> proxies;
    /// Each collider's, by its place in `colliders`.
    std::vector<Part> parts;
    /// The places in `parts` of the colliders whose shapes are being worked out.
    std::vector<uint32_t> shaped;
    /// For each layer whose colliders are shaped only where they may reach, the layers that they can meet.
    std::array<uint32_t, Layers::Count> partnersOf{};
    /// The extents of the proxies of the other layers, which those colliders are held against.
    struct Extent {
        Vector2 Min;
        Vector2 Max;
        uint32_t Layer;
    };
    std::vector<Extent> extents;
    /// The places in `parts` of the colliders that are held against them.
    std::vector<uint32_t> candidates;
    std::vector<Proxy> sparseProxies;
    PartsStamp partsStamp;
    LayerKinds kinds;
    std::vector<Contact> contacts;
    std::vector<Contact> earlierContacts;
    // Kept from step to step, so that a warm world allocates nothing.
    /// Each proxy's x and index, sorted: the order of the sweep.
    std::vector<uint64_t> order;
    /// The activations of the last step's proxies, by index, and where each of them stands in this step's.
    std::vector<uint32_t> lastActivations;
    std::vector<uint32_t> newIndexOf;
    std::vector<bool> isOrdered;
    std::vector<Span> spans;
    /// The spans of each layer and band, in the sweep's order, cell after cell; there each holds its rank in `spans`.
    std::vector<Span> cellSpans;
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellNext;
    std::vector<uint32_t> partners;
    /// The trigger listeners of the collider being told of a contact.
    std::vector<Ref<Component>> listeners;
    /// What SolidsIn last found, and for what.
    struct FoundSolids {
        bool IsKept = false;
        LayerMask Layers;
        PartsStamp Stamp;
        uint64_t CollidersChanges = 0;
        std::vector<Collider*> Colliders;
    };
    FoundSolids solids;
};

}  // namespace Quorvel
