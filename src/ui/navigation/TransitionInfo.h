// Travels with every step of one transition: where it comes from, where it leads, and the data for the target.
#pragma once

#include <optional>
#include <set>

#include "runtime/Boxed.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {

class TransitionInfo final : public Object {
public:
    TransitionInfo(std::string source, std::string target, Boxed data)
        : SourceState(std::move(source)), TargetState(std::move(target)), transitionData(std::move(data)) {}

    /// A Ref for a class derived from Object, else an optional; none when the data is of another type.
    template <class T>
    auto GetData() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            return As<T>(transitionData.AsObject());
        } else {
            const T* value = transitionData.TryGet<T>();
            return value ? std::optional<T>(*value) : std::nullopt;
        }
    }
    const Boxed& Data() const { return transitionData; }
    void SetData(Boxed data) { transitionData = std::move(data); }

    void SetToken(std::string token) { tokens.insert(std::move(token)); }
    bool Contains(const std::string& token) const { return tokens.contains(token); }

    /// Registered names. The source is empty at start-up.
    std::string SourceState;
    std::string TargetState;
    /// True on a return to the last checkpoint.
    bool IsCheckpoint = false;

private:
    Boxed transitionData;
    std::set<std::string> tokens;
};

}  // namespace Quorvel
