#pragma once

namespace Tavrin::Application::Generation {

class Controller;

// One kind of thing a controller lays at its cursor.
class BaseGenerator {
  public:
    explicit BaseGenerator(Controller& controller) : controller_(controller) {}
    virtual ~BaseGenerator() = default;
    BaseGenerator(const BaseGenerator&) = delete;
    BaseGenerator& operator=(const BaseGenerator&) = delete;

    // Lays at the controller's cursor.
    virtual void Generate() = 0;
    // Disposes what fell behind the anchor.
    virtual void Clear() = 0;
    // Disposes everything laid.
    virtual void Reset() = 0;

    Controller& controller() const { return controller_; }

  private:
    Controller& controller_;
};

}  // namespace Tavrin::Application::Generation
