// An inventory of the gear screens shown in a recycling list: each section's title is a row, then the section's
// entries, as many to a row as the row's grid has columns. Only the rows in sight and those within the list's margin
// are made; a row of tiles is a copy of one grid, reused as the list scrolls and filled anew from the entries, so that
// whatever a tile shows (its marks, its tap, the tutorial's anchor, its name) follows the entry and not the tile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/Fwd.h"
#include "runtime/Task.h"

namespace Quorvel {
class GridLayout;
class RecyclingList;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick {

class InventoryRows final : public Object {
public:
    struct Section {
        /// The title's row, hidden while the section shows no row.
        Ref<Component> Title;
        size_t Entries = 0;
        /// The title shows even with no entries.
        bool ShownEmpty = false;
    };
    /// What a row of tiles shows: entries `First` to `First + Count` of its section.
    struct Tiles {
        size_t Section = 0;
        size_t First = 0;
        size_t Count = 0;
    };
    /// Fills a row's view, a copy of the row's grid, with the tiles of those entries.
    using Filler = std::function<Task<>(const Ref<RectTransform>& row, const Tiles& tiles)>;

    /// The room under the last row of the screens' inventories, beside the 18 that their rows of tiles have under them.
    static constexpr float BottomRoom = 6;

    /// Takes over the list, with nothing in it; false when the list or the row is missing. `bottom` is the room left
    /// under the last row.
    bool SetUp(Ref<RecyclingList> list, Ref<GridLayout> row, Filler filler, float bottom = BottomRoom);
    /// An inventory over the recycling list on `scroll`, whose rows the screen's controller fills through `fill` for
    /// as long as the controller lives; none when the list or the row is missing.
    template <class TController>
    static Ref<InventoryRows> Over(const Ref<Component>& scroll, Ref<GridLayout> row, TController* controller,
                                   Task<> (TController::*fill)(const Ref<RectTransform>&, const Tiles&)) {
        auto rows = Make<InventoryRows>();
        const Weak<TController> weak(controller);
        const auto filler = [weak, fill](const Ref<RectTransform>& shown, const Tiles& tiles) {
            const auto held = weak.Lock();
            return held ? ((*held).*fill)(shown, tiles) : CompletedTask();
        };
        return scroll && rows->SetUp(ListOf(scroll), std::move(row), filler) ? rows : nullptr;
    }
    /// The sections in their order. A title whose section shows no row is hidden at once.
    void SetSections(std::vector<Section> value);
    /// Shows the sections at that share of the way (0 the top, 1 the end), or without one where the list stands, and
    /// ends once the rows made for it are filled.
    Task<> Show(std::optional<float> position = 0.0f);
    int32_t Columns() const;
    bool IsSetUp() const { return list != nullptr; }

    /// The entries that a row of tiles shows.
    template <class T>
    static std::vector<T> EntriesOf(const std::vector<T>& entries, const Tiles& tiles) {
        const auto at = [&entries](size_t index) {
            return entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, entries.size()));
        };
        return std::vector<T>(at(tiles.First), at(tiles.First + tiles.Count));
    }
    /// A row's fill, from a load of its tiles.
    static Task<> Loaded(Task<int32_t> load);

private:
    static Ref<RecyclingList> ListOf(const Ref<Component>& scroll);
    /// A row: a section's title, or its tiles.
    struct Row {
        size_t Section = 0;
        std::optional<Tiles> Shows;
    };

    bool Shown(const Section& section) const { return section.Entries > 0 || section.ShownEmpty; }
    size_t RowsOf(const Section& section) const;
    int32_t RowCount() const;
    Row RowAt(int32_t index) const;
    float RowHeight(int32_t index) const;
    Ref<RectTransform> RowView(int32_t index);

    Ref<RecyclingList> list;
    Ref<GridLayout> rowTemplate;
    Filler fill;
    float bottomRoom = 0;
    std::vector<Section> sections;
    /// While the list is shown anew: the fills of its rows, for `Show` to wait on.
    std::optional<std::vector<Task<>>> fills;
};

}  // namespace Tarnwick
