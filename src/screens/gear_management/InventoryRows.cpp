/*
 * Lays sections of entries out as one recycling list, each shown section being a title row
 * followed by rows of tiles. SetUp connects the list to this object through callbacks, SetSections
 * replaces the content, and Show reloads the list and waits for the rows it builds. The list asks
 * by plain row index, and RowAt turns that index into a section and a range of entries for both
 * the height and the view. SetSections does not refresh the list, so Show has to follow it.
 */
#include "screens/gear_management/InventoryRows.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/ScrollView.h"

namespace Tarnwick {
namespace {

Ref<RectTransform> RectOf(const Ref<Component>& component) {
    return component ? component->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

Ref<RecyclingList> InventoryRows::ListOf(const Ref<Component>& scroll) {
    return scroll->GetComponent<RecyclingList>();
}

bool InventoryRows::SetUp(Ref<RecyclingList> recycling, Ref<GridLayout> row, Filler filler, float bottom) {
    // Must come before SetSource, which asks for rows straight away.
    sections.clear();
    if (!recycling || !row) {
        list = nullptr;
        return false;
    }
    list = std::move(recycling);
    rowTemplate = std::move(row);
    fill = std::move(filler);
    bottomRoom = bottom;
    // This object holds the list and the list holds the callbacks; strong references in them would
    // keep both alive in a cycle. Once this object is gone, the list reads as empty.
    const Weak<InventoryRows> weak(this);
    // Setting the source shows the list at once: with nothing from an earlier visit in it.
    list->SetSource({
        .RowCount =
            [weak] {
                const auto held = weak.Lock();
                return held ? held->RowCount() : 0;
            },
        .RowHeight =
            [weak](int row) {
                const auto held = weak.Lock();
                return held ? held->RowHeight(row) : 0.0f;
            },
        .RowView =
            [weak](int row) {
                const auto held = weak.Lock();
                return held ? held->RowView(row) : nullptr;
            },
    });
    return true;
}

void InventoryRows::SetSections(std::vector<Section> value) {
    sections = std::move(value);
    // The list shows a title while it is in sight, and only while its section shows.
    for (const auto& section : sections) {
        if (section.Title && !Shown(section)) section.Title->GetSceneObject()->SetActive(false);
    }
}

Task<> InventoryRows::Show(std::optional<float> position) {
    // Keeps this object alive while the fills are awaited.
    const Ref<InventoryRows> self(this);
    if (!list) co_return;
    // While this holds a value, RowView gathers its fills here and does not let them run
    // unattended.
    fills.emplace();
    if (position) {
        list->ReloadAt(*position);
    } else {
        list->Reload();
    }
    // The collection is taken and closed before the wait, so rows that scroll into sight meanwhile
    // are not added to it.
    co_await WhenAll(*std::exchange(fills, std::nullopt));
}

// Drops the count a load returns, so that it can be awaited as a plain task.
Task<> InventoryRows::Loaded(Task<int32_t> load) {
    co_await load;
}

int32_t InventoryRows::Columns() const {
    // At least 1, because RowsOf divides by it.
    return std::max(1, rowTemplate ? rowTemplate->GetColumns() : 1);
}

size_t InventoryRows::RowsOf(const Section& section) const {
    const auto columns = static_cast<size_t>(Columns());
    // Rounds up: 11 entries in 5 columns give (11 + 4) / 5 = 3 rows.
    return (section.Entries + columns - 1) / columns;
}

int32_t InventoryRows::RowCount() const {
    size_t count = 0;
    for (const auto& section : sections) {
        if (Shown(section)) count += 1 + RowsOf(section);
    }
    return static_cast<int32_t>(count);
}

// Walks the shown sections, taking off each one's rows until the index falls inside one. With 5
// columns and a first section of 11 entries, index 3 gives first = 10 and a single tile, and index
// 4 becomes 0, the title of the next shown section. A negative index counts as 0; one past the end
// gives sections.size() and no tiles.
InventoryRows::Row InventoryRows::RowAt(int32_t index) const {
    const auto columns = static_cast<size_t>(Columns());
    auto row = static_cast<size_t>(std::max(0, index));
    for (size_t section = 0; section < sections.size(); ++section) {
        if (!Shown(sections[section])) continue;
        if (row == 0) return {section};
        const size_t rows = RowsOf(sections[section]);
        if (row <= rows) {
            const size_t first = (row - 1) * columns;
            return {section, Tiles{section, first, std::min(columns, sections[section].Entries - first)}};
        }
        row -= 1 + rows;
    }
    return {sections.size()};
}

float InventoryRows::RowHeight(int32_t index) const {
    const auto row = RowAt(index);
    // A row of tiles is as high as the template, a title row as high as its own title.
    const Ref<Component> shown = row.Shows                       ? Ref<Component>(rowTemplate)
                                 : row.Section < sections.size() ? sections[row.Section].Title
                                                                 : nullptr;
    // The last row's view is that much taller, with its tiles or title at its top.
    const float room = index + 1 == RowCount() ? bottomRoom : 0.0f;
    return (shown ? RectOf(shown)->GetHeight() : 0.0f) + room;
}

Ref<RectTransform> InventoryRows::RowView(int32_t index) {
    const auto row = RowAt(index);
    // A title is a single existing object and is handed out as it is; rows of tiles are reused
    // copies of the template.
    if (!row.Shows) return row.Section < sections.size() ? RectOf(sections[row.Section].Title) : nullptr;
    const auto view = list->Reuse(rowTemplate->GetSceneObject());
    Task<> filled = fill ? fill(view, *row.Shows) : CompletedTask();
    if (fills) {
        fills->push_back(std::move(filled));
    } else {
        // Outside Show, as when scrolling, nothing waits for the fill, so it finishes by itself.
        filled.Forget();
    }
    return view;
}

}  // namespace Tarnwick
