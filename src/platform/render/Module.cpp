/*
 * Connects rendering to the rest of the program: it registers the types, says how models are read,
 * and hangs its work on phases of the frame and on the world pass. The functions are only handed
 * over here and run when their phase, reset or pass comes.
 */
#include "platform/render/Module.h"

#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Ground.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Portraits.h"
#include "platform/render/Ribbons.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/gpu/Context.h"
#include "platform/render/gpu/Frame.h"
#include "platform/render/paint/WorldPainter.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterRender() {
    RegisterTypes<Material, Model, RenderTexture, Camera, Lighting, VirtualCamera, FollowCamera, MixingCamera,
                  CameraBlender, ModelRenderer, BoneSocket, PropScatter, LineRenderer, TrailRenderer, GroundRenderer,
                  GroundDecal>();
    // The reader ignores its first argument, so a model is made from its node alone.
    Assets::AddSource<Model>(
        {.Folder = "models", .Read = [](const std::string&, const ContentNode& node) { return Model::Read(node); }});

    FrameLoop::SetHook(FramePhase::Cameras, "virtual cameras", CameraBlender::UpdateAll);
    FrameLoop::SetHook(FramePhase::Particles, "trails", TrailRenderer::RecordAll);
    FrameLoop::SetHook(FramePhase::End, "render textures", Camera::FilmTargets);
    FrameLoop::SetResetHook("portraits", ForgetPortraits);
    Gpu::SetPass(Gpu::Pass::World, WorldPainter::PaintMainCamera);
}

void PrepareWorldPass() {
    // Without a graphics context the call does nothing.
    if (Gpu::HasContext()) WorldPainter::Prepare();
}

}  // namespace Quorvel
