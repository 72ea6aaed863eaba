#!/usr/bin/env python3
"""The rooms benchmark: 200 five-member rooms on loopback, each member writing one room property and
sending one call to the others every 0.5 s (then a heavier run, one call every 0.1 s),
against mirelo-server's /rooms and against a reference relay room on Colyseus (npm "colyseus", a single
event loop), in the same run. Reports relayed calls per second, relayed calls per server CPU-second and
p50/p99 latency of both, and the ratios.

The reference is installed here only, into build/bench/colyseus-ref, without running any package's
install scripts. The "colyseus" package itself bundles a second transport that npm fetches from a git
host rather than the registry, so the benchmark installs the parts the reference room needs from the
registry: its server core (@colyseus/core), its WebSocket transport and its client. When npm or node
cannot provide them, our figures are reported alone with the reason.

    python3 bench/rooms/run.py [--seconds 20] [--saturation-interval 100] [--no-build]
"""
import argparse
import json
import os
import signal
import socket
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build", "bench")
REF = os.path.join(BUILD, "colyseus-ref")
ROOMS, SEATS = 200, 5


def run(cmd, **kw):
    print("+", " ".join(cmd), file=sys.stderr)
    return subprocess.run(cmd, check=True, **kw)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def build():
    run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DMIRELO_BENCH=ON",
         "-DMIRELO_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "-j4", "--target", "mirelo-server", "mirelo_rooms_load"], stdout=subprocess.DEVNULL)


def start_ours(data):
    # The load signs up a thousand guests, more than one address may in a minute: this host is the trusted
    # proxy and each member names an address of its own (as the rooms tests do).
    return subprocess.Popen([os.path.join(BUILD, "server", "mirelo-server"), "serve", "--listen", "127.0.0.1:0",
                             "--data", data, "--trusted-proxy", "127.0.0.1"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ours(interval, seconds):
    data = os.path.join(BUILD, "rooms-data")
    subprocess.run(["rm", "-rf", data])
    os.makedirs(data)
    server = start_ours(data)
    try:
        port_file = os.path.join(data, "server.port")
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.1)
        port = open(port_file).read().strip()
        out = subprocess.run([os.path.join(BUILD, "bench", "mirelo_rooms_load"), port, str(server.pid), str(ROOMS),
                              str(SEATS), str(interval), str(seconds), "4"], check=True, capture_output=True, text=True)
        return json.loads(out.stdout.strip().splitlines()[-1])
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=30)


def install_reference():
    if subprocess.run(["which", "node"], capture_output=True).returncode != 0:
        return "node is not installed"
    if not os.path.exists(os.path.join(REF, "node_modules", "@colyseus", "core")):
        os.makedirs(REF, exist_ok=True)
        r = subprocess.run(["npm", "install", "--prefix", REF, "--no-audit", "--no-fund", "--ignore-scripts",
                            "@colyseus/core@0.16", "@colyseus/ws-transport@0.16", "colyseus.js@0.16"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            lines = r.stderr.strip().splitlines()
            return "npm install of the reference failed: " + (lines[-1] if lines else "no output")
    return None


HERE = os.path.dirname(os.path.abspath(__file__))
NODE_ENV = dict(os.environ, NODE_PATH=os.path.join(REF, "node_modules"))


def node_loads(name, script, port, pid, interval, seconds, setup_s, processes=4):
    """The same node load program shape for both servers: `processes` event loops of ROOMS/processes rooms."""
    start_ms = int(time.time() * 1000) + setup_s * 1000  # time for the sign-ins and joins, then warm-up
    per = ROOMS // processes
    loads = [subprocess.Popen(["node", os.path.join(HERE, script), str(port), str(per), str(i * per), str(SEATS),
                               str(interval), str(start_ms), str(seconds)], env=NODE_ENV,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
             for i in range(processes)]
    time.sleep(max(0, start_ms / 1000 - time.time()))
    cpu0 = cpu_seconds(pid)
    time.sleep(seconds)
    cpu = cpu_seconds(pid) - cpu0
    received, sample = 0, []
    for p in loads:
        out, err = p.communicate(timeout=120)
        if p.returncode != 0:
            raise RuntimeError(f"a {name} load failed: " + err.strip()[-300:])
        lines = [json.loads(x) for x in out.strip().splitlines()]
        received += lines[0]["received"]
        sample += lines[1]["sample_ms"]
    sample.sort()
    pct = lambda q: sample[int(q * (len(sample) - 1))] if sample else 0.0
    return {"server": name, "load": "node x%d" % processes, "connections": ROOMS * SEATS, "interval_ms": interval,
            "relayed_per_s": received / seconds, "server_cpu_s": cpu,
            "relayed_per_cpu_s": received / cpu if cpu > 0 else 0.0, "p50_ms": pct(0.5), "p99_ms": pct(0.99)}


def ours_node(interval, seconds):
    data = os.path.join(BUILD, "rooms-data")
    subprocess.run(["rm", "-rf", data])
    os.makedirs(data)
    server = start_ours(data)
    try:
        port_file = os.path.join(data, "server.port")
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.1)
        return node_loads("mirelo", "load_mirelo.js", open(port_file).read().strip(), server.pid, interval, seconds, 45)
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=30)


def reference(interval, seconds):
    port = free_port()
    server = subprocess.Popen(["node", os.path.join(HERE, "relay_room.js"), str(port)], env=NODE_ENV,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        # It prints a banner first.
        deadline = time.time() + 30
        while True:
            line = server.stdout.readline()
            if line.startswith("listening"):
                break
            if not line or time.time() > deadline:
                raise RuntimeError("the reference server did not start")
        return node_loads("colyseus", "load_colyseus.js", port, server.pid, interval, seconds, 30)
    finally:
        server.kill()  # its graceful shutdown waits for the rooms to empty
        server.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--saturation-interval", type=int, default=100)
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    if not args.no_build:
        build()
    results = {"nominal": {}, "saturation": {}}
    why = install_reference()
    if why is None:
        # One load program (node, four event loops) for both servers.
        try:
            for phase, interval in (("nominal", 500), ("saturation", args.saturation_interval)):
                results[phase]["ours"] = ours_node(interval, args.seconds)
                print(json.dumps(results[phase]["ours"]), file=sys.stderr)
                results[phase]["reference"] = reference(interval, args.seconds)
                print(json.dumps(results[phase]["reference"]), file=sys.stderr)
        except Exception as e:  # the reference is optional: report ours alone
            why = str(e)
            results = {"nominal": {}, "saturation": {}}
    if why is not None:
        # Without node packages: our own load program (C++, four threads) for our server alone.
        results["nominal"]["ours"] = ours(500, args.seconds)
        results["saturation"]["ours"] = ours(args.saturation_interval, args.seconds)
    print(json.dumps(results, indent=2))
    print()
    print(f"{'run':<11} {'server':<9} {'relayed/s':>10} {'per CPU-s':>10} {'p50 ms':>8} {'p99 ms':>8}")
    for phase, r in results.items():
        for who, m in r.items():
            print(f"{phase:<11} {who:<9} {m['relayed_per_s']:>10.0f} {m['relayed_per_cpu_s']:>10.0f} "
                  f"{m['p50_ms']:>8.2f} {m['p99_ms']:>8.2f}")
    if why:
        print(f"\nreference not measured: {why}")
        return
    n, s = results["nominal"], results["saturation"]
    print(f"\nrelayed calls per server CPU-second, ours / reference: "
          f"{n['ours']['relayed_per_cpu_s'] / max(n['reference']['relayed_per_cpu_s'], 1e-9):.2f}x (nominal), "
          f"{s['ours']['relayed_per_cpu_s'] / max(s['reference']['relayed_per_cpu_s'], 1e-9):.2f}x (saturation)")
    print(f"relayed calls per second at saturation, ours / reference: "
          f"{s['ours']['relayed_per_s'] / max(s['reference']['relayed_per_s'], 1e-9):.2f}x")
    print(f"p99 at 1,000 connections (nominal), ours / reference: "
          f"{n['ours']['p99_ms'] / max(n['reference']['p99_ms'], 1e-9):.2f}x")


if __name__ == "__main__":
    main()
