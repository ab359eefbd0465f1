/*
 * Opens store, review and social pages through bindable slots and announces some of them with
 * events. The overloads without arguments look up ids and delegate to the ones taking ids, so slot
 * call and event stay in one place. The review path also keeps a stored mark that decides between
 * prompt and store page.
 */
#include "framework/services/media.h"

#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/facade_state.h"
#include "framework/services/internal.h"
#include "framework/services/publisher.h"

namespace Tavrin {
namespace {

using Managers::StorageManager;

// Turns a missing publisher text into an empty string, because the slots take plain strings; the
// page call and its event still happen.
std::string TextOf(const Publisher::Text& text) {
    return text.value_or(std::string());
}

}  // namespace

Media::Slots& Media::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Media");
}

void Media::OpenReview() {
    // A stored 1 means the prompt was already requested, not that a review was left; any other
    // value leads to the prompt.
    if (StorageManager::GetInt(reviewStorageKey) == 1) {
        OpenStore();
    } else {
        // Marked and saved before the native call, so a game closed during the prompt goes to the
        // store page next time.
        StorageManager::SetInt(reviewStorageKey, 1);
        StorageManager::Save();
        slots().openReview(Internal::GetApplicationID(), Internal::GetPackageName());
    }
    Events::ReviewOpened.Call();
}

void Media::OpenStore() {
    OpenStore(Internal::GetApplicationID(), Internal::GetPackageName());
}

void Media::OpenStore(const std::string& id, const std::string& bundle) {
    slots().openStore(id, bundle);
}

void Media::OpenApplication(const std::string& id, const std::string& bundle) {
    slots().openApplication(id, bundle);
}

void Media::OpenTwitter(const std::string& id, const std::string& name) {
    slots().openTwitter(id, name);
    // Raised once the slot call returns; the slot gives no result, so the event does not prove
    // that the page opened.
    Events::TwitterOpened.Call();
}

void Media::OpenFacebook(const std::string& id) {
    slots().openFacebook(id);
    Events::FacebookOpened.Call();
}

void Media::OpenInstagram(const std::string& id) {
    slots().openInstagram(id);
    Events::InstagramOpened.Call();
}

void Media::OpenYoutube(const std::string& id) {
    slots().openYoutube(id);
    Events::YoutubeOpened.Call();
}

void Media::OpenTwitter() {
    OpenTwitter(Publisher::GetTwitterId(), Publisher::GetTwitterName());
}

void Media::OpenFacebook() {
    OpenFacebook(Publisher::GetFacebookId());
}

void Media::OpenInstagram() {
    OpenInstagram(Publisher::GetInstagramId());
}

void Media::OpenYoutube() {
    OpenYoutube(Publisher::GetYoutubeId());
}

// Shares the id overload with the maker's page, so listeners get the same TwitterOpened event for
// both.
void Media::OpenPublisherTwitter() {
    OpenTwitter(TextOf(Publisher::GetPublisherTwitterId()), TextOf(Publisher::GetPublisherTwitterName()));
}

void Media::OpenPublisherFacebook() {
    OpenFacebook(TextOf(Publisher::GetPublisherFacebookId()));
}

void Media::OpenPublisherInstagram() {
    OpenInstagram(TextOf(Publisher::GetPublisherInstagramId()));
}

void Media::OpenPublisherYoutube() {
    OpenYoutube(TextOf(Publisher::GetPublisherYoutubeId()));
}

void Media::OpenLink(const std::string& link) {
    slots().openLink(link);
}

void Media::ChangeIcon(const std::string& id) {
    slots().changeIcon(id);
}

void Media::OpenMail() {
    slots().openMail();
}

}  // namespace Tavrin
