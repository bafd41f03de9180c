/*
 * Registers one content object with both service locators for as long as the tables live.
 */
#include "support/tables/TestTables.h"

#include "framework/core/InstanceProvider.h"
#include "framework/core/pooling/InstanceLocator.h"

namespace Quorvel {

TestTables::TestTables(Ref<VersionContent> content) : Content(std::move(content)) {
    CommonLocator::Register<IVersionContent>(Content);
    InstanceProvider::Locator()->Register(typeid(IVersionContent), nullptr, CreationMode::Singleton,
                                          [content = Content] { return content; });
}

TestTables::~TestTables() {
    // The instance locator may already be gone by now.
    if (const auto locator = InstanceProvider::Locator()) locator->Unregister(typeid(IVersionContent));
    // Empties the whole common locator, including services that the test itself registered.
    CommonLocator::Reset();
}

}  // namespace Quorvel
