#include "platform/toolkit/Inspector.h"

#include <algorithm>

#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Traversal.h"

namespace Quorvel::Inspector {
namespace {

constexpr float FaintestAlpha = 0.01f;
/// Shares of the visible part at which a tap is tried, the middle first.
constexpr float Probes[] = {0.5f, 0.15f, 0.85f, 0.03f, 0.97f};

struct Shown {
    RectTransform* Rectangle;
    Rect Area;
};

/// In drawing order. With `touchableOnly`, only those that a touch can reach: a tap's target catches touches, and so
/// does all that holds it, so what lies under a part that lets touches through is never one and is not looked at.
std::vector<Shown> ShownRectangles(bool touchableOnly = false) {
    std::vector<Shown> shown;
    TraverseInterface(TraversalFor::Touching, [&](RectTransform& rect, const Appearance& appearance) {
        if (appearance.Alpha < FaintestAlpha) return false;
        if (touchableOnly && !appearance.CatchesTouches) return false;
        if (const Rect area = appearance.Seen(rect.GetRect()); !area.IsEmpty()) shown.push_back({&rect, area});
        return true;
    });
    return shown;
}

std::optional<Vector2> Probe(Rect area, const std::function<bool(Vector2)>& reaches) {
    for (const float y : Probes) {
        for (const float x : Probes) {
            const Vector2 point = area.Min() + Vector2::Scale(area.Size(), {x, y});
            if (reaches(point)) return point;
        }
    }
    return {};
}

bool ActsOnTap(const Component* handler) {
    const auto* control = As<Selectable>(handler);
    return control ? control->TakesInput() : handler->IsEnabled() && Is<IPointerHandler>(handler);
}

bool HasName(const Transform& transform, std::string_view name) {
    std::string_view own = transform.GetName();
    while (own != name && own.ends_with("(Clone)")) own.remove_suffix(std::string_view("(Clone)").size());
    return own == name;
}

bool MatchesPath(const Transform& transform, std::string_view path) {
    const size_t slash = path.rfind('/');
    if (HasName(transform, path)) return true;
    if (slash == std::string_view::npos || !HasName(transform, path.substr(slash + 1))) return false;
    for (auto above = transform.GetParent(); above; above = above->GetParent()) {
        if (MatchesPath(*above, path.substr(0, slash))) return true;
    }
    return false;
}

std::string OnOneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    return text;
}

/// Without the marks that set the direction of a run of text, which a label shows nothing of: a left-to-right name
/// among right-to-left texts, such as "English" in the Arabic language list, is found by its letters.
std::string WithoutDirectionMarks(std::string text) {
    const auto isMark = [](std::string_view at) {
        if (at.size() < 3 || at[0] != '\xE2') return false;
        const auto second = static_cast<unsigned char>(at[1]), third = static_cast<unsigned char>(at[2]);
        return (second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE))) ||
               (second == 0x81 && third >= 0xA6 && third <= 0xA9);
    };
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (isMark(std::string_view(text).substr(at))) {
            at += 3;
            continue;
        }
        kept += text[at++];
    }
    return kept;
}

std::string Comparable(std::string_view text) {
    const std::string capitals = WithoutDirectionMarks(OnOneLine(RichText::Parse(text, false, true).PlainText()));
    const size_t begin = capitals.find_first_not_of(' ');
    return begin == std::string::npos ? "" : capitals.substr(begin, capitals.find_last_not_of(' ') + 1 - begin);
}

bool IsReadable(const Label* label) {
    return label && label->IsEnabled() && label->GetAlpha() >= FaintestAlpha && !label->GetText().empty();
}

/// Of those shown, the ones with that name or path, the topmost first.
std::vector<Ref<RectTransform>> Named(const std::vector<Shown>& shown, std::string_view name) {
    std::vector<Ref<RectTransform>> found;
    for (const Shown& entry : shown) {
        if (MatchesPath(*entry.Rectangle, name)) found.emplace(found.begin(), entry.Rectangle);
    }
    return found;
}

/// Of those shown, the ones with a label that reads that text, the topmost first. Only the text is compared, so no
/// label is laid out for it.
std::vector<Ref<RectTransform>> Reading(const std::vector<Shown>& shown, std::string_view text) {
    const std::string wanted = Comparable(text);
    std::vector<Ref<RectTransform>> found;
    for (const Shown& entry : shown) {
        for (Graphic* graphic : entry.Rectangle->GetParts().Graphics) {
            const Label* label = As<Label>(graphic);
            if (IsReadable(label) && Comparable(label->GetPlainText()) == wanted) {
                found.emplace(found.begin(), entry.Rectangle);
            }
        }
    }
    return found;
}

}  // namespace

std::vector<VisibleLabel> VisibleLabels() {
    std::vector<VisibleLabel> labels;
    for (const Shown& shown : ShownRectangles()) {
        for (Graphic* graphic : shown.Rectangle->GetParts().Graphics) {
            Label* label = As<Label>(graphic);
            if (!IsReadable(label)) continue;
            labels.push_back({label, label->GetPlainText(), label->GetTextLayout().Overflows});
        }
    }
    return labels;
}

std::vector<TapTarget> TapTargets() {
    return TapTargets([](const RectTransform&) { return true; });
}

std::vector<TapTarget> TapTargets(const std::function<bool(const RectTransform&)>& among) {
    std::vector<TapTarget> targets;
    for (const auto& [rect, area] : ShownRectangles(true)) {
        if (std::ranges::none_of(rect->GetParts().Handlers, ActsOnTap) || !among(*rect)) continue;
        const auto point = Probe(area, [&](Vector2 at) { return Pointers::PressTarget(at) == rect; });
        if (point) targets.push_back({rect, *point});
    }
    return targets;
}

bool TakesAnyTap() {
    const std::vector<Shown> shown = ShownRectangles(true);
    return std::any_of(shown.rbegin(), shown.rend(), [](const Shown& candidate) {
        return std::ranges::any_of(candidate.Rectangle->GetParts().Handlers, ActsOnTap) &&
               Probe(candidate.Area, [&](Vector2 at) { return Pointers::PressTarget(at) == candidate.Rectangle; });
    });
}

bool IsVisible(const SceneNode& node) {
    return std::ranges::count(ShownRectangles(), RectTransform::Of(node), &Shown::Rectangle) > 0;
}

std::optional<Rect> SeenArea(const SceneNode& node) {
    const std::vector<Shown> shown = ShownRectangles();
    const auto entry = std::ranges::find(shown, RectTransform::Of(node), &Shown::Rectangle);
    if (entry == shown.end()) return {};
    return entry->Area;
}

bool IsDrawnOver(const SceneNode& upper, const SceneNode& lower) {
    const std::vector<Shown> shown = ShownRectangles();
    const auto above = std::ranges::find(shown, RectTransform::Of(upper), &Shown::Rectangle);
    const auto below = std::ranges::find(shown, RectTransform::Of(lower), &Shown::Rectangle);
    return above != shown.end() && below != shown.end() && above > below;
}

std::vector<Ref<RectTransform>> FindByName(std::string_view name) {
    return Named(ShownRectangles(), name);
}

std::vector<Ref<RectTransform>> FindByText(std::string_view text) {
    return Reading(ShownRectangles(), text);
}

std::optional<Vector2> TapPoint(const SceneNode& node) {
    const std::vector<Shown> shown = ShownRectangles();
    const Ref<RectTransform> rect = RectTransform::Of(node);
    const auto entry = std::ranges::find(shown, rect.Get(), &Shown::Rectangle);
    if (entry == shown.end()) return {};

    const auto landsOn = [&](Vector2 point, bool mayBeInside) {
        const Ref<RectTransform> hit = Pointers::HitTest(point);
        if (!hit) return false;
        if (mayBeInside) return hit->IsChildOf(rect) || (rect->IsChildOf(hit) && !hit->GetParts().Handlers.empty());
        const Ref<RectTransform> target = Pointers::PressTarget(point);
        return target && rect->IsChildOf(target);
    };
    // A card's own surface is preferred to a button that lies on it.
    const auto own = Probe(entry->Area, [&](Vector2 point) { return landsOn(point, false); });
    return own ? own : Probe(entry->Area, [&](Vector2 point) { return landsOn(point, true); });
}

std::vector<Ref<RectTransform>> FindByNameOrText(std::string_view nameOrText) {
    // One look at the interface serves both searches: asked after every frame, as a player waits for a window, two
    // walks through a crowded battle's bars and numbers took half a millisecond.
    const std::vector<Shown> shown = ShownRectangles();
    auto named = Named(shown, nameOrText);
    return named.empty() ? Reading(shown, nameOrText) : named;
}

std::optional<Vector2> TapPointFor(std::string_view nameOrText) {
    std::optional<Vector2> inert;
    for (const auto& match : FindByNameOrText(nameOrText)) {
        const auto point = TapPoint(*match);
        if (!point) continue;
        const Ref<RectTransform> target = Pointers::PressTarget(*point);
        if (target && std::ranges::any_of(target->GetParts().Handlers, ActsOnTap)) return point;
        if (!inert) inert = point;
    }
    return inert;
}

bool IsHeldAt(Vector2 screenPoint) {
    const Ref<RectTransform> target = Pointers::PressTarget(screenPoint);
    return target && CanvasGroup::HoldsTouchesOf(*target);
}

std::string Dump() {
    std::string lines;
    for (const VisibleLabel& label : VisibleLabels()) {
        lines += "label  \"" + OnOneLine(label.Text) + "\"  " + label.Source->GetName() +
                 (label.Overflows ? "  OVERFLOWS\n" : "\n");
    }
    for (const TapTarget& target : TapTargets()) {
        const auto caption = target.Target->FindInChildren<Label>();
        lines += "button " + target.Target->GetTransform()->GetPath();
        lines += caption ? "  \"" + OnOneLine(caption->GetPlainText()) + "\"\n" : "\n";
    }
    return lines;
}

}  // namespace Quorvel::Inspector
