#!/usr/bin/env python3
"""How long the console's message thread keeps a remote client waiting while
a large show is edited, kept safe by its crash snapshot and auto-saved.

  answers.py shows DRIVER FOLDER [--cues 500,2000,20000]
      Writes cuesN.asc (USITT ASCII: N cues of an up and a down time and two
      channel levels, as the cue benchmarks make them) and imports each with
      the Release test driver into FOLDER/cN.vesk.

  answers.py run PROGRAM SHOW [--edits 20] [--every 2] [--autosave-minutes 1]
                 [--crash-after 8] [--port 43117]
      Copies SHOW into a fresh HOME whose settings turn the remote control on
      (and set the auto-save time), starts `PROGRAM -f SHOW -headless`, and
      once the show is loaded asks GET /inputPanel/grandMaster every 20 ms on
      one kept-alive HTTP connection (answered on the message thread) while a
      WebSocket client edits cue 1's text as one undoable step every --every
      seconds, --edits times. Then it waits for the auto-save ("Saved backup
      to"), edits once more and, --crash-after seconds after that edit, sends
      SIGSEGV and reads the recovery file the crash leaves. Prints one JSON line: for each
      edit the longest answer from the edit to the next edit, the 99th
      percentile and longest answer over the edits, the longest answer while
      the auto-save ran, VmHWM sampled every 100 ms, and whether the newest
      backup and the recovery file open and hold the last edit before them.

No third-party module: the WebSocket client is the few lines it needs.
"""

import argparse
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

CUELIST = "/cuelist/1_ASCIICuelist"
CUE_TEXT = CUELIST + "/cues/cue1/cueText"


def ascii_show(cues):
    lines = ["IDENT 3:0", "MANUFACTURER ETC", "CONSOLE Eos", "CLEAR ALL"]
    for i in range(1, cues + 1):
        a = (i * 7) % 500 + 1
        b = (i * 13) % 500 + 1
        if b == a:
            b = a % 500 + 1
        lines += ["CUE %d" % i, "UP 2", "DOWN 3", "CHAN %d/%d %d/%d" % (a, 10 + i % 90, b, 5 + i % 95)]
    lines.append("ENDDATA")
    return "\n".join(lines) + "\n"


def make_shows(driver, folder, counts):
    os.makedirs(folder, exist_ok=True)
    for n in counts:
        asc = os.path.join(folder, "cues%d.asc" % n)
        with open(asc, "w") as f:
            f.write(ascii_show(n))
        out = os.path.join(folder, "c%d.vesk" % n)
        subprocess.run([driver, "--new", "--set", "/assistant/asciiImport_export/intensityChannel", "/dimmer/channelTypes/intensity",
                        "--import", asc, "--save", out], check=True, stdout=subprocess.DEVNULL)
        print(out, os.path.getsize(out))


class WebSocket:
    """A client WebSocket: text frames out (masked), frames in ignored."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("WebSocket refused")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("WebSocket refused: %r" % head[:80])
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.drain, daemon=True)
        self.reader.start()

    def drain(self):
        """Reads the server's frames; answers each ping, as the server closes a
        client that answers none."""
        data = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    return
                data += chunk
                while len(data) >= 2:
                    opcode, n, at = data[0] & 0x0F, data[1] & 0x7F, 2
                    if n == 126:
                        if len(data) < 4:
                            break
                        n, at = struct.unpack(">H", data[2:4])[0], 4
                    elif n == 127:
                        if len(data) < 10:
                            break
                        n, at = struct.unpack(">Q", data[2:10])[0], 10
                    if len(data) < at + n:
                        break
                    payload, data = data[at:at + n], data[at + n:]
                    if opcode == 0x9:
                        self.frame(0xA, payload)
        except OSError:
            pass

    def frame(self, opcode, payload):
        mask = os.urandom(4)
        n = len(payload)
        head = bytes([0x80 | opcode]) + (bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n))
        with self.lock:
            self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def send(self, text):
        self.frame(0x1, text.encode())


class Poller:
    """GET /inputPanel/grandMaster every 20 ms; (sent, seconds) of each answer."""

    def __init__(self, port):
        self.port = port
        self.answers = []
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def connect(self):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=60)
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        return s

    def ask(self, s):
        s.sendall(b"GET /inputPanel/grandMaster HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n")
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = s.recv(65536)
            if not chunk:
                raise OSError("closed")
            data += chunk
        head, body = data.split(b"\r\n\r\n", 1)
        length = 0
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        while len(body) < length:
            body += s.recv(65536)

    def run(self):
        s = self.connect()
        while not self.stopping:
            sent = time.monotonic()
            try:
                self.ask(s)
            except OSError:
                s.close()
                s = self.connect()
                continue
            took = time.monotonic() - sent
            self.answers.append((sent, took))
            time.sleep(max(0.0, 0.020 - took))
        s.close()

    def longest(self, start, end):
        inside = [t for sent, t in self.answers if start <= sent < end]
        return max(inside) if inside else None

    def stop(self):
        self.stopping = True
        self.thread.join()


class Memory:
    """VmHWM and VmRSS of the process every 100 ms."""

    def __init__(self, pid):
        self.pid = pid
        self.hwm = 0
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping:
            try:
                with open("/proc/%d/status" % self.pid) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            self.hwm = max(self.hwm, int(line.split()[1]))
            except OSError:
                return
            time.sleep(0.1)

    def stop(self):
        self.stopping = True
        self.thread.join()


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))] if ordered else None


def cue_text(path):
    """Cue 1's text in a project file (None when the file does not open)."""
    try:
        with open(path) as f:
            cue = json.load(f)["cuelist"]["items"][0]["containers"]["cues"]["items"][0]
    except (OSError, ValueError, KeyError, IndexError):
        return None
    return next((p.get("value") for p in cue.get("parameters", []) if p.get("controlAddress") == "/cueText"), "")


def wait_for_log(path, text, timeout, ended=None):
    """Whether text is logged within timeout seconds; with ended (a call
    that tells whether the program has ended), the wait ends as soon as it
    has, once its last lines are read."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        over = ended is not None and ended()
        with open(path, errors="replace") as f:
            if text in f.read():
                return True
        if over:
            return False
        time.sleep(0.05)
    return False


def stop_driver(driver, timeout, result):
    """Asks a driver still running after its run to stop (SIGINT) and waits
    up to timeout seconds, then kills it: notes in result whether it was
    alive ("alive_after_run"), killed ("killed") and its exit code ("exit")."""
    result["alive_after_run"] = driver.poll() is None
    if result["alive_after_run"]:
        driver.send_signal(signal.SIGINT)
    try:
        driver.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        driver.kill()
        driver.wait()
        result["killed"] = True
    result["exit"] = driver.returncode


def start_program(program_path, show_path, prefix, settings=None):
    """Copies the show into a fresh HOME (with settings, the globalSettings
    of its settings file; without, none: a first start) and starts
    `PROGRAM -f SHOW -headless` there. (home, show, log path, log, process)."""
    home = tempfile.mkdtemp(prefix=prefix)
    os.makedirs(os.path.join(home, "run"), 0o700)
    show = os.path.join(home, os.path.basename(show_path))
    shutil.copy(show_path, show)
    if settings is not None:
        os.makedirs(os.path.join(home, ".Lumivar"))
        with open(os.path.join(home, ".Lumivar", "Lumivar.settings"), "w") as f:
            f.write("<PROPERTIES><VALUE name='globalSettings' val='%s'/></PROPERTIES>" % json.dumps(settings).replace("'", "&apos;"))
    log_path = os.path.join(home, "log")
    log = open(log_path, "w")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    env.pop("DISPLAY", None)
    program = subprocess.Popen([os.path.abspath(program_path), "-f", show, "-headless"], stdout=log, stderr=subprocess.STDOUT,
                               env=env, cwd=home)
    return home, show, log_path, log, program


def start_console(program_path, show_path, port, autosave_minutes, prefix):
    """start_program with settings that turn the remote control on at port
    and set "Auto-save time" (its address is "/auto_saveTime": a '-' in a
    name becomes '_')."""
    settings = {"containers": {
        "oscRemoteControl": {"parameters": [{"controlAddress": "/enabled", "value": True},
                                            {"controlAddress": "/localPort", "value": port}]},
        "saveAndLoad": {"parameters": [{"controlAddress": "/auto_saveTime", "value": autosave_minutes}]}}}
    return start_program(program_path, show_path, prefix, settings)


def run(args):
    home, show, log_path, log, program = start_console(args.program, args.show, args.port, args.autosave_minutes, "lvanswers-")
    result = {"show": os.path.basename(args.show), "file_mb": round(os.path.getsize(show) / 1e6, 1)}
    memory = Memory(program.pid)
    try:
        if not wait_for_log(log_path, "Session loaded in", 600) or not wait_for_log(log_path, "Now receiving on port", 60):
            raise RuntimeError("the show did not load")
        time.sleep(3.0)
        poller = Poller(args.port)
        ws = WebSocket(args.port)
        time.sleep(2.0)
        quiet = poller.longest(0, time.monotonic())
        edits, longest, old = [], [], ""
        with open(show) as f:
            for p in json.load(f).get("cuelist", {}).get("items", [{}])[0].get("containers", {}).get("cues", {}).get("items", [{}])[0].get("parameters", []):
                if p.get("controlAddress") == "/cueText":
                    old = p.get("value", old)
        for i in range(args.edits):
            new = "edit %d" % (i + 1)
            edits.append(time.monotonic())
            ws.send(json.dumps({"undoable:" + CUE_TEXT: [old, new]}))
            old = new
            time.sleep(args.every)
        end_of_edits = time.monotonic()
        for i, t in enumerate(edits):
            longest.append(poller.longest(t, edits[i + 1] if i + 1 < len(edits) else end_of_edits))
        during_edits = [t for sent, t in poller.answers if edits[0] <= sent < end_of_edits]
        result.update({"quiet_ms": round(1000 * (quiet or 0), 1),
                       "longest_after_each_edit_ms": [round(1000 * (x or 0), 1) for x in longest],
                       "edits_p99_ms": round(1000 * percentile(during_edits, 99), 1),
                       "edits_max_ms": round(1000 * max(during_edits), 1),
                       "answers_during_edits": len(during_edits)})
        # The auto-save: its timer began at the load, so it comes within the period.
        saved = wait_for_log(log_path, "Saved backup to", args.autosave_minutes * 60 + 120)
        saved_at = time.monotonic()
        time.sleep(1.0)
        window_start = end_of_edits
        result["autosave_logged"] = saved
        backups = os.path.join(home, os.path.splitext(os.path.basename(show))[0] + "_autosave")
        newest = max((os.path.join(backups, f) for f in os.listdir(backups)), key=os.path.getmtime) if os.path.isdir(backups) else None
        result["autosave_holds_last_edit"] = newest is not None and cue_text(newest) == old
        result["longest_until_autosave_logged_ms"] = round(1000 * (poller.longest(window_start, saved_at + 1.0) or 0), 1)
        # One more edit, then the crash --crash-after seconds after it.
        old, final = old, "edit %d" % (args.edits + 1)
        ws.send(json.dumps({"undoable:" + CUE_TEXT: [old, final]}))
        old = final
        time.sleep(args.crash_after)
        poller.stop()
        memory.stop()
        result["vmhwm_mb"] = round(memory.hwm / 1024.0, 1)
        recovered = os.path.splitext(show)[0] + "_recovered" + os.path.splitext(show)[1]
        program.send_signal(signal.SIGSEGV)
        program.wait(timeout=300)
        result["recovered_opens_and_holds_last_edit"] = os.path.exists(recovered) and cue_text(recovered) == old
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()
        if not args.keep:
            shutil.rmtree(home, ignore_errors=True)
        else:
            result["home"] = home
    print(json.dumps(result))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("shows")
    s.add_argument("driver")
    s.add_argument("folder")
    s.add_argument("--cues", default="500,2000,20000")
    r = sub.add_parser("run")
    r.add_argument("program")
    r.add_argument("show")
    r.add_argument("--edits", type=int, default=20)
    r.add_argument("--every", type=float, default=2.0)
    r.add_argument("--autosave-minutes", type=int, default=1)
    r.add_argument("--crash-after", type=float, default=8.0)
    r.add_argument("--port", type=int, default=43117)
    r.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    if args.command == "shows":
        make_shows(args.driver, args.folder, [int(c) for c in args.cues.split(",")])
    else:
        run(args)


if __name__ == "__main__":
    main()
