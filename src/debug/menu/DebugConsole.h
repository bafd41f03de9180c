// The console section: the collected console lines, newest first, one row each, coloured by kind and filterable by
// kind; a tap on a row copies it. Rows are drawn by a recycling list and measured once in a hidden row. The list is a
// snapshot, taken when the section shows, when the refresh button is pressed and when the filter changes.
#pragma once

#include <string>
#include <vector>

#include "debug/menu/DebugSection.h"
#include "debug/menu/LogCollector.h"
#include "platform/math/Color.h"
#include "platform/toolkit/ScrollView.h"

namespace Quorvel {

class Dropdown;
class Image;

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

/// One console line: "[time]", the message and the stack trace, each on a line of its own.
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

/// What a recycling list asks of its source: the number of rows, the height of each and the view of one in sight.
class IScrollController : public virtual Object {
public:
    virtual int GetNumberOfCells() = 0;
    virtual float GetCellViewSize(int dataIndex) = 0;
    /// None skips the row.
    virtual Ref<RectTransform> GetCellView(int dataIndex) = 0;
};

/// A list's source for any list of the debug menu. By default each item of `data` is a row cellSize high, drawn in a
/// reused copy of cellView, whose TView is given the item; a list overrides the On... steps for more.
template <class TData, class TView>
class BaseScrollController : public BaseBehaviour, public virtual IScrollController {
public:
    int GetNumberOfCells() final { return OnGetNumberOfCells(); }
    float GetCellViewSize(int dataIndex) final { return OnGetCellViewSize(dataIndex); }
    Ref<RectTransform> GetCellView(int dataIndex) final { return OnGetCellView(dataIndex); }

    /// Becomes the list's source.
    void Connect() {
        if (!scroller) return;
        scroller->SetSource({[this] { return GetNumberOfCells(); }, [this](int row) { return GetCellViewSize(row); },
                             [this](int row) { return GetCellView(row); }});
    }

    Ref<SceneObject> cellView;
    float cellSize = 100;
    Ref<RecyclingList> scroller;

protected:
    virtual int OnGetNumberOfCells() { return static_cast<int>(data.size()); }
    virtual float OnGetCellViewSize(int) { return cellSize; }
    virtual Ref<RectTransform> OnGetCellView(int dataIndex) {
        const auto rect = scroller->Reuse(cellView);
        const auto view = rect ? rect->GetComponent<TView>() : nullptr;
        if (!view) return nullptr;
        view->SetData(data[static_cast<size_t>(dataIndex)], false, dataIndex);
        return rect;
    }

    std::vector<TData> data;
};

/// The console's list: a measuring pass in the hidden row, then a drawing pass of the rows in sight.
class DebugLogScroller final : public BaseScrollController<Ref<DebugLogCellData>, DebugLogCellView> {
public:
    static void Describe(TypeBuilder<DebugLogScroller> type);

    /// Every kind again (filter 0), then the collector's lines, newest first.
    void Init();
    void Reload();
    void Clear();
    /// 0 all, 1 plain lines, 2 warnings, 3 errors and exceptions; any other none.
    void OnDropDownChange(int entry);
    const std::vector<Ref<DebugLogCellData>>& Datas() const { return data; }

    Ref<Quorvel::Dropdown> dropdown;
    Ref<DebugLogCellView> preloadCell;

protected:
    void OnStart() override { Connect(); }
    int OnGetNumberOfCells() override { return static_cast<int>(data.size()); }
    float OnGetCellViewSize(int dataIndex) override;
    Ref<RectTransform> OnGetCellView(int dataIndex) override;

private:
    void Fill(int entry);
    const Ref<ILogCollector>& Collector();

    bool calculateLayout = false;
    bool subscribed = false;
    Ref<ILogCollector> logCollector;
};

class DebugConsoleView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<DebugConsoleView> type);

    /// Takes the collector's lines again, with every kind shown.
    void Refresh();

    Ref<Quorvel::Button> refreshBtn;
    Ref<DebugLogScroller> scroller;

protected:
    void OnShow() override;
    void OnHide() override;
    void OnClear() override;
};

}  // namespace Quorvel
