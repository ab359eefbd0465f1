#pragma once

#include <string>

#include "engine/data/field_table.h"
#include "framework/core/connections.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Settings::Application {

// Base of the game's tuning record ("settings.application"): once enabled, a remote
// configuration received as JSON overwrites every field it names, by field name.
class Application : public DataAsset {
  public:
    Application() = default;
    Application(const Application& other) : DataAsset(other) {}
    Application& operator=(const Application& other) {
        DataAsset::operator=(other);
        return *this;
    }

    // Subscribes the overwrite to RemoteParametersReceived; enabling again keeps one subscription.
    void OnEnable() override;

    static const engine::data::FieldTable<Application>& Fields();

  protected:
    // Overwrites the fields the payload names. A game record overrides it to refuse values outside
    // their ranges; it may throw, and the handler below logs whatever it throws.
    virtual void ApplyRemoteParameters(const std::string& parameters);

  private:
    // Malformed JSON, a value of the wrong type or any other reader failure changes nothing and is
    // logged, so one bad remote payload neither stops the event's other listeners nor the game.
    void OnRemoteParametersReceived(const std::string& parameters);

    // Not copied: a staged copy made by an overwrite is never subscribed. Named in full: in this
    // namespace a bare `Connections` is the settings record of that name wherever settings.h came
    // first, which would give the class two layouts.
    Tavrin::Connections remote_;
};

}  // namespace Tavrin::Settings::Application
