#!/usr/bin/env python3
"""Races the keypad and the programmer's "Clean" from OSC, as a tablet
tapped quickly does, against a running console.

  keypad_race.py DRIVER [--rounds 300] [--seed 7] [--port 43121]

Starts `DRIVER --new --remote-control PORT --wait MS` (the program's own
default project, headless, the OSC remote control on), then, for each
round: the keypad words of "fixture 1 thru 9" 10 ms apart, a pause of 0 to
50 ms, `/programmer/1_NewProgrammer/clean`, a pause of 0 to 80 ms. Stops
the driver with SIGINT and prints one JSON line: the rounds sent, how the
driver ended, and the ThreadSanitizer reports of its log (a TSan build
writes them to standard error) by kind. Bounded: the driver is killed 60 s
after the last round.
"""

import argparse
import json
import os
import random
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import answers  # noqa: E402  (its log wait)


def osc_message(address):
    def padded(b):
        return b + b"\0" * (4 - len(b) % 4)
    return padded(address.encode()) + padded(b",")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("driver")
    parser.add_argument("--rounds", type=int, default=300)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--port", type=int, default=43121)
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="lvrace-")
    log_path = os.path.join(home, "log")
    env = dict(os.environ, HOME=home)
    env.pop("DISPLAY", None)
    with open(log_path, "w") as log:
        driver = subprocess.Popen([os.path.abspath(args.driver), "--new", "--remote-control", str(args.port),
                                   "--wait", str(1000 * (60 + args.rounds))],
                                  stdout=log, stderr=subprocess.STDOUT, env=env, cwd=home)
    result = {"rounds": 0}
    try:
        if not answers.wait_for_log(log_path, "Server started on port %d" % args.port, 120):
            raise RuntimeError("the remote control did not start")
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        rng = random.Random(args.seed)
        for _ in range(args.rounds):
            if driver.poll() is not None:
                break
            for word in ("fixture", "1", "thru", "9"):
                sock.sendto(osc_message("/key/" + word), ("127.0.0.1", args.port))
                time.sleep(0.010)
            time.sleep(rng.randint(0, 50) / 1000.0)
            sock.sendto(osc_message("/programmer/1_NewProgrammer/clean"), ("127.0.0.1", args.port))
            time.sleep(rng.randint(0, 80) / 1000.0)
            result["rounds"] += 1
        answers.stop_driver(driver, 60, result)
        result["alive_after_rounds"] = result.pop("alive_after_run")
    finally:
        if driver.poll() is None:
            driver.kill()
            driver.wait()
    with open(log_path, errors="replace") as f:
        text = f.read()
    kinds = {}
    for line in text.splitlines():
        if "WARNING: ThreadSanitizer:" in line:
            kind = line.split("WARNING: ThreadSanitizer:", 1)[1].split("(")[0].strip()
            kinds[kind] = kinds.get(kind, 0) + 1
    result["tsan_reports"] = kinds
    result["aborted"] = "EDEADLK" in text or "Assertion" in text
    result["log"] = log_path
    print(json.dumps(result))


if __name__ == "__main__":
    main()
