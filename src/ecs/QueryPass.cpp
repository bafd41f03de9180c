/*
 * Orders the lists of a walk by length, holds back their changes and applies them afterwards. A
 * pass opens in its constructor, over the caller's array or one borrowed from the manager's pools.
 * Close empties the pass's view of that array, which tells the destructor whether work is left. A
 * borrowed array goes back only after closing, since the view points into it.
 */
#include "ecs/QueryPass.h"

#include "ecs/IEntityManager.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {

void QueryPass::SortByCount(std::span<IComponentList*> lists) {
    const auto swapIfLonger = [&](size_t first, size_t second) {
        if (lists[first]->Count() > lists[second]->Count()) std::swap(lists[first], lists[second]);
    };
    // Counts 5, 3, 4 become 3, 5, 4 in the first step, stay so in the second and end as 3, 4, 5.
    if (lists.size() == 3) {
        swapIfLonger(0, 1);
        swapIfLonger(0, 2);
        swapIfLonger(1, 2);
        return;
    }
    for (size_t sorted = 1; sorted < lists.size(); ++sorted) {
        for (size_t i = sorted; i > 0; --i) swapIfLonger(i - 1, i);
    }
}

QueryBufferPools::Buffer QueryBufferPools::Get(size_t size) {
    auto& stack = GetOrCreateStackOfBuffers(size);
    if (stack.empty()) return Buffer(size);

    Buffer buffer = std::move(stack.back());
    stack.pop_back();
    return buffer;
}

void QueryBufferPools::Return(Buffer buffer) {
    GetOrCreateStackOfBuffers(buffer.size()).push_back(std::move(buffer));
}

std::vector<QueryBufferPools::Buffer>& QueryBufferPools::GetOrCreateStackOfBuffers(size_t size) {
    if (size >= queryBuffers.size()) queryBuffers.resize(size + 1);
    return queryBuffers[size];
}

QueryPass::QueryPass(std::span<IComponentList*> keyArray) : keyArray(keyArray) {
    Open();
}

QueryPass::QueryPass(IEntityManager& manager, std::initializer_list<IComponentList*> lists)
    : pools(&manager.QueryBuffers()), borrowed(pools->Get(lists.size())), keyArray(borrowed) {
    // A reused buffer still holds the pointers of an earlier pass. Its length equals the number of
    // lists, so the copy overwrites them all.
    std::ranges::copy(lists, borrowed.begin());
    Open();
}

QueryPass::~QueryPass() {
    if (!keyArray.empty()) Diagnostics::RunGuarded([this] { Close(); }, "Applying the changes of an unfinished query");
    if (pools) pools->Return(std::move(borrowed));
}

void QueryPass::Open() {
    SortByCount(keyArray);
    for (IComponentList* list : keyArray) list->DelayChanges();
}

void QueryPass::Close() {
    std::exception_ptr firstError;
    // The view is emptied before any change is applied, so a second Close, or the destructor after
    // a throw, does not apply them again.
    for (IComponentList* list : std::exchange(keyArray, {})) {
        try {
            list->ProcessDelayedChanges();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace Quorvel
