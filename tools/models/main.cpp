// Draws models, their clips or a template into a picture, for whoever is authoring them.

#include "Sheet.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Module.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/assets/Module.h"
#include "platform/particles/Module.h"
#include "platform/render/Camera.h"
#include "platform/render/Ground.h"
#include "platform/render/Module.h"
#include "platform/render/Portraits.h"
#include "platform/render/gpu/Frame.h"
#include "platform/render/model/ModelShape.h"
#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Scheduler.h"

using namespace Quorvel;

namespace {

using Arguments = std::span<const std::string>;

// Printed, with exit code 2, when the first argument does not end in .png or when Draw recognises
// no mode.
constexpr const char* Usage =
    "usage: tarnwick-models OUT.png [MODEL | FILE]...\n"
    "       tarnwick-models OUT.png --clips MODEL CONTROLLER [STATE]...\n"
    "       tarnwick-models OUT.png --scene TEMPLATE [SECONDS]\n";

constexpr float BattlePitch = 48;
constexpr float BattlePixelsPerMetre = 36;

// A missing asset becomes an exception, which main prints before it returns 1. Callers can
// therefore use the result without a check for null.
template <class T>
Ref<T> Require(const std::string& key) {
    if (const auto asset = Assets::Load<T>(key)) return asset;
    throw std::runtime_error("There is nothing of that kind named " + key + ".");
}

// The film takes its size from the view's pixels. An empty pose leaves the model as it is built,
// which the model sheet uses; the clip sheet passes one pose entry for each bone.
Bitmap Photograph(const Model& model, const Viewpoint& view, std::span<const BonePose> pose = {}) {
    RenderTexture film(static_cast<int>(view.Pixels.x), static_cast<int>(view.Pixels.y));
    WorldPicture& picture = film.NextPicture();
    picture.Begin(view, StudioLight(view), Color::Clear);
    picture.AddModel(model, {}, pose, {}, 1);
    if (auto photograph = film.ReadBack()) return *photograph;
    throw std::runtime_error("OpenGL ES 3.0 is not available.");
}

/// A name stands for a model, or for all those in content/models/NAME.yaml; no names stand for every model.
std::vector<Ref<Model>> ChooseModels(Arguments names) {
    std::vector<std::string> keys = names.empty() ? Assets::Keys<Model>() : std::vector<std::string>();
    for (const std::string& name : names) {
        // Without such a file the name itself is taken as a key. With one, each top-level heading
        // is parsed and its name becomes a key.
        const ContentNode file = Content::ReadFile("models/" + name + ".yaml");
        if (file.IsNull()) keys.push_back(name);
        for (const auto& entry : file.Entries()) keys.push_back(Heading::Parse(entry.first.Text()).Name);
    }
    std::vector<Ref<Model>> models;
    for (const std::string& key : keys) {
        // An unknown key throws, while a known model without parts is passed over and takes no
        // cell.
        if (const auto model = Require<Model>(key); model->HasParts()) models.push_back(model);
    }
    return models;
}

/// Each model large, from behind, and as small as a battle shows it, with its triangles at that size.
Bitmap ModelSheet(Arguments names) {
    const auto models = ChooseModels(names);
    Sheet sheet(4, static_cast<int>(models.size()), {384, 256});
    for (int cell = 0; const auto& model : models) {
        Viewpoint inBattle = FrameModel(*model, {128, 128}, BattlePitch, 20);
        // The fitted size is replaced, so that all models appear at one scale: 128 pixels at 36
        // per metre show about 3.56 m, and half of that is 64 / 36, about 1.78.
        inBattle.OrthographicSize = 64 / BattlePixelsPerMetre;
        sheet.Paste(cell, Photograph(*model, FrameModel(*model, {256, 256})));
        // A cell of 384 by 256 holds a square of 256 on the left and two of 128 on the right, the
        // view from behind above and the battle's view below.
        sheet.Paste(cell, Photograph(*model, FrameModel(*model, {128, 128}, BattlePitch, 140)), {256, 128});
        sheet.Paste(cell, Photograph(*model, inBattle), {256, 0});
        const size_t triangles = model->BuildMesh(BattlePixelsPerMetre).Indices.size() / 3;
        // The caption comes after the pictures so that they do not cover it, and only then does
        // the cell number move on.
        sheet.Caption(cell++, fmt::format("{}  {}", model->GetKey(), triangles));
    }
    return sheet.Picture;
}

Bitmap ClipSheet(const Model& model, const AnimatorController& controller, Arguments states) {
    constexpr int Frames = 6;
    auto clips = controller.GetClips();
    // With no states named, clips that move no bones are dropped. Named states are kept whether
    // they move bones or not.
    std::erase_if(clips, [&](const auto& clip) {
        return states.empty() ? clip->BoneTracks.empty() : std::ranges::count(states, clip->Name) == 0;
    });
    Viewpoint view = FrameModel(model, {128, 128}, 18, -55);
    // The frame was fitted to the model without a pose, so it is widened to give moving limbs
    // room.
    view.OrthographicSize *= 1.45f;

    // Twelve columns put two clips side by side. Three clips take 18 cells, so two rows, with the
    // last half row left as background.
    Sheet sheet(2 * Frames, static_cast<int>(clips.size()) * Frames, {128, 128});
    for (int cell = 0; const auto& clip : clips) {
        sheet.Caption(cell, clip->Name);
        // Frames run from 1/6 to 1, so the end of a clip is shown and its very start is not.
        for (int frame = 1; frame <= Frames; ++frame) {
            std::vector<BonePose> pose(model.Bones().size());
            clip->ApplyPose(model, static_cast<float>(frame) / Frames, pose);
            sheet.Paste(cell++, Photograph(model, view, pose));
        }
    }
    return sheet.Picture;
}

/// Adds a ground and a battle's camera where the template has none.
Bitmap SceneShot(const std::string& key, float seconds) {
    // This has to be set before the template is loaded. The program registers only a few modules,
    // and a template may name components from others.
    Content::GetOptions().SkipUnknownComponents = true;
    const auto root = Instantiate(Require<SceneObject>(key));
    // Asked before a ground is added, because the camera's distance below also depends on whether
    // the template brought its own.
    const bool hasGround = static_cast<bool>(root->FindInChildren<GroundRenderer>());
    if (!hasGround) SceneObject::Create("Ground")->AddComponent<GroundRenderer>();
    if (!Camera::Main()) {
        const Quaternion rotation = Quaternion::Euler(BattlePitch, 0, 0);
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // The camera is moved back along its own line of sight, so it looks at the origin. At a
        // distance of 26 and a pitch of 48 degrees it stands about 19.3 up and 17.4 back.
        camera->GetTransform()->SetPositionAndRotation(rotation * Vector3::Back * (hasGround ? 52 : 26), rotation);
    }
    while (FrameTime::UnscaledNow() < seconds) FrameLoop::Step();
    return Gpu::CaptureFrame({540, 960});
}

// No arguments after the picture's name means a sheet of every model. An empty result makes main
// print the usage.
std::optional<Bitmap> Draw(Arguments arguments) {
    if (arguments.empty() || !arguments[0].starts_with('-')) return ModelSheet(arguments);
    // The count includes the flag itself, so three means flag, model and controller. Whatever
    // follows names states.
    if (arguments[0] == "--clips" && arguments.size() >= 3) {
        return ClipSheet(*Require<Model>(arguments[1]), *Require<AnimatorController>(arguments[2]),
                         arguments.subspan(3));
    }
    if (arguments[0] == "--scene" && arguments.size() >= 2) {
        // Text that is not a number makes std::stof throw, which ends in main's handler with exit
        // code 1.
        return SceneShot(arguments[1], arguments.size() > 2 ? std::stof(arguments[2]) : 0.25f);
    }
    return std::nullopt;
}

}  // namespace

int main(int count, char** values) try {
    const std::vector<std::string> arguments(values + 1, values + count);
    const SteppedRun run;
    RegisterAssets();
    RegisterRender();
    RegisterAnimation();
    RegisterParticles();

    const bool namesPicture = !arguments.empty() && arguments[0].ends_with(".png");
    // The span views the vector above, which outlives it. Dropping the first element is valid
    // because namesPicture already implies that there is one.
    const auto picture = namesPicture ? Draw(Arguments(arguments).subspan(1)) : std::nullopt;
    FrameLoop::Quit();
    if (!picture) {
        fmt::print(stderr, "{}", Usage);
        return 2;
    }
    picture->SavePng(arguments[0]);
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
