#pragma once

#include <functional>
#include <string_view>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Application::Entities {

// The pooled coin flight towards the currency counter. The currency manager places it on the
// canvas over the paying widget; on creation it flies to CurrencyManager's finish point, runs its
// finish action once on arrival and disposes itself a second later.
class ParticlesCurrency : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kLingerTime = 1.f;

    // A template names them by its children "move" and "stop".
    engine::fx::ParticleSystem* particlesMove = nullptr;  // plays during the flight
    engine::fx::ParticleSystem* particlesStop = nullptr;  // plays on arrival

    // Run and cleared on arrival.
    void SetFinishAction(std::function<void()> action) { action_ = std::move(action); }

  protected:
    void OnCreate() override;
    void OnDispose() override;

  private:
    void OnArrived();
    engine::fx::ParticleSystem* SystemOf(std::string_view child) const;

    std::function<void()> action_;
};

}  // namespace Tavrin::Application::Entities
