// Load of the rooms benchmark against the reference relay room (relay_room.js): ROOMS rooms of SEATS
// members from this process; every member sends one property message and one call to the others every
// INTERVAL ms. Counts relayed calls and their latency between START and START + SECONDS (epoch ms) and
// prints one JSON line. Usage: node load_colyseus.js PORT ROOMS FIRST_ROOM SEATS INTERVAL START SECONDS
const { Client } = require("colyseus.js");
const [port, rooms, firstRoom, seats, interval, start, seconds] = process.argv.slice(2).map(Number);
const end = start + seconds * 1000;
const client = new Client("ws://127.0.0.1:" + port);
const latencies = [];
let received = 0;

async function main() {
    const members = [];
    for (let r = firstRoom; r < firstRoom + rooms; r++) {
        for (let s = 0; s < seats; s++) {
            const room = await client.joinOrCreate("relay", { bench: r });
            room.onMessage("props", () => {});
            room.onMessage("call", (m) => {
                const now = Date.now();
                if (now < start || now >= end) return;
                latencies.push(Number(process.hrtime.bigint() / 1000n) - Number(m.args[2]));
                received++;
            });
            members.push({ room, seq: 0 });
        }
    }
    members.forEach((m, i) => {
        setTimeout(() => {
            m.timer = setInterval(() => {
                m.room.send("props", { ["h" + i]: m.seq });
                m.room.send("call", { name: "GetPlayerUpdatedGold", args: [i, m.seq++, String(process.hrtime.bigint() / 1000n)] });
            }, interval);
        }, (i * interval) / members.length);
    });
    setTimeout(() => {
        latencies.sort((a, b) => a - b);
        const pct = (q) => (latencies.length ? latencies[Math.floor(q * (latencies.length - 1))] / 1000 : 0);
        // The runner merges the latencies of every load process from a sample of at most 5000 values.
        // Written synchronously: process.exit would cut a pending write to a pipe short.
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
