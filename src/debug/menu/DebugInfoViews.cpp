/*
 * Turns the state of the running process into text blocks for a label. OnShow calls UpdateView,
 * which asks the subclass for its BuildText and puts the result into infoLabel; the button then
 * copies whatever the label holds. The subclasses gather their facts through the local Lines
 * builder from registered services, from the scene, device and graphics layers, and from the
 * kernel. An exception derived from std::exception that leaves BuildText ends in the log and goes
 * no further than UpdateView.
 */
#include "debug/menu/DebugInfoViews.h"

#include <unistd.h>

#include <fstream>
#include <thread>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/InstanceProvider.h"
#include "framework/core/Principal.h"
#include "framework/core/modules/Module.h"
#include "framework/logging/Log.h"
#include "platform/device/Device.h"
#include "platform/render/gpu/Context.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/toolkit/Button.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

constexpr std::string_view Dashes = "-------------------------------";

/// Lines of "label: value" or "label {0}", and blank lines.
class Lines {
public:
    // Adds one line in either of two ways. Fact("Flags: {0}", 3) gives "Flags: 3", and
    // Fact("Country: ", "DE") gives "Country: DE"; both end with a newline.
    template <class T>
    Lines& Fact(std::string_view label, const T& value) {
        // Just the exact text {0} selects the first form, so a label with {0:x} or {1} would be
        // printed as it stands with the value after it.
        if (label.find("{0}") != std::string_view::npos) {
            text += Format(label, value);
        } else {
            text += std::string(label) + Format("{0}", value);
        }
        text += '\n';
        return *this;
    }
    Lines& Line(std::string_view line) {
        text += std::string(line) + '\n';
        return *this;
    }
    Lines& Blank() { return Line(""); }
    Lines& Heading(std::string_view heading) { return Line(Dashes).Line(heading).Line(Dashes); }

    std::string text;
};

/// The process's private memory, from the kernel; none where it cannot be read.
std::optional<int64_t> PrivateMemoryBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("RssAnon:")) continue;
        // The prefix is 8 characters long, so substr(8) leaves the number and its unit. stoll
        // skips the blanks before the digits and stops at the unit: "RssAnon:    2048 kB" gives
        // 2048, and 2048 * 1024 is 2097152 bytes.
        return std::stoll(line.substr(8)) * 1024;
    }
    return std::nullopt;
}

}  // namespace

void BaseDebugInfoView::Describe(TypeBuilder<BaseDebugInfoView> type) {
    type.Base<BaseDebugSectionView>().Fields(FIELD(infoLabel), FIELD(button));
}

// The text is rebuilt before Activate, so that the section does not first appear with the facts of
// an earlier showing.
void BaseDebugInfoView::OnShow() {
    UpdateView();
    if (button) {
        // OnHide leaves the handler in place, so a second showing would add another one and a
        // single click would then copy twice. Removing this object's handlers first keeps it at
        // one.
        button->Clicked.RemoveAll(this);
        button->Clicked.Add(this, [this] {
            if (infoLabel) infoLabel->CopyToClipboard();
        });
    }
    Activate();
}

// Undoes what OnShow set up: the label loses its text and the button its handler, which holds a
// plain pointer to this view and must not outlive it.
void BaseDebugInfoView::OnClear() {
    if (infoLabel) infoLabel->SetText("");
    if (button) button->Clicked.RemoveAll(this);
}

void BaseDebugInfoView::UpdateView() {
    try {
        // The block is complete before the label is touched. When BuildText throws, the label
        // keeps the text it had, and no half-built block is shown.
        std::string text = BuildText();
        if (infoLabel) infoLabel->SetText(std::move(text));
    } catch (const std::exception& error) {
        // Under the section's own class: a missing service shows which of the three asked for it.
        Log::Error(error, {}, {}, {}, LogSite{"UpdateView", TypeOf(*this).Name().c_str()});
    }
}

void DebugApplicationInfoView::Describe(TypeBuilder<DebugApplicationInfoView> type) {
    type.Base<BaseDebugInfoView>();
}

// Joins up to three blocks, each left out when its own lookup gives no object. A call that throws
// ends the whole text, because the lines gathered so far are lost with the local Lines.
std::string DebugApplicationInfoView::BuildText() {
    Lines lines;
    if (const auto application = InstanceProvider::Get<IApplication>()) {
        lines.Heading("|<b>Application</b>                 |")
            .Fact("Status: {0}", application->Status())
            .Fact("Flags: {0}", application->Flags())
            .Blank();
        if (!application->Modules().empty()) lines.Heading("|<b>Modules</b>                     |").Blank();
        for (const auto& module : application->Modules()) {
            if (!module) continue;
            // The setup may be null. The five lines of the module then still appear, with empty
            // values for all but the key, so the layout does not change. With setup key "shop" and
            // stage "live" the third line reads "Module stage: shop-live".
            const auto setup = module->Setup();
            lines.Fact("Key: ", module->Key())
                .Fact("Setup: {0}", setup ? TypeOf(*setup).FullName() : std::string())
                .Fact("Module stage: {0}", setup ? setup->Key() + "-" + setup->Stage() : std::string())
                .Fact("Module.Key: ", setup ? setup->Key() : std::string())
                .Fact("Module.Stage: ", setup ? setup->Stage() : std::string())
                .Blank();
        }
    }
    if (const auto context = InstanceProvider::Get<IGameContext>()) {
        lines.Heading("|<b>Game Context</b>                |")
            .Blank()
            .Fact("Client verstion: ", context->ClientVersion())
            .Fact("Country: ", context->Country())
            .Fact("Game key: ", context->GameKey())
            .Fact("Language: ", context->Language())
            .Fact("Platform: {0}", context->Platform())
            .Fact("Segment: ", context->Segment())
            .Fact("Session Id: ", context->SessionId())
            .Fact("Session short Id: ", context->SessionShortId())
            .Fact("User Id: {0}", context->UserId())
            .Fact("Vendor: ", context->Vendor())
            .Blank();
    }
    if (const auto device = InstanceProvider::Get<IDeviceInfo>()) {
        std::string parameters;
        for (const auto& [name, value] : device->URLParameters()) {
            // The separator depends on what is already gathered: a=1 and b=2 give "a=1, b=2", with
            // no comma at either end. Without parameters the line below still appears, with
            // nothing after its label.
            parameters += (parameters.empty() ? "" : ", ") + name + "=" + value;
        }
        // Country, language and client version also stand in the game context block. Each block
        // asks its own service, so the two answers can be compared. The clock and battery values
        // are a snapshot taken while the text is built and do not move on until the next showing.
        lines.Heading("|<b>Device Info</b>                 |")
            .Blank()
            .Fact("Advertising Id: ", device->AdvertisingId())
            .Fact("Api level: {0}", device->ApiLevel())
            .Fact("Battery level: {0}", device->BatteryLevel())
            .Fact("Client version: ", device->ClientVersion())
            .Fact("Connection type: ", device->ConnectionType())
            .Fact("Country: ", device->Country())
            .Fact("Device Id: ", device->DeviceId())
            .Fact("Device model: ", device->DeviceModel())
            .Fact("Device name: ", device->DeviceName())
            .Fact("Installer package name: ", device->InstallerPackageName())
            .Fact("Is editor: {0}", device->IsEditor())
            .Fact("Is iOS app on MacOS: {0}", device->IsiOSAppOnMac())
            .Fact("Is playing: {0}", device->IsPlaying())
            .Fact("Language: ", device->Language())
            .Fact("MonotonicPosixTimeInMs: {0}", device->MonotonicPosixTimeInMs())
            .Fact("NativeApplicationState: {0}", device->NativeApplicationState())
            .Fact("OS: ", device->OperatingSystem())
            .Fact("OS version: {0}", device->OsVersion())
            .Fact("Payments Supported: {0}", device->PaymentsSupported())
            .Fact("System language: ", device->SystemLanguage())
            .Fact("Time since startup: {0}", device->TimeSinceStartup())
            .Fact("URL Parameters: {0}", parameters);
    }
    return lines.text;
}

void DebugBuildInfoView::Describe(TypeBuilder<DebugBuildInfoView> type) {
    type.Base<BaseDebugInfoView>();
}

std::string DebugBuildInfoView::BuildText() {
    const auto build = InstanceProvider::Get<IBuildConfig>();
    // The empty result still reaches the label through UpdateView and clears it.
    if (!build) return {};
    // The builder is a temporary that lives until the end of this statement. The returned string
    // is copied from its text before then, so nothing refers to it afterwards.
    return Lines()
        .Fact("Build version: ", build->BuildVersion())
        .Fact("Build number: ", build->BuildNumber())
        .Fact("Build branch: ", build->BuildBranch())
        .Fact("Environment: {0}", build->Environment())
        .text;
}

void DebugSystemInfoView::Describe(TypeBuilder<DebugSystemInfoView> type) {
    type.Base<BaseDebugInfoView>();
}

std::string DebugSystemInfoView::BuildText() {
    if (!infoLabel) return {};
    Lines lines;
    // The value is in bytes, while the system memory size further down is in units of 1024 * 1024
    // bytes. When the kernel gives no figure, the line is left out and not shown as zero.
    if (const auto memory = PrivateMemoryBytes()) lines.Fact("Memory: {0}", *memory);
    // The build configuration is optional here: without it the Version line is empty and the rest
    // of the block is still built.
    const auto build = InstanceProvider::TryGet<IBuildConfig>();
    const std::string renderer = Gpu::RendererName();
    const int64_t pages = sysconf(_SC_PHYS_PAGES);
    const int64_t pageSize = sysconf(_SC_PAGESIZE);
    const auto scenes = Scene::GetLoaded();
    const auto active = Scene::GetActive();
    // Empty strings and fixed values keep their labels in the block, so the list of facts has the
    // same shape at each showing; apart from the Memory line, nothing here is dropped for want of
    // a value.
    lines.Line("Product info")
        .Fact("Company name: ", "")
        .Fact("Product name: ", "Tarnwick")
        .Blank()
        .Fact("Engine version: ", "")
        .Fact("Version: ", build ? build->BuildVersion() : std::string())
        .Fact("Build GUID: ", "")
        .Fact("Identifier: ", "")
        .Fact("Installer name: ", "")
        .Fact("Installer mode: {0}", "")
        .Blank();
    lines.Line("Platform info")
        .Fact("Platform: {0}", "Linux")
        .Fact("Is console platform: {0}", false)
        .Fact("Is mobile platform: {0}", false)
        .Blank()
        .Fact("Internet reachability: {0}", "")
        .Fact("Is batch mode: {0}", false)
        .Blank()
        .Fact("Is editor: {0}", false)
        .Fact("Is focused: {0}", true)
        .Fact("Is playing: {0}", true)
        .Blank();
    lines.Line("Paths")
        .Fact("Data: ", "")
        .Fact("Persisted data: ", Device::DataFolder())
        .Fact("Streaming assets: ", "")
        .Fact("Temporary cache: ", "")
        .Blank()
        .Fact("Run in background: {0}", false)
        .Fact("Sandbox type: {0}", "")
        .Blank()
        .Fact("System language: {0}", "")
        .Fact("Target frame rate: {0}", FrameTime::GetTargetFrameRate())
        .Blank()
        .Fact("Scene count in build settings: {0}", 0)
        .Fact("Scene count: {0}", scenes.size())
        .Fact("Loaded scene: {0}", active ? active->GetName() : std::string())
        .Blank();
    lines.Line("System info").Line("Battery").Fact("Level: {0}", "").Fact("Status: {0}", "").Blank();
    // The memory size is worked out in 64 bits: 4194304 pages of 4096 bytes are 17179869184 bytes,
    // shown as 16384. sysconf returns -1 when it cannot tell, and the size then shows 0. The
    // processor count can be 0 as well, since the standard library returns that for an unknown
    // number.
    lines.Line("Device")
        .Fact("Model: ", "")
        .Fact("Name: ", "")
        .Fact("Type: {0}", "Desktop")
        .Fact("Unique Identifier: ", "")
        .Fact("OS: ", "Linux")
        .Fact("OS family: {0}", "Linux")
        .Fact("Processor count: {0}", std::thread::hardware_concurrency())
        .Fact("Processor frequecy: {0}", 0)
        .Fact("Processor type: ", "")
        .Fact("System memory size: {0}", pages > 0 && pageSize > 0 ? pages * pageSize / (1024 * 1024) : 0)
        .Blank();
    lines.Line("Graphics")
        .Fact("Device ID: {0}", 0)
        .Fact("Device name: ", renderer)
        .Fact("Device type: {0}", "OpenGLES3");
    for (const char* fact : {"Device vendor: ", "Device vendor ID: {0}", "Device version: ", "Memory size: {0}",
                             "Multi threaded: {0}", "Shader level: {0}", "UV starts at top: {0}"}) {
        lines.Fact(fact, "");
    }
    lines.Blank();
    // The parameter type is spelled out because a braced list cannot be deduced for an auto
    // parameter. The builder is captured by reference, so the lines land in the same block in the
    // order of the calls.
    const auto empty = [&lines](std::initializer_list<const char*> facts) {
        for (const char* fact : facts) lines.Fact(fact, "");
    };
    empty({"Compute sub group size: {0}", "Constant buffer offest alignment: {0}", "Copy texture support: {0}"});
    lines.Blank();
    empty({"Has dynamic uniform array indexing in fragmet shaders: {0}", "Has hidden surface romoval on GPU: {0}",
           "Has mip max level: {0}", "HDR display support flags: {0}", "Foveated rendering caps: {0}"});
    lines.Blank().Line("Max compute buffer inputs");
    // Short labels such as "Compute" and, further down, "Size X" get their meaning from the title
    // line just before them, so title and list must be moved together.
    empty({"Compute: {0}", "Domain: {0}", "Fragment: {0}", "Geometry: {0}", "Hull: {0}", "Vertex: {0}"});
    lines.Blank().Line("Max compute work group ");
    empty({"Size: {0}", "Size X: {0}", "Size Y: {0}", "Size Z: {0}"});
    lines.Blank();
    empty({"Max constant buffer size: {0}", "Max cubemap size: {0}", "Max graohics buffer size: {0}",
           "Max texture3D size: {0}", "Max texture array slices: {0}", "Max texture size: {0}",
           "Rendering threading mode: {0}", "Supported random write target count: {0}",
           "Supported render target count: {0}"});
    lines.Blank().Line("Supports:");
    empty({"2DArray textures: {0}",
           "32bits index buffer: {0}",
           "3DRender textures: {0}",
           "3D textures: {0}",
           "Accelerometer: {0}",
           "Async compute: {0}",
           "Async GPU readback: {0}",
           "Audio: {0}",
           "Compressed 3DTextures: {0}",
           "Compute shaders: {0}",
           "Conservative raster: {0}",
           "Cubemap array textures: {0}",
           "Ceometry shaders: {0}",
           "GPU recorder: {0}",
           "Graphics fence: {0}",
           "Gyroscope: {0}",
           "Hardware quad topology: {0}",
           "Indirect arguments buffer: {0}",
           "Instancing: {0}",
           "Location service: {0}",
           "Mip streaming: {0}",
           "Motion vectors: {0}",
           "Multisample auto resolve: {0}",
           "Multisampled 2DArray Textures: {0}",
           "Multisampled Textures: {0}",
           "Multisample Resolve Depth: {0}",
           "Multisample Resolve Stencil: {0}",
           "Multiview: {0}",
           "Npot: {0}",
           "Raw Shadow Depth Sampling: {0}",
           "Ray tracing: {0}",
           "Render Target Array Index From Vertex Shader: {0}",
           "Separated Render Targets Blend: {0}",
           "Set Constant Buffer: {0}",
           "Shadows: {0}",
           "Sparse textures: {0}",
           "Store and resolve action: {0}",
           "Tessellation shaders: {0}",
           "Texture wrap mirror once: {0}",
           "Vibreation: {0}"});
    lines.Blank();
    empty({"Uses load store actions: {0}", "Uses reversed ZBuffer: {0}"});
    lines.Line("QualitySettings");
    // Some labels, "Shadows" for one, stand in the Supports list as well; the title line above
    // tells the two apart.
    empty({"Active Color Space: {0}",
           "Anisotropic Filtering: {0}",
           "Anti Aliasing: {0}",
           "Async Upload Buffer Size: {0}",
           "Async Upload Persistent Buffer: {0}",
           "Async Upload Time Slice: {0}",
           "Billboards Face Camera Position: {0}",
           "Count: {0}",
           "Qualilty level: {0}",
           "Desired Color Space: {0}",
           "Enable LOD Cross Fade: {0}",
           "Global Texture Mipmap Limit: {0}",
           "Lod bias: {0}",
           "Maximum LOD Level: {0}",
           "Max Queued Frames: {0}",
           "Render Pipeline: {0}",
           "Resolution Scaling Fixed DPI Factor: {0}",
           "Shadow Cascade 2 Split: {0}",
           "Shadow Cascade 4 Split: {0}",
           "Shadow Cascades: {0}",
           "Shadow Distance: {0}",
           "Shadow Mask Mode: {0}",
           "Shadow Near Planer Offset: {0}",
           "Shadow Projection: {0}",
           "Shadow Resolution: {0}",
           "Shadows: {0}",
           "Skin Weights: {0}",
           "Soft Particles: {0}",
           "Soft Vegetation: {0}",
           "Streaming Mipmaps Active: {0}",
           "Streaming Mipmaps Add All Cameras: {0}",
           "Streaming Mipmaps Max FileIO Requests: {0}",
           "Streaming Mipmaps Max Level Reduction: {0}",
           "Streaming Mipmaps Memory Budget: {0}",
           "Streaming Mipmaps Renderers PerFrame: {0}",
           "Terrain Basemap Distance: {0}",
           "Terrain Billboard Start: {0}",
           "Terrain Detail Density Scale: {0}",
           "Terrain Detail Distance: {0}",
           "Terrain Fade Length: {0}",
           "Terrain Max Trees: {0}",
           "Terrain Pixel Error: {0}",
           "Terrain Quality Overrides: {0}",
           "Terrain Tree Distance: {0}",
           "Use Legacy Detail Distribution: {0}",
           "vSync Count: {0}"});
    return lines.text;
}

}  // namespace Quorvel
