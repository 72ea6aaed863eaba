#pragma once
// The match screen's chat area: the ticker strip, the chat button and the details panel with the
// log, the input and the send button, hidden until an online match starts its chat
// (ChatPanelController::StartChat), with the match's ChatManager beside the controller.

namespace engine {
class Object;
}

void BuildChatPanel(engine::Object* root);
