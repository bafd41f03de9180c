#include <gtest/gtest.h>

#include <array>

#include "platform/scene/Footprint.h"
#include "platform/scene/Transform.h"
#include "runtime/TypeInfo.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

class Part : public Behaviour {
public:
    static void Describe(TypeBuilder<Part> type) { type.Base<Behaviour>(); }
};

/// A component whose middle shares no line with its neighbours on the heap, and within what is noted of it.
class Middling : public Behaviour {
public:
    static void Describe(TypeBuilder<Middling> type) { type.Base<Behaviour>(); }
    const char* Middle() const { return &Payload[128]; }
    std::array<char, 256> Payload{};
};

/// A component far larger than what its callbacks read first.
class Bulky : public Behaviour {
public:
    static void Describe(TypeBuilder<Bulky> type) { type.Base<Behaviour>(); }
    std::array<char, 2048> Payload{};
};

class FootprintTest : public SceneFixture {
protected:
    FootprintTest() { RegisterTypes<Part, Middling, Bulky>(); }

    static Ref<Part> Add(std::string name, const Ref<Part>& parent = nullptr, bool active = true) {
        const auto object = SceneObject::Create(std::move(name), parent ? parent->GetTransform() : nullptr);
        object->SetActive(active);
        return object->AddComponent<Part>();
    }
};

TEST_F(FootprintTest, NotesWhatWakingATreeReadsAndOnlyThePosesOfWhatStaysOff) {
    const auto root = Add("root");
    const auto shown = Add("shown", root);
    const auto deep = Add("deep", shown);
    const auto hidden = Add("hidden", root, false);
    const auto underHidden = Add("underHidden", hidden);
    const auto shownMiddle = shown->GetSceneObject()->AddComponent<Middling>();
    const auto hiddenMiddle = hidden->GetSceneObject()->AddComponent<Middling>();
    const auto underHiddenMiddle = underHidden->GetSceneObject()->AddComponent<Middling>();
    root->GetSceneObject()->SetActive(false);

    Footprint footprint;
    footprint.Note(*root->GetSceneObject());
    for (const Ref<Part>& part : {root, shown, deep}) {
        SCOPED_TRACE(part->GetName());
        const SceneObject& object = *part->GetSceneObject();
        EXPECT_TRUE(footprint.Covers(&object));
        EXPECT_TRUE(footprint.Covers(object.GetAllComponents().data()));
        EXPECT_TRUE(footprint.Covers(part->GetTransform()));
        EXPECT_TRUE(footprint.Covers(part.Get()));
        // Its count, which every reference taken to it reads and writes, lies at its far end.
        EXPECT_TRUE(footprint.Covers(static_cast<const Object*>(part.Get())));
    }
    EXPECT_TRUE(footprint.Covers(shownMiddle->Middle()));
    EXPECT_TRUE(footprint.Covers(root->GetTransform()->GetChildren().data()));
    // What tells that the switched-off child stays off is read, and the poses under it, which a move marks stale, but
    // nothing else of what lies on or under it.
    EXPECT_TRUE(footprint.Covers(hidden->GetSceneObject()));
    EXPECT_TRUE(footprint.Covers(hidden->GetTransform()));
    EXPECT_TRUE(footprint.Covers(underHidden->GetTransform()));
    EXPECT_FALSE(footprint.Covers(hiddenMiddle->Middle()));
    EXPECT_FALSE(footprint.Covers(underHiddenMiddle->Middle()));
}

TEST_F(FootprintTest, KeepsToItsBoundsAndEachNoteReplacesTheLast) {
    const auto root = Add("root");
    const auto bulky = root->GetSceneObject()->AddComponent<Bulky>();
    Footprint footprint;
    footprint.Note(*root->GetSceneObject());
    const size_t alone = footprint.LineCount();
    EXPECT_TRUE(footprint.Covers(bulky.Get()));
    // A line wholly inside the component, that no other block of the heap can share: one near the start of a block
    // may hold the end of the block before it.
    const char* withinItsFirstLines = reinterpret_cast<const char*>(bulky.Get()) + 128;
    EXPECT_TRUE(footprint.Covers(withinItsFirstLines));
    // Its middle lies past the lines noted from its start. Not its last byte: the count at its far end is noted, and
    // where the heap puts the component, that byte may share the count's line.
    EXPECT_FALSE(footprint.Covers(&bulky->Payload[bulky->Payload.size() / 2]));

    for (int i = 0; i < 300; ++i) Add("child", root);
    footprint.Note(*root->GetSceneObject());
    EXPECT_EQ(footprint.LineCount(), Footprint::MaxLines);

    const auto other = Add("other");
    footprint.Note(*other->GetSceneObject());
    EXPECT_LT(footprint.LineCount(), alone);
    EXPECT_TRUE(footprint.Covers(other.Get()));
    EXPECT_FALSE(footprint.Covers(withinItsFirstLines));
}

}  // namespace
}  // namespace Quorvel
