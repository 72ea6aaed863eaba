// The room's chat channel: members only, every subscriber gets every message (the sender too), the
// sender is the server's stamp, and the length and rate limits.
#include "tests/rooms/RoomsHarness.h"

namespace rooms::test {
namespace {

// What one chat client's listener has heard so far; the tests wait on the sizes of these lists. A
// message is kept as the sender's actor number and the text.
struct ChatLog {
    bool connected = false;
    std::vector<std::string> subscribed;
    std::vector<std::string> refused;  // codes of failed subscribes and publishes
    std::vector<std::pair<int, std::string>> messages;
};

class ChatTest : public RoomsTest {
protected:
    // Connects a chat client with a player's room token and returns once it is connected, so the
    // caller can subscribe straight away.
    services::chat::ChatClient& Chat(const std::string& token, ChatLog& log) {
        services::chat::ChatListener l;
        l.connected = [&log] { log.connected = true; };
        l.subscribed = [&log](const std::string& c) { log.subscribed.push_back(c); };
        l.subscribeFailed = [&log](const std::string&, const services::ServiceError& e) {
            log.refused.push_back(e.code);
        };
        l.publishFailed = [&log](const services::ServiceError& e) { log.refused.push_back(e.code); };
        l.messagesReceived = [&log](const std::string&, const std::vector<int>& senders,
                                    const std::vector<std::string>& texts) {
            // Senders and texts are parallel lists: one event may carry several messages, and they
            // are stored in the order given.
            for (std::size_t i = 0; i < senders.size(); ++i)
                log.messages.emplace_back(senders[i], texts[i]);
        };
        // Held by pointer so that the reference returned stays valid when a later call makes the
        // vector grow. The client reads the fixture's clock, the one Step moves.
        chats_.push_back(std::make_unique<services::chat::ChatClient>(
            services::chat::ChatClient::Options{Where(), [this] { return clock_.load(); }}, l));
        auto& chat = *chats_.back();
        chat.Connect(token, std::string(mirelo::protocol::kRoomsVersion));
        // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
        EXPECT_TRUE(Until([&log] { return log.connected; }));
        return chat;
    }
};

TEST_F(ChatTest, MembersTalkOutsidersCannotAndTheLimitsHold) {
    Seat& a = Host("A", 2);
    Seat& b = Joiner("B", 2);
    Seat& x = Connect("Outsider");
    // The channel is named after the room; x holds a valid token but never joined that room.
    const std::string channel = a.client->RoomName();
    ChatLog la, lb, lx;
    auto& ca = Chat(a.token, la);
    auto& cb = Chat(b.token, lb);
    auto& cx = Chat(x.token, lx);
    ca.Subscribe(channel);
    cb.Subscribe(channel);
    cx.Subscribe(channel);
    ASSERT_TRUE(Until(
        [&] { return la.subscribed.size() == 1 && lb.subscribed.size() == 1 && lx.refused.size() == 1; }));
    EXPECT_EQ(lx.refused[0], "permission-denied");
    // Publishing is checked on its own, not just subscribing, so this adds a second refusal.
    cx.Publish(channel, "let me in");
    ASSERT_TRUE(Until([&] { return lx.refused.size() == 2; }));
    EXPECT_EQ(lx.refused[1], "permission-denied");

    // Each character takes three bytes in UTF-8, so this text is 150 bytes long yet passes: the
    // limit counts code points.
    const std::string fifty = [] {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += "漢";
        return s;
    }();
    ca.Publish(channel, "xin chào");
    // Waiting here before b publishes fixes the order that the comparison with want depends on.
    ASSERT_TRUE(Until([&] { return lb.messages.size() == 1; }));
    cb.Publish(channel, fifty);
    cb.Publish(channel, fifty + "a");
    ASSERT_TRUE(
        Until([&] { return la.messages.size() == 2 && lb.messages.size() == 2 && lb.refused.size() == 1; }));
    EXPECT_EQ(lb.refused[0], "limit-exceeded") << "51 code points";
    const std::vector<std::pair<int, std::string>> want{{1, "xin chào"}, {2, fifty}};
    EXPECT_EQ(la.messages, want);
    EXPECT_EQ(lb.messages, want) << "the sender's own message comes back through the channel";
    EXPECT_TRUE(lx.messages.empty());

    // Five a second: a's sixth within one second is refused, the next second it may talk again.
    for (int i = 0; i < 5; ++i)
        ca.Publish(channel, "m" + std::to_string(i));
    // The clock has not moved, so "xin chào" is the first of a's five: m0 to m3 pass and m4 is
    // refused. With the two messages from before, b then holds 6.
    ASSERT_TRUE(Until([&] { return la.refused.size() == 1 && lb.messages.size() == 6; }));
    EXPECT_EQ(la.refused[0], "too-many-requests");
    Step(1000);
    ca.Publish(channel, "again");
    ASSERT_TRUE(Until([&] { return lb.messages.size() == 7; }));
    EXPECT_EQ(lb.messages.back(), (std::pair<int, std::string>{1, "again"}));
}

}  // namespace
}  // namespace rooms::test
