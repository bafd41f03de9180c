#include "framework/core/DelegateExtensions.h"

#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel::DelegateExtensions {

void LogHandlerError(const std::exception& error, const std::type_info& handler, const Object* owner) {
    // A method has no name at run time, so the handler's type, which holds its class and signature, stands for it.
    const auto message = Format("Exception in handler: {0}, From object: {1}", Detail::ShortNameOf(handler),
                                owner ? Detail::ShortNameOf(typeid(*owner)) : "static method");
    Log::Error(error, message, {}, {}, LogSite::Current("SafeInvokeEach"));
}

}  // namespace Quorvel::DelegateExtensions
