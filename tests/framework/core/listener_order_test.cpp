#include "framework/core/listener_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/subscriptions.h"

namespace {

using Tavrin::Event;
using Tavrin::Handler;
using Tavrin::ListenerOrder;
using Tavrin::Subscriptions;

// An event the table orders for managers "A", "B" and "C", and one it leaves out. Each manager has
// one line on each; a lower-case letter is a handler that is nobody's (an entity's, a closure).
struct Field {
    Field() {
        ListenerOrder::Set({{&frame, {"A", "B", "C"}}});
        for (const char* owner : {"A", "B", "C"}) {
            const char letter = owner[0];
            managers[letter] = std::make_unique<Subscriptions>(
                owner,
                std::initializer_list<Subscriptions::Line>{
                    Subscriptions::On(frame, Handler<>::FromCallable([this, letter] { log += letter; })),
                    Subscriptions::On(other, Handler<>::FromCallable([this, letter] { log += letter; }))});
        }
    }
    ~Field() { ListenerOrder::Clear(); }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Subscribes in `sequence`: upper case a manager, lower case a handler of nobody's.
    void SubscribeIn(const std::string& sequence) {
        for (const char c : sequence) {
            if (c >= 'A' && c <= 'Z') {
                managers.at(c)->Subscribe();
            } else {
                frame += Handler<>::FromCallable([this, c] { log += c; });
                other += Handler<>::FromCallable([this, c] { log += c; });
            }
        }
    }
    std::string Call(Event<>& event) {
        log.clear();
        event.Call();
        return log;
    }
    // The frame event's list as its places read back: a manager's letter, "-" for nobody's.
    std::string Places() const {
        std::string places;
        for (const std::int32_t place : frame.places()) {
            const std::string_view owner = ListenerOrder::OwnerAt(frame, place);
            places += owner.empty() ? '-' : owner[0];
        }
        return places;
    }

    Event<> frame{"Frame"};
    Event<> other{"Other"};
    std::map<char, std::unique_ptr<Subscriptions>> managers;
    std::string log;
};

// Whichever manager is used first, the ordered event runs them in the table's order; handlers of
// nobody's keep their place among them, and the event the table leaves out follows the sequence.
TEST(ListenerOrder, TheTablesOrderHoldsWhateverTheOrderManagersSubscribeIn) {
    struct Case {
        const char* sequence;
        const char* frame;
    };
    const Case cases[] = {
        {"ABC", "ABC"},
        {"CBA", "ABC"},
        {"BCA", "ABC"},
        {"CAB", "ABC"},
        // Nobody's handler stays behind the managers that stood before it, ahead of the later ones.
        {"xCAyB", "xABCy"},
        {"AxC", "AxC"},
        {"CxA", "ACx"},
    };
    for (const Case& c : cases) {
        Field f;
        f.SubscribeIn(c.sequence);
        EXPECT_EQ(f.Call(f.frame), c.frame) << c.sequence;
        EXPECT_EQ(f.Call(f.other), c.sequence) << c.sequence;
        std::string expected = c.frame;
        std::replace_if(
            expected.begin(), expected.end(), [](char ch) { return ch >= 'a'; }, '-');
        EXPECT_EQ(f.Places(), expected) << "the list reads back as it runs: " << c.sequence;
    }
}

// A manager that first subscribes from inside a frame handler is not called by the walk under way
// (ahead of the running handler or behind it), joins its place when the call ends, and one that
// leaves again before then never joins.
TEST(ListenerOrder, AManagerPlacedDuringACallJoinsWhenTheCallEnds) {
    Field f;
    f.SubscribeIn("B");
    auto first = f.frame.Add([&f] {
        f.managers.at('A')->Subscribe();
        f.managers.at('C')->Subscribe();
        f.log += 'x';
    });
    EXPECT_EQ(f.Call(f.frame), "Bx");
    EXPECT_EQ(f.Call(f.frame), "ABxC");

    f.managers.at('A')->Unsubscribe();
    f.managers.at('C')->Unsubscribe();
    f.frame -= first;
    f.frame += Handler<>::FromCallable([&f] {
        f.managers.at('C')->Subscribe();
        f.managers.at('C')->Unsubscribe();
    });
    f.Call(f.frame);
    EXPECT_EQ(f.Call(f.frame), "B");
    EXPECT_EQ(f.frame.subscriberCount(), 2u);
}

// A manager the ordered event has no place for is refused before any of its lines attaches; so is a
// table that names an event or an owner twice.
TEST(ListenerOrder, AManagerWithoutAPlaceAndADoubledTableAreRefused) {
    Field f;
    Subscriptions stranger("D", {Subscriptions::On(f.other, Handler<>::FromCallable([] {})),
                                 Subscriptions::On(f.frame, Handler<>::FromCallable([] {}))});
    EXPECT_THROW(stranger.Subscribe(), Tavrin::Exception);
    EXPECT_FALSE(stranger.subscribed());
    EXPECT_EQ(f.other.subscriberCount(), 0u);
    EXPECT_EQ(f.frame.subscriberCount(), 0u);

    EXPECT_THROW(ListenerOrder::Set({{&f.frame, {"A"}}, {&f.frame, {"B"}}}), Tavrin::Exception);
    EXPECT_THROW(ListenerOrder::Set({{&f.frame, {"A", "B", "A"}}}), Tavrin::Exception);
    f.SubscribeIn("CA");
    EXPECT_EQ(f.Call(f.frame), "AC") << "a refused table leaves the one in force";
}

}  // namespace
