#pragma once

#include <optional>
#include <string>

#include "framework/services/slot.h"

namespace Tavrin {

// The publisher: its aggressive promotion (the rate prompt), its own social ids, and the maker's
// social ids and service keys, which are configuration of the shipped application.
class Publisher {
  public:
    using Text = std::optional<std::string>;
    struct Slots {
        Slot<void()> enableAggressivePromotion;
        Slot<Text()> getPublisherTwitterId;
        Slot<Text()> getPublisherTwitterName;
        Slot<Text()> getPublisherFacebookId;
        Slot<Text()> getPublisherInstagramId;
        Slot<Text()> getPublisherYoutubeId;
        Slot<Text()> getPublisherTenjinId;
        Slot<Text()> getPublisherHeyzapId;
        Slot<Text()> getPublisherApplovinId;
    };
    // The maker's own identifiers; empty until the application hands them over.
    struct Identity {
        std::string twitterId;    // numeric account id
        std::string twitterName;  // account name, also the Instagram id
        std::string facebookId;   // numeric page id
        std::string youtubeId;    // "channel/<channel id>"
        std::string tenjinId;     // attribution key, 32 upper-case letters and digits
        std::string applovinId;   // mediation key, 86 letters, digits and underscores
    };

    static void EnsureInitialized() {}
    static Slots& slots();
    static void SetIdentity(Identity identity);

    // Calls the slot, then always raises PublisherAggressivePromotionEnabled.
    static void EnableAggressivePromotion();

    // The publisher's ids: the slots' answers, no text when unbound.
    static Text GetPublisherTwitterId();
    static Text GetPublisherTwitterName();
    static Text GetPublisherFacebookId();
    static Text GetPublisherInstagramId();
    static Text GetPublisherYoutubeId();
    static Text GetPublisherTenjinId();
    static Text GetPublisherHeyzapId();
    static Text GetPublisherApplovinId();

    // The maker's ids.
    static std::string GetTwitterId();
    static std::string GetTwitterName();
    static std::string GetFacebookId();
    static std::string GetInstagramId();
    static std::string GetYoutubeId();
    static std::string GetTenjinId();
    static std::string GetApplovinId();
    // Not supported: throws NotImplementedException.
    static std::string GetHeyzapId();
};

}  // namespace Tavrin
