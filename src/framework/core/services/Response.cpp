#include "framework/core/services/Response.h"

#include "framework/texts/TextBuilder.h"
#include "runtime/Guards.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

std::string QueryOf(const Ref<HeaderTable>& headers) {
    return headers ? headers->ToQueryString('&', false, true) : std::string();
}

}  // namespace

std::string Request::ToString() const {
    const auto text = TextBuilder::Get();
    const Finally giveBack([&] { text->Dispose(); });
    text->Append("URI:").Append(Uri ? Uri->ToString() : std::string()).AppendLine();
    text->Append("HEADERS:").Append(QueryOf(Headers)).AppendLine();
    text->Append("BODY").Append(Body ? Body->ToString() : std::string("null")).AppendLine();
    return text->ToString();
}

std::string IResponse::ToString() const {
    const auto text = TextBuilder::Get();
    const Finally giveBack([&] { text->Dispose(); });
    text->Append("HEADERS:").Append(QueryOf(Headers)).AppendLine();
    text->Append("ERROR:").Append(Error ? Quorvel::ToJson(*Error) : std::string("null")).AppendLine();
    return text->ToString();
}

}  // namespace Quorvel
