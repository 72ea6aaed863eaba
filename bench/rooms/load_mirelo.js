// The same load as load_colyseus.js, against mirelo-server's /rooms, so that both servers are measured
// by one load program: ROOMS rooms of SEATS members from this process; every member writes one room
// property and sends one call to the others every INTERVAL ms. Counts relayed calls and their latency
// between START and START + SECONDS (epoch ms) and prints one JSON line and a latency sample.
// Usage: node load_mirelo.js PORT ROOMS FIRST_ROOM SEATS INTERVAL START SECONDS
const WebSocket = require("ws");
const [port, rooms, firstRoom, seats, interval, start, seconds] = process.argv.slice(2).map(Number);
const end = start + seconds * 1000;
const latencies = [];
let received = 0;

function open(token) {
    return new Promise((resolve, reject) => {
        const ws = new WebSocket("ws://127.0.0.1:" + port + "/rooms");
        const waiting = new Map();
        ws.on("message", (data) => {
            const msg = JSON.parse(data);
            if (msg.event === "call") {
                const now = Date.now();
                if (now < start || now >= end) return;
                latencies.push(Number(process.hrtime.bigint() / 1000n) - Number(msg.args[2]));
                received++;
                return;
            }
            if (msg.id !== undefined && waiting.has(msg.id)) {
                waiting.get(msg.id)(msg);
                waiting.delete(msg.id);
            }
        });
        ws.on("error", reject);
        ws.ask = (op) => new Promise((ok) => {
            waiting.set(op.id, ok);
            ws.send(JSON.stringify(op));
        });
        ws.on("open", async () => {
            const hello = await ws.ask({ op: "hello", id: 0, token, version: "bench", avatar: "1", name: "b" });
            if (!hello.ok) reject(new Error(JSON.stringify(hello)));
            resolve(ws);
        });
    });
}

async function main() {
    const members = [];
    const keepAlive = setInterval(() => members.forEach((m) => m.ws.send('{"op":"ping","id":-1}')), 2000);
    for (let r = firstRoom; r < firstRoom + rooms; r++) {
        for (let s = 0; s < seats; s++) {
            // Guest sign-ups are limited per address and minute: each member comes through the trusted
            // proxy (this host, see run.py) as a documentation address of its own, a few per address.
            const client = "198.51.100." + (1 + ((r * seats + s) % 250));
            const res = await fetch("http://127.0.0.1:" + port + "/auth/anonymous", { method: "POST", body: "{}",
                headers: { "content-type": "application/json", "x-forwarded-for": client } });
            const ws = await open((await res.json()).token);
            const joined = await ws.ask(s === 0
                ? { op: "create", id: 1, maxPlayers: seats, visible: true, open: true, props: { bench: r }, lobbyProps: [] }
                : { op: "joinRandom", id: 1, expected: { bench: r } });
            if (!joined.ok) throw new Error(JSON.stringify(joined));
            members.push({ ws, actor: joined.actor, seq: 0 });
        }
    }
    clearInterval(keepAlive);
    members.forEach((m, i) => {
        setTimeout(() => {
            setInterval(() => {
                m.ws.send(JSON.stringify({ op: "setProps", id: 2, props: { [m.actor + "h"]: m.seq } }));
                m.ws.send(JSON.stringify({ op: "call", id: 3, name: "GetPlayerUpdatedGold", target: "others",
                    args: [m.actor, m.seq++, String(process.hrtime.bigint() / 1000n)] }));
            }, interval);
        }, (i * interval) / members.length);
    });
    setTimeout(() => {
        latencies.sort((a, b) => a - b);
        const pct = (q) => (latencies.length ? latencies[Math.floor(q * (latencies.length - 1))] / 1000 : 0);
        const step = Math.max(1, Math.floor(latencies.length / 5000));
        const sample = latencies.filter((_, k) => k % step === 0).map((x) => x / 1000);
        require("fs").writeSync(1, JSON.stringify({ received, seconds, p50_ms: pct(0.5), p99_ms: pct(0.99) }) + "\n");
        require("fs").writeSync(1, JSON.stringify({ sample_ms: sample }) + "\n");
        process.exit(0);
    }, end - Date.now() + 500);
}
main().catch((e) => {
    console.error(String(e));
    process.exit(1);
});
