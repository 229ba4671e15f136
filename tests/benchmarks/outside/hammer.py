#!/usr/bin/env python3
"""Hammers a running console with every playback command over OSC from
several threads, as a busy operator's controllers do, and collects what a
ThreadSanitizer build of the test driver reports meanwhile.

  hammer.py show DRIVER FOLDER
      Writes FOLDER/hammer.vesk: 59 fixtures (intensity, red, green, blue,
      pan, tilt) on one Art-Net universe to 127.0.0.1, 7 groups, 5 cuelists
      (the first two chasers), 2 effects, 2 carousels, a mapper, a tracker,
      a bundle of a carousel, a cuelist and an effect, virtual buttons on
      each kind, fader columns on cuelists and an effect, and an OSC
      interface on 127.0.0.1:43633 whose mappings /m/0, /m/1 ... each run
      one playback action (go, flash, levels, chaser speed, start, stop,
      size, speed, bundle verbs, grand master, button presses, encoders) on
      the interface's receiving thread. DRIVER is any build's
      LumivarTestDriver (the show is made in its own saved form, as
      shows.py does).

  hammer.py run DRIVER SHOW [--seconds 600] [--threads 7] [--max-gap-ms 50]
                [--seed 1] [--port 43631] [--artnet-port 43632] [--reports FILE]
      Starts `DRIVER --artnet-port P --load SHOW --remote-control PORT --wait MS`
      headless, then each thread sends, until --seconds have passed, one
      random command after another with a random gap of 0 to --max-gap-ms:
      keypad words and whole command lines, the programmer's triggers, the
      encoders, every cuelist, effect, carousel, mapper, tracker and bundle
      verb (chaser speeds included), the grand master and blackout, virtual
      buttons and faders, undo and redo over a WebSocket, and the OSC
      interface's mappings (on --interface-port). Everything goes
      to 127.0.0.1. The driver then gets SIGINT (killed 120 s later at the
      latest). Prints one JSON line: the messages sent, how the driver
      ended, and the distinct ThreadSanitizer reports, told apart by the top
      frames of their two stacks; --reports writes each distinct report's
      first full text to FILE.

Two messages crash the console as it stands and are left out: a virtual
fader on a carousel's, mapper's or tracker's "Size", and a keypad copy
between groups of one name.
"""

import argparse
import json
import os
import random
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import answers  # noqa: E402  (its WebSocket client and log wait)
import shows  # noqa: E402  (the saved-form helpers)

FIXTURES = 59
GROUPS = 7
CUELISTS = 5
SPOT = ["/dimmer/channelTypes/intensity", "/color/channelTypes/red", "/color/channelTypes/green",
        "/color/channelTypes/blue", "/position/channelTypes/pan", "/position/channelTypes/tilt"]


# ---------------------------------------------------------------------------
# The show

def p(address, value):
    return {"value": value, "controlAddress": address}


def selection(first, last):
    return {"niceName": "Selection", "type": "BaseItem",
            "parameters": [p("/id", first), p("/thru", last != first), p("/lastID", last)]}


def values(pairs):
    return {"items": [{"niceName": "Value", "type": "BaseItem",
                       "parameters": [p("/channelType", ct), p("/value", v)]} for ct, v in pairs]}


def group_range(g):
    """Group g (1..7) holds eight fixtures; the last holds them all."""
    return (1, FIXTURES) if g == GROUPS else (8 * (g - 1) + 1, 8 * g)


def groups():
    items = []
    for g in range(1, GROUPS + 1):
        first, last = group_range(g)
        items.append({"niceName": "%d - Group %d" % (g, g), "type": "Group",
                      "parameters": [p("/id", g), p("/name", "Group %d" % g)],
                      "containers": {"selections": {"items": [selection(first, last)]}}})
    return {"items": items}


def cuelists():
    items = []
    for n in range(1, CUELISTS + 1):
        first, last = group_range(n)
        cues = []
        for c in range(1, 4):
            level = c / 3.0
            command = {"niceName": "Command", "type": "BaseItem",
                       "containers": {"selections": {"items": [selection(first, last)]},
                                      "values": values([(SPOT[0], level), (SPOT[c], 1.0),
                                                        (SPOT[4], level / 2), (SPOT[5], 1 - level / 2)])}}
            cues.append({"niceName": "Cue %d" % c, "type": "BaseItem", "parameters": [p("/id", float(c))],
                         "containers": {"commands": {"items": [command]}}})
        containers = {"cues": {"items": cues}}
        if n <= 2:
            containers["chaserOptions"] = {"parameters": [p("/isChaser", True), p("/speed", 120.0), p("/inFade", 0.5)]}
        items.append({"niceName": "%d - Cuelist %d" % (n, n), "type": "Cuelist",
                      "parameters": [p("/id", n), p("/name", "Cuelist %d" % n)],
                      "containers": containers})
    return {"items": items}


def effects():
    items = []
    for n, types in ((1, SPOT[:1]), (2, SPOT[4:])):
        row = {"niceName": "EffectRow", "type": "BaseItem",
               "containers": {"curve": {"parameters": [p("/direction", "Bounce")]},
                              "selections": {"items": [selection(1, FIXTURES)]},
                              "parameters": {"items": [{"niceName": "Param", "type": "BaseItem",
                                                        "parameters": [p("/channelType", ct)]} for ct in types]}}}
        items.append({"niceName": "%d - Effect %d" % (n, n), "type": "Effect",
                      "parameters": [p("/id", n), p("/name", "Effect %d" % n), p("/speed", 60.0)],
                      "containers": {"curves": {"items": [row]}}})
    return {"items": items}


def carousels():
    items = []
    for n in (1, 2):
        steps = [{"niceName": "CarouselStep", "type": "BaseItem",
                  "containers": {"commandValue": values([(SPOT[n], v), (SPOT[0], 1.0 - v)])}} for v in (0.0, 1.0)]
        row = {"niceName": "CarouselRow", "type": "BaseItem",
               "containers": {"selections": {"items": [selection(1, 24 * n)]}, "steps": {"items": steps}}}
        items.append({"niceName": "%d - Carousel %d" % (n, n), "type": "Carousel",
                      "parameters": [p("/id", n), p("/name", "Carousel %d" % n)],
                      "containers": {"rows": {"items": [row]}}})
    return {"items": items}


def mappers():
    steps = [{"niceName": "MapperStep", "type": "BaseItem", "containers": {"commandValue": values([(SPOT[3], v)])}}
             for v in (0.0, 1.0)]
    row = {"niceName": "MapperRow", "type": "BaseItem", "parameters": [p("/followedChannel", SPOT[0])],
           "containers": {"selections": {"items": [selection(1, FIXTURES)]}, "steps": {"items": steps}}}
    return {"items": [{"niceName": "1 - Mapper 1", "type": "Mapper", "parameters": [p("/id", 1)],
                       "containers": {"rows": {"items": [row]}}}]}


def trackers():
    return {"items": [{"niceName": "1 - Tracker 1", "type": "Tracker",
                       "parameters": [p("/id", 1), p("/targetPosition", [1.0, 2.0, 3.0])],
                       "containers": {"selections": {"items": [selection(1, FIXTURES)]}}}]}


def bundles():
    members = [{"niceName": "Selection", "type": "BaseItem",
                "parameters": [p("/action", "+"), p("/targetType", kind), p("/id", 1)]}
               for kind in ("Carousel", "Cuelist", "Effect")]
    return {"items": [{"niceName": "1 - Bundle 1", "type": "Bundle", "parameters": [p("/id", 1)],
                       "containers": {"selections": {"items": members}}}]}


def virtual_buttons():
    targets = [("Cuelist", 1), ("Cuelist", 3), ("Effect", 1), ("Carousel", 1), ("Mapper", 1), ("Tracker", 1)]
    return {"items": [{"niceName": "VirtualButton", "type": "VirtualButton",
                       "parameters": [p("/pageNumber", 1), p("/colNumber", i + 1), p("/rowNumber", 1),
                                      p("/targetType", kind), p("/targetID", n)]}
                      for i, (kind, n) in enumerate(targets)]}


def virtual_faders():
    targets = [("Cuelist", 1), ("Cuelist", 2), ("Cuelist", 4), ("Effect", 2)]
    return {"items": [{"niceName": "VirtualFaderCol", "type": "VirtualFaderCol",
                       "parameters": [p("/pageNumber", 1), p("/colNumber", i + 1), p("/targetType", kind),
                                      p("/targetID", n)]}
                      for i, (kind, n) in enumerate(targets)]}


INTERFACE_PORT = 43633


def mapping_table():
    """(address, action type, action parameters) of the OSC interface's
    mappings: their actions run on the interface's receiving thread."""
    table = []
    for n in range(1, CUELISTS + 1):
        for action in ("Go", "Go back", "Go random", "Off", "Toggle", "Flash", "HTP Level", "LTP Level",
                       "Cross fade", "Load content"):
            table.append((action, [p("/cuelistID", n)]))
    for n in (1, 2):
        for action in ("Chaser Speed", "Chaser Tap tempo"):
            table.append((action, [p("/cuelistID", n)]))
        for kind in ("Effect", "Carousel"):
            for verb in ("Start", "Stop", "Toggle", "Flash", "Size", "Speed", "Double Speed", "Half Speed"):
                table.append((kind + " " + verb, [p("/%sID" % kind.lower(), n)]))
    for kind in ("Mapper", "Tracker"):
        for verb in ("Start", "Stop", "Toggle", "Size"):
            table.append((kind + " " + verb, [p("/%sID" % kind.lower(), 1)]))
    for verb in ("Start", "Stop", "Size", "Tap Tempo", "Speed", "Flash", "Swop"):
        table.append(("Bundle " + verb, [p("/bundleID", 1)]))
    for action in ("Grand Master", "Black out toggle", "Off All cuelists", "Stop All Effects", "Stop All Carousels"):
        table.append((action, []))
    for col in range(1, 7):
        table.append(("Virtual Button Press", [p("/page", 1), p("/row", 1), p("/col", col)]))
    for encoder in range(1, 5):
        table.append(("Encoder Value", [p("/encoder", encoder)]))
    return [("/m/%d" % i, action, params) for i, (action, params) in enumerate(table)]


def osc_interface():
    mappings = [{"niceName": "OSC Mapping", "type": "OSCMapping", "parameters": [p("/address", address)],
                 "containers": {"actions": {"items": [{"niceName": action, "type": action, "parameters": params}]}}}
                for address, action, params in mapping_table()]
    return {"niceName": "OSC", "type": "OSC",
            "containers": {"oscInput": {"parameters": [p("/localPort", INTERFACE_PORT)]},
                           "oscOutputs": {"items": []}, "mappings": {"items": mappings}}}


def make_show(exe, folder):
    os.makedirs(folder, exist_ok=True)
    default_file = os.path.join(folder, "default.vesk")
    seed_file = os.path.join(folder, "seed.vesk")
    template_file = os.path.join(folder, "template.vesk")
    shows.driver(exe, "--new", "--save", default_file)
    d = json.load(open(default_file))
    d["fixtureType"]["items"] = [shows.make_type(d["fixtureType"]["items"][0], "Spot", SPOT, None)]
    d["fixture"] = {"items": [{
        "parameters": [p("/id", 1), p("/name", "Seed"), p("/fixtureType", "/spot")],
        "niceName": "1 - Seed", "type": "Fixture",
        "containers": {"patch": {"items": [{"niceName": "Patch", "type": "FixturePatch",
                                            "parameters": [p("/interface", "/dmxUniverse1"), p("/address", 1)]}]}}}]}
    json.dump(d, open(seed_file, "w"))
    shows.driver(exe, "--load", seed_file, "--save", template_file)
    show = shows.scale(json.load(open(template_file)), "/spot", len(SPOT), FIXTURES, False)
    show["interfaces"]["items"].append(osc_interface())
    show.update(group=groups(), cuelist=cuelists(), effect=effects(), carousel=carousels(), mapper=mappers(),
                tracker=trackers(), bundle=bundles(), virtualButton=virtual_buttons(),
                virtualFaderCol=virtual_faders())
    out = os.path.join(folder, "hammer.vesk")
    json.dump(show, open(out, "w"))
    # The program reads it back as it saves it: the last check that every part loads.
    shows.driver(exe, "--load", out, "--save", os.path.join(folder, "hammer-resaved.vesk"))
    print(out)


# ---------------------------------------------------------------------------
# The commands

def osc_message(address, *args):
    def padded(b):
        return b + b"\0" * (4 - len(b) % 4)
    tags, data = ",", b""
    for a in args:
        if isinstance(a, float):
            tags, data = tags + "f", data + struct.pack(">f", a)
        elif isinstance(a, int):
            tags, data = tags + "i", data + struct.pack(">i", a)
        else:
            tags, data = tags + "s", data + padded(a.encode())
    return padded(address.encode()) + padded(tags.encode()) + data


MAPPINGS = mapping_table()


def keypad_lines(rng):
    """Whole command lines, word by word ("copy" is left out, see above)."""
    a = rng.randint(1, FIXTURES)
    b = rng.randint(a, FIXTURES)
    g = rng.randint(1, GROUPS)
    return rng.choice([
        ["fixture", str(a), "thru", str(b), "enter"],
        ["group", str(g), "enter"],
        ["fixture", str(a), "+", str(b), "-", str(a), "enter"],
        ["group", str(g), "subfixture", "1", "enter"],
        ["clear"], ["clearall"], ["backspace"],
        ["fixture", str(a), "thru", str(b), "record", "cuelist", "5", "enter"],
        ["group", str(g), "record", "record", "cuelist", "4", "enter"],
        ["edit", "cuelist", str(rng.randint(1, CUELISTS)), "enter"],
        ["blackout"],
    ])


def random_command(rng, keypad):
    """One step: (kind, payload), kind "osc" (a list of OSC messages for the
    remote control, sent 10 ms apart), "mapping" (one for the show's OSC
    interface) or "ws" (a WebSocket text). Only the thread that has the
    keypad types: two threads typing into the one command line join their
    digits into ranges of millions of IDs, which the console walks ID by ID
    as it stands."""
    cl = rng.randint(1, CUELISTS + 1)   # one that does not exist too
    fx = rng.randint(1, 3)
    level = rng.random()
    on = rng.choice([0, 1])
    kind = rng.randrange(17) if keypad else rng.randrange(1, 17)
    if kind == 0:
        return "osc", [osc_message("/key/" + w) for w in keypad_lines(rng)]
    if kind == 1:
        verb = rng.choice(["go", "goback", "gorandom", "off", "kill", "toggle", "loadrandom", "taptempo",
                           "doublespeed", "halfspeed", "go/%d" % rng.randint(1, 3), "load/%d" % rng.randint(1, 3),
                           "loadandgo/%d" % rng.randint(1, 3)])
        return "osc", [osc_message("/cuelist/%d/%s" % (cl, verb))]
    if kind == 2:
        verb = rng.choice(["flash", "swop", "timedflash", "timedswop"])
        return "osc", [osc_message("/cuelist/%d/%s" % (cl, verb), on)]
    if kind == 3:
        verb = rng.choice(["htplevel", "ltplevel", "flashlevel"])
        return "osc", [osc_message("/cuelist/%d/%s" % (cl, verb), level)]
    if kind == 4:
        # Chaser speeds, in beats per minute.
        return "osc", [osc_message("/cuelist/%d/chaserspeed" % rng.randint(1, 2), rng.uniform(10.0, 600.0))]
    if kind in (5, 6):
        what = rng.choice(["effect", "carousel"])
        verb = rng.choice(["start", "stop", "taptempo", "doublespeed", "halfspeed", "size", "speed", "flash", "swop",
                           "timedflash"])
        args = {"size": (level,), "speed": (rng.uniform(1.0, 240.0),)}.get(verb, (on,) if "flash" in verb or verb == "swop" else ())
        return "osc", [osc_message("/%s/%d/%s" % (what, fx, verb), *args)]
    if kind == 7:
        what = rng.choice(["mapper", "tracker"])
        verb = rng.choice(["start", "stop", "size"] + (["xyz"] if what == "tracker" else []))
        args = {"size": (level,), "xyz": (rng.uniform(-5, 5), rng.uniform(-5, 5), rng.uniform(0, 5))}.get(verb, ())
        return "osc", [osc_message("/%s/1/%s" % (what, verb), *args)]
    if kind == 8:
        verb = rng.choice(["start", "stop", "taptempo", "size", "speed", "flash", "swop", "timedflash", "timedswop",
                           "doublespeed", "halfspeed"])
        args = {"size": (level,), "speed": (rng.uniform(10.0, 240.0),)}.get(verb, (on,) if "flash" in verb or "swop" in verb else ())
        return "osc", [osc_message("/bundle/1/" + verb, *args)]
    if kind == 9:
        return "osc", [rng.choice([osc_message("/grandmaster", level), osc_message("/key/blackout"),
                                   osc_message("/inputPanel/grandMaster", level)])]
    if kind == 10:
        col = rng.randint(1, 6)
        return "osc", [rng.choice([osc_message("/virtbutton/1/%d/1" % col, float(on)),
                                   osc_message("/virtfader/1/%d" % rng.randint(1, 4), level),
                                   osc_message("/virtbuttonsgrid/" + rng.choice(["pageplus", "pageminus"])),
                                   osc_message("/virtfadersgrid/" + rng.choice(["pageplus", "pageminus"]))])]
    if kind == 11:
        word = rng.choice(["hl", "blind", "mode", "encoderrange", "numbersornames", "littlemoveleft",
                           "littlemoveright", "bigmoveleft", "bigmoveright", "commanddown", "commandup",
                           "explodecommand"])
        # "HL" and "Blind" are switches of the tree: they take their state.
        switch = (on,) if word in ("hl", "blind") else ()
        return "osc", [rng.choice([osc_message("/encoders/" + word, *switch),
                                   osc_message("/encoders/value/%d" % rng.randint(1, 6), level)])]
    if kind == 12:
        trigger = rng.choice(["go", "release", "clean", "clearAll"])
        return "osc", [osc_message("/programmer/1_NewProgrammer/" + trigger)]
    if kind in (15, 16):
        # A mapping of the project's OSC interface: a value, or a press and release.
        address = rng.choice(MAPPINGS)[0]
        return "mapping", [osc_message(address, level) if rng.random() < 0.7 else osc_message(address)]
    if kind == 13:
        # The cuelists' own triggers, which edit the cues of a playing cuelist.
        trigger = rng.choice(["go", "goBack", "tempMergeTrack", "tempMergeNoTrack", "cleanAllCues",
                              "regroupInAllCues", "chaserOptions/tapTempo"])
        n = rng.randint(1, CUELISTS)
        return "osc", [osc_message("/cuelist/%d_Cuelist%d/%s" % (n, n, trigger))]
    return "ws", json.dumps({"COMMAND": rng.choice(["UNDO", "REDO"])})


# ---------------------------------------------------------------------------
# The run

REPORT_START = re.compile(r"^WARNING: ThreadSanitizer: (.*?)(?: \(pid=\d+\))?$")
FRAME = re.compile(r"^\s*#(\d+) (.*?)(?: \(\S+\+0x[0-9a-f]+\))?$")


def distinct_reports(text):
    """{key: [count, kind, first text]}; the key is the kind and the top frame
    of each of the report's first two stacks."""
    found = {}
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        m = REPORT_START.match(lines[i])
        if not m:
            i += 1
            continue
        start, tops, expect_top = i, [], True
        i += 1
        while i < len(lines) and not lines[i].startswith("=================="):
            f = FRAME.match(lines[i])
            if f and expect_top and f.group(1) == "0":
                tops.append(f.group(2).replace("unity/../../", ""))
                expect_top = False
            elif not f:
                expect_top = True
            i += 1
        key = m.group(1) + " | " + " | ".join(tops[:2])
        entry = found.setdefault(key, [0, m.group(1), "\n".join(lines[start:i])])
        entry[0] += 1
    return found


def hammer(thread_index, args, stop_at, counts, ws):
    rng = random.Random(args.seed * 1000 + thread_index)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sent = 0
    while time.monotonic() < stop_at:
        kind, payload = random_command(rng, thread_index == 0)
        if kind == "ws":
            ws.send(payload)
            sent += 1
        else:
            port = args.interface_port if kind == "mapping" else args.port
            for k, message in enumerate(payload):
                if k:
                    time.sleep(0.010)
                sock.sendto(message, ("127.0.0.1", port))
                sent += 1
        time.sleep(rng.randint(0, args.max_gap_ms) / 1000.0)
    counts[thread_index] = sent


def run(args):
    home = tempfile.mkdtemp(prefix="lvhammer-")
    log_path = os.path.join(home, "log")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    wait_ms = int(1000 * (args.seconds + 300))
    with open(log_path, "w") as log:
        driver = subprocess.Popen([os.path.abspath(args.driver), "--artnet-port", str(args.artnet_port),
                                   "--load", os.path.abspath(args.show), "--remote-control", str(args.port),
                                   "--wait", str(wait_ms)],
                                  stdout=log, stderr=subprocess.STDOUT, env=env, cwd=home)
    result = {"seconds": args.seconds, "threads": args.threads}
    try:
        if not answers.wait_for_log(log_path, "Server started on port %d" % args.port, 300):
            raise RuntimeError("the remote control did not start; see " + log_path)
        ws = answers.WebSocket(args.port)
        counts = [0] * args.threads
        stop_at = time.monotonic() + args.seconds
        threads = [threading.Thread(target=hammer, args=(i, args, stop_at, counts, ws)) for i in range(args.threads)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        result["sent"] = sum(counts)
        answers.stop_driver(driver, 120, result)
    finally:
        if driver.poll() is None:
            driver.kill()
            driver.wait()
    with open(log_path, errors="replace") as f:
        text = f.read()
    found = distinct_reports(text)
    result["tsan_reports"] = {key: entry[0] for key, entry in sorted(found.items())}
    result["crashed"] = any(w in text for w in ("AddressSanitizer", "SEGV", "stack-overflow", "Assertion"))
    result["log"] = log_path
    if args.reports:
        with open(args.reports, "w") as f:
            for key, entry in sorted(found.items()):
                f.write("### %s (%d times)\n%s\n\n" % (key, entry[0], entry[2]))
    print(json.dumps(result))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    s = sub.add_parser("show")
    s.add_argument("driver")
    s.add_argument("folder")
    r = sub.add_parser("run")
    r.add_argument("driver")
    r.add_argument("show")
    r.add_argument("--seconds", type=float, default=600)
    r.add_argument("--threads", type=int, default=7)
    r.add_argument("--max-gap-ms", type=int, default=50)
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--port", type=int, default=43631)
    r.add_argument("--artnet-port", type=int, default=43632)
    r.add_argument("--interface-port", type=int, default=INTERFACE_PORT,
                   help="the port of the show's OSC interface (hammer.vesk's own)")
    r.add_argument("--reports")
    args = parser.parse_args()
    if args.what == "show":
        make_show(os.path.abspath(args.driver), os.path.abspath(args.folder))
    else:
        run(args)


if __name__ == "__main__":
    main()
