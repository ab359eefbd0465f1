/*
 * Forwards the publisher's requests to replaceable slots and answers the maker's ids from a stored
 * record. The two live in separate facade states, so binding a slot does not touch the record, and
 * SetIdentity does not touch the slots. The GetPublisher methods ask their slot on each call; the
 * plain getters return copies from the record.
 */
#include "framework/services/publisher.h"

#include "framework/core/events.h"
#include "framework/services/facade_state.h"
#include "framework/services/not_implemented.h"

namespace Tavrin {
namespace {

Publisher::Identity& CurrentIdentity() {
    return Detail::FacadeState<Publisher::Identity>::Get("Tavrin.Publisher.Identity");
}

}  // namespace

Publisher::Slots& Publisher::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Publisher");
}

// Replaces the whole record: a field the caller leaves empty wipes the value set before, so hand
// over the identifiers together.
void Publisher::SetIdentity(Identity identity) {
    CurrentIdentity() = std::move(identity);
}

void Publisher::EnableAggressivePromotion() {
    // The slot runs before the event, so the event's subscribers find its work already done.
    slots().enableAggressivePromotion();
    Events::PublisherAggressivePromotionEnabled.Call();
}

Publisher::Text Publisher::GetPublisherTwitterId() {
    return slots().getPublisherTwitterId();
}
Publisher::Text Publisher::GetPublisherTwitterName() {
    return slots().getPublisherTwitterName();
}
Publisher::Text Publisher::GetPublisherFacebookId() {
    return slots().getPublisherFacebookId();
}
Publisher::Text Publisher::GetPublisherInstagramId() {
    return slots().getPublisherInstagramId();
}
Publisher::Text Publisher::GetPublisherYoutubeId() {
    return slots().getPublisherYoutubeId();
}
Publisher::Text Publisher::GetPublisherTenjinId() {
    return slots().getPublisherTenjinId();
}
Publisher::Text Publisher::GetPublisherHeyzapId() {
    return slots().getPublisherHeyzapId();
}
Publisher::Text Publisher::GetPublisherApplovinId() {
    return slots().getPublisherApplovinId();
}

std::string Publisher::GetTwitterId() {
    return CurrentIdentity().twitterId;
}
std::string Publisher::GetTwitterName() {
    return CurrentIdentity().twitterName;
}
std::string Publisher::GetFacebookId() {
    return CurrentIdentity().facebookId;
}
std::string Publisher::GetInstagramId() {
    return CurrentIdentity().twitterName;
}
std::string Publisher::GetYoutubeId() {
    return CurrentIdentity().youtubeId;
}
std::string Publisher::GetTenjinId() {
    return CurrentIdentity().tenjinId;
}
std::string Publisher::GetApplovinId() {
    return CurrentIdentity().applovinId;
}
// Identity has no field for this id, so there is nothing to return; GetPublisherHeyzapId still
// works through its slot.
std::string Publisher::GetHeyzapId() {
    throw NotImplementedException("Publisher.GetHeyzapId");
}

}  // namespace Tavrin
