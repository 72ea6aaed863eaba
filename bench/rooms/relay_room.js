// The reference relay room on Colyseus for the rooms benchmark: five members, a property table merged
// by "props" messages, and "call" messages relayed to the other members with the sender and the
// server's time, as our /rooms endpoint does. Usage: node relay_room.js PORT
const { Server, Room } = require("@colyseus/core");
const { WebSocketTransport } = require("@colyseus/ws-transport");

class RelayRoom extends Room {
    onCreate(options) {
        this.maxClients = 5;
        this.autoDispose = true;
        this.props = new Map();
        this.setMetadata({ bench: options.bench });
        this.onMessage("props", (client, message) => {
            for (const key of Object.keys(message)) this.props.set(key, message[key]);
            this.broadcast("props", { props: message, sender: client.sessionId }, { except: client });
        });
        this.onMessage("call", (client, message) => {
            this.broadcast("call", { name: message.name, args: message.args, sender: client.sessionId, time: Date.now() },
                { except: client });
        });
    }
}

const port = Number(process.argv[2]);
const server = new Server({ transport: new WebSocketTransport() });
server.define("relay", RelayRoom).filterBy(["bench"]);
server.listen(port, "127.0.0.1").then(() => console.log("listening " + port));
