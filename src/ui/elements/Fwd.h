// Forward declarations of the interface elements.
#pragma once

namespace Quorvel {

class IActionRegister;
class IDialogManager;
class IUIAction;
class ProgressBar;
class ProgressBarIcon;
class UIAddressableImage;
class UIButton;
class UIIconButton;
class UIIconStrokeButton;
class UIIconStrokeGroup;
class UIToggleButton;
class ValueWidget;

}  // namespace Quorvel
