// The way to put a localised text on the screen: the label also takes the direction and look that the text needs.
#pragma once

#include "platform/toolkit/Fwd.h"
#include "runtime/Object.h"
#include "services/texts/LocalizationExtensions.h"

namespace Quorvel {

class ILocalizationComponentsManager;
class ITextsApi;

/// A text as SetLocalized puts it on a label: preprocessed, with the direction that it reads in.
struct LocalizedText {
    std::string Shown;
    bool RightToLeft = false;
};

inline namespace LocalizationComponentsExtensions {
/// `text` is the text itself, not its id.
void SetLocalized(const Ref<Label>& label, std::string_view text);
/// The same for a label that a view's template may leave out: an empty one is passed over.
void SetLocalizedIfPresent(const Ref<Label>& label, std::string_view text);
/// Either service may be none.
void SetLocalized(const Ref<Label>& label, std::string_view text, const Ref<ITextsApi>& texts,
                  const Ref<ILocalizationComponentsManager>& manager);
/// What SetLocalized with these texts would give a label, made once for a text that is shown again and again.
LocalizedText Localized(std::string_view text, const Ref<ITextsApi>& texts);
/// Sets a text that Localized made as SetLocalized would set it, copied into the room that the label holds. The
/// manager may be none.
void SetLocalized(const Ref<Label>& label, const LocalizedText& text,
                  const Ref<ILocalizationComponentsManager>& manager);
/// Keeps the selection as far as the new options allow.
void SetLocalized(const Ref<Dropdown>& dropdown, const std::vector<std::string>& options);
/// The text of the id, or `fallback` where there are no texts or none for the id, as for an option whose stored name
/// stands for it until its text is known.
std::string TextOr(const Ref<ITextsApi>& texts, std::string_view id, std::string_view fallback);
/// For a label whose template gave it a key: it follows the new id from now on.
void ChangeLocalizedTextUI(const Ref<Label>& label, std::string_view text, std::string newTextId);
}  // namespace LocalizationComponentsExtensions

namespace LocalizedTextUtils {
/// Shows the text of an id as it stands, whatever its direction.
void SetDbText(const Ref<Label>& label, std::string_view textId, const TextParameters& parameters = {});
}  // namespace LocalizedTextUtils

}  // namespace Quorvel
