#include "services/texts/LanguageFollower.h"

#include "framework/core/CommonLocator.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

void LanguageFollower::LoadString() {
    if (WasCreated() && ShowLanguage()) OnChanged();
}

void LanguageFollower::OnCreated() {
    TryFollow();
    ShowLanguage();
}

void LanguageFollower::OnStart() {
    // An object of the first scene is created before there are any texts.
    if (!following && TryFollow()) ShowLanguage();
}

bool LanguageFollower::TryFollow() {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    if (!texts) return false;
    texts->OnLanguageChanged.Add(this, &LanguageFollower::LoadString);
    following = true;
    return true;
}

}  // namespace Quorvel
