/*
 * Keeps the store's product lists and one waiting callback each for purchase and restore. Requests
 * go out through the slots; answers come back as framework events, whose handlers fill the lists
 * or call the waiting callback. ValidateProducts has to run, and the store has to answer, before
 * PurchaseProduct accepts an id. The public methods initialize on first use, so the event handlers
 * are in place before a request leaves.
 */
#include "framework/services/purchases.h"

#include <spdlog/spdlog.h>
#include <stdexcept>
#include <utility>

#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"
#include "framework/services/internet.h"
#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

struct PurchasesState {
    Purchases::Slots slots;
    std::map<std::string, Purchases::Product> validProducts;
    std::map<std::string, Purchases::BaseProduct> invalidProducts;
    Purchases::PurchaseProductDelegate purchaseProductDelegate;
    Purchases::RestoreProductsDelegate restoreProductsDelegate;
};

// Declared ahead because Current hands over its address, while its body needs Handlers, which in
// turn names handlers that use Current.
void Unsubscribe();

PurchasesState& Current() {
    return Detail::FacadeState<PurchasesState>::Get("Tavrin.Purchases", &Unsubscribe);
}

// The pending callback is taken before it is called, so a repeated result finds none.
void AnswerPurchase(Purchases::Result result) {
    // Emptying the delegate first also lets the callback start another purchase: the new callback
    // it stores is not wiped when this one returns.
    auto callback = std::exchange(Current().purchaseProductDelegate, nullptr);
    if (callback) callback(result);
}

void AnswerRestore(Purchases::Result result, const std::string& id) {
    auto callback = std::exchange(Current().restoreProductsDelegate, nullptr);
    if (callback) callback(result, id);
}

void OnPurchaseSucceed() {
    AnswerPurchase(Purchases::Result::Succeed);
}
void OnPurchaseFailed() {
    AnswerPurchase(Purchases::Result::Failed);
}
void OnPurchaseCancelled() {
    AnswerPurchase(Purchases::Result::Cancelled);
}
void OnRestoreSucceed(std::string id) {
    AnswerRestore(Purchases::Result::Succeed, id);
}
void OnRestoreFailed() {
    // A failed restore names no product, so the callback gets an empty id.
    AnswerRestore(Purchases::Result::Failed, "");
}

void OnValidProductReceived(std::string id, std::string title, std::string price) {
    auto& products = Current().validProducts;
    // Checked by hand because emplace would silently keep the old entry. An id may come once per
    // validation; ValidateProducts empties the map, so the next round can report it again.
    if (products.count(id) != 0)
        throw std::invalid_argument("Product with ID <b>" + id +
                                    "</b> has already been added to <b>valid products</b> dictionary.");
    Purchases::Product product;
    product.id = id;
    product.title = std::move(title);
    product.price = std::move(price);
    // The product got its own copy of the id above, so the parameter can be moved into the key
    // here.
    products.emplace(std::move(id), std::move(product));
}

void OnInvalidProductReceived(std::string id) {
    auto& products = Current().invalidProducts;
    if (products.count(id) != 0)
        throw std::invalid_argument("Product with ID <b>" + id +
                                    "</b> has already been added to <b>invalid products</b> dictionary.");
    products.emplace(id, Purchases::BaseProduct{id});
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Purchases",
        {Subscriptions::On(Events::ApplicationLoaded, &Purchases::ValidateProducts),
         Subscriptions::On(Events::PurchaseSucceed, &OnPurchaseSucceed),
         Subscriptions::On(Events::PurchaseFailed, &OnPurchaseFailed),
         Subscriptions::On(Events::PurchaseCancelled, &OnPurchaseCancelled),
         Subscriptions::On(Events::RestoreSucceed, &OnRestoreSucceed),
         Subscriptions::On(Events::RestoreFailed, &OnRestoreFailed),
         Subscriptions::On(Events::PurchaseValidProductReceived, &OnValidProductReceived),
         Subscriptions::On(Events::PurchaseInvalidProductReceived, &OnInvalidProductReceived)});
    return handlers;
}

void Unsubscribe() {
    Handlers().Unsubscribe();
}

}  // namespace

void Purchases::EnsureInitialized() {
    // Guards the Append below as well as the subscription: without it, each call would add another
    // default handler.
    if (Handlers().subscribed()) return;
    // Goes through Current() because slots() calls EnsureInitialized, which would recurse without
    // end while nothing is subscribed yet.
    Current().slots.validateProducts.Append([](const std::vector<std::string>&) {
        spdlog::warn("There are any <b>native dependency</b> to resolve in-app purchases.");
    });
    Handlers().Subscribe();
}

Purchases::Slots& Purchases::slots() {
    EnsureInitialized();
    return Current().slots;
}

void Purchases::ValidateProducts() {
    EnsureInitialized();
    // Cleared before the store is asked, so that answers arriving during the slot call are kept
    // and do not collide with ids of the previous round.
    Current().validProducts.clear();
    Current().invalidProducts.clear();
    Current().slots.validateProducts(ServiceSettings::Get().products);
}

// This is the live map, not a copy: the next ValidateProducts empties it under whoever still holds
// the reference.
const std::map<std::string, Purchases::Product>& Purchases::GetValidProducts() {
    EnsureInitialized();
    return Current().validProducts;
}

const std::map<std::string, Purchases::BaseProduct>& Purchases::GetInvalidProducts() {
    EnsureInitialized();
    return Current().invalidProducts;
}

bool Purchases::IsProductValid(const std::string& productId) {
    return GetValidProducts().count(productId) != 0;
}

void Purchases::PurchaseProduct(const std::string& productId, PurchaseProductDelegate callback) {
    EnsureInitialized();
    // Reachability is tested before validity, so an unknown id gives Failed while offline and
    // throws only when online. Neither exit touches a callback that is already waiting.
    if (!Internet::IsReachable()) {
        if (callback) callback(Result::Failed);
        return;
    }
    if (!IsProductValid(productId))
        throw InvalidProductException("You are trying to purchase a product which is not valid: " +
                                      productId);
    // Stored before the slot is called, since a slot may raise its result event at once and the
    // handler must find the callback.
    Current().purchaseProductDelegate = std::move(callback);
    Current().slots.purchaseProduct(productId);
}

void Purchases::RestoreProducts(RestoreProductsDelegate callback) {
    EnsureInitialized();
    if (!Internet::IsReachable()) {
        if (callback) callback(Result::Failed, "");
        return;
    }
    Current().restoreProductsDelegate = std::move(callback);
    Current().slots.restoreProducts();
}

}  // namespace Tavrin
