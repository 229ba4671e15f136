#!/usr/bin/env python3
"""Measures the running program from outside, in a network namespace of its
own (unshare --net, loopback up: only the program's packets exist there and
nothing leaves), with the Art-Net captured by dumpcap. Needs root (or a
user namespace) for unshare; projects from shows.py.

  measure.py cpu DRIVER SHOW [--seconds S] [--jobs N] [--start ADDRESS]
      Starts `DRIVER --load SHOW --remote-control PORT`, starts effect 1 over
      OSC ("/effect/1/start", or the address --start gives: "/cuelist/1/go"
      for a chaser show), waits 3 s, then over S seconds (default 20)
      reads the process's CPU (utime + stime of /proc/PID/stat) and counts per
      universe the ArtDmx frames sent and those that carry new values (data
      different from the universe's previous frame). Prints one JSON line.

      With --static the effect is not started: every universe stands still
      and only its keep-alive frames leave. The line also holds each
      thread's share of a core and its wake-ups a second (by thread name),
      and every packet of the window by kind, a second: ArtDmx, ArtSync,
      other Art-Net, other UDP, ICMP (the loopback's "port unreachable"
      answers when nothing listens), and ArtDmx frames that came less than
      half a send period after their universe's previous one ("doubled").
      "bursts" cuts the window's ArtDmx frames where more than 3 ms pass
      without one: each burst is an engine cycle's sends (or a wake-up of the
      shared sender); its span is the send phase as the wire saw it, and the
      time from one burst's start to the next shows where cycles came late.
      With --no-capture nothing is captured (no frame counts): the CPU the
      program takes without the capture's copy of each packet. With --peer
      a socket of this script listens on the Art-Net port and reads every
      frame, as a node would: the loopback then answers no frame with
      "port unreachable".

  measure.py wakeups PROGRAM [--seconds S]
      Starts `PROGRAM -headless` (Lumivar: a new project with the built-in
      content, as a first start), waits until it logs "started", lets it
      settle 3 s, then over S seconds (default 20) counts every thread's
      wake-ups (voluntary context switches, /proc/PID/task/TID/status) and
      CPU. Prints one JSON line, threads by name.

  measure.py latency DRIVER SHOW [--count N]
      Sends N (default 300) OSC messages "/grandmaster" alternating 1.0 and
      0.5, 100 to 200 ms apart at random, and takes for each the time from
      the OSC packet to the first ArtDmx frame of universe 0 whose first
      channel differs from the frame before the message (capture timestamps
      of the same loopback). Prints p50, p90, p99 and max in ms, and the
      frame rate of the universe between changes.

The program's HOME and XDG_RUNTIME_DIR are a fresh temporary folder, so no
settings file and no other instance is touched.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

ARTNET_PORT = 6454
OSC_PORT = 42123


def osc_message(address, *floats):
    def pad(b):
        return b + b"\0" * (4 - len(b) % 4)
    tags = "," + "f" * len(floats)
    return pad(address.encode()) + pad(tags.encode()) + b"".join(struct.pack(">f", f) for f in floats)


def read_pcap(path):
    """(timestamp, dst port, udp payload) of every UDP/IPv4 packet; an ICMP
    packet as (timestamp, -1, b"")."""
    with open(path, "rb") as f:
        data = f.read()
    magic = struct.unpack("<I", data[:4])[0]
    endian = "<" if magic in (0xa1b2c3d4, 0xa1b23c4d) else ">"
    nano = magic in (0xa1b23c4d, 0x4d3cb2a1)
    linktype = struct.unpack(endian + "I", data[20:24])[0]
    pos, out = 24, []
    while pos + 16 <= len(data):
        sec, frac, incl, _ = struct.unpack(endian + "IIII", data[pos:pos + 16])
        pkt = data[pos + 16:pos + 16 + incl]
        pos += 16 + incl
        ts = sec + frac / (1e9 if nano else 1e6)
        off = 14 if linktype == 1 else 16 if linktype == 113 else 0
        ip = pkt[off:]
        if len(ip) < 20 or ip[0] >> 4 != 4:
            continue
        if ip[9] == 1:
            out.append((ts, -1, b""))
            continue
        if ip[9] != 17:
            continue
        udp = ip[(ip[0] & 15) * 4:]
        if len(udp) < 8:
            continue
        out.append((ts, struct.unpack(">H", udp[2:4])[0], udp[8:]))
    return out


def artdmx(payload):
    """(port-address, data) of an ArtDmx packet, or None."""
    if len(payload) < 18 or payload[:8] != b"Art-Net\0" or struct.unpack("<H", payload[8:10])[0] != 0x5000:
        return None
    address = payload[14] | (payload[15] << 8)
    length = struct.unpack(">H", payload[16:18])[0]
    return address, payload[18:18 + length]


def thread_stats(pid):
    """{tid: (name, cpu seconds, voluntary switches)} of every thread."""
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                head, rest = f.read().rsplit(")", 1)
            name = head.split("(", 1)[1]
            fields = rest.split()
            cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                voluntary = int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", f.read(), re.M).group(1))
            out[tid] = (name, cpu, voluntary)
        except (OSError, AttributeError, IndexError):
            pass   # a thread that ended meanwhile
    return out


def threads_between(before, after, wall):
    """Per thread name: share of a core (%) and wake-ups a second, summed
    over the threads of that name alive at both samples."""
    named = {}
    for tid, (name, cpu, vol) in after.items():
        if tid not in before:
            continue
        share, wakes = named.get(name, (0.0, 0.0))
        named[name] = (share + 100.0 * (cpu - before[tid][1]) / wall, wakes + (vol - before[tid][2]) / wall)
    return {n: {"cpu_percent": round(c, 2), "wakeups_per_s": round(w, 1)}
            for n, (c, w) in sorted(named.items(), key=lambda kv: -kv[1][1])}


class Peer:
    """A UDP socket on the Art-Net port of the namespace's loopback that
    reads and drops every datagram until closed."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
        self.sock.bind(("127.0.0.1", ARTNET_PORT))
        self.sock.settimeout(0.2)
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping:
            try:
                self.sock.recv(2048)
            except socket.timeout:
                pass

    def close(self):
        self.stopping = True
        self.thread.join()
        self.sock.close()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Run:
    """The driver and dumpcap in this (new) network namespace."""

    def __init__(self, exe, show, extra, idle=0.0, capture=True):
        self.home = tempfile.mkdtemp(prefix="lvoutside-")
        os.mkdir(os.path.join(self.home, "run"), 0o700)
        self.pcap = os.path.join(self.home, "capture.pcap")
        self.flag = os.path.join(self.home, "done")
        self.log = open(os.path.join(self.home, "driver.log"), "w+")
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        self.dumpcap = subprocess.Popen(["dumpcap", "-q", "-i", "lo", "-f", "udp or icmp", "-P", "-B", "64", "-w", self.pcap],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if capture else None
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.home, "run"))
        env.pop("DISPLAY", None)
        time.sleep(1.0)   # dumpcap has opened the interface
        self.program = subprocess.Popen([os.path.abspath(exe), "--load", os.path.abspath(show)] + extra
                                        + ["--remote-control", str(OSC_PORT), "--wait-for-file", self.flag, "3600"]
                                        + (["--idle", str(idle)] if idle else []),
                                        stdout=self.log, stderr=subprocess.STDOUT, env=env, cwd=self.home)
        self.osc = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

    def wait_for_log(self, text, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.log.seek(0)
            if text in self.log.read():
                return True
            if self.program.poll() is not None:
                break
            time.sleep(0.2)
        self.log.seek(0)
        sys.exit("the program did not log %r:\n%s" % (text, self.log.read()[-3000:]))

    def send(self, address, *floats):
        self.osc.sendto(osc_message(address, *floats), ("127.0.0.1", OSC_PORT))

    def finish(self):
        open(self.flag, "w").close()
        try:
            self.program.wait(timeout=600)
        except subprocess.TimeoutExpired:
            self.program.send_signal(signal.SIGKILL)
            self.program.wait()
        time.sleep(0.5)
        packets = []
        if self.dumpcap is not None:
            self.dumpcap.send_signal(signal.SIGINT)
            self.dumpcap.wait(timeout=30)
            packets = read_pcap(self.pcap)
        self.log.seek(0)
        log = self.log.read()
        shutil.rmtree(self.home, ignore_errors=True)
        return packets, log


def bursts(times, gap=0.003):
    """The ArtDmx frames of the window cut into bursts (a pause of more than
    gap seconds between two frames ends one: an engine cycle's sends, or a
    wake-up of the shared sender): how many a second, the span of each
    (first to last frame: the send phase as the wire saw it) and the time
    from one burst's start to the next's, in ms, as p50, p90, p99 and max."""
    if len(times) < 2:
        return None
    starts, spans, first, prev = [], [], times[0], times[0]
    for t in times[1:]:
        if t - prev > gap:
            starts.append(first)
            spans.append(1000.0 * (prev - first))
            first = t
        prev = t
    starts.append(first)
    spans.append(1000.0 * (prev - first))
    periods = [1000.0 * (b - a) for a, b in zip(starts, starts[1:])]

    def spread(values):
        return {"p50": round(percentile(values, 50), 2), "p90": round(percentile(values, 90), 2),
                "p99": round(percentile(values, 99), 2), "max": round(max(values), 2)} if values else None

    return {"per_s": round(len(starts) / (times[-1] - times[0]), 1), "span_ms": spread(spans),
            "period_ms": spread(periods), "periods_over_25ms": sum(1 for p in periods if p > 25.0)}


def measure_cpu(a):
    # The driver's own --idle runs meanwhile (its settling second, then the
    # window): it reports the engine's cycles per second.
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    peer = Peer() if a.peer else None
    run = Run(a.driver, a.show, ["--jobs", str(a.jobs)], idle=a.seconds + 1.0, capture=not a.no_capture)
    run.wait_for_log("receiving on port : %d" % OSC_PORT, 600)
    time.sleep(2.0)
    if not a.static:
        run.send(a.start)
    time.sleep(3.0)
    open(run.flag, "w").close()
    time.sleep(1.5)
    t0, c0, s0 = time.time(), cpu_seconds(run.program.pid), thread_stats(run.program.pid)
    time.sleep(a.seconds)
    t1, c1, s1 = time.time(), cpu_seconds(run.program.pid), thread_stats(run.program.pid)
    packets, log = run.finish()
    if peer is not None:
        peer.close()
    driver_line = next((l for l in log.splitlines() if l.startswith("idle:")), "")

    frames, fresh, last, last_ts = {}, {}, {}, {}
    kinds = {"artdmx": 0, "artsync": 0, "artnet_other": 0, "udp_other": 0, "icmp": 0, "doubled": 0}
    half_period = 0.5 / 50.0   # the shows send at 50 Hz
    frame_times = []
    for ts, port, payload in packets:
        inside = t0 <= ts < t1
        if port != ARTNET_PORT:
            if inside:
                kinds["icmp" if port < 0 else "udp_other"] += 1
            continue
        d = artdmx(payload)
        if d is None:
            if inside:
                kinds["artsync" if payload[8:10] == b"\x00\x52" else "artnet_other"] += 1
            continue
        u, data = d
        if inside:
            kinds["artdmx"] += 1
            frame_times.append(ts)
            frames[u] = frames.get(u, 0) + 1
            if last.get(u) is not None and last[u] != data:
                fresh[u] = fresh.get(u, 0) + 1
            if last_ts.get(u) is not None and ts - last_ts[u] < half_period:
                kinds["doubled"] += 1
        last[u] = data
        last_ts[u] = ts
    wall = t1 - t0
    universes = len(frames)
    cpu = 100.0 * (c1 - c0) / wall
    fresh_rate = sum(fresh.values()) / wall / max(1, universes)
    print(json.dumps({
        "show": os.path.basename(a.show), "jobs": a.jobs, "seconds": round(wall, 2),
        "cpu_percent_of_core": round(cpu, 2), "universes": universes,
        "cpu_per_universe": round(cpu / max(1, universes), 3),
        "artdmx_per_s_per_universe": round(sum(frames.values()) / wall / max(1, universes), 2),
        "new_frames_per_s_per_universe": round(fresh_rate, 2),
        "min_new_frames_per_s": round(min(fresh.values(), default=0) / wall, 2),
        "cpu_per_universe_at_50_new_frames": round(cpu / max(1, universes) * 50.0 / fresh_rate, 3) if fresh_rate else None,
        "packets_per_s": {k: round(v / wall, 1) for k, v in kinds.items()} if packets else None,
        "bursts": bursts(frame_times),
        "load_average": os.getloadavg()[0],
        "driver": driver_line,
        "threads": threads_between(s0, s1, wall),
    }))


def measure_wakeups(a):
    home = tempfile.mkdtemp(prefix="lvwakeups-")
    os.mkdir(os.path.join(home, "run"), 0o700)
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    env.pop("DISPLAY", None)
    log = open(os.path.join(home, "program.log"), "w+")
    program = subprocess.Popen([os.path.abspath(a.program), "-headless"], stdout=log, stderr=subprocess.STDOUT,
                               env=env, cwd=home)
    end = time.monotonic() + 120
    while time.monotonic() < end and program.poll() is None:
        log.seek(0)
        if "started" in log.read():
            break
        time.sleep(0.2)
    time.sleep(3.0)
    t0, s0 = time.time(), thread_stats(program.pid)
    time.sleep(a.seconds)
    t1, s1 = time.time(), thread_stats(program.pid)
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(timeout=60)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    shutil.rmtree(home, ignore_errors=True)
    wall = t1 - t0
    threads = threads_between(s0, s1, wall)
    print(json.dumps({
        "program": a.program, "seconds": round(wall, 2),
        "wakeups_per_s": round(sum(t["wakeups_per_s"] for t in threads.values()), 1),
        "cpu_percent_of_core": round(sum(t["cpu_percent"] for t in threads.values()), 2),
        "load_average": os.getloadavg()[0],
        "threads": threads,
    }))


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def measure_latency(a):
    run = Run(a.driver, a.show, [])
    run.wait_for_log("receiving on port : %d" % OSC_PORT, 600)
    time.sleep(2.0)
    rng = random.Random(67)
    for i in range(a.count):
        run.send("/grandmaster", 0.5 if i % 2 == 0 else 1.0)
        time.sleep(rng.uniform(0.1, 0.2))
    time.sleep(0.5)
    packets, _ = run.finish()

    sends = [ts for ts, port, _ in packets if port == OSC_PORT]
    universe0 = [(ts, d[1]) for ts, port, p in packets if port == ARTNET_PORT for d in [artdmx(p)] if d and d[0] == 0]
    latencies, gaps, j, before = [], [], 0, None
    for s in sends:
        while j < len(universe0) and universe0[j][0] < s:
            before = universe0[j][1][:1]
            j += 1
        k = j
        while k < len(universe0) and universe0[k][1][:1] == before:
            k += 1
        if before is not None and k < len(universe0):
            latencies.append(1000.0 * (universe0[k][0] - s))
    # The frames between changes: keep-alives ("Always Send" on) or none.
    steady = [1000.0 * (universe0[i + 1][0] - universe0[i][0]) for i in range(len(universe0) - 1)
              if universe0[i + 1][1] == universe0[i][1]]
    span = universe0[-1][0] - universe0[0][0] if len(universe0) > 1 else 0
    print(json.dumps({
        "show": os.path.basename(a.show), "messages": len(sends), "changes_seen": len(latencies),
        "p50_ms": round(percentile(latencies, 50), 1), "p90_ms": round(percentile(latencies, 90), 1),
        "p99_ms": round(percentile(latencies, 99), 1), "max_ms": round(max(latencies), 1),
        "min_ms": round(min(latencies), 1),
        "artdmx_per_s": round(len(universe0) / span, 1) if span else 0,
        "median_gap_between_equal_frames_ms": round(percentile(steady, 50), 1) if steady else None,
        "load_average": os.getloadavg()[0],
    }))


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("cpu")
    c.add_argument("driver")
    c.add_argument("show")
    c.add_argument("--seconds", type=float, default=20)
    c.add_argument("--jobs", type=int, default=0)
    c.add_argument("--start", default="/effect/1/start", help="the OSC address that starts the show's playback")
    c.add_argument("--static", action="store_true", help="start nothing: measure the show as it stands")
    c.add_argument("--no-capture", action="store_true", help="capture nothing: the CPU without the capture's cost")
    c.add_argument("--peer", action="store_true", help="a socket listens on the Art-Net port and reads every frame")
    w = sub.add_parser("wakeups")
    w.add_argument("program")
    w.add_argument("--seconds", type=float, default=20)
    l = sub.add_parser("latency")
    l.add_argument("driver")
    l.add_argument("show")
    l.add_argument("--count", type=int, default=300)
    a = ap.parse_args()

    if os.environ.get("LV_OUTSIDE_NETNS") != "1":
        # Again, in a network namespace of its own.
        env = dict(os.environ, LV_OUTSIDE_NETNS="1")
        sys.exit(subprocess.call(["unshare", "--net", sys.executable, os.path.abspath(__file__)] + sys.argv[1:], env=env))

    {"cpu": measure_cpu, "latency": measure_latency, "wakeups": measure_wakeups}[a.cmd](a)


if __name__ == "__main__":
    main()
