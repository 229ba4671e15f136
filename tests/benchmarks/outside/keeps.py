#!/usr/bin/env python3
"""Whether the crash snapshot and the auto-save finish on a show whose saved
form reads what lies outside its items: a large dashboard bound to one
parameter, or a parrot with long records.

  keeps.py shows FOLDER [--controls 500,1000,2000,5000] [--records 1,4,20]
      Writes FOLDER/dashN.vesk (docs/examples/first-show.vesk plus one
      dashboard of N parameter items bound to cuelist 1's "HTP Level") and
      FOLDER/parrotR.vesk (first-show plus one parrot of R records, each of
      9,000 keys on the grand master: three minutes at 50 Hz).

  keeps.py run PROGRAM SHOW [--port 43119] [--quiet-after 15] [--crash-after 10]
      Copies SHOW into a fresh HOME whose settings turn the remote control on
      and set "Auto-save time" to 1 minute, starts `PROGRAM -f SHOW -headless`
      and, once it is loaded, asks GET /inputPanel/grandMaster every 20 ms.
      One undoable WebSocket edit of cuelist 1's "Layer" (1 to 37), then it
      waits for "Saved backup" (the first auto-save comes a minute after the
      start), samples the program's CPU every second from --quiet-after
      seconds after the edit (the seconds around the backup left out) until
      20 s after the backup, edits again (37 to 38), sends SIGSEGV
      --crash-after seconds later and reads the recovery file. Prints one
      JSON line: the seconds to the backup, the longest answer from the edit
      through the backup, the CPU samples, whether the backup holds the edit
      and the whole dashboard (or every key), and whether the recovery file
      opens and holds the second edit.

  keeps.py keypad PROGRAM SHOW [--port 43119] [--seconds 40] [--idle]
      Starts the show as "run" does and, once it is loaded, asks GET
      /inputPanel/grandMaster every 20 ms while the keypad words clear,
      fixture, 1, thru, 9, enter go over OSC (/key/WORD, to the remote
      control's port) at 4 a second for --seconds (--idle: none are sent).
      Prints one JSON line: the longest answer and the 99th percentile while
      keying, and the program's share of a core over that time.
"""

import argparse
import json
import os
import shutil
import signal
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import answers  # noqa: E402  (its WebSocket client, poller and log wait)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BOUND = "/cuelist/1_NewCuelist/htpLevel"
LAYER = "/cuelist/1_NewCuelist/layer"
KEYED = "/inputPanel/grandMaster"
KEYS = 9000


def first_show():
    with open(os.path.join(ROOT, "docs", "examples", "first-show.vesk")) as f:
        return json.load(f)


def dashboard_show(n):
    show = first_show()
    items = [{"niceName": "Item %d" % (i + 1), "type": "DashboardParameterItem", "controllable": BOUND, "ghostAddress": BOUND}
             for i in range(n)]
    show["dashboardManager"] = {"items": [{"niceName": "Dashboard", "type": "Dashboard", "itemManager": {"items": items}}]}
    return show


def parrot_show(records):
    show = first_show()
    recs = [{"niceName": "Record %d" % (r + 1), "type": "Record",
             "data": {KEYED: [[round(k * 0.02, 2), round((k % 100) / 100.0, 2)] for k in range(KEYS)]},
             "totalTime": round(KEYS * 0.02, 2)} for r in range(records)]
    show["parrots"] = {"items": [{"niceName": "Parrot", "type": "Parrot", "targets": [KEYED], "records": {"items": recs}}]}
    return show


def make_shows(folder, controls, records):
    os.makedirs(folder, exist_ok=True)
    for n in controls:
        out = os.path.join(folder, "dash%d.vesk" % n)
        with open(out, "w") as f:
            json.dump(dashboard_show(n), f)
        print(out)
    for r in records:
        out = os.path.join(folder, "parrot%d.vesk" % r)
        with open(out, "w") as f:
            json.dump(parrot_show(r), f)
        print(out)


def layer_of(project):
    for item in project.get("cuelist", {}).get("items", [])[:1]:
        for p in item.get("parameters", []):
            if p.get("controlAddress") == "/layer":
                return p.get("value")
    return 1


def outside_parts(project):
    """The bound dashboard items, and the keys of every record."""
    items = 0
    for d in project.get("dashboardManager", {}).get("items", []):
        items += sum(1 for i in d.get("itemManager", {}).get("items", []) if i.get("controllable") == BOUND)
    keys = 0
    for p in project.get("parrots", {}).get("items", []):
        for r in p.get("records", {}).get("items", []):
            keys += len(r.get("data", {}).get(KEYED, []))
    return items, keys


def read_project(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def logged(path, text):
    with open(path, errors="replace") as f:
        return text in f.read()


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def run(args):
    expected = outside_parts(read_project(args.show))
    home, show, log_path, log, program = answers.start_console(args.program, args.show, args.port, 1, "lvkeeps-")
    hz = os.sysconf("SC_CLK_TCK")
    result = {"show": os.path.basename(args.show)}
    try:
        if not answers.wait_for_log(log_path, "Session loaded in", 300) or not answers.wait_for_log(log_path, "Now receiving on port", 60):
            raise RuntimeError("the show did not load")
        time.sleep(2.0)
        poller = answers.Poller(args.port)
        ws = answers.WebSocket(args.port)
        time.sleep(1.0)
        edited = time.monotonic()
        ws.send(json.dumps({"undoable:" + LAYER: [1, 37]}))

        # CPU every second from quiet-after seconds after the edit.
        samples, backup_at = [], None
        last_ticks, last_time = None, None
        while True:
            now = time.monotonic()
            if backup_at is None and logged(log_path, "Saved backup to"):
                backup_at = now
                result["backup_after_edit_s"] = round(backup_at - edited, 1)
            if backup_at is not None and now > backup_at + 20:
                break
            if now - edited > 150:
                break
            if now - edited >= args.quiet_after:
                ticks = cpu_ticks(program.pid)
                if last_ticks is not None:
                    share = (ticks - last_ticks) / hz / (now - last_time)
                    near_backup = backup_at is not None and backup_at - 2 <= now <= backup_at + 4
                    if not near_backup:
                        samples.append(round(100 * share, 1))
                last_ticks, last_time = ticks, now
            time.sleep(1.0)
        result["backup_logged"] = backup_at is not None
        result["longest_answer_edit_to_backup_ms"] = round(1000 * (poller.longest(edited, (backup_at or time.monotonic()) + 1) or 0), 1)
        result["cpu_percent_samples"] = samples
        result["cpu_percent_max"] = max(samples) if samples else None

        # Copied now, read once the poller stopped: parsing a large backup
        # here would hold the poller's thread (Python's lock) and pass for a
        # slow answer.
        backups = os.path.join(home, os.path.splitext(os.path.basename(show))[0] + "_autosave")
        newest = max((os.path.join(backups, f) for f in os.listdir(backups)), key=os.path.getmtime) if os.path.isdir(backups) else None
        kept_backup = os.path.join(home, "backup-read.vesk")
        if newest:
            shutil.copy(newest, kept_backup)

        ws.send(json.dumps({"undoable:" + LAYER: [37, 38]}))
        time.sleep(args.crash_after)
        result["longest_answer_overall_ms"] = round(1000 * (poller.longest(edited, time.monotonic()) or 0), 1)
        worst = max((a for a in list(poller.answers) if a[0] >= edited), key=lambda a: a[1], default=None)
        if worst is not None:
            result["longest_answer_at_s_after_edit"] = round(worst[0] - edited, 1)
        poller.stop()
        backup = read_project(kept_backup) if newest else None
        result["backup_holds_edit"] = backup is not None and layer_of(backup) == 37
        result["backup_holds_all"] = backup is not None and outside_parts(backup) == expected
        result["expected_items_keys"] = expected
        result["backup_items_keys"] = outside_parts(backup) if backup else None
        recovered = os.path.splitext(show)[0] + "_recovered" + os.path.splitext(show)[1]
        program.send_signal(signal.SIGSEGV)
        program.wait(timeout=300)
        project = read_project(recovered)
        result["recovered_opens"] = project is not None
        result["recovered_holds_second_edit"] = project is not None and layer_of(project) == 38
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()
        if args.keep:
            result["home"] = home
        else:
            shutil.rmtree(home, ignore_errors=True)
    print(json.dumps(result))


def osc_message(address):
    def padded(b):
        return b + b"\0" * (4 - len(b) % 4)
    return padded(address.encode()) + padded(b",")


def keypad(args):
    home, show, log_path, log, program = answers.start_console(args.program, args.show, args.port, 60, "lvkeypad-")
    hz = os.sysconf("SC_CLK_TCK")
    result = {"show": os.path.basename(args.show), "keyed": not args.idle}
    try:
        if not answers.wait_for_log(log_path, "Session loaded in", 300) or not answers.wait_for_log(log_path, "Now receiving on port", 60):
            raise RuntimeError("the show did not load")
        time.sleep(3.0)
        poller = answers.Poller(args.port)
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        words = ["clear", "fixture", "1", "thru", "9", "enter"]
        time.sleep(1.0)
        start, ticks = time.monotonic(), cpu_ticks(program.pid)
        sent = 0
        while time.monotonic() - start < args.seconds:
            if not args.idle:
                sock.sendto(osc_message("/key/" + words[sent % len(words)]), ("127.0.0.1", args.port))
            sent += 1
            time.sleep(max(0.0, start + 0.25 * sent - time.monotonic()))
        end = time.monotonic()
        share = (cpu_ticks(program.pid) - ticks) / hz / (end - start)
        poller.stop()
        took = [a[1] for a in list(poller.answers) if start <= a[0] <= end]
        result["words"] = sent if not args.idle else 0
        result["answers"] = len(took)
        result["longest_ms"] = round(1000 * max(took), 1) if took else None
        result["p99_ms"] = round(1000 * answers.percentile(took, 99), 1) if took else None
        result["cpu_percent"] = round(100 * share, 1)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()
        shutil.rmtree(home, ignore_errors=True)
    print(json.dumps(result))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("shows")
    s.add_argument("folder")
    s.add_argument("--controls", default="500,1000,2000,5000")
    s.add_argument("--records", default="1,4,20")
    r = sub.add_parser("run")
    r.add_argument("program")
    r.add_argument("show")
    r.add_argument("--port", type=int, default=43119)
    r.add_argument("--quiet-after", type=float, default=15.0)
    r.add_argument("--crash-after", type=float, default=10.0)
    r.add_argument("--keep", action="store_true")
    k = sub.add_parser("keypad")
    k.add_argument("program")
    k.add_argument("show")
    k.add_argument("--port", type=int, default=43119)
    k.add_argument("--seconds", type=float, default=40.0)
    k.add_argument("--idle", action="store_true")
    args = parser.parse_args()
    if args.command == "shows":
        make_shows(args.folder, [int(x) for x in args.controls.split(",") if x],
                   [int(x) for x in args.records.split(",") if x])
    elif args.command == "keypad":
        keypad(args)
    else:
        run(args)


if __name__ == "__main__":
    main()
