/*
 * Checks pools of scene object copies: filling them, handing copies out, taking them back and
 * clearing. The fixture registers the manager with the services it resolves, adds two templates
 * and keeps the manager as its concrete type, so that tests can look into single pools. A test
 * loads a collection of entries, gets copies by key and returns them through the manager, which
 * finds the pool by the key carrier on the copy. Idle copies wait under a shared container, and
 * destroyed ones read as null after a Step.
 */
#include "EngineFixture.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/pooling/Pooling.h"
#include "engine/scenes/GameObjectFactory.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel::Engine {
namespace {

/// A template's own key carrier, which is no PoolObjectInfo.
struct OwnKey final : BaseBehaviour, IMonoPoolable, IPoolable {
    const std::string& Key() const override { return key; }
    void SetKey(std::string value) override { key = std::move(value); }
    Ref<Quorvel::SceneObject> SceneObject() const override { return Ref<Quorvel::SceneObject>(GetSceneObject()); }
    Ref<IPoolable> Spawn() override { return Ref<IPoolable>(this); }
    void Despawn() override {}
    void ToDestroy() override {}
    std::string key;
};

class Pools : public EngineFixture {
protected:
    Pools() {
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<IEngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
        context->RegisterSingleton<ICoroutineManager, CoroutineManager>();
        context->RegisterSingleton<IGameObjectFactory>(MonoSingletonActivator::InstanceActivator<GameObjectFactory>);
        context->RegisterSingleton<IPoolObjectContainer>(
            MonoSingletonActivator::InstanceActivator<PoolObjectContainer>);
        context->RegisterSingleton<IPoolManager, PoolManager>();
        InstanceProvider::SetLocator(context->Locator());
        // The templates must be there before Entry is called, because it loads the original by
        // name.
        AddTemplates("Spark: {}\nBadge: {}\n");
        manager = As<PoolManager>(InstanceProvider::Get<IPoolManager>());
    }

    static Ref<PoolEntryCollection> Collection(std::string key, std::vector<PoolEntry> entries) {
        const auto collection = Make<PoolEntryCollection>();
        collection->key = std::move(key);
        collection->entries = std::move(entries);
        return collection;
    }
    // The count is a uint8_t, so 255, used in the first test, is the most one entry can ask for.
    static PoolEntry Entry(std::string key, bool preload, uint8_t count, std::string original = "Spark",
                           bool isInterface = false) {
        return PoolEntry().Init(std::move(key), Assets::Load<Quorvel::SceneObject>(original), preload, count, "fx",
                                isInterface);
    }
    Ref<Pool> PoolOf(const std::string& key) const { return As<Pool>(manager->PoolOf(key)); }

    Ref<PoolManager> manager;
};

TEST_F(Pools, PreloadedCopiesWaitIdleAndAnEmptyPoolGrowsByOne) {
    manager->Load(Collection("minigame", {Entry("spark", true, 255), Entry("lazy", false, 9)}));
    EXPECT_EQ(PoolOf("spark")->IdleCount(), 255u);
    // Without preload the count of 9 creates nothing up front.
    EXPECT_EQ(PoolOf("lazy")->IdleCount(), 0u);
    const auto container = InstanceProvider::Get<IPoolObjectContainer>()->Transform();
    EXPECT_EQ(container->GetChildCount(), 256) << "255 copies and the interface child.";

    // The pool is empty, so this call makes the copy. It leaves the pool active and without a
    // parent, unlike the idle ones.
    const auto copy = manager->Get("lazy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "[p]_lazy");
    EXPECT_TRUE(copy->IsActiveInHierarchy());
    EXPECT_FALSE(copy->GetTransform()->GetParent());
    EXPECT_EQ(copy->GetComponent<PoolObjectInfo>()->key, "lazy");
    EXPECT_EQ(PoolOf("lazy")->InUseCount(), 1u);
    EXPECT_FALSE(manager->Get("unknown"));
    Ref<PoolObjectInfo> info;
    EXPECT_FALSE(manager->TryGet("unknown", info));
    // TryGet takes a copy out as Get does, so 255 idle copies become 254.
    EXPECT_TRUE(manager->TryGet("spark", info));
    EXPECT_EQ(PoolOf("spark")->IdleCount(), 254u);
}

TEST_F(Pools, ReturnedCopiesGoBackOnceAndStrangersAreDestroyed) {
    manager->Load(Collection("minigame", {Entry("spark", false, 0), Entry("badge", false, 0, "Badge", true)}));
    const auto copy = manager->Get("spark");
    // Any scale but one will do: it shows below that a return resets it.
    copy->GetTransform()->SetLocalScale({3, 3, 3});
    manager->Return(copy, true);
    // The repeated return must change nothing. If the copy were idle twice, two callers could
    // later be given the same object.
    manager->Return(copy, true);
    EXPECT_EQ(PoolOf("spark")->IdleCount(), 1u);
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(copy->GetTransform()->GetLocalScale(), Vector3::One);
    EXPECT_EQ(copy->GetTransform()->GetParent(), InstanceProvider::Get<IPoolObjectContainer>()->Transform());

    const auto widget = manager->Get("badge");
    manager->Return(widget, false);
    // The badge entry is marked as interface, so its copies wait under the container's
    // RectTransform child and not under the container itself.
    EXPECT_EQ(widget->GetTransform()->GetParent(),
              Ref<Transform>(InstanceProvider::Get<IPoolObjectContainer>()->RectTransform()));

    const auto stranger = SceneObject::Create("stranger");
    // No pool made this object, so the manager destroys it, which shows after the next Step.
    manager->Return(stranger, false);
    Step();
    EXPECT_FALSE(stranger);
}

TEST_F(Pools, TheFirstCollectionKeepsASharedKeyAndClearingAllowsALoadAgain) {
    const auto first = Collection("a", {Entry("spark", false, 0)});
    manager->Load(first);
    manager->Load(first);
    // Only the shared key is passed over: spark stays with "a", while other is still created from
    // "b". Loading the same collection twice, or a null one, does nothing.
    manager->Load(Collection("b", {Entry("spark", false, 0), Entry("other", false, 0)}));
    manager->Load(nullptr);
    EXPECT_EQ(PoolOf("spark")->CollectionKey(), "a");
    EXPECT_TRUE(PoolOf("other"));
    // Load skips a taken key, but creating a pool directly under one throws.
    EXPECT_THROW(manager->CreatePool("c", Entry("spark", false, 0)), ArgumentException);

    const auto handedOut = manager->Get("spark");
    manager->Clear();
    Step(3);
    EXPECT_FALSE(handedOut) << "Copies in use go too.";
    EXPECT_FALSE(manager->Get("spark"));
    // Clear also forgets which collections were loaded. Otherwise this call would be ignored like
    // the repeated one above, and spark would stay unknown.
    manager->Load(first);
    EXPECT_TRUE(manager->Get("spark"));
}

TEST_F(Pools, ATemplatesOwnKeyCarrierGetsTheKeyButComesBackOnlyThroughItsPool) {
    // The type has to be registered so that the template text can name it as a component.
    RegisterTypes<OwnKey>();
    AddTemplates("Keyed:\n  OwnKey: {}\n");
    manager->Load(Collection("a", {Entry("keyed", false, 0, "Keyed")}));
    const auto copy = manager->Get("keyed");
    // The template brings its own key carrier, so no PoolObjectInfo is added and the key goes to
    // OwnKey instead.
    EXPECT_FALSE(copy->GetComponent<PoolObjectInfo>());
    EXPECT_EQ(copy->GetComponent<OwnKey>()->key, "keyed");
    PoolOf("keyed")->Return(copy->GetComponent<OwnKey>(), true);
    EXPECT_EQ(PoolOf("keyed")->IdleCount(), 1u);

    const auto again = manager->Get("keyed");
    // The copy is treated like a stranger and destroyed, although its pool would have taken it.
    manager->Return(again, false);
    Step();
    EXPECT_FALSE(again) << "The manager looks for a PoolObjectInfo only.";
}

}  // namespace
}  // namespace Quorvel::Engine
