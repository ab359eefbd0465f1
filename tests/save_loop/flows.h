#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The player's changes the flow loop makes over and over, each through the manager entry the
// interface taps call, on the shipped content: a daily claim, a won level's payout, an upgrade
// bought, a chest opened, a mission claimed, a skin taken and worn in the store.
namespace tavrin::test::flow_loop {

// One tap: what it will leave (from what the game shows for it), and the tap itself.
struct Tap {
    std::string expected;
    std::function<void()> make;
};

class Flow {
  public:
    virtual ~Flow() = default;
    // The managers the flow needs, started as start-up starts them; may save (a first launch).
    virtual void Start() = 0;
    // The saved state as the managers hold it.
    virtual std::string State() = 0;
    // The next tap.
    virtual Tap Next() = 0;
};

// Null for a name not in kFlows.
std::unique_ptr<Flow> MakeFlow(std::string_view name);

// "coins=<balance>" and the values after it.
std::string CoinsState();

}  // namespace tavrin::test::flow_loop
