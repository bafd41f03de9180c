// The table of languages, the player's choice among them, and the messages that carry it.
#pragma once

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "data/version_contents/SerializableObject.h"
#include "data/version_contents/ValueTypes.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

/// Its Name is shown in the language selector.
struct LanguageDefinition : VersionContentDefinition {
    static void Describe(TypeBuilder<LanguageDefinition> type);

    Asset2DKeyDefinition FlagSprite;
    bool IsRightToLeft = false;
    /// The percent sign stands before its number.
    bool IsPercentageFirst = false;
    bool CanBeSelected = false;
    OrderedMap<std::string, std::string> Texts;
};
using ILanguageDefinition = LanguageDefinition;

struct LanguageSettings : SerializableObjectWithId {
    static void Describe(TypeBuilder<LanguageSettings> type);

    int64_t UserId = 0;
    Selection<LanguageDefinition> SelectedLanguage;
};
using ILanguageSettings = LanguageSettings;

struct SelectUserLanguageRequest : Object {
    static void Describe(TypeBuilder<SelectUserLanguageRequest> type);

    int64_t LanguageId = 0;
};

struct LoadLanguageResult : Result {
    static void Describe(TypeBuilder<LoadLanguageResult> type);

    Ref<ILanguageSettings> LanguageSettings;
};

namespace LocalizationConstants {
inline constexpr int64_t DEFAULT_LANGUAGE_ID = 1;
}

namespace LocalizationServiceConstants {
inline constexpr uint8_t SERVICE_ID = 20;
inline constexpr ServiceAction<SelectUserLanguageRequest, Result> SELECT_LANGUAGE{SERVICE_ID, 1};
inline constexpr ServiceAction<void, LoadLanguageResult> LOAD{SERVICE_ID, 2};
}  // namespace LocalizationServiceConstants

}  // namespace Quorvel
