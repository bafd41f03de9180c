/*
 * Fills a recycling list from the log collector's records and keeps each row's measured height in
 * its record. Showing or refreshing goes through Init, and a filter change through
 * OnDropDownChange; both run Fill and then Reload. Reload measures before it draws, because the
 * list needs the heights to place its rows. The records are shared with the collector, so a height
 * outlives the list's own data.
 */
#include "debug/menu/DebugConsole.h"

#include "platform/device/Console.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"

namespace Quorvel {
namespace {

// A line of a type not named here passes only entry 0.
bool PassesFilter(int entry, int type) {
    switch (entry) {
        case 0: return true;
        case 1: return type == static_cast<int>(Console::LineType::Log);
        case 2: return type == static_cast<int>(Console::LineType::Warning);
        case 3:
            return type == static_cast<int>(Console::LineType::Error) ||
                   type == static_cast<int>(Console::LineType::Exception);
        default: return false;
    }
}

}  // namespace

void BaseScrollCellView::Describe(TypeBuilder<BaseScrollCellView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(cellIdentifier));
}

void DebugLogCellView::Describe(TypeBuilder<DebugLogCellView> type) {
    type.Base<BaseScrollCellView>().Fields(FIELD(button), FIELD(label), FIELD(bgTargert), FIELD(log), FIELD(error),
                                           FIELD(warning), FIELD(bg01), FIELD(bg02));
}

std::string DebugLogCellView::TextOf(const DebugLogCellData& record) {
    return "[" + record.DateTime.ToString("hh:mm:ss.fff") + "]\n" + record.Log + "\n" + record.Stack;
}

// Rows are reused, so whatever the last record left must be replaced: the old click handler goes
// first, or one tap would copy once for each earlier fill. A null record leaves an empty row
// without a handler.
void DebugLogCellView::SetData(const Ref<DebugLogCellData>& record, bool measure, int index) {
    dataIndex = index;
    if (button) button->Clicked.RemoveAll(this);
    if (!record) {
        if (label) label->SetText("");
        return;
    }
    if (label) label->SetText(TextOf(*record));
    // Colours alternate by position in the filtered list: rows 0 and 2 take bg01, row 1 takes
    // bg02.
    if (bgTargert) bgTargert->SetColor(index % 2 == 1 ? bg02 : bg01);
    if (button) {
        button->Clicked.Add(this, [this] {
            if (label) label->CopyToClipboard();
        });
    }
    const int type = record->Type;
    const bool isError =
        type == static_cast<int>(Console::LineType::Error) || type == static_cast<int>(Console::LineType::Exception);
    if (label) label->SetColor(isError ? error : type == static_cast<int>(Console::LineType::Warning) ? warning : log);
    if (!measure) return;
    RectTransform* rect = RectTransform::Of(*this);
    // The layout is rebuilt now, after the text is set; otherwise the height read below could
    // still be that of the row's previous text.
    Layout::Rebuild(*rect);
    record->CellSize = rect->GetHeight();
}

void DebugLogScroller::Describe(TypeBuilder<DebugLogScroller> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(dropdown), FIELD(preloadCell), FIELD(scroller), FIELD(cellView),
                                      FIELD(cellSize));
}

const Ref<ILogCollector>& DebugLogScroller::Collector() {
    if (!logCollector) logCollector = InstanceProvider::Get<ILogCollector>();
    return logCollector;
}

float DebugLogScroller::OnGetCellViewSize(int dataIndex) {
    const auto& record = data[static_cast<size_t>(dataIndex)];
    return record ? record->CellSize : 0.0f;
}

// In the measuring pass this hands the list no view and only fills in a missing height; in the
// drawing pass the base class supplies a reused row.
Ref<RectTransform> DebugLogScroller::OnGetCellView(int row) {
    const auto& record = data[static_cast<size_t>(row)];
    if (calculateLayout) {
        if (preloadCell && record && record->CellSize <= 0) preloadCell->SetData(record, true, row);
        return nullptr;
    }
    return BaseScrollController::OnGetCellView(row);
}

void DebugLogScroller::Init() {
    // Init runs at every showing and refresh, so the flag keeps the dropdown from calling the
    // handler several times per change.
    if (dropdown && !subscribed) {
        dropdown->ValueChanged.Add(this, &DebugLogScroller::OnDropDownChange);
        subscribed = true;
    }
    // Set without notice, since a notice would run OnDropDownChange and fill the list a second
    // time.
    if (dropdown) dropdown->SetValue(0, Notify::No);
    Fill(0);
    Reload();
}

void DebugLogScroller::Fill(int entry) {
    data.clear();
    for (const auto& record : Collector()->Logs()) {
        if (PassesFilter(entry, record->Type)) data.push_back(record);
    }
    // The collector's order is turned round: records 1, 2, 3 become rows 3, 2, 1.
    std::ranges::reverse(data);
}

void DebugLogScroller::Reload() {
    if (!scroller) return;
    // Every row in sight is measured first, in the hidden row; then the rows are drawn at their heights.
    calculateLayout = true;
    scroller->ReloadAt(0);
    // Catches the records that the reload above left unmeasured. Those with a height are skipped,
    // so reopening the console measures only new lines.
    for (size_t row = 0; row < data.size(); ++row) {
        if (data[row]->CellSize <= 0 && preloadCell) preloadCell->SetData(data[row], true, static_cast<int>(row));
    }
    // Must be reset before the second reload, or OnGetCellView would again return no rows to draw.
    calculateLayout = false;
    scroller->ReloadAt(0);
}

void DebugLogScroller::Clear() {
    data.clear();
    if (scroller) scroller->DestroyAllRows();
}

void DebugLogScroller::OnDropDownChange(int entry) {
    Clear();
    // A row's height does not change with the filter, so the heights measured before are kept.
    Fill(entry);
    Reload();
}

void DebugConsoleView::Describe(TypeBuilder<DebugConsoleView> type) {
    type.Base<BaseDebugSectionView>().Fields(FIELD(refreshBtn), FIELD(scroller));
}

void DebugConsoleView::OnShow() {
    Activate();
    if (scroller) scroller->Init();
    if (refreshBtn) {
        // Removed before it is added, so that showing the section again does not make one press
        // refresh twice.
        refreshBtn->Clicked.RemoveAll(this);
        refreshBtn->Clicked.Add(this, &DebugConsoleView::Refresh);
    }
}

void DebugConsoleView::Refresh() {
    if (!scroller) return;
    scroller->Clear();
    scroller->Init();
}

void DebugConsoleView::OnHide() {
    Deactivate();
    // The rows can go at each hide because OnShow rebuilds them from the collector.
    if (scroller) scroller->Clear();
}

void DebugConsoleView::OnClear() {
    if (scroller) scroller->Clear();
    if (refreshBtn) refreshBtn->Clicked.RemoveAll(this);
}

}  // namespace Quorvel
