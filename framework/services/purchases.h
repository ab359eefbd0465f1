#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/services/slot.h"

namespace Tavrin {

// Buying a product that the store has not reported valid.
class InvalidProductException : public Exception {
  public:
    using Exception::Exception;
};

// In-app purchases: product validation, purchase and restore; results come back as native
// messages. Each request keeps one pending callback of its kind, which the next request replaces
// and the first result uses up: a repeated native result grants nothing twice.
class Purchases {
  public:
    enum class Result { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
    using PurchaseProductDelegate = std::function<void(Result result)>;
    using RestoreProductsDelegate = std::function<void(Result result, const std::string& restoredProductId)>;

    struct BaseProduct {
        std::string id;
        const std::string& GetId() const { return id; }
    };
    struct Product : BaseProduct {
        std::string title;
        std::string price;  // display text, as the store gives it
        const std::string& GetTitle() const { return title; }
        const std::string& GetPrice() const { return price; }
    };

    struct Slots {
        Slot<void(const std::vector<std::string>& productIds)> validateProducts;  // default: a warning
        Slot<void(const std::string& productId)> purchaseProduct;
        Slot<void()> restoreProducts;
    };

    // Installs the default validation and subscribes the native results on first use.
    static void EnsureInitialized();
    static Slots& slots();

    // Empties both maps, then asks the store about purchases.products. Runs on ApplicationLoaded.
    static void ValidateProducts();
    static const std::map<std::string, Product>& GetValidProducts();
    static const std::map<std::string, BaseProduct>& GetInvalidProducts();
    static bool IsProductValid(const std::string& productId);

    // Offline: callback(Failed) at once. An id the store has not reported valid throws
    // InvalidProductException.
    static void PurchaseProduct(const std::string& productId, PurchaseProductDelegate callback);
    // Offline: callback(Failed, "") at once, and the pending callback stays as it was.
    static void RestoreProducts(RestoreProductsDelegate callback);
};

}  // namespace Tavrin
