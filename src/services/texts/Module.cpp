/*
 * Enters the types in two groups: the stored choice, the messages and the components go in as
 * plain types, the language table's row as a definition. A new component or message of this folder
 * belongs in the first list.
 */
#include "services/texts/Module.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"
#include "services/texts/Languages.h"
#include "services/texts/LayoutSetters.h"
#include "services/texts/LocalizationComponents.h"
#include "services/texts/TextSetters.h"

namespace Quorvel {

void RegisterTexts() {
    RegisterTypes<LanguageSettings, SelectUserLanguageRequest, LoadLanguageResult, LocalizationComponentsManager,
                  FallbackFontLoader, RtlTextAlignment, LocalizedTextSetter, LocalizedTextSetterUI,
                  LocalizedTextLabelUI, LocalizedDropdownSetter, HorizontalLayoutLocalizationSetter,
                  GridLayoutLocalizationSetter, RectTransformLocalizationSetter>();
    RegisterDefinitions<LanguageDefinition>();
}

}  // namespace Quorvel
