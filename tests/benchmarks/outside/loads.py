#!/usr/bin/env python3
"""How long the console takes to open a large show, and what it holds then.

  loads.py show DRIVER FOLDER N [--type rgb|spot16] [--value V] [--rate HZ]
      Writes FOLDER/rgb-N.vesk (or spot16-N.vesk): N fixtures of one type, IDs
      1 to N, patched one after another, 170 RGB (3 channels) or 32 Spot16
      (16 channels of 16 channel types) to a universe, each universe its own
      Art-Net interface sending to 127.0.0.1 at HZ (default 50; the
      program's own default is 40), port-address its index from 0. With
      --value every channel of the type has that default value (0 to 1): a
      static output that is not black. Made in the program's own saved form
      by DRIVER, LumivarTestDriver of any build, as shows.py makes its shows
      (FOLDER also gets rgb-default.vesk, rgb-seed.vesk and rgb-template.vesk,
      or spot16-...). Prints one JSON line: fixtures, universes, channels,
      file.

  loads.py run PROGRAM SHOW [--repeat R] [--settle S] [--timeout T]
                            [--stop-timeout T]
      R times (default 1): copies SHOW into a fresh HOME (no settings file:
      a first start) and starts `PROGRAM -f SHOW -headless` there (Lumivar,
      not the test driver), waits for "Session loaded in" (at most --timeout
      seconds, default 600), reads VmRSS and VmHWM S seconds later (default
      1) and the CPU the process took to then, asks it to quit (SIGTERM, the
      user's quit) and waits at most --stop-timeout seconds (default 120)
      before killing it. Prints one JSON line a run:
        reported_s    the program's own "Session loaded in" figure
        ready_s       from the start of the process to that line
        rss_mb, hwm_mb            VmRSS and VmHWM S seconds after it
        cpu_loaded_s  user and system CPU from the start to then
        peak_mb, user_s, sys_s    the whole run's peak (its maximum
                                  resident set) and CPU, from wait4
        exit, stop_s, killed      how it ended, and how long the quit took
        errors        the first log lines that report an error or warning
      then, with R above 1, a line of each figure's lowest and highest over
      the clean runs: those that loaded, logged no "[error]" and ended on the
      quit with exit code 0. Exits 1 when a run was not clean.
      Runs alone (no network namespace, no root): the shows send to
      127.0.0.1 only.
"""

import argparse
import json
import os
import re
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import answers  # noqa: E402  (its program start in a fresh HOME and log wait)
import measure  # noqa: E402  (a process's CPU from /proc)
import shows  # noqa: E402  (the saved-form helpers)

SPOT16 = ["/dimmer/channelTypes/intensity", "/dimmer/channelTypes/shutter", "/dimmer/channelTypes/strobe",
          "/color/channelTypes/red", "/color/channelTypes/green", "/color/channelTypes/blue",
          "/color/channelTypes/white", "/color/channelTypes/amber", "/color/channelTypes/uv",
          "/position/channelTypes/pan", "/position/channelTypes/tilt", "/focus/channelTypes/zoom",
          "/focus/channelTypes/focus", "/gobo/channelTypes/gobo1", "/beam/channelTypes/iris",
          "/beam/channelTypes/prism"]
TYPES = {"rgb": ("/rgb", "RGB", shows.RGB), "spot16": ("/spot16", "Spot16", SPOT16)}
ERROR_LINE = re.compile(r"error|warning", re.I)


def make_show(args):
    if args.n < 1:
        sys.exit("N is a number of fixtures, 1 or more")
    if args.value is not None and not 0.0 <= args.value <= 1.0:
        sys.exit("--value is a channel value, 0 to 1")
    if not 1 <= args.rate <= 100:
        sys.exit("--rate is a send rate of 1 to 100 Hz")
    driver = os.path.abspath(args.driver)
    if not os.access(driver, os.X_OK):
        sys.exit("%s is not a program" % args.driver)
    folder = os.path.abspath(args.folder)
    os.makedirs(folder, exist_ok=True)
    address, name, channel_types = TYPES[args.type]
    template = shows.make_template(driver, folder, [(address, name, channel_types, args.value, 0, 1)], args.type + "-")
    show = shows.scale(template, address, len(channel_types), args.n, True, args.rate)
    out = os.path.join(folder, "%s-%d.vesk" % (args.type, args.n))
    with open(out + ".part", "w") as f:
        json.dump(show, f)
    os.replace(out + ".part", out)
    print(json.dumps({"fixtures": args.n, "universes": len(show["interfaces"]["items"]),
                      "channels": args.n * len(channel_types), "file": out}))


def status_mb(pid):
    """VmRSS and VmHWM of a running process, in MB (2^20 bytes)."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                found[key] = round(int(value.split()[0]) / 1024.0, 1)
    return found.get("VmRSS"), found.get("VmHWM")


def has_ended(pid):
    """Whether the child has ended, leaving it to be reaped (by reap)."""
    return os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def reap(program, timeout):
    """Waits at most timeout seconds for the process to end: its rusage, or
    None while it runs. Reaped here (wait4) for the whole run's peak and CPU,
    so Popen is told the exit code."""
    end = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(program.pid, os.WNOHANG)
        if pid == program.pid:
            program.returncode = os.waitstatus_to_exitcode(status)
            return usage
        if time.monotonic() >= end:
            return None
        time.sleep(0.05)


def log_tail(log_path, lines=20):
    with open(log_path, errors="replace") as f:
        return f.read().splitlines()[-lines:]


def load_once(args):
    home, show, log_path, log, program = answers.start_program(args.program, args.show, "lvload-")
    started = time.monotonic()
    result = {"show": os.path.basename(args.show), "load_average": os.getloadavg()[0]}
    try:
        if answers.wait_for_log(log_path, "Session loaded in", args.timeout, lambda: has_ended(program.pid)):
            result["ready_s"] = round(time.monotonic() - started, 3)
            with open(log_path, errors="replace") as f:
                reported = re.search(r"Session loaded in ([0-9.eE+-]+) ?s", f.read())
            result["reported_s"] = float(reported.group(1)) if reported else None
            time.sleep(args.settle)
            result["rss_mb"], result["hwm_mb"] = status_mb(program.pid)
            result["cpu_loaded_s"] = round(measure.cpu_seconds(program.pid), 2)
        else:
            result["error"] = ("the program ended before it logged \"Session loaded in\"" if has_ended(program.pid)
                               else "no \"Session loaded in\" within %g s" % args.timeout)
            result["log_tail"] = log_tail(log_path)
        stopping = time.monotonic()
        if not has_ended(program.pid):
            program.send_signal(signal.SIGTERM)
        usage = reap(program, args.stop_timeout)
        result["killed"] = usage is None
        if usage is None:
            program.kill()
            usage = reap(program, 60)
        result["stop_s"] = round(time.monotonic() - stopping, 3)
        result["exit"] = program.returncode
        if usage is not None:
            result["peak_mb"] = round(usage.ru_maxrss / 1024.0, 1)
            result["user_s"], result["sys_s"] = round(usage.ru_utime, 2), round(usage.ru_stime, 2)
        with open(log_path, errors="replace") as f:
            result["errors"] = [line for line in f.read().splitlines() if ERROR_LINE.search(line)][:5]
    finally:
        if program.returncode is None and program.poll() is None:
            program.kill()
            program.wait()
        log.close()
        shutil.rmtree(home, ignore_errors=True)
    return result


def spread(runs):
    """Each number's lowest and highest over the runs."""
    keys = [k for k, v in runs[0].items() if isinstance(v, (int, float)) and not isinstance(v, bool) and k != "exit"]
    return {k: [min(r[k] for r in runs if k in r), max(r[k] for r in runs if k in r)] for k in keys}


def run_loads(args):
    if args.repeat < 1:
        sys.exit("--repeat is a number of runs, 1 or more")
    if not os.path.isfile(args.show):
        sys.exit("no show at %s" % args.show)
    if not os.access(args.program, os.X_OK):
        sys.exit("%s is not a program" % args.program)
    runs = []
    for _ in range(args.repeat):
        runs.append(load_once(args))
        print(json.dumps(runs[-1]), flush=True)
    clean = [r for r in runs if "error" not in r and not r["killed"] and r["exit"] == 0
             and not any("[error]" in line for line in r["errors"])]
    if args.repeat > 1 and clean:
        print(json.dumps({"runs": len(runs), "clean": len(clean), "range": spread(clean)}))
    if len(clean) < len(runs):
        sys.exit("%d of %d runs did not load and stop cleanly" % (len(runs) - len(clean), len(runs)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("show")
    s.add_argument("driver")
    s.add_argument("folder")
    s.add_argument("n", type=int)
    s.add_argument("--type", choices=sorted(TYPES), default="rgb")
    s.add_argument("--value", type=float)
    s.add_argument("--rate", type=int, default=50)
    r = sub.add_parser("run")
    r.add_argument("program")
    r.add_argument("show")
    r.add_argument("--repeat", type=int, default=1)
    r.add_argument("--settle", type=float, default=1.0)
    r.add_argument("--timeout", type=float, default=600.0)
    r.add_argument("--stop-timeout", type=float, default=120.0)
    args = parser.parse_args()
    if args.command == "show":
        make_show(args)
    else:
        run_loads(args)


if __name__ == "__main__":
    main()
