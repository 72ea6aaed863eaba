#pragma once
// Push messages: the server sends them over the database connection; this raises them as
// message-received events on the main thread (title, and the body used as a link).

#include <string>

#include "engine/Event.h"

namespace services {

class Database;

struct PushMessage {
    std::string title;
    std::string link;
};

class Messaging {
public:
    explicit Messaging(Database& database);
    engine::Event<const PushMessage&> MessageReceived;

private:
    engine::Subscription subscription_;
};

}  // namespace services
