// The two clients of the configuration service: reading the entries of module stages, and administering modules and
// stages. Both reach the server that the application's resolver gives for the module's key; with no address there,
// every call answers none at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/services/ServiceInvoker.h"
#include "services/configurations/ModuleStageRecords.h"

namespace Quorvel {

class IServiceContext;

class IConfigurationService : public virtual IService {
public:
    /// None when the service answers none, or when no service is configured.
    virtual Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> GetListByIDsAsync(
        std::vector<int32_t> msIds, std::optional<std::string> segment, int64_t crcSum,
        Ref<IServiceContext> context) = 0;
    virtual Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> GetListByKeysAsync(
        std::vector<ModuleStage> keys, std::optional<std::string> segment, Ref<IServiceContext> context) = 0;
};

/// Version 1 of the route "configuration".
class ConfigurationServiceInvoker : public ServiceInvoker, public virtual IConfigurationService {
public:
    Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> GetListByIDsAsync(
        std::vector<int32_t> msIds, std::optional<std::string> segment, int64_t crcSum,
        Ref<IServiceContext> context) override;
    Task<std::optional<std::vector<Ref<ModuleStageSegmentConfig>>>> GetListByKeysAsync(
        std::vector<ModuleStage> keys, std::optional<std::string> segment, Ref<IServiceContext> context) override;

    /// "api/v1/configuration/ids?msIds=...&segment=...&crcSum=...", the ids as a URL-encoded JSON array.
    std::string IdsRoute(const std::vector<int32_t>& msIds, const std::optional<std::string>& segment, int64_t crcSum);
    /// A JSON list of entries; a JSON null is none.
    static std::optional<std::vector<Ref<ModuleStageSegmentConfig>>> ParseList(const std::string& json);
    static std::string ToJson(const std::vector<Ref<ModuleStageSegmentConfig>>& list);

    static void Describe(TypeBuilder<ConfigurationServiceInvoker> type);
};

class IConfigurationModulesService : public virtual IService {
public:
    virtual Task<std::vector<std::string>> GetKeysAsync(Ref<IServiceContext> context) = 0;
    virtual Task<std::vector<Ref<ModuleStageDescriptor>>> GetStagesAsync(std::string module,
                                                                         Ref<IServiceContext> context) = 0;
    virtual Task<bool> SaveStageAsync(std::string module, std::string stage, std::string segment, std::string configs,
                                      SaveFlags flags, Ref<IServiceContext> context) = 0;
    virtual Task<bool> RemoveStageAsync(std::string module, std::string stage, Ref<IServiceContext> context) = 0;
    virtual Task<bool> ClearCache(Ref<IServiceContext> context) = 0;
};

/// Version 1 of the route "configuration/modules".
class ConfigurationModulesServiceInvoker : public ServiceInvoker, public virtual IConfigurationModulesService {
public:
    Task<std::vector<std::string>> GetKeysAsync(Ref<IServiceContext> context) override;
    Task<std::vector<Ref<ModuleStageDescriptor>>> GetStagesAsync(std::string module,
                                                                 Ref<IServiceContext> context) override;
    /// The flags are not sent.
    Task<bool> SaveStageAsync(std::string module, std::string stage, std::string segment, std::string configs,
                              SaveFlags flags, Ref<IServiceContext> context) override;
    Task<bool> RemoveStageAsync(std::string module, std::string stage, Ref<IServiceContext> context) override;
    Task<bool> ClearCache(Ref<IServiceContext> context) override;

    static void Describe(TypeBuilder<ConfigurationModulesServiceInvoker> type);
};

}  // namespace Quorvel
