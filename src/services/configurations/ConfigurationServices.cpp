#include "services/configurations/ConfigurationServices.h"

#include "runtime/Json.h"

namespace Quorvel {
namespace {

std::string Encode(const std::optional<std::string>& text) {
    return text ? ServiceInvoker::UrlEncode(*text) : std::string();
}

JsonValue Body(std::string_view member, JsonValue value) {
    JsonValue body = JsonValue::NewObject();
    body.Set(member, std::move(value));
    return body;
}

}  // namespace

std::string ConfigurationServiceInvoker::IdsRoute(const std::vector<int32_t>& msIds,
                                                  const std::optional<std::string>& segment, int64_t crcSum) {
    JsonValue ids = JsonValue::NewArray();
    for (const int32_t id : msIds) ids.Add(id);
    return std::string(Route) + "/ids?msIds=" + UrlEncode(ids.ToString()) + "&segment=" + Encode(segment) +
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
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::GET, IdsRoute(msIds, segment, crcSum),
                                                {}, {}, true, false);
    if (!answer) co_return std::nullopt;
    co_return ParseList(*answer);
}

Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> ConfigurationServiceInvoker::GetListByKeysAsync(
    std::vector<ModuleStage> keys, std::optional<std::string> /*segment*/, Ref<IServiceContext> context) {
    JsonValue list = JsonValue::NewArray();
    for (const auto& ms : keys) {
        JsonValue item = JsonValue::NewObject();
        item.Set("key", ms.Key);
        item.Set("stage", ms.Stage);
        list.Add(std::move(item));
    }
    const std::string route = std::string(Route) + "/keys";
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::POST, route,
                                                Body("keys", std::move(list)).ToString(), {}, true, false);
    if (!answer) co_return std::nullopt;
    co_return ParseList(*answer);
}

Task<std::vector<std::string>> ConfigurationModulesServiceInvoker::GetKeysAsync(Ref<IServiceContext> context) {
    const auto answer =
        co_await GetResultAsync(std::move(context), RestMethod::GET, std::string(Route), {}, {}, true, false);
    if (!answer) co_return std::vector<std::string>{};
    co_return FromJson<std::vector<std::string>>(*answer);
}

Task<std::vector<Ref<ModuleStageDescriptor>>> ConfigurationModulesServiceInvoker::GetStagesAsync(
    std::string module, Ref<IServiceContext> context) {
    const std::string route = "api/v1/configuration/module/" + UrlEncode(module);
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::GET, route, {}, {}, true, false);
    if (!answer) co_return std::vector<Ref<ModuleStageDescriptor>>{};
    co_return FromJson<std::vector<Ref<ModuleStageDescriptor>>>(*answer);
}

Task<bool> ConfigurationModulesServiceInvoker::SaveStageAsync(std::string module, std::string stage,
                                                              std::string segment, std::string configs,
                                                              SaveFlags /*flags*/, Ref<IServiceContext> context) {
    const std::string route =
        std::string(Route) + "/" + UrlEncode(module) + "/" + UrlEncode(stage) + "/" + UrlEncode(segment);
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::POST, route,
                                                Body("configs", configs).ToString(), {}, true, false);
    co_return answer&& FromJson<bool>(*answer);
}

Task<bool> ConfigurationModulesServiceInvoker::RemoveStageAsync(std::string module, std::string stage,
                                                                Ref<IServiceContext> context) {
    const std::string route = std::string(Route) + "/" + UrlEncode(module) + "/" + UrlEncode(stage);
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::DELETE, route, {}, {}, true, false);
    co_return answer&& FromJson<bool>(*answer);
}

Task<bool> ConfigurationModulesServiceInvoker::ClearCache(Ref<IServiceContext> context) {
    const std::string route = std::string(Route) + "/clear-cache";
    const auto answer = co_await GetResultAsync(std::move(context), RestMethod::POST, route, {}, {}, true, false);
    co_return answer&& FromJson<bool>(*answer);
}

}  // namespace Quorvel
