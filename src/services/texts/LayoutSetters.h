// Components that mirror a layout while the language runs right to left. Each acts on its own object unless a template
// names another.
#pragma once

#include "platform/toolkit/Layout.h"
#include "services/texts/LanguageFollower.h"

namespace Quorvel {

class LayoutLocalizationSetter : public LanguageFollower {
protected:
    virtual void SetLayout(bool rightToLeft) = 0;

private:
    bool ShowLanguage() final;
};

class HorizontalLayoutLocalizationSetter final : public LayoutLocalizationSetter {
public:
    static void Describe(TypeBuilder<HorizontalLayoutLocalizationSetter> type);

private:
    void SetLayout(bool rightToLeft) override;

    Ref<RowLayout> horizontalLayout;
};

class GridLayoutLocalizationSetter final : public LayoutLocalizationSetter {
public:
    static void Describe(TypeBuilder<GridLayoutLocalizationSetter> type);

private:
    void SetLayout(bool rightToLeft) override;

    Ref<GridLayout> gridLayout;
};

/// Flips an object, such as an arrow or a bar.
class RectTransformLocalizationSetter final : public LayoutLocalizationSetter {
public:
    static void Describe(TypeBuilder<RectTransformLocalizationSetter> type);

private:
    void SetLayout(bool rightToLeft) override;

    Ref<Transform> rectTransform;
    std::optional<Vector3> leftToRightScale;
};

}  // namespace Quorvel
