/*
 * Turns calls into numbered requests on a link and the link's frames into listener callbacks.
 * Subscribe and Publish record each sent request in pending_; Service polls, matches replies to
 * those records by id, and gathers channel messages into deliveries. Connect must come first, and
 * Service must be called regularly, since replies and messages surface only there.
 */
#include "services/chat/ChatClient.h"

#include <algorithm>
#include <tuple>

namespace services::chat {

ChatClient::ChatClient(Options options, ChatListener listener)
    : link_(RoomsLink::Options{options.endpoint, options.clock, options.connectTimeoutMs}),
      listener_(std::move(listener)) {}

void ChatClient::Connect(const std::string& token, const std::string& appVersion) {
    // Requests of an earlier connection get no answer on the new one. nextId_ keeps counting, so
    // an old id cannot match a new request.
    pending_.clear();
    link_.Connect(Json{{"token", token}, {"version", appVersion}, {"avatar", ""}, {"name", ""}});
}

void ChatClient::Disconnect() {
    // Read before Close, so that only a link that was up or coming up is reported. The callback
    // runs inside this call, not from Service.
    const bool wasUp = link_.IsReady() || link_.IsConnecting();
    link_.Close();
    pending_.clear();
    if (wasUp && listener_.disconnected)
        listener_.disconnected(LinkDrop::ClientRequest, ServiceError{});
}

bool ChatClient::Subscribe(const std::string& channel) {
    const std::int64_t id = nextId_++;
    if (!link_.Send(Json{{"op", "subscribe"}, {"id", id}, {"channel", channel}}))
        return false;
    // Recorded only once sent, so a failed send uses up an id but leaves no entry. True means
    // sent; acceptance or refusal comes through Service.
    pending_.emplace_back(id, Pending::Subscribe, channel);
    return true;
}

bool ChatClient::Publish(const std::string& channel, const std::string& text) {
    const std::int64_t id = nextId_++;
    if (!link_.Send(Json{{"op", "publish"}, {"id", id}, {"channel", channel}, {"text", text}}))
        return false;
    pending_.emplace_back(id, Pending::Publish, channel);
    return true;
}

void ChatClient::Service() {
    RoomsLink::Polled polled = link_.Poll();
    if (polled.ready && listener_.connected)
        listener_.connected();
    // Messages of one poll and one channel go out as one delivery, in arrival order.
    std::string channel;
    // A change of channel ends a delivery: messages for a, a, b, a go out as three calls with 2, 1
    // and 1 messages. The first frame's flush finds nothing gathered and makes no call.
    std::vector<int> senders;
    std::vector<std::string> texts;
    auto flush = [&] {
        if (!senders.empty() && listener_.messagesReceived)
            listener_.messagesReceived(channel, senders, texts);
        senders.clear();
        texts.clear();
    };
    for (const auto& msg : polled.frames) {
        try {
            if (auto id = msg.find("id"); id != msg.end() && id->is_number_integer()) {
                auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) {
                    return std::get<0>(p) == id->get<std::int64_t>();
                });
                if (it == pending_.end())
                    continue;
                // Copies the record, because the erase below invalidates the iterator and the name
                // is still needed by the callbacks.
                auto [pid, kind, name] = *it;
                pending_.erase(it);
                ServiceError e{"internal", "no reason given"};
                if (msg.contains("error") && msg["error"].is_object()) {
                    e.code = msg["error"].value("code", e.code);
                    e.message = msg["error"].value("message", e.message);
                }
                const bool ok = msg.value("ok", false);
                if (kind == Pending::Subscribe) {
                    if (ok && listener_.subscribed)
                        listener_.subscribed(name);
                    else if (!ok && listener_.subscribeFailed)
                        listener_.subscribeFailed(name, e);
                } else if (!ok && listener_.publishFailed) {
                    // An accepted publish raises nothing; the text itself comes back as a channel
                    // message.
                    listener_.publishFailed(e);
                }
                continue;
            }
            if (msg.value("event", std::string()) != "message")
                continue;
            const std::string c = msg.value("channel", std::string());
            if (c != channel)
                flush();
            channel = c;
            senders.push_back(msg.value("sender", -1));
            texts.push_back(msg.value("text", std::string()));
        } catch (const Json::exception&) {
        }
    }
    // Delivers the last group, and does so before a drop is reported, so messages that came ahead
    // of the drop are heard first.
    flush();
    if (polled.dropped) {
        pending_.clear();
        if (listener_.disconnected)
            listener_.disconnected(*polled.dropped, polled.error);
    }
}

}  // namespace services::chat
