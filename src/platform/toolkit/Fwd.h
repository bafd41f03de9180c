// Forward declarations of the interface toolkit's classes.
#pragma once

namespace Quorvel {

// A name declared here is enough for a pointer, a reference or a function's signature. Code that
// calls members, derives from a class or needs its size must include the defining header.
class Button;
class Canvas;
class CanvasGroup;
class ColumnLayout;
class DrawList;
class Dropdown;
class Graphic;
class GraphicMaterial;
class GridLayout;
class Image;
class InputField;
class Label;
class LayoutElement;
class LayoutGroup;
class Mask;
class ModelView;
class RectTransform;
class RecyclingList;
class RowLayout;
class ScrollView;
class Selectable;
class ShadowEffect;
class ShineEffect;
class SizeFitter;
class Slider;
class Sprite;
class TextStyle;
class TextureImage;
class Toggle;
struct Brush;

}  // namespace Quorvel
