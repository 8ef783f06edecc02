#pragma once
// The stage: one root group with three layers, bottom to top: the scenes, the
// app's overlay (which stays above every scene), and the engine's alerts.
#include "platform/display/display_object.hpp"

namespace lk {

class Stage {
  public:
    Stage() {
        root_->name = "stage";
        scenes_->name = "scenes";
        overlay_->name = "overlay";
        alerts_->name = "alerts";
        root_->insert(scenes_);
        root_->insert(overlay_);
        root_->insert(alerts_);
    }

    Group& root() const { return *root_; }
    const GroupPtr& rootPtr() const { return root_; }
    Group& sceneLayer() const { return *scenes_; }
    Group& overlayLayer() const { return *overlay_; }
    Group& alertLayer() const { return *alerts_; }

  private:
    GroupPtr root_ = Group::create();
    GroupPtr scenes_ = Group::create();
    GroupPtr overlay_ = Group::create();
    GroupPtr alerts_ = Group::create();
};

}  // namespace lk
