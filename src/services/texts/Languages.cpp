/*
 * Lists each struct's base and fields for the type system, from the language table's row to the
 * stored choice and the messages around it. A field added in the header needs an entry here too,
 * or the type system does not learn of it.
 */
#include "services/texts/Languages.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void LanguageDefinition::Describe(TypeBuilder<LanguageDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(FlagSprite), FIELD(IsRightToLeft), FIELD(IsPercentageFirst),
                                                 FIELD(CanBeSelected), FIELD(Texts));
}

void LanguageSettings::Describe(TypeBuilder<LanguageSettings> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(SelectedLanguage));
}

void SelectUserLanguageRequest::Describe(TypeBuilder<SelectUserLanguageRequest> type) {
    type.Fields(FIELD(LanguageId));
}

void LoadLanguageResult::Describe(TypeBuilder<LoadLanguageResult> type) {
    type.Base<Result>().Fields(FIELD(LanguageSettings));
}

}  // namespace Quorvel
