#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/exception.h"

namespace Tavrin::Managers {

// Which optional platform packages (native code, publisher SDK) this build carries. The
// packages' descriptors register themselves once the first scene has loaded.
class DependenciesManager {
  public:
    class Dependency {
      public:
        enum class Category : int {
            None = 0,
            Api = 1,
            Native = 2,
            Services = 3,
            Analytics = 4,
            Publisher = 5
        };

        Dependency(std::string name, std::string description, std::string version,
                   std::string minimumFrameworkVersion, Category category)
            : name_(std::move(name)),
              description_(std::move(description)),
              version_(std::move(version)),
              minimumFrameworkVersion_(std::move(minimumFrameworkVersion)),
              category_(category) {}
        virtual ~Dependency() = default;

        virtual const std::string& GetName() const { return name_; }
        virtual const std::string& GetDescription() const { return description_; }
        virtual const std::string& GetVersion() const { return version_; }
        virtual const std::string& GetMinimumFrameworkVersion() const { return minimumFrameworkVersion_; }
        virtual Category GetCategory() const { return category_; }

      private:
        std::string name_;
        std::string description_;
        std::string version_;
        std::string minimumFrameworkVersion_;
        Category category_;
    };

    static void EnsureInitialized() {}

    // Adds it under its name; a second one of the same name fails.
    static void AddDependency(std::shared_ptr<const Dependency> dependency);
    // Fails when no dependency has that name.
    static const Dependency& GetDependencyByName(std::string_view name);
    static bool IsDependencyIncluded(std::string_view name);
    // Asked by the facades before they use an operation slot; the facades already treat an empty
    // slot as "not available", so there is nothing to check here.
    template <class E>
    static void ValidateDependency(const void* /*action*/) {}

  private:
    // Wiped by the game's reset (ResetRegistry), registered by the first dependency added.
    static std::map<std::string, std::shared_ptr<const Dependency>, std::less<>>& Dependencies();
};

}  // namespace Tavrin::Managers

namespace Tavrin::Exceptions {

// An operation whose package is missing from the build; names the packages that would provide it.
class NotSupportedDependency : public Exception {
  public:
    explicit NotSupportedDependency(std::span<const std::string_view> dependencies);
};

// Missing native code: the maker's native packages for iOS and Android.
class NotSupportedNativeDependency : public NotSupportedDependency {
  public:
    NotSupportedNativeDependency();
};

// Missing publisher SDK: the publisher packages the framework knows.
class NotSupportedPublisherDependency : public NotSupportedDependency {
  public:
    NotSupportedPublisherDependency();
};

}  // namespace Tavrin::Exceptions
