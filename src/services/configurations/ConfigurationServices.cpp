#include "services/configurations/ConfigurationServices.h"

#include "runtime/Json.h"

namespace Quorvel {
namespace {

std::string Encode(const std::optional<std::string>& text) {
    return text ? ServiceInvoker::UrlEncode(*text) : std::string();
}

ServiceBody Body(std::string_view member, JsonValue value) {
    ServiceBody body;
    body.Set(member, std::move(value));
    return body;
}

std::optional<std::vector<Ref<ModuleStageSegmentConfig>>> ListOf(const JsonValue& result) {
    if (result.IsNull()) return std::nullopt;
    return FromJsonValue<std::vector<Ref<ModuleStageSegmentConfig>>>(result);
}

}  // namespace

std::string ConfigurationServiceInvoker::IdsRoute(const std::vector<int32_t>& msIds,
                                                  const std::optional<std::string>& segment, int64_t crcSum) {
    JsonValue ids = JsonValue::NewArray();
    for (const int32_t id : msIds) ids.Add(id);
    return ServiceRoute() + "/ids?msIds=" + UrlEncode(ids.ToString()) + "&segment=" + Encode(segment) +
           "&crcSum=" + std::to_string(crcSum);
}

std::optional<std::vector<Ref<ModuleStageSegmentConfig>>> ConfigurationServiceInvoker::ParseList(
    const std::string& json) {
    const JsonValue parsed = ParseJson(json);
    if (parsed.IsNull()) return std::nullopt;
    return FromJsonValue<std::vector<Ref<ModuleStageSegmentConfig>>>(parsed);
}

std::string ConfigurationServiceInvoker::ToJson(const std::vector<Ref<ModuleStageSegmentConfig>>& list) {
    return Quorvel::ToJson(list);
}

Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> ConfigurationServiceInvoker::GetListByIDsAsync(
    std::vector<int32_t> msIds, std::optional<std::string> segment, int64_t crcSum, Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return std::nullopt;
    co_return ListOf(co_await GetResultAsync<JsonValue>(std::move(context), RestMethod::GET,
                                                        IdsRoute(msIds, segment, crcSum), {}, {}, true, false));
}

Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> ConfigurationServiceInvoker::GetListByKeysAsync(
    std::vector<ModuleStage> keys, std::optional<std::string> /*segment*/, Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return std::nullopt;
    JsonValue list = JsonValue::NewArray();
    for (const auto& ms : keys) {
        JsonValue item = JsonValue::NewObject();
        item.Set("key", ms.Key);
        item.Set("stage", ms.Stage);
        list.Add(std::move(item));
    }
    const std::string route = ServiceRoute() + "/keys";
    co_return ListOf(co_await GetResultAsync<JsonValue>(std::move(context), RestMethod::POST, route,
                                                        Body("keys", std::move(list)), {}, true, false));
}

Task<std::vector<std::string>> ConfigurationModulesServiceInvoker::GetKeysAsync(Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return std::vector<std::string>{};
    co_return co_await GetResultAsync<std::vector<std::string>>(std::move(context), RestMethod::GET,
                                                                "api/v1/configuration/modules", {}, {}, true, false);
}

Task<std::vector<Ref<ModuleStageDescriptor>>> ConfigurationModulesServiceInvoker::GetStagesAsync(
    std::string module, Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return std::vector<Ref<ModuleStageDescriptor>>{};
    const std::string route = "api/v1/configuration/module/" + UrlEncode(module);
    co_return co_await GetResultAsync<std::vector<Ref<ModuleStageDescriptor>>>(std::move(context), RestMethod::GET,
                                                                               route, {}, {}, true, false);
}

Task<bool> ConfigurationModulesServiceInvoker::SaveStageAsync(std::string module, std::string stage,
                                                              std::string segment, std::string configs,
                                                              SaveFlags /*flags*/, Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return false;
    const std::string route =
        ServiceRoute() + "/" + UrlEncode(module) + "/" + UrlEncode(stage) + "/" + UrlEncode(segment);
    co_return co_await GetResultAsync<bool>(std::move(context), RestMethod::POST, route, Body("configs", configs), {},
                                            true, false);
}

Task<bool> ConfigurationModulesServiceInvoker::RemoveStageAsync(std::string module, std::string stage,
                                                                Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return false;
    const std::string route = ServiceRoute() + "/" + UrlEncode(module) + "/" + UrlEncode(stage);
    co_return co_await GetResultAsync<bool>(std::move(context), RestMethod::DELETE, route, {}, {}, true, false);
}

Task<bool> ConfigurationModulesServiceInvoker::ClearCache(Ref<IServiceContext> context) {
    if (!HasServerAddress()) co_return false;
    const std::string route = ServiceRoute() + "/clear-cache";
    co_return co_await GetResultAsync<bool>(std::move(context), RestMethod::POST, route, ServiceBody(), {}, true,
                                            false);
}

void ConfigurationServiceInvoker::Describe(TypeBuilder<ConfigurationServiceInvoker> type) {
    type.With(ServiceAttribute(1, "configuration"));
}

void ConfigurationModulesServiceInvoker::Describe(TypeBuilder<ConfigurationModulesServiceInvoker> type) {
    type.With(ServiceAttribute(1, "configuration/modules"));
}

}  // namespace Quorvel
