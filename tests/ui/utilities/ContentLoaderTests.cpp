/*
 * Checks how a content loader matches items to widgets by index: rows it already holds are reused,
 * extra items get new ones, and rows left over are deactivated. The tests await a load and then
 * look at what the rows show or which items were reached. Two of them make a callback throw at its
 * call, to pin down how far a load gets and what it leaves behind.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/Label.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
namespace {

/// A list with one row in it, which the loader adopts and copies.
class ContentLoader : public InterfaceTest {
protected:
    ContentLoader() {
        list = ShowYaml(R"(
List:
  RectTransform: {}
  /Row: {Label: {text: first}}
)");
        loader = UIContentLoader<Label>(list->GetTransform(), Find<Label>("Row"));
    }

    /// Shows each text in its row.
    Task<int32_t> Load(std::vector<std::string> texts) {
        return loader.Load(texts, [](Ref<Label> row, const std::string& text) { row->SetText(text); });
    }
    // A hidden row reads as "-", so its stale text is ignored while its position still counts.
    static std::vector<std::string> Texts(const std::vector<Ref<Label>>& rows) {
        std::vector<std::string> texts;
        for (const auto& row : rows) texts.push_back(row->GetSceneObject()->IsActiveSelf() ? row->GetText() : "-");
        return texts;
    }

    Ref<SceneObject> list;
    UIContentLoader<Label> loader;
};

TEST_F(ContentLoader, ReusesItsRowsByPositionAndHidesTheSurplus) {
    EXPECT_EQ(Await(Load({"a", "b", "c"})), 3);
    EXPECT_EQ(Texts(loader.Widgets()), (std::vector<std::string>{"a", "b", "c"}));
    const auto third = loader.Widgets()[2];

    // One text for three rows: row 0 takes "d", while rows 1 and 2 are deactivated but stay in
    // Widgets, hence two unused.
    EXPECT_EQ(Await(Load({"d"})), 1);
    EXPECT_EQ(Texts(loader.Widgets()), (std::vector<std::string>{"d", "-", "-"}));
    EXPECT_EQ(loader.UnusedWidgets().size(), 2u);

    EXPECT_EQ(Await(Load({"e", "f", "g"})), 3);
    EXPECT_EQ(loader.Widgets()[2], third) << "A hidden row serves its position again";
    EXPECT_TRUE(loader.UnusedWidgets().empty());
    EXPECT_EQ(Await(Load({})), 0);
    EXPECT_EQ(Texts(loader.Widgets()), (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(ContentLoader, AnInitializerThatThrowsAtItsCallStopsTheLoadAndHidesNothing) {
    Await(Load({"a", "b", "c"}));
    std::vector<std::string> initialized;
    // Load itself must not throw here, as this line is outside EXPECT_THROW; the exception has to
    // travel in the returned task and surface when awaited.
    const auto load = loader.Load(std::vector<std::string>{"x", "broken", "y"},
                                  [&](Ref<Label> row, const std::string& text) -> Task<> {
                                      if (text == "broken") throw InvalidOperationException("The row cannot show it.");
                                      initialized.push_back(text);
                                      row->SetText(text);
                                      return CompletedTask();
                                  });
    EXPECT_THROW(Await(load), InvalidOperationException);
    EXPECT_EQ(initialized, std::vector<std::string>{"x"}) << "The items after the failing one are not reached";
    // Nothing is rolled back: row 0 keeps its new "x", and rows 1 and 2 still show the first
    // load's texts.
    EXPECT_EQ(Texts(loader.Widgets()), (std::vector<std::string>{"x", "b", "c"}));
}

TEST_F(ContentLoader, AFactoryThatThrowsAtItsCallStopsTheLoad) {
    int made = 0;
    const auto parent = list->GetTransform();
    const auto row = Find<Label>("Row");
    const auto failing = UIContentLoader<Label>(
        parent,
        [&made, parent, row]() -> Task<Ref<Label>> {
            // The counter rises before the check, so the failing second call is counted too and
            // made ends at 2.
            if (++made > 1) throw InvalidOperationException("No more rows.");
            return TaskFromResult(Instantiate(row, parent));
        },
        [](Ref<Label> row) { Destroy(row->GetSceneObject()); });
    std::vector<std::string> initialized;
    const auto load = failing.Load(std::vector<std::string>{"a", "b", "c", "d"},
                                   [&](Ref<Label>, const std::string& text) { initialized.push_back(text); });
    EXPECT_THROW(Await(load), InvalidOperationException);
    EXPECT_EQ(made, 2);
    // Only one factory call succeeded, yet two items were initialized: the other used the row
    // already under the parent.
    EXPECT_EQ(initialized, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace Quorvel
