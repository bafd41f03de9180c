#include <gmock/gmock.h>

#include "platform/animation/Module.h"
#include "platform/assets/Bake.h"
#include "platform/assets/Content.h"
#include "platform/device/Device.h"
#include "platform/toolkit/Module.h"
#include "support/scene/SceneFixture.h"
#include "ui/utilities/InterfaceChecks.h"

namespace Quorvel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class InterfaceChecks : public SceneFixture {
protected:
    InterfaceChecks() {
        RegisterToolkit();
        RegisterAnimation();
        RegisterInterfaceChecks();
        Content::SetRoot("/nonexistent");
    }
    ~InterfaceChecks() override { Content::SetRoot({}); }
};

// A window's code sets triggers and numbers on its animators and waits on their states; one with no controller takes
// them all and moves nothing. The bake refuses it where it is written, once for a part that several templates use;
// an animator in the world, whose controller its unit's code gives it, is left alone.
TEST_F(InterfaceChecks, TheBakeRefusesAnAnimatorOfTheInterfaceWithoutAController) {
    Content::AddFile("animations/a.yaml", "Blink:\n  Lit:\n    Loop: true\n");
    Content::AddFile("templates/a.yaml", R"(_Lamp:
  size: 40
  Animator: {}
Panel:
  size: 100
  /Left(_Lamp): {}
  /Right(_Lamp): {}
  /Lit: {size: 40, Animator: {Controller: Blink}}
Window:
  size: 400
  /Frame: {size: 300, Animator: {Speed: 2}}
Walker:
  /Body: {Animator: {}}
Chest(Window):
  /Frame: {Animator: {Controller: Blink}}
)");
    EXPECT_THAT(CheckInterfaceTemplates(),
                ElementsAre(AllOf(HasSubstr("content/templates/a.yaml:3: Panel Left: an Animator of the interface "
                                            "needs a Controller")),
                            HasSubstr("content/templates/a.yaml:11: Window Frame: ")));

    const BakeReport report = Bake(Device::DataFolder());
    EXPECT_THAT(report.Faults,
                ElementsAre(HasSubstr("a.yaml:3: Panel Left: "), HasSubstr("a.yaml:11: Window Frame: ")));
}

}  // namespace
}  // namespace Quorvel
