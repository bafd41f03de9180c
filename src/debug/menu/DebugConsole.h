// The console section: the collected console lines, newest first, one row each, coloured by kind and filterable by
// kind; a tap on a row copies it. Rows are drawn by a recycling list, measured once in a hidden row, and the list is
// built again when the collector has taken new lines.
#pragma once

#include <string>
#include <vector>

#include "debug/menu/DebugSection.h"
#include "debug/menu/LogCollector.h"
#include "platform/math/Color.h"

namespace Quorvel {

class Dropdown;
class Image;
class RecyclingList;

/// A row of a list that a scroll controller feeds.
class IScrollCellView : public virtual Object {
public:
    virtual SceneObject* GetCellObject() const = 0;
    virtual const std::string& CellIdentifier() const = 0;
    virtual void RefreshCellView() {}
    virtual void OnRecycled() {}
};

class BaseScrollCellView : public BaseBehaviour, public virtual IScrollCellView {
public:
    static void Describe(TypeBuilder<BaseScrollCellView> type);

    SceneObject* GetCellObject() const override { return GetSceneObject(); }
    const std::string& CellIdentifier() const override { return cellIdentifier; }

    std::string cellIdentifier;
    int32_t cellIndex = 0;
    int32_t dataIndex = 0;
    bool active = false;
};

/// One console line: "[time]", the message and the stack trace.
class DebugLogCellView final : public BaseScrollCellView {
public:
    static void Describe(TypeBuilder<DebugLogCellView> type);

    /// Fills the row; with `measure` it lays out at once and writes the height into the record.
    void SetData(const Ref<DebugLogCellData>& record, bool measure, int dataIndex);
    static std::string TextOf(const DebugLogCellData& record);

    Ref<Quorvel::Button> button;
    Ref<DebugLabelView> label;
    Ref<Quorvel::Image> bgTargert;
    Color log{0.92f, 0.9f, 1, 1};
    Color error{1, 0.36f, 0.36f, 1};
    Color warning{1, 0.86f, 0.3f, 1};
    Color bg01{0.1f, 0.05f, 0.2f, 0.9f};
    Color bg02{0.16f, 0.09f, 0.28f, 0.9f};
};

/// Feeds the list: a measuring pass in the hidden row, then a drawing pass of the rows in sight.
class DebugLogScroller final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<DebugLogScroller> type);

    /// Every kind again (filter 0), then the collector's lines, newest first.
    void Init();
    void Reload();
    void Clear();
    /// 0 all, 1 plain lines, 2 warnings, 3 errors and exceptions; any other none.
    void OnDropDownChange(int entry);
    const std::vector<Ref<DebugLogCellData>>& Datas() const { return datas; }
    /// Shows the lines that the collector took since the list was built, in the kind it shows.
    void Follow();

    Ref<Quorvel::Dropdown> dropdown;
    Ref<DebugLogCellView> preloadCell;
    Ref<RecyclingList> scroller;
    Ref<SceneObject> cellView;

protected:
    void OnStart() override;

private:
    void Fill(int entry);
    Ref<RectTransform> CellView(int row);
    const Ref<ILogCollector>& Collector();

    bool calculateLayout = false;
    bool subscribed = false;
    std::vector<Ref<DebugLogCellData>> datas;
    Ref<ILogCollector> logCollector;
    uint64_t shownRevision = 0;
    int entryShown = 0;
};

class DebugConsoleView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<DebugConsoleView> type);
    /// How often an open console looks for new lines, in real seconds.
    static constexpr float RefreshSeconds = 0.25f;

    void Refresh();

    Ref<Quorvel::Button> refreshBtn;
    Ref<DebugLogScroller> scroller;

protected:
    void OnShow() override;
    void OnHide() override;
    void OnClear() override;
    void OnUpdate() override;

private:
    float sinceCheck = 0;
};

}  // namespace Quorvel
