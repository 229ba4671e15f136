#!/usr/bin/env python3
"""Makes the projects the outside measurements run (measure.py).

  shows.py DRIVER FOLDER

DRIVER is LumivarTestDriver of a Release build. In FOLDER it writes:

  effect64-on.vesk / effect64-off.vesk
      64 Art-Net universes of 170 RGB fixtures (10,880 fixtures, 32,640
      channels), every interface sending to 127.0.0.1 at 50 Hz ("Always Send"
      on or off), and effect 1: one row over every fixture with the row's own
      0-to-1 ramp, "Bounce", one parameter per colour, speed 60 (one bounce a
      second), the elements spread over the ramp, so every channel changes
      every cycle. The effect is not running: measure.py starts it over OSC.
  effect1024-on.vesk / effect256-on.vesk
      1,024 (256) Art-Net universes, each one fixture of 170 RGB
      sub-fixtures (510 channels), under the same effect: 522,240 (130,560)
      channels changing every cycle.
  dimmers-on.vesk / dimmers-off.vesk
      one universe of 512 one-channel dimmers at full, sending at 50 Hz: the
      grand master moves every byte of it, for the latency.

The projects are made in the program's own saved form: a new project saved
by the driver gets the fixture types, is loaded and saved again by the
driver, and that file's fixture, patch and interface entries are copied.
"""

import copy
import json
import os
import subprocess
import sys

RGB = ["/color/channelTypes/red", "/color/channelTypes/green", "/color/channelTypes/blue"]
DIM = ["/dimmer/channelTypes/intensity"]


def param(item, address):
    for p in item.get("parameters", []):
        if p.get("controlAddress") == address:
            return p
    return None


def set_param(item, address, value):
    p = param(item, address)
    if p is None:
        item.setdefault("parameters", []).append({"value": value, "controlAddress": address})
    else:
        p["value"] = value


def driver(exe, *args):
    home = os.path.abspath(os.path.join(os.path.dirname(args[-1]), "home"))
    os.makedirs(os.path.join(home, "run"), exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    env.pop("DISPLAY", None)
    r = subprocess.run([exe] + list(args), env=env, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        sys.exit("driver failed: %s\n%s%s" % (" ".join(args), r.stdout, r.stderr))


def make_type(base_type, name, channel_types, default_value, sub_fixtures=0):
    """With sub_fixtures, the channel types are repeated once per
    sub-fixture (IDs from 1), one after the other."""
    t = copy.deepcopy(base_type)
    t["niceName"] = name
    base_channel = t["containers"]["channels"]["items"][0]
    channels = []
    for s in range(max(1, sub_fixtures)):
        for ct in channel_types:
            i = len(channels)
            c = copy.deepcopy(base_channel)
            set_param(c, "/channelType", ct)
            set_param(c, "/dmxChannel", i + 1)
            if sub_fixtures:
                set_param(c, "/subFixtureID", s + 1)
            if default_value is not None:
                set_param(c, "/defaultValue", default_value)
            c["niceName"] = "Channel %d" % (i + 1)
            channels.append(c)
    t["containers"]["channels"]["items"] = channels
    return t


# The types of the seed: (address, name, channel types, default value,
# sub-fixtures, the seed fixture's address on universe 1 or None).
SHOW_TYPES = [("/rgb", "RGB", RGB, None, 0, 1), ("/dim", "Dim", DIM, 1.0, 0, 4), ("/rgb170", "RGB170", RGB, None, 170, None)]


def short_name(nice_name):
    """The program's short name of a plain name (letters, digits, spaces):
    words in lower camel case, a first word all in capitals lowered."""
    words = nice_name.split()
    first = words[0].lower() if words[0] == words[0].upper() else words[0][0].lower() + words[0][1:]
    return first + "".join(w[0].upper() + w[1:] for w in words[1:])


def channel_types_of(project):
    """The addresses of the channel types of a project's families."""
    return {"/%s/channelTypes/%s" % (short_name(family["niceName"]), short_name(t["niceName"]))
            for family in project["channelFamilies"]["items"]
            for t in family.get("containers", {}).get("channelTypes", {}).get("items", [])}


def seed(default_file, seed_file, types=SHOW_TYPES):
    """Writes the seed: the new project in default_file with these fixture
    types and one fixture of each. Stops where a type names a channel type
    the new project lacks: the program would keep the address and give the
    channel no type."""
    d = json.load(open(default_file))
    missing = sorted({ct for t in types for ct in t[2]} - channel_types_of(d))
    if missing:
        sys.exit("a new project has no channel type %s" % ", ".join(missing))
    base_type = d["fixtureType"]["items"][0]
    d["fixtureType"]["items"] = [make_type(base_type, name, cts, value, subs) for _, name, cts, value, subs, _ in types]
    fixtures = []
    for fid, (type_address, _, _, _, _, address) in enumerate(types, start=1):
        fixtures.append({
            "parameters": [{"value": fid, "controlAddress": "/id"},
                           {"value": "Seed %d" % fid, "controlAddress": "/name"},
                           {"value": type_address, "controlAddress": "/fixtureType"}],
            "niceName": "%d - Seed %d" % (fid, fid),
            "containers": {"patch": {"items": [{
                "parameters": [{"value": "/dmxUniverse1", "controlAddress": "/interface"},
                               {"value": address, "controlAddress": "/address"}] if address is not None else
                              [{"value": "/dmxUniverse1", "controlAddress": "/interface"}],
                "niceName": "Patch", "type": "FixturePatch"}]}},
            "type": "Fixture",
        })
    d["fixture"] = {"items": fixtures, "viewOffset": [0, 0], "viewZoom": 1.0}
    json.dump(d, open(seed_file, "w"))


def make_template(exe, folder, types=SHOW_TYPES, prefix=""):
    """The seed of these types in the program's own saved form: a new
    project saved by the driver gives the fixture types, and the seed made
    from it is loaded and saved again by the driver (FOLDER/PREFIXdefault.vesk,
    PREFIXseed.vesk, PREFIXtemplate.vesk)."""
    default_file = os.path.join(folder, prefix + "default.vesk")
    seed_file = os.path.join(folder, prefix + "seed.vesk")
    template_file = os.path.join(folder, prefix + "template.vesk")
    driver(exe, "--new", "--save", default_file)
    seed(default_file, seed_file, types)
    driver(exe, "--load", seed_file, "--save", template_file)
    with open(template_file) as f:
        return json.load(f)


def scale(template, type_name, footprint, n, always_send, rate=50):
    d = copy.deepcopy(template)
    tmpl = next(f for f in d["fixture"]["items"] if param(f, "/fixtureType")["value"] == type_name)
    per_universe = 512 // footprint
    universes = (n + per_universe - 1) // per_universe

    iface_tmpl = d["interfaces"]["items"][0]
    ifaces = []
    for u in range(universes):
        it = copy.deepcopy(iface_tmpl)
        it["niceName"] = "DMX Universe %d" % (u + 1)
        art = it["containers"].setdefault("artNet", {}).setdefault("containers", {})
        out = art.setdefault("output", {"owned": True, "niceName": "Output"})
        set_param(out, "/remoteHost", "127.0.0.1")
        set_param(out, "/net", u // 256)
        set_param(out, "/subnet", (u // 16) % 16)
        set_param(out, "/universe", u % 16)
        set_param(out, "/targetSendRate", rate)
        set_param(out, "/alwaysSend", always_send)
        ifaces.append(it)
    d["interfaces"]["items"] = ifaces

    items = []
    for i in range(n):
        f = copy.deepcopy(tmpl)
        u, slot = divmod(i, per_universe)
        set_param(f, "/id", i + 1)
        set_param(f, "/name", "Fx %d" % (i + 1))
        f["niceName"] = "%d - Fx %d" % (i + 1, i + 1)
        patch = f["containers"]["patch"]["items"][0]
        set_param(patch, "/interface", "/" + short_name("DMX Universe %d" % (u + 1)))
        set_param(patch, "/address", slot * footprint + 1)
        items.append(f)
    d["fixture"]["items"] = items
    return d


def bounce_effect(last_fixture):
    """Effect 1 as the program saves it: what is not given keeps its default
    (a drawn curve from 0 to 1, "Relative", size 1, spread 1)."""
    params = [{"niceName": "Param", "type": "EffectParam",
               "parameters": [{"value": ct, "controlAddress": "/channelType"}]} for ct in RGB]
    row = {"niceName": "EffectRow", "type": "EffectRow",
           "containers": {
               "curve": {"parameters": [{"value": "Bounce", "controlAddress": "/direction"}]},
               "selections": {"items": [{"niceName": "Selection", "type": "CommandSelection",
                                         "parameters": [{"value": 1, "controlAddress": "/id"},
                                                        {"value": True, "controlAddress": "/thru"},
                                                        {"value": last_fixture, "controlAddress": "/lastID"}]}]},
               "parameters": {"items": params}}}
    return {"items": [{"niceName": "1 - Bounce", "type": "Effect",
                       "parameters": [{"value": 1, "controlAddress": "/id"},
                                      {"value": "Bounce", "controlAddress": "/name"},
                                      {"value": 60.0, "controlAddress": "/speed"}],
                       "containers": {"curves": {"items": [row]}}}]}


def rgb_chaser(last_fixture, levels=((1.0, 0.2, 0.0), (0.0, 0.6, 1.0))):
    """Cuelist 1 as a chaser of one cue per level triple (red, green, blue
    over fixtures 1..last_fixture), 30 steps a minute, each fading in over
    its whole step: every channel moves every cycle, a step every 2 s."""
    def cue(n, rgb):
        values = [{"niceName": "Value", "type": "BaseItem",
                   "parameters": [{"value": ct, "controlAddress": "/channelType"},
                                  {"value": v, "controlAddress": "/value"}]} for ct, v in zip(RGB, rgb)]
        command = {"niceName": "Command", "type": "BaseItem",
                   "containers": {"selections": {"items": [{"niceName": "Selection", "type": "BaseItem",
                                                            "parameters": [{"value": 1, "controlAddress": "/id"},
                                                                           {"value": True, "controlAddress": "/thru"},
                                                                           {"value": last_fixture, "controlAddress": "/lastID"}]}]},
                                  "values": {"items": values}}}
        return {"niceName": "Cue %d" % n, "type": "BaseItem",
                "parameters": [{"value": float(n), "controlAddress": "/id"}],
                "containers": {"commands": {"items": [command]}}}
    return {"items": [{"niceName": "1 - Chaser", "type": "BaseItem",
                       "parameters": [{"value": 1, "controlAddress": "/id"}],
                       "containers": {"chaserOptions": {"parameters": [
                                          {"value": True, "controlAddress": "/isChaser"},
                                          {"value": 30.0, "controlAddress": "/speed"},
                                          {"value": 1.0, "controlAddress": "/inFade"}]},
                                      "cues": {"items": [cue(i + 1, rgb) for i, rgb in enumerate(levels)]}}}]}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    exe, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    template = make_template(exe, folder)

    for on in (True, False):
        suffix = "on" if on else "off"
        show = scale(template, "/rgb", 3, 64 * 170, on)
        show["effect"] = bounce_effect(64 * 170)
        json.dump(show, open(os.path.join(folder, "effect64-%s.vesk" % suffix), "w"))
        show = scale(template, "/rgb", 3, 64 * 170, on)
        show["cuelist"] = rgb_chaser(64 * 170)
        json.dump(show, open(os.path.join(folder, "chaser64-%s.vesk" % suffix), "w"))
        json.dump(scale(template, "/dim", 1, 512, on), open(os.path.join(folder, "dimmers-%s.vesk" % suffix), "w"))
    for universes in (256, 1024):
        show = scale(template, "/rgb170", 510, universes, True)
        show["effect"] = bounce_effect(universes)
        json.dump(show, open(os.path.join(folder, "effect%d-on.vesk" % universes), "w"))
    print("shows in", folder)


if __name__ == "__main__":
    main()
