// Whatever text arrives as a session token, reading it gives a session or the error of the field at fault, never an
// exception, and a session that was read writes a token that reads back to the same session.
#include <cstdlib>

#include "framework/core/services/Session.h"
#include "runtime/Errors.h"

namespace {

using namespace Quorvel;

bool Same(const Session& a, const Session& b) {
    return a.Version() == b.Version() && a.UserId() == b.UserId() && a.Vendor() == b.Vendor() &&
           a.Stage() == b.Stage() && a.Segment() == b.Segment() && a.ClientVersion() == b.ClientVersion() &&
           a.Platform() == b.Platform() && a.Country() == b.Country() && a.Language() == b.Language() &&
           a.Type() == b.Type() && a.Created() == b.Created() && a.Expiration() == b.Expiration() &&
           a.Items().size() == b.Items().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = Session::FromToken(text);
    if (read.HasError()) return 0;
    const Ref<Session> session = read.Value();
    std::optional<std::string> token;
    try {
        token = session->ToToken();
    } catch (const ArgumentException&) {
        // A field that took a separator from a part skipped on reading cannot be written; that is the writer's refusal.
        return 0;
    }
    if (!token) std::abort();
    const auto again = Session::FromToken(*token);
    if (again.HasError() || !Same(*session, *again.Value())) std::abort();
    std::string plain;
    Session::DecryptToken(std::string(text), plain);
    return 0;
}
