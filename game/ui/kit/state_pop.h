#pragma once

#include <vector>

#include "engine/tween/ease.h"

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Kit {

using ::Tavrin::Entities::Node;

// One container per state under a widget: showing a state's container pops it in and puts every
// other away, so exactly one state's content is up. A pop scales (and fades, when its container
// has a canvas group) from `from` to full over `time`; a put-away either hides at once or shrinks
// and fades out first. Containers are the widget's own children and outlive this record.
class StatePop {
  public:
    struct Motion {
        float scale = 1.f;  // the popped-in container's start, or the put-away one's end
        float fade = 1.f;
        float time = 0.f;  // seconds; 0 or less: at once
        engine::tween::Ease ease = engine::tween::Ease::InOutSine;
    };

    // The pop of the container shown; the put-away of the others.
    Motion popIn{0.9f, 1.f, 0.2f};
    Motion putAway{};

    // Appends the next state's container (state 0 first); set up once, when the widget wakes. A
    // container may pop in its own way instead of by popIn.
    void Add(Node& container);
    void Add(Node& container, Motion ownPopIn);
    int count() const { return static_cast<int>(containers_.size()); }
    Node* container(int state) const;
    // The state shown; -1 before the first Show and after HideAll.
    int current() const { return current_; }

    // Shows state's container, popping it in unless `animate` is false (then it is at rest at
    // once and the others hide at once). Showing the state already up pops it again.
    void Show(int state, bool animate = true);
    // Every container hidden at once.
    void HideAll();

  private:
    static void Rest(Node& container);
    void PutAway(Node& container, bool animate);

    struct Entry {
        Node* container;
        Motion popIn;
        bool ownPopIn;
    };
    std::vector<Entry> containers_;
    int current_ = -1;
};

}  // namespace Tavrin::Application::Kit
