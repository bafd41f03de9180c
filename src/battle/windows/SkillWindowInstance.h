// The open skill window, as the battle reaches it for a level-up that follows another: the window takes the new record
// in place instead of closing and opening again.
#pragma once

#include "runtime/Object.h"
#include "runtime/Task.h"

namespace Tarnwick {

struct SkillWindowParameters;

class ISkillWindowController : public virtual Object {
public:
    /// Shows a record; `intern` only for the call that the window makes itself while opening.
    virtual Task<> Refresh(Ref<SkillWindowParameters> record, bool intern) = 0;
    virtual bool IsOpening() const = 0;
    virtual bool IsClosing() const = 0;

    /// From the start of its opening to the end of its closing; none otherwise.
    static inline Weak<ISkillWindowController> Instance;
};

}  // namespace Tarnwick
