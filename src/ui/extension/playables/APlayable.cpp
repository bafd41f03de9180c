#include "ui/extension/playables/APlayable.h"

#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {
namespace {

OrderedSet<Ref<APlayable>>& registered = *new OrderedSet<Ref<APlayable>>;

Ref<APlayable> FirstOf(const std::vector<Ref<APlayable>>& playables) {
    return playables.empty() ? nullptr : playables.front();
}

/// The first of the object's own of that name, found in place: a window's cards and panels show, hide and play by the
/// dozen.
Ref<APlayable> FirstOwn(const SceneObject& object, std::string_view name) {
    for (const Ref<Component>& component : object.GetAllComponents()) {
        if (auto playable = As<APlayable>(component); playable && playable->Id() == name) return playable;
    }
    return nullptr;
}

}  // namespace

void PlayableRef::Describe(TypeBuilder<PlayableRef> type) {
    type.Fields(FIELD(Playable), FIELD(PlayableId));
}

Ref<APlayable> PlayableRef::GetPlayable() const {
    if (Playable && !PlayableId.empty())
        Log::Error("PlayableRef has both PlayableId and Playable set. Using Playable.");
    return Playable || PlayableId.empty() ? Playable : PlayableRegister::GetFirst(PlayableId);
}

void APlayable::Describe(TypeBuilder<APlayable> type) {
    type.Base<Behaviour>().Fields(FIELD(id), FIELD(playOnEnable), FIELD(supportCancel), FIELD(nextPlayable),
                                  FIELD(nextPlayableRef), FIELD(EnableAction));
}

Ref<APlayable> APlayable::GetFirst(std::string_view name, const Ref<SceneObject>& object) {
    return PlayableRegister::GetFirst(name, object);
}

Task<> APlayable::PlayFirst(std::string_view name, const Ref<SceneObject>& object) {
    if (const auto playable = object ? FirstOwn(*object, name) : nullptr) return playable->Play();
    Log::Error(Format("No playable with name {0} found on {1}", std::string(name),
                      SceneObjectExtensions::GetHierarchyPath(object)));
    return CompletedTask();
}

Task<> APlayable::Play(Boxed parameter, CancellationToken parentToken) {
    Stop();
    if (supportCancel) cancellationTokenSource = CancellationTokenSource::Linked({parentToken});
    const auto source = cancellationTokenSource;
    isPlaying = true;

    const auto outcome = co_await Try(PlayWithFollowUps(parameter, source ? source->Token() : CancellationToken()));
    // A run that was replaced while it waited for a follow-up leaves the state to its successor.
    if (!cancellationTokenSource || cancellationTokenSource == source) {
        cancellationTokenSource.reset();
        isPlaying = false;
    }
    if (outcome.IsFaulted()) outcome.ThrowIfFailed();
    if (outcome.IsCanceled() && Log::IsDebugEnabled() && !IsDestroyed())
        Log::Debug("Playable " + GetName() + " was cancelled");
}

Task<> APlayable::PlayWithFollowUps(Boxed parameter, CancellationToken token) {
    GetSceneObject()->SetActive(true);
    co_await OnPlay(parameter, token);
    if (nextPlayable) co_await nextPlayable->Play();
    if (const auto next = nextPlayableRef.GetPlayable()) co_await next->Play();
}

void APlayable::Stop() {
    if (const auto source = std::exchange(cancellationTokenSource, std::nullopt)) source->Cancel();
}

bool APlayable::OnMessage(std::string_view name, std::string_view) {
    if (name == "Play") PlayAndForget();
    if (name == "Stop") Stop();
    return name == "Play" || name == "Stop";
}

void APlayable::OnCreated() {
    registered.Add(this);
    OnAwake();
}

void APlayable::OnEnabled() {
    InvokeActions(EnableAction);
    if (playOnEnable) PlayAndForget();
}

void APlayable::OnDestroyed() {
    if (Log::IsDebugEnabled()) Log::Debug("Destroying playable " + GetName());
    registered.Remove(this);
}

Ref<APlayable> PlayableRegister::GetFirst(std::string_view name, const Ref<SceneObject>& object) {
    return object ? FirstOwn(*object, name) : FirstOf(GetAllPlayablesWithName(name));
}

Task<> PlayableRegister::PlayFirst(std::string_view name, const Ref<SceneObject>& object, Boxed parameter) {
    if (const auto playable = GetFirst(name, object)) return playable->Play(std::move(parameter));
    Log::Error("Playable with name: " + std::string(name) + " on gameObject: " + (object ? object->GetName() : "any") +
               " no found");
    return CompletedTask();
}

std::vector<Ref<APlayable>> PlayableRegister::GetAllPlayablesWithName(std::string_view name,
                                                                      const Ref<SceneObject>& object) {
    std::vector<Ref<APlayable>> found;
    for (const Ref<APlayable>& playable : registered) {
        if (playable && playable->Id() == name && (!object || object == playable->GetSceneObject()))
            found.push_back(playable);
    }
    return found;
}

std::vector<Ref<APlayable>> PlayableRegister::GetAllPlayablesOnSceneObject(const Ref<SceneObject>& object,
                                                                           std::optional<std::string_view> name) {
    if (!object) return {};
    auto found = object->GetComponents<APlayable>();
    if (name) std::erase_if(found, [&](const Ref<APlayable>& playable) { return playable->Id() != *name; });
    return found;
}

Task<> Extensions::SetActiveAsync(Ref<SceneObject> object, bool isActive) {
    if (const auto playable = FirstOwn(*object, isActive ? Const::Show : Const::Hide)) co_await playable->Play();
    object->SetActive(isActive);
}

Task<> Extensions::ToTask(Tween tween, CancellationToken token) {
    // The tween's one completion callback is the wait's: one set before no longer runs. The tween itself tells whether
    // it ran to its end, so that any number of waits can share it and none takes memory of its own: the interface
    // starts tweens by the dozen in a battle's frames.
    const Task<> ended = tween.OnComplete(nullptr).ToTask();
    // The registration ends with the frame. The kill ends this frame before it returns, the tween's own handle with
    // it: the callback works on a handle of its own.
    const CancellationRegistration listening = token.Register([&tween] {
        const Tween held = tween;
        held.Rewind();
        held.Kill();
    });
    co_await ended;
    if (!tween.HasCompleted()) throw OperationCanceledException();
}

std::string SceneObjectExtensions::GetHierarchyPath(const Ref<SceneObject>& object) {
    return object ? object->GetTransform()->GetPath() : "";
}

}  // namespace Quorvel
