// Virtual cameras say where the real one might stand. The CameraBlender on the real one carries it to whichever was
// enabled last.
#pragma once

#include <optional>

#include "platform/scene/Transform.h"

namespace Quorvel {

struct CameraShot {
    static CameraShot Mix(const CameraShot& from, const CameraShot& to, float share);

    Vector3 Position;
    Quaternion Rotation;
    float FieldOfView = 30;
};

/// Stands where its object is. It competes while it is enabled, unless it is a child of a mixing camera.
class VirtualCamera : public Component {
public:
    static void Describe(TypeBuilder<VirtualCamera> type);

    /// The shot of this step; asked once a step.
    virtual CameraShot Aim(float deltaTime);

    float FieldOfView = 30;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Looks at a target from fixed angles.
class FollowCamera final : public VirtualCamera {
public:
    static void Describe(TypeBuilder<FollowCamera> type);

    CameraShot Aim(float deltaTime) override;

    Ref<Transform> Target;
    float Distance = 50;
    /// Pitch, yaw and roll in degrees.
    Vector3 Angles{48, 0, 0};
    /// From the target to the point in the middle of the picture.
    Vector3 Offset;
    /// The seconds in which it makes up about two thirds of its lag; 0 sticks to the target.
    float Damping = 0;

private:
    Vector3 focus;
    int lastFrame = -2;
};

/// The weighted mean of the virtual cameras on its direct children. Each weighs 1 until told otherwise.
class MixingCamera final : public VirtualCamera {
public:
    static void Describe(TypeBuilder<MixingCamera> type);

    CameraShot Aim(float deltaTime) override;

    float GetWeight(int childIndex) const;
    void SetWeight(int childIndex, float weight);
    void SetWeight(const Ref<VirtualCamera>& child, float weight);

private:
    std::vector<float> weights;
};

/// Sits beside a Camera. It cuts to a virtual camera that follows a step without any, and otherwise blends.
class CameraBlender final : public Component {
public:
    static void Describe(TypeBuilder<CameraBlender> type);

    /// The frame loop calls it after the late updates.
    static void UpdateAll();

    Ref<VirtualCamera> GetLiveCamera() const { return live.Lock(); }
    /// The whole length of the running blend, in seconds; none between blends.
    std::optional<float> GetActiveBlendDuration() const;

    float BlendSeconds = 1;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Update();

    Weak<VirtualCamera> live;
    /// The camera being left, which goes on following; none when a blend was interrupted, and `origin` is frozen.
    Weak<VirtualCamera> leaving;
    CameraShot origin;
    CameraShot current;
    std::optional<float> blendTime;
};

}  // namespace Quorvel
