/*
 * Takes an asset request from its descriptor to the loaded object. A descriptor names a key, a
 * path, a loader and whether to cache; groups and their manager turn a bare key into such a
 * descriptor, and the asset manager passes it to the loader registered under that name. The
 * loaders tested here draw on scene templates, on a holder of references and on a file address.
 * Results arrive through a callback, a task or a coroutine that has to be advanced. Order matters
 * within a test, since earlier misses, removed groups and deleted files decide what later calls
 * return.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "EngineFixture.h"
#include "engine/assets/AssetLoaders.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "platform/device/Device.h"
#include "platform/render/Model.h"
#include "platform/scene/Scene.h"
#include "runtime/Files.h"

namespace Quorvel::Engine {
namespace {

using EngineAssets = EngineFixture;

Ref<AssetData> Data(std::string key, std::string path, std::string loader, bool cache = false) {
    return Make<AssetData>(std::move(key), std::move(path), std::move(loader), cache, std::string());
}

TEST_F(EngineAssets, DescriptorsGroupsAndTemplates) {
    const auto plain = Data("sword", "icons", "ResourcesLoader");
    EXPECT_EQ(plain->AssetKey(), "sword");
    // Empty fields are still printed, hence the bare "Asset: ,", and the flag is spelled with a
    // capital letter.
    EXPECT_EQ(plain->ToString(),
              "AssetData - Key: sword, Asset: , Path: icons, Loader: ResourcesLoader, Enable Cache: False");

    const auto templated = Make<AssetGroup>();
    templated->groupKey = "icons";
    templated->enableTemplate = true;
    templated->template_.templateData = Make<AssetData>("icon_", "ui", "ResourcesLoader", true, "");
    templated->datas = {Data("shield", "listed", "ResourcesLoader")};
    // No descriptor is listed for "sword", so one is built from the template: the key becomes
    // "icon_" + "sword" = "icon_sword", while path and cache flag are taken over as they are.
    const auto made = templated->Get("sword");
    EXPECT_EQ(made->Key(), "icon_sword");
    EXPECT_EQ(made->AssetKey(), "icon_sword");
    EXPECT_EQ(made->Path(), "ui");
    EXPECT_TRUE(made->EnableCache());
    // A listed descriptor comes before the template, otherwise the path would be "ui".
    EXPECT_EQ(templated->Get("shield")->Path(), "listed");

    const auto listed = Make<AssetGroup>();
    listed->groupKey = "fx";
    listed->enableMonitoring = true;
    listed->datas = {Data("spark", "", "ResourcesLoader"), Data("smoke", "", "ResourcesLoader")};
    const auto manager = SceneObject::Create("groups")->AddComponent<AssetGroupManager>();
    manager->Init({listed, templated});
    // "spark" comes back under its own key although the template group would answer for it too.
    EXPECT_EQ(manager->Get("spark")->Key(), "spark");
    EXPECT_EQ(manager->Get("anything")->Key(), "icon_anything") << "A template group answers for every key.";
    // Naming a group confines the search to it: "fx" has no "missing", and the template in "icons"
    // does not step in. An empty key gives null even with a template group present.
    EXPECT_FALSE(manager->Get("fx", "missing"));
    EXPECT_FALSE(manager->Get(""));
    // The one successful request for "spark" is counted and the failed one for "missing" leaves no
    // line. Passing true adds descriptors nobody asked for, here "smoke" with 0.
    EXPECT_EQ(listed->Monitoring()->GenerateReport(false), "spark - 1\n");
    EXPECT_EQ(listed->Monitoring()->GenerateReport(true), "spark - 1\nsmoke - 0\n");

    const auto newer = Make<AssetGroup>();
    newer->groupKey = "fx";
    newer->version = 1;
    // A second Init works on top of the groups already held: the newer "fx" ends up last, and
    // "icons" from the first Init is still there to be removed below.
    manager->Init({newer});
    EXPECT_EQ(manager->Groups().back(), newer);
    manager->MergeGroup(Make<AssetGroup>());
    manager->AddGroup(Make<AssetGroup>());
    // Removal throws for an empty key and for an unknown one, so a caller has to know that the
    // group exists.
    EXPECT_THROW(manager->RemoveGroup(""), InvalidOperationException);
    EXPECT_THROW(manager->RemoveGroup("nothing"), InvalidOperationException);
    manager->RemoveGroup("icons");
    EXPECT_EQ(manager->Groups().size(), 3u);
}

TEST_F(EngineAssets, TheCacheAddsAKeyOnceAndClearsIntoANewTable) {
    AssetsCache cache;
    const auto model = Make<Model>();
    cache.Add("a", model);
    cache.Add("b", model);
    // A known key is refused whatever the value, and the first entry stays, as the lookups below
    // confirm.
    EXPECT_THROW(cache.Add("a", nullptr), ArgumentException);
    // The model is stored under both "a" and "b"; the reverse lookup answers with the key added
    // first.
    EXPECT_EQ(cache.GetKey(model), "a");
    EXPECT_EQ(cache.Get<Model>("a"), model);
    EXPECT_THROW(cache.Get<RemoteTexture>("a"), InvalidCastException);
    EXPECT_THROW(cache.Get<Model>("c"), KeyNotFoundException);
    // Holds on to the old table to show both effects of Clear: that table is emptied, and the
    // cache moves to another one. Code that keeps the pointer must fetch it again after a Clear.
    const auto before = cache.Cache();
    cache.Clear();
    EXPECT_TRUE(before->empty());
    EXPECT_NE(before, cache.Cache());
}

TEST_F(EngineAssets, TheManagerHandsRequestsToTheNamedLoader) {
    AddTemplates("ui/icon: {}");
    const auto manager = Make<AssetManager>();
    // Tries to put a RemoteLoader under a name already taken. The request below still finds the
    // template "ui/icon", which shows that the registration changed nothing.
    manager->RegisterLoader<ResourcesLoader>(Make<RemoteLoader>());
    Ref<SceneObject> found;
    manager->TryGet<SceneObject>(Data("icon", "ui/", "ResourcesLoader", true),
                                 [&](Ref<SceneObject> got) { found = got; });
    EXPECT_TRUE(found) << "The first loader of a name stays.";
    // An unknown loader shows differently by route: the callback form stays silent, so a caller
    // waiting for its callback gets no sign, while the task form throws once its result is read.
    bool called = false;
    manager->TryGet<SceneObject>(Data("icon", "ui", "NoSuchLoader"), [&](auto) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_THROW(manager->TryGetAsync<SceneObject>(Data("icon", "ui", "NoSuchLoader")).Result(), KeyNotFoundException);
    EXPECT_EQ(manager->TryGetAsync<SceneObject>(Data("icon", "ui", "ResourcesLoader")).Result(), found);
}

TEST_F(EngineAssets, TheResourcesLoaderCachesEvenWhatItDidNotFind) {
    // A slash is put in only when the path is not empty and does not already end in one.
    EXPECT_EQ(ResourcesLoader::GetAssetPath(Data("icon", "ui", "")), "ui/icon");
    EXPECT_EQ(ResourcesLoader::GetAssetPath(Data("icon", "ui/", "")), "ui/icon");
    EXPECT_EQ(ResourcesLoader::GetAssetPath(Data("icon", "", "")), "icon");
    const auto loader = Make<ResourcesLoader>();
    int calls = 0;
    const AssetCallback count = [&](Ref<Object>) { ++calls; };
    // No template exists yet, so this load finds nothing, but the miss is cached under "ui/late".
    // Contains therefore does not prove that an object is there; the value has to be looked at.
    loader->TryGet(Data("late", "ui", "", true), AssetType::Of<SceneObject>(), count);
    EXPECT_TRUE(loader->Cache().Contains("ui/late"));
    AddTemplates("ui/late: {}");
    Ref<Object> later;
    loader->TryGet(Data("late", "ui", "", true), AssetType::Of<SceneObject>(), [&](Ref<Object> got) { later = got; });
    EXPECT_TRUE(later) << "A cached none loads again.";
    EXPECT_FALSE(loader->Cache().GetObject("ui/late")) << "The stale entry is not replaced.";

    bool sceneCallback = false;
    // Nothing is returned and the callback stays unused, yet Scene::Find knows "ui/late"
    // afterwards.
    EXPECT_FALSE(loader->TryGetScene(Data("ui/late", "", ""), [&] { sceneCallback = true; }));
    EXPECT_FALSE(sceneCallback);
    EXPECT_TRUE(Scene::Find("ui/late"));
    EXPECT_THROW(loader->TryReleaseScene(nullptr), AssetLoaderException);
}

TEST_F(EngineAssets, ReferencedAssetsAreFoundByKeyAndTheFirstOfAKeyWins) {
    const auto holder = Make<ReferencesHolder>();
    const auto first = Make<Model>();
    first->SetKey("hero");
    const auto second = Make<Model>();
    second->SetKey("hero");
    // Two assets share the key "hero", and null entries stand in both lists, so a lookup has to
    // cope with gaps, above all the one for "nobody", which matches nothing.
    holder->assets = {first, nullptr, second};
    holder->assetsAndroid = {nullptr};
    SceneObject::Create("refs")->Attach(holder);
    EXPECT_EQ(holder->Get("hero"), first);

    // The loader is made without a holder and reaches it through the instance provider, so the
    // locator must be set before the first request.
    const auto context = Make<ApplicationContext>();
    context->RegisterSingleton<IReferencesHolder>([holder] { return holder; });
    InstanceProvider::SetLocator(context->Locator());
    const auto loader = Make<ReferencesLoader>();
    std::vector<Ref<Object>> got;
    loader->TryGet(Data("hero", "", ""), AssetType::Of<Model>(), [&](Ref<Object> found) { got.push_back(found); });
    loader->TryGet(Data("nobody", "", ""), AssetType::Of<Model>(), [&](Ref<Object> found) { got.push_back(found); });
    auto routine = loader->TryGetCoroutine(Data("nobody", "", ""), AssetType::Of<Model>(),
                                           [&](Ref<Object> found) { got.push_back(found); });
    EXPECT_FALSE(routine.Advance());
    // Three requests leave two entries: the hit, and the null that TryGet passes on for "nobody".
    // The coroutine for the same key ends at its first Advance.
    EXPECT_EQ(got, (std::vector<Ref<Object>>{first, nullptr})) << "The routine does not call back for a missing key.";
    EXPECT_THROW(loader->TryRelease(first), AssetLoaderException);
}

TEST_F(EngineAssets, RemotePicturesArriveOnceAndComeFromTheFileCacheAfterwards) {
    const std::string folder = Device::DataFolder() + "/remote";
    std::filesystem::create_directories(folder);
    Bitmap picture({2, 3});
    // Marks the far corner of a picture that is not square, so swapped axes or flipped rows would
    // show up in the pixel check.
    picture.At(1, 2) = {255, 0, 0, 255};
    picture.SavePng(folder + "/source.png");
    const auto loader = Make<RemoteLoader>(folder, 0, true);
    // The repeat count reads 1 although the loader was made with 0.
    EXPECT_EQ(loader->TextureLoader().Repeat(), 1);
    EXPECT_THROW(loader->TryGet(Data("k", "", ""), AssetType::Of<RemoteTexture>(), nullptr), NotSupportedException);

    Ref<RemoteTexture> texture;
    const AssetCallback keep = [&](Ref<Object> got) { texture = As<RemoteTexture>(got); };
    auto first = loader->TryGetCoroutine(Data("cached", "file://" + folder + "/source.png", ""),
                                         AssetType::Of<RemoteTexture>(), keep);
    // Advance returns true while work is left, so frames are stepped until it returns false.
    EXPECT_TRUE(StepUntil([&] { return !first.Advance(); }));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Picture.Size, glm::ivec2(2, 3));
    EXPECT_EQ(texture->Picture.At(1, 2), glm::u8vec4(255, 0, 0, 255));
    // The stored file is named after the descriptor's key, not after the address.
    EXPECT_TRUE(Files::Exists(folder + "/cached"));

    // With the source deleted and the variable reset, a texture can now come from nowhere but the
    // stored file.
    std::filesystem::remove(folder + "/source.png");
    texture = nullptr;
    auto second = loader->TryGetCoroutine(Data("cached", "file://" + folder + "/source.png", ""),
                                          AssetType::Of<RemoteTexture>(), keep);
    EXPECT_TRUE(StepUntil([&] { return !second.Advance(); }));
    EXPECT_TRUE(texture) << "From the cache, as the address has gone.";
}

}  // namespace
}  // namespace Quorvel::Engine
