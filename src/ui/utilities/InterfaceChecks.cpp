#include "ui/utilities/InterfaceChecks.h"

#include <set>

#include "platform/animation/Animator.h"
#include "platform/assets/Bake.h"
#include "platform/assets/Blueprint.h"
#include "platform/assets/Content.h"
#include "platform/assets/Templates.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

class Checker {
public:
    std::vector<std::string> Run() {
        for (const std::string& key : Content::Names(TemplateFolder)) {
            // One whose name begins with '_' is only a part of others, and is checked where it is used.
            if (key.starts_with('_')) continue;
            Ref<SceneObject> root;
            std::optional<Blueprint> blueprint;
            try {
                root = Templates::Load(key);
                blueprint = Blueprint::Of(key);
            } catch (const std::exception&) {
                continue;
            }
            if (root) Check(key, *blueprint, *root->GetTransform(), "");
        }
        return std::move(faults);
    }

private:
    /// The loader makes an object's children in its blueprint's order, so that the two trees are walked side by side.
    void Check(const std::string& key, const Blueprint& blueprint, const Transform& object, const std::string& path) {
        if (Is<RectTransform>(&object)) CheckAnimator(key, blueprint, object, path);
        const int children = std::min(object.GetChildCount(), static_cast<int>(blueprint.Children.size()));
        for (int i = 0; i < children; ++i) {
            const Blueprint& part = blueprint.Children[i];
            const Ref<Transform> child = object.GetChild(i);
            if (child->GetName() != part.Name) continue;
            Check(key, part, *child, path.empty() ? part.Name : path + "/" + part.Name);
        }
    }

    /// No animator of the interface is meant to stand bare: its window sets triggers and numbers on it and waits on
    /// its states, and with no controller it has none, and shows nothing.
    void CheckAnimator(const std::string& key, const Blueprint& blueprint, const Transform& object,
                       const std::string& path) {
        const auto animator = object.GetSceneObject()->GetComponent<Animator>();
        if (!animator || animator->GetController()) return;
        for (const auto& [name, part] : blueprint.Components) {
            if (!part.Type || !part.Type->IsA(TypeOf<Animator>())) continue;
            const std::string where = part.Fields.Where();
            if (!reported.insert(where).second) return;
            faults.push_back(
                Format("{0}: {1} {2}: an Animator of the interface needs a Controller, or nothing that "
                       "its window sets on it moves",
                       where, key, path.empty() ? std::string(".") : path));
            return;
        }
    }

    std::vector<std::string> faults;
    /// A part shared by several templates is reported once, where it is written.
    std::set<std::string> reported;
};

}  // namespace

std::vector<std::string> CheckInterfaceTemplates() {
    return Checker().Run();
}

void RegisterInterfaceChecks() {
    static bool registered = false;
    if (std::exchange(registered, true)) return;
    AddBakeCheck([](const BakedRows&, const BakeFault& fail) {
        for (const std::string& fault : CheckInterfaceTemplates()) fail(fault);
    });
}

}  // namespace Quorvel
