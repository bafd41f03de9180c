// Components that show the text of an id and follow the language. The kit's `key:` adds a LocalizedTextSetterUI.
#pragma once

#include "platform/toolkit/Label.h"
#include "services/texts/LanguageFollower.h"

namespace Quorvel {

/// For the label on its object, which also takes the text's direction.
class LocalizedTextSetterUI final : public LanguageFollower {
public:
    static void Describe(TypeBuilder<LocalizedTextSetterUI> type);

    /// A new id shows with the next LoadString.
    std::string TextId;

private:
    bool ShowLanguage() override;
};

/// For a label in the world, whose look stays as it is.
class LocalizedTextSetter final : public LanguageFollower {
public:
    static void Describe(TypeBuilder<LocalizedTextSetter> type);

private:
    bool ShowLanguage() override;

    std::string textId;
};

/// For the dropdown on its object.
class LocalizedDropdownSetter final : public LanguageFollower {
public:
    static void Describe(TypeBuilder<LocalizedDropdownSetter> type);

private:
    bool ShowLanguage() override;

    /// One for each option.
    std::vector<std::string> textIds;
};

/// A label that keeps the values of its text's numbered placeholders.
class LocalizedTextLabelUI final : public Label {
public:
    static void Describe(TypeBuilder<LocalizedTextLabelUI> type);

    void SetLocalizedText(std::string id, std::vector<std::string> values = {});
    void LoadString();

    Event<> OnChanged;

private:
    void OnStart() override;
    std::string CurrentText() const;

    std::string textId;
    std::vector<std::string> optionalValues;
    bool initialized = false;
};

}  // namespace Quorvel
