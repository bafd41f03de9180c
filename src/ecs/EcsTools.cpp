#include "ecs/EcsTools.h"

#include "ecs/IEntityManager.h"
#include "runtime/Json.h"
#include "runtime/Numeric.h"

namespace Quorvel::EcsTools {
namespace {

std::string ToIndentedJson(const ComponentDebugData& component) {
    if (!component.Type) return "{}";
    try {
        return ToJsonValue(*component.Type, component.Value.get()).ToString(Formatting::Indented);
    } catch (const JsonException& error) {
        // A dump is often part of another error's message, which matters more than a cycle of references.
        return ToJson(error.Message);
    }
}

}  // namespace

int32_t TimeToMs(float time) {
    return Numeric::ToInt(time * 1000.0f);
}

OrderedMap<std::string, std::string> DumpEntityContent(Entity entity, const IEntityManager& manager) {
    OrderedMap<std::string, std::string> dump;
    for (const IComponentList* list : manager.GetAllComponentsOnEntity(entity)) {
        dump[list->Name()] = ToIndentedJson(list->GetDebugData(entity));
    }
    return dump;
}

}  // namespace Quorvel::EcsTools
