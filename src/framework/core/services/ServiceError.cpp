#include "framework/core/services/ServiceError.h"

namespace Quorvel {

void ServiceError::Describe(TypeBuilder<ServiceError> type) {
    type.Fields(FIELD(type), FIELD(code), FIELD(message));
}

}  // namespace Quorvel
