// Small widgets that pair an icon with a number.
#pragma once

#include "data/assets/Poolable.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"

namespace Quorvel {

/// The ways in which a widget writes its number.
class AmountDisplay {
public:
    void SetupAmount(int32_t amount);
    /// "5/10".
    void SetupAmount(int32_t leftAmount, int32_t rightAmount);
    /// The same, with the left one red while it falls short and green once it does not.
    void SetupColorAmount(int32_t leftAmount, int32_t rightAmount);
    void SetupText(std::string text) { Amount->SetText(std::move(text)); }

    Ref<Label> Amount;
};

class ValueWidget : public Poolable, public AmountDisplay {
public:
    static void Describe(TypeBuilder<ValueWidget> type);

    virtual Task<> LoadIconStrokeImage(int32_t amount, std::string iconKey);
    virtual Task<> LoadIconImage(int32_t amount, std::string iconKey);
    void Clear() { IconGroup->Clear(); }
    /// Of the icon, in display pixels.
    Vector2 GetPosition() const;

    Ref<UIIconStrokeGroup> IconGroup;
    Ref<CanvasGroup> Group;
};

class WidgetIconLeft : public Poolable, public AmountDisplay {
public:
    static void Describe(TypeBuilder<WidgetIconLeft> type);

    Task<> Setup(int32_t amount, std::string iconKey);
    void Clear() { IconGroup->Clear(); }

    Ref<UIIconStrokeGroup> IconGroup;
};

/// Its owner loads the icon.
class WidgetIconTop : public Behaviour, public AmountDisplay {
public:
    static void Describe(TypeBuilder<WidgetIconTop> type);

    Ref<UIAddressableImage> UIIcon;
};

class TextWidgetIconTop : public Poolable {
public:
    static void Describe(TypeBuilder<TextWidgetIconTop> type);

    Task<> UpdateWidget(std::string currencyName, std::string asset2DKey, int32_t currencyAmount);
    void Clear() { resourceWidget->UIIcon->Clear(); }

protected:
    void OnDespawn() override;

private:
    Ref<WidgetIconTop> resourceWidget;
    Ref<Label> resourceName;
};

}  // namespace Quorvel
