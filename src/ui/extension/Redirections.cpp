/*
 * Keeps redirections by placement id and lets buttons run them. The manager starts with those on
 * its own object and accepts more later; every query goes through one lookup by id. A button
 * extension asks whether its place can be reached, then passes on its switcher and optional data,
 * so the redirection navigates on behalf of the screen or panel around the button.
 */
#include "ui/extension/Redirections.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"

namespace Quorvel {

Task<> UiRedirectionManager::Initialize() {
    // Replaces the whole list, so a redirection registered before initialisation would be lost.
    // The list is filled before the manager is published through the locator.
    redirections = GetComponents<IRedirection>();
    CommonLocator::Register<IUiRedirectionManager>(this);
    return CompletedTask();
}

Ref<IRedirection> UiRedirectionManager::GetRedirection(const std::string& placementId) const {
    // Skips empty references and takes the first match, so the earlier of two components with one
    // id wins.
    const auto found =
        std::ranges::find_if(redirections, [&](const auto& one) { return one && one->PlacementId() == placementId; });
    return found == redirections.end() ? nullptr : *found;
}

Ref<IRedirection> UiRedirectionManager::Require(const std::string& placementId) const {
    const auto redirection = GetRedirection(placementId);
    // Asking about an unknown id logs an error on each call, and the callers then answer false.
    if (!redirection) Log::Error("Redirection with placementId " + placementId + " is not registered");
    return redirection;
}

bool UiRedirectionManager::CanRedirect(const std::string& placementId) {
    const auto redirection = Require(placementId);
    return redirection && redirection->CanRedirect();
}

bool UiRedirectionManager::IsVisible(const std::string& placementId) {
    const auto redirection = Require(placementId);
    return redirection && redirection->IsVisible();
}

Task<bool> UiRedirectionManager::Redirect(std::string placementId, Ref<IDisplayableSwitcher> switcher, Boxed data) {
    // An unknown id is logged twice, by Require and then here, and the caller gets false.
    if (!CanRedirect(placementId)) {
        Log::Error("Cannot redirect to " + placementId +
                   " - redirection is skipped, use CanRedirect() method first to check if Redirect can be performed");
        co_return false;
    }
    // The second lookup needs no null check: CanRedirect has just found this id, and the coroutine
    // has not suspended in between.
    co_await GetRedirection(placementId)->Redirect(switcher, data);
    co_return true;
}

void UiRedirectionManager::RegisterRedirection(const Ref<IRedirection>& redirection) {
    const std::string placementId = redirection->PlacementId();
    // The first one registered keeps the id, and a later one is refused with an error. The
    // argument must not be null, as its id is read first.
    if (!GetRedirection(placementId)) return redirections.push_back(redirection);
    Log::Error("Cannot register redirection to placement " + placementId + ", such redirection is already registered");
}

void UiRedirectionManager::UnregisterRedirection(const std::string& placementId) {
    if (const auto redirection = GetRedirection(placementId)) {
        std::erase(redirections, redirection);
    } else {
        Log::Error("Cannot unregister redirection to placement " + placementId +
                   ", such redirection is not registered");
    }
}

void AUiRedirectionButtonExtension::Describe(TypeBuilder<AUiRedirectionButtonExtension> type) {
    type.Base<Behaviour>().Fields(FIELD(checkVisibility), FIELD(Data), FIELD(button), FIELD(root));
}

void AUiRedirectionButtonExtension::OnCreated() {
    // A switcher assigned beforehand is kept; otherwise one is looked for among the parents.
    if (!DisplayableSwitcher) DisplayableSwitcher = FindInParents<IDisplayableSwitcher>();
    if (!button) button = GetComponent<UIButton>();
    // The button is used without a check, so it must be set in the field or sit on this same
    // object.
    button->AddEventTrigger(this, &AUiRedirectionButtonExtension::TryToRedirect);
}

Task<> AUiRedirectionButtonExtension::Refresh() {
    // Without this option the root's active state is never touched here.
    if (!checkVisibility) co_return;
    if (root) {
        root->SetActive(CommonLocator::Get<IUiRedirectionManager>()->IsVisible(Place()));
    } else {
        Log::Error("CheckVisibility is set to true but no root gameobject is specified");
    }
}

Task<> AUiRedirectionButtonExtension::TryToRedirect() {
    const auto manager = CommonLocator::Get<IUiRedirectionManager>();
    // Asking first keeps a refused click from reaching the error in Redirect, which repeats the
    // test.
    if (manager->CanRedirect(Place())) {
        co_await manager->Redirect(Place(), DisplayableSwitcher.Lock(), OptionalData());
    } else if (checkVisibility) {
        // Without checkVisibility a refusal adds no message here, though an unknown place has
        // already been logged by the manager.
        Log::Error("Cannot redirect to " + Place());
    }
}

}  // namespace Quorvel
