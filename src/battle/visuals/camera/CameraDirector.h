// The battle's cameras: which named virtual camera is live, and how far the normal one is zoomed out.
#pragma once

#include <array>
#include <string>

#include "battle/visuals/Fwd.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Camera;
struct Viewpoint;
class CameraBlender;
class FollowCamera;
class MixingCamera;
class VirtualCamera;
}  // namespace Quorvel

namespace Tarnwick {

/// The player's choice of zoom, as it is kept in the preferences.
namespace CameraBehaviours {
inline constexpr char PreferenceKey[] = "Settings_Camera";
inline constexpr char Far[] = "Far";
inline constexpr char Close[] = "Close";
inline constexpr char Dynamic[] = "Dynamic";

/// Far until another is chosen.
std::string Stored();
}  // namespace CameraBehaviours

class IVirtualCamera : public virtual Object {
public:
    virtual const std::string& CameraName() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    /// 0 is the closest framing and 1 the farthest.
    virtual float RelativeDistance() const = 0;
    virtual void SetRelativeDistance(float value) = 0;
    virtual void ResetDistance() = 0;
};

/// Sits beside a VirtualCamera, on an object named "Virtual_" and the camera's name.
class AVirtualCamera : public Behaviour, public IVirtualCamera {
public:
    const std::string& CameraName() const final { return GetName(); }
    bool IsActive() const final;
    void SetIsActive(bool active) final;

private:
    /// The camera beside it, found again once it is gone: the director asks which camera is active in every pass.
    VirtualCamera& Camera() const;

    mutable Ref<VirtualCamera> camera;
};

class SingleVirtualCamera final : public AVirtualCamera {
public:
    static void Describe(TypeBuilder<SingleVirtualCamera> type);

    float RelativeDistance() const override;
    void SetRelativeDistance(float value) override;
    void ResetDistance() override;

private:
    void OnCreated() override;

    float minDistance = 0;
    float maxDistance = 1;
    Ref<FollowCamera> camera;
    float defaultDistance = 0;
};

/// Eases between two framings. The close one must be the first child.
class DoubleVirtualCamera final : public AVirtualCamera {
public:
    static void Describe(TypeBuilder<DoubleVirtualCamera> type);

    float RelativeDistance() const override { return targetWeight; }
    void SetRelativeDistance(float value) override { targetWeight = value; }
    void ResetDistance() override;
    /// The share of the far framing in the mix.
    float CurrentWeight() const;
    void SetCurrentWeight(float value);

private:
    void OnCreated() override;
    void OnUpdate() override;

    float blendSpeed = 1;
    bool useManualZoom = false;
    float manualZoom = 0;
    Ref<VirtualCamera> zoomedInCamera;
    Ref<VirtualCamera> zoomedOutCamera;
    Ref<MixingCamera> mixingCamera;
    float targetWeight = 0;
};

class CameraController final : public Component {
public:
    static void Describe(TypeBuilder<CameraController> type);

    /// Both may be none.
    Ref<IVirtualCamera> GetVirtualCamera(const std::string& cameraName) const;
    Ref<IVirtualCamera> GetActiveCamera() const;
    /// Ends when the blend has.
    Task<> ActivateCamera(std::string cameraName, bool noBlend = false);

    Ref<Camera> MainCamera;

private:
    std::vector<Ref<AVirtualCamera>> virtualCameras;
    Ref<CameraBlender> brain;
};

class CameraDirector final : public Component {
public:
    static void Describe(TypeBuilder<CameraDirector> type);

    static constexpr char IntroCamera[] = "IntroCamera";
    static constexpr char NormalCamera[] = "NormalCamera";
    static constexpr char BossCamera[] = "BossCamera";
    static constexpr char OutroCamera[] = "OutroCamera";

    /// Reads the player's choice; once for each battle.
    void Initialize() { cameraBehaviour = CameraBehaviours::Stored(); }
    void UpdateNumberOfEnemies(int32_t enemyCount, int32_t waveIndex);
    Task<> ActivateCamera(std::string cameraName, bool noBlend = false, float delay = 0);
    Task<> PlayStageIntroduction();
    bool IsPointVisibleByCamera(Vector3 point) const;
    /// Where the screen, less its edges that the HUD covers or that would cut a unit's body off, meets the level
    /// ground at that height: its corners clockwise from the lower left, in x and z. False without a main camera, or
    /// when some corner looks above the horizon.
    bool GroundInView(float height, std::array<Vector2, 4>& corners) const;
    /// The same, as that view sees it.
    static bool GroundInView(const Viewpoint& view, float height, std::array<Vector2, 4>& corners);

private:
    void OnCreated() override;
    void ApplyDynamicZoom(int32_t enemyCount, int32_t waveIndex);
    void ApplyFarZoom();
    void ApplyCloseZoom();

    Ref<CameraController> cameraController;
    /// The counts at which the dynamic zoom is fully in and fully out.
    int32_t minEnemiesDynamicZoom = 0;
    int32_t maxEnemiesDynamicZoom = 1;
    bool disableBackDynamicZoomingIn = false;

    Ref<IVirtualCamera> normalVirtualCamera;
    std::string cameraBehaviour = CameraBehaviours::Far;
};

/// Puts its object where a definition says.
class CameraSetter final : public Behaviour {
public:
    static void Describe(TypeBuilder<CameraSetter> type);

private:
    void OnStart() override;

    CameraDefinition cameraConfig;
};

/// Marks the root of an arena.
class BattleEnvironment final : public Component {};

}  // namespace Tarnwick
