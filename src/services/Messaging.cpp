#include "services/Messaging.h"

#include "services/Database.h"

namespace services {

Messaging::Messaging(Database& database) {
    subscription_ = database.PushReceived.Subscribe([this](std::string title, std::string link) {
        MessageReceived.Raise(PushMessage{std::move(title), std::move(link)});
    });
}

}  // namespace services
