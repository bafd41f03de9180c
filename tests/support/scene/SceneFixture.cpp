/*
 * Drives a scene on a stepped clock and puts shared state back when the world ends. Waiting for
 * frames, seconds or a condition all comes down to FrameLoop::Step, and templates written in a
 * test become files added to Content that Spawn then instantiates.
 */
#include "support/scene/SceneFixture.h"

#include "platform/assets/Module.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

namespace Quorvel {
namespace {

// Gives each added template file a name of its own, and starts again from zero with the next
// world.
int addedFiles = 0;

}  // namespace

SteppedWorld::SteppedWorld(uint64_t seed) : run(seed) {
    RegisterAssets();
    RegisterInput();
    FrameLoop::Reset(seed);
}

SteppedWorld::~SteppedWorld() {
    Content::RemoveAddedFiles();
    Content::GetOptions() = {};
    FrameLoop::Reset(0);
    Device::SetDataFolder({});
    addedFiles = 0;
}

void SteppedWorld::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) FrameLoop::Step();
}

void SteppedWorld::StepSeconds(float seconds) {
    Step(Math::RoundToInt(seconds * FrameTime::StepsPerSecond));
}

bool SteppedWorld::StepUntil(const std::function<bool()>& condition, float maxSeconds) {
    // The condition is tested before the time left, so one that already holds costs no step, and
    // one that comes true on the last step still counts.
    for (int left = Math::CeilToInt(maxSeconds * FrameTime::StepsPerSecond); !condition(); --left) {
        if (left <= 0) return false;
        Step();
    }
    return true;
}

void SteppedWorld::AddTemplates(std::string yaml) {
    Content::AddFile("templates/test" + std::to_string(++addedFiles) + ".yaml", std::move(yaml));
}

Ref<SceneObject> SteppedWorld::Spawn(std::string yaml, const Ref<Transform>& parent) {
    // Parsed before the text is moved away, because the first entry's heading holds the name to
    // instantiate.
    const ContentNode document = ContentNode::Parse(yaml, "test");
    AddTemplates(std::move(yaml));
    return Assets::Instantiate(Heading::Parse(document.Entries().at(0).first.Text()).Name, parent);
}

SceneFixture::~SceneFixture() {
    // Quitting comes first, so that errors logged while quitting fail the test too.
    FrameLoop::Quit();
    for (const std::string& error : TakeErrors()) ADD_FAILURE() << "Logged: " << error;
}

std::vector<std::string> SceneFixture::TakeErrors() {
    const auto errors = diagnostics.Errors();
    // The exchange gives the old count and stores the new one: with 2 errors taken and 5 logged,
    // the last 3 are returned.
    return {errors.begin() + std::exchange(errorsTaken, errors.size()), errors.end()};
}

}  // namespace Quorvel
