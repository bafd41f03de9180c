// A table of settings that fills itself from configuration.
#pragma once

#include "framework/core/Configuration.h"
#include "framework/serialization/CustomTable.h"

namespace Quorvel::Configurations {

class Settings : public CustomTable, public virtual IConfig {
public:
    virtual std::string Name() const { return {}; }
    void FillFrom(const CustomTable& table) override { Merge(table, true, false); }
};

}  // namespace Quorvel::Configurations
