// A small widget that shows the label download now running: its label, the mebibytes so far and a filling bar.
// It hides its root whenever no label download runs.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"

namespace Tarnwick {

using namespace Quorvel;

class RemoteAssetDownloaderComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<RemoteAssetDownloaderComponent> type);

private:
    void OnUpdate() override;

    Ref<Label> label;
    Ref<Image> fillImage;
    Ref<SceneObject> root;
    std::string text;
};

}  // namespace Tarnwick
