// The interfaces under which the gates runner's systems and views find each other. Each system's own file holds its
// class; these are what the others may call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "minigames/gates/StageData.h"
#include "platform/math/Vector.h"

namespace Quorvel {
// Forward declarations are enough, as these classes appear below only as the target of a Ref in a
// signature.
class Camera;
class Canvas;
class SceneObject;
class Transform;
}  // namespace Quorvel

namespace Tarnwick::Gates {

// The interfaces inherit virtually from here and from Object, so a class that implements several
// of them still has one Object base, and a Ref to one interface can be cast to another.
class IBaseView : public virtual Object {
public:
    // Must stay the same for as long as anything is kept under it: GateView asks the canvas for
    // its label by this id and later gives the label up by the same id.
    virtual int32_t ID() const = 0;
    virtual void ClearView() = 0;
};

class IBasePoolableView : public virtual IBaseView {
public:
    // May be null: the path's scrolling skips a segment that has no object, so it neither moves
    // nor comes round.
    virtual Ref<SceneObject> ViewObject() const = 0;
};

class ISegmentView : public virtual IBasePoolableView {
public:
    virtual const std::string& Key() const = 0;
    // False keeps a segment in its place in the line after it has passed behind the crowd. It also
    // changes what happens to the others: while such a segment is in the line, those that come
    // round are parked empty and not refilled.
    virtual bool IsRecyclable() const = 0;
    // Comes before any RecycleView, which takes no arguments and fills the segment from what was
    // handed over here. Actions are matched to gates or traps by their index in the list.
    virtual void CreateView(const std::string& key, const std::vector<Ref<SegmentActionModel>>& actions) = 0;
    virtual void RecycleView() = 0;
};

class IGateTrigger : public virtual Object {
public:
    // The callback is how the gate learns that it was passed: GateView uses it to drop its label
    // and switch its renderer off. A new call goes out each time the gate is filled.
    virtual void UpdateTrigger(int32_t segmentId, SegmentOperation operation, int32_t value,
                               std::function<void()> onPassed) = 0;
};

class IGateView : public virtual IBasePoolableView {
public:
    // Every gate of a segment gets the same segmentId, the id of the segment's view and not of the
    // gate, so gates side by side can be told to belong together.
    virtual void UpateView(int32_t segmentId, SegmentOperation operation, int32_t value) = 0;
};

class IGateUIView : public virtual IBasePoolableView {
public:
    virtual const std::string& Value() const = 0;
    // GateView passes its own scene object as the parent, and a text already made from the
    // operation and its value.
    virtual void UpdateView(const std::string& value, const Ref<SceneObject>& parent) = 0;
};

class IToastView : public virtual IBasePoolableView {
public:
    virtual void Show(const std::string& text, Vector3 position) = 0;
};

class IBaseMatchEndView : public virtual IBaseView {
public:
    virtual void UpdateView(int32_t value) = 0;
};

/// One formation slot of the crowd.
class SwarmUnitPosition final : public Object {
public:
    SwarmUnitPosition(int32_t index, float radius, Vector3 position, bool isAvailable);

    int32_t ID() const { return id; }
    int32_t Index() const { return index; }
    float Radius() const { return radius; }
    Vector3 Position() const { return position; }
    bool IsAvailable() const { return isAvailable; }
    // The one setter of a slot: its index, radius and position have none, so a different place in
    // the formation means a different slot object.
    void SetIsAvailable(bool value) { isAvailable = value; }
    std::string ToString() const;

private:
    int32_t index;
    float radius;
    Vector3 position;
    bool isAvailable;
    int32_t id;
};

class IMinionView : public virtual IBasePoolableView {
public:
    virtual Ref<SwarmUnitPosition> SwarmPosition() const = 0;
    virtual void UpdateView(const Ref<SwarmUnitPosition>& slot) = 0;
    virtual void UpdateSwarmPosition(const Ref<SwarmUnitPosition>& slot) = 0;
    virtual void ReshuffleSwarmPosition(const Ref<SwarmUnitPosition>& slot) = 0;
    virtual void DestroyView() = 0;
    virtual void PlayMoveAnimation() = 0;
    virtual void Stop() = 0;
};

// Value can be larger than the number of Views, because minions that are only counted have no
// view. Code that needs the size of the crowd must not count the views.
class ISwarmSystem : public virtual ISystem {
public:
    /// The crowd: minions with a view and those only counted.
    virtual int32_t Value() const = 0;
    /// Front of the crowd first.
    virtual std::vector<Ref<IMinionView>> Views() const = 0;
};

class IEnemyView : public virtual IBasePoolableView {
public:
    virtual void UpdateView(const Ref<Transform>& parent, Vector3 localPosition) = 0;
    virtual void DestroyView() = 0;
};

class IEnemySystem : public virtual Object {
public:
    virtual int32_t Count(int32_t groupId) const = 0;
    virtual void Add(int32_t groupId, const Ref<IEnemyView>& view) = 0;
    virtual void AddVirtual(int32_t groupId) = 0;
};

class IBattleSystem : public virtual Object {
public:
    /// Settles the fight at once, one minion for one enemy, and plays the losses out over 0.7 s.
    virtual void Battle(int32_t groupId, int32_t minions, int32_t enemies) = 0;
};

class IEnemySwarmSubSystem : public virtual Object {
public:
    virtual void UpdateView(int32_t count) = 0;
};

// The longer overload also names the object to follow; the shorter one takes a new text alone.
class IEnemiesCountUIView : public virtual IBasePoolableView {
public:
    virtual void UpdateView(const std::string& text, const Ref<SceneObject>& follow) = 0;
    virtual void UpdateView(const std::string& text) = 0;
};

class ICanvasSystem : public virtual Object {
public:
    virtual Ref<Canvas> GetCanvas() const = 0;
    /// The view arrives through the callback, or none.
    template <class T>
    void TryCreateOrGetView(int32_t id, std::string_view key, const std::function<void(Ref<T>)>& callback) {
        // The wrapping lambda refers to the caller's callback and does not copy it, so it is valid
        // only until this call returns: an implementation has to run it before returning and must
        // not store it. A view that is not a T reaches the callback as null, through As.
        TryCreateOrGetViewOf(
            id, key, [&](const Ref<Object>& view) { callback(As<T>(view)); },
            [](const Ref<SceneObject>& object) -> Ref<Object> { return FindOn<T>(object); });
    }
    virtual void TryDestroyView(int32_t id) = 0;
    virtual void ShowToast(const std::string& text, Vector3 position) = 0;

protected:
    // Takes the type test as a function, so that the search itself needs no template and can be
    // written once for all view types.
    static Ref<Object> FindOnObject(const Ref<SceneObject>& object, const std::function<bool(Object*)>& fits);
    template <class T>
    static Ref<Object> FindOn(const Ref<SceneObject>& object) {
        // The cast has to be dynamic: the view interfaces have Object as a virtual base, and a
        // static_cast cannot go from a virtual base down to a derived class.
        return FindOnObject(object, [](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; });
    }
    // A virtual method cannot be a template, so the view type is erased here: find looks for the
    // wanted view on an object, and callback receives it as a plain Object.
    virtual void TryCreateOrGetViewOf(int32_t id, std::string_view key,
                                      const std::function<void(const Ref<Object>&)>& callback,
                                      const std::function<Ref<Object>(const Ref<SceneObject>&)>& find) = 0;
};

class ICameraSystem : public virtual Object {
public:
    virtual Ref<Camera> GetCamera() const = 0;
    virtual Ref<Transform> Anchor() const = 0;
};

class IPlayerMovementSystem : public virtual Object {
public:
    virtual bool IsEnabled() const = 0;
    virtual Ref<SceneObject> Target() const = 0;
    virtual void SetEnable(bool value) = 0;
    virtual void Init(float speed) = 0;
    virtual void UpdateSpeed(float speed) = 0;
};

class ISimpleInputSystem : public virtual Object {
public:
    virtual Vector3 Position() const = 0;
};

class IHowToPlaySystem : public virtual Object {
public:
    virtual void SetActive(bool active) = 0;
};

// These interfaces declare no methods and serve as the type a system is looked up by. Whoever
// needs more casts the result to the concrete class, as the finish segment does to reach
// GameEndSystem.
class IPathSystem : public virtual Object {};
class IJumpSystem : public virtual Object {};
class ISplashVFXSystem : public virtual Object {};
class IGameEndSystem : public virtual Object {};
class IMiniGameProgressSystem : public virtual Object {};
class IPlayerAnimationSystem : public virtual Object {};

}  // namespace Tarnwick::Gates
