// Named animations on interface objects. Screens do not drive tweens for these: they ask for the playable "show" of an
// object and await it. Main thread only.
#pragma once

#include <optional>

#include "platform/scene/ActionList.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include "runtime/Boxed.h"

namespace Quorvel {

class APlayable;

/// The names of an object's playables for appearing and disappearing.
namespace Const {
inline constexpr const char* Show = "show";
inline constexpr const char* Hide = "hide";
}  // namespace Const

/// A playable by object, or by the name that it has anywhere in the scene.
struct PlayableRef {
    static void Describe(TypeBuilder<PlayableRef> type);

    Ref<APlayable> GetPlayable() const;

    Ref<APlayable> Playable;
    std::string PlayableId;
};

class APlayable : public Behaviour {
public:
    static void Describe(TypeBuilder<APlayable> type);

    /// On that very object or, with none, anywhere.
    static Ref<APlayable> GetFirst(std::string_view name, const Ref<SceneObject>& object = nullptr);
    /// Logs an error when the object has no playable of that name.
    static Task<> PlayFirst(std::string_view name, const Ref<SceneObject>& object);

    /// Activates its object, plays, and then plays its follow-ups. A run that is cancelled ends normally. Only with
    /// `supportCancel` can the token, Stop or the next Play cancel it.
    Task<> Play(Boxed parameter = {}, CancellationToken parentToken = {});
    void PlayAndForget() { Play().Forget(); }
    void Stop();

    /// Its object's name, unless the template gives it one.
    const std::string& Id() const { return id.empty() ? GetName() : id; }
    bool IsPlaying() const { return isPlaying; }

    /// "Play" and "Stop", for action lists and clip events.
    bool OnMessage(std::string_view name, std::string_view argument) override;

protected:
    /// Ends as cancelled when the token is.
    virtual Task<> OnPlay(Boxed parameter, CancellationToken token) = 0;
    virtual void OnAwake() {}

    void OnCreated() final;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    Task<> PlayWithFollowUps(Boxed parameter, CancellationToken token);

    std::string id;
    bool playOnEnable = false;
    bool supportCancel = false;
    Ref<APlayable> nextPlayable;
    PlayableRef nextPlayableRef;
    ActionList EnableAction;

    std::optional<CancellationTokenSource> cancellationTokenSource;
    bool isPlaying = false;
};

/// Knows every playable whose object has been active, in that order. An empty object stands for anywhere.
namespace PlayableRegister {
/// With an object, it also finds one that was never active.
Ref<APlayable> GetFirst(std::string_view name, const Ref<SceneObject>& object = nullptr);
Task<> PlayFirst(std::string_view name, const Ref<SceneObject>& object = nullptr, Boxed parameter = {});
std::vector<Ref<APlayable>> GetAllPlayablesWithName(std::string_view name, const Ref<SceneObject>& object = nullptr);
/// In component order; with no name, all of them.
std::vector<Ref<APlayable>> GetAllPlayablesOnSceneObject(const Ref<SceneObject>& object,
                                                         std::optional<std::string_view> name = {});
}  // namespace PlayableRegister

namespace Extensions {
/// Plays the object's "show" or "hide", if it has one, and then switches the object.
Task<> SetActiveAsync(Ref<SceneObject> object, bool isActive);
/// Ends as cancelled when the tween is killed. The token rewinds and kills it. Replaces the tween's OnComplete.
Task<> ToTask(Tween tween, CancellationToken token = {});

inline void SetZeroScale(Transform& transform) {
    transform.SetLocalScale(Vector3::Zero);
}
inline void SetZeroLocalPosition(Transform& transform) {
    transform.SetLocalPosition(Vector3::Zero);
}
}  // namespace Extensions

namespace SceneObjectExtensions {
/// Empty for none.
std::string GetHierarchyPath(const Ref<SceneObject>& object);
}  // namespace SceneObjectExtensions

}  // namespace Quorvel
