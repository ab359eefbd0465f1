#pragma once

#include <string>
#include <string_view>

#include "framework/services/slot.h"

namespace Tavrin {

// The review prompt, store pages, the maker's and the publisher's social pages, and links.
class Media {
  public:
    static constexpr std::string_view reviewStorageKey = "media.review";
    using AppAction = Slot<void(const std::string& applicationId, const std::string& packageName)>;
    using IdAction = Slot<void(const std::string& id)>;
    struct Slots {
        AppAction openReview;
        AppAction openStore;
        AppAction openApplication;
        Slot<void(const std::string& id, const std::string& name)> openTwitter;
        IdAction openFacebook;
        IdAction openInstagram;
        IdAction openYoutube;
        IdAction changeIcon;
        Slot<void(const std::string& link)> openLink;
        Slot<void()> openMail;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // The native review prompt the first time on this installation, the store page after that;
    // raises ReviewOpened either way.
    static void OpenReview();
    static void OpenStore();
    static void OpenStore(const std::string& id, const std::string& bundle);
    static void OpenApplication(const std::string& id, const std::string& bundle);
    // Open the page, then raise TwitterOpened / FacebookOpened / InstagramOpened / YoutubeOpened.
    static void OpenTwitter(const std::string& id, const std::string& name);
    static void OpenFacebook(const std::string& id);
    static void OpenInstagram(const std::string& id);
    static void OpenYoutube(const std::string& id);
    // The same with the maker's own pages.
    static void OpenTwitter();
    static void OpenFacebook();
    static void OpenInstagram();
    static void OpenYoutube();
    // The same with the publisher's pages.
    static void OpenPublisherTwitter();
    static void OpenPublisherFacebook();
    static void OpenPublisherInstagram();
    static void OpenPublisherYoutube();
    static void OpenLink(const std::string& link);
    static void ChangeIcon(const std::string& id);
    static void OpenMail();
};

}  // namespace Tavrin
