// Behaviours that endlessly turn, scale or fade the object they sit on. The manual ones move only when their owner
// calls UpdateMe.
#pragma once

#include "battle/visuals/Fwd.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {
class Camera;
}

namespace Tarnwick {

/// Points its object's forward axis straight away from the camera.
class BillboardManual : public Behaviour {
public:
    void UpdateMe();
    /// Rests while there is nothing to see: no renderer of its own and no active child.
    void RefreshActivity();

private:
    Ref<Camera> mainCamera;
    bool shouldBillboard = true;
};

class Billboard final : public BillboardManual {
    void OnLateUpdate() override { UpdateMe(); }
};

/// Grows by a factor over one period, and shrinks back over the next.
class PulsateManual : public Behaviour {
public:
    static void Describe(TypeBuilder<PulsateManual> type);

    void UpdateMe();

private:
    void OnCreated() override { baseScale = GetTransform()->GetLocalScale(); }

    float scaleAmount = 1.1f;
    float period = 0.5f;
    Vector3 baseScale;
    float time = 0;
};

class Pulsate final : public PulsateManual {
    void OnLateUpdate() override { UpdateMe(); }
};

/// Tilts at random, step by step, never as far as maxTilt degrees from where it began.
class Wiggle final : public Behaviour {
public:
    static void Describe(TypeBuilder<Wiggle> type);

private:
    void OnStart() override { baseRotation = GetTransform()->GetLocalRotation(); }
    void OnUpdate() override;
    static float GetNextRandomFloat(float border);

    float tiltPerStep = 0;
    float maxTilt = 0;
    /// Seconds between steps; 0 for one in every frame.
    float updateTime = 0;
    Quaternion baseRotation;
    float time = 0;
};

/// Spins about the world's upright axis, from a heading of 0.
class Rotate final : public Behaviour {
public:
    static void Describe(TypeBuilder<Rotate> type);

private:
    void OnUpdate() override;

    /// Degrees a second.
    float rotationSpeed = 0;
    float lastRotation = 0;
};

/// Fades a renderer to an opacity and back.
class MaterialPulsate final : public Behaviour {
public:
    static void Describe(TypeBuilder<MaterialPulsate> type);

private:
    void OnStart() override;

    Ref<Renderer> targetRenderer;
    float endValue = 0;
    float duration = 1;
};

}  // namespace Tarnwick
