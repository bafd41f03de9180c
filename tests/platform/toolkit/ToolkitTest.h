// The interface fixture with the kit's buttons reduced to the toolkit's own, as no higher layer is registered here.
#pragma once

#include "platform/assets/Content.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {

class ToolkitTest : public InterfaceTest {
protected:
    ToolkitTest() { UsePlainKit(); }

    /// In canvas units from the lower left corner of the display.
    Rect PlaceOf(std::string_view name) const {
        const Rect pixels = Find(name)->GetScreenRect();
        const auto inUnits = [&](float length) { return Math::Round(length / canvas->GetScaleFactor()); };
        return {inUnits(pixels.x), inUnits(pixels.y), inUnits(pixels.width), inUnits(pixels.height)};
    }
};

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height;
}

}  // namespace Quorvel
