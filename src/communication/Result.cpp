/*
 * Failure is judged by the error text alone, never by a flag, and added side effects go after
 * those already held, in their given order.
 */
#include "communication/Result.h"

#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

bool Result::HasError() const {
    return !Text::IsBlank(Error);
}

void Result::AddContextData(const std::vector<Ref<IContextData>>& items) {
    ContextData.insert(ContextData.end(), items.begin(), items.end());
}

void Result::Describe(TypeBuilder<Result> type) {
    type.Fields(FIELD(ContextData).Key("contextData").MarkedItems(), FIELD(Error).Key("error"));
}

}  // namespace Quorvel
