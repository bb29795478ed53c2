#!/usr/bin/env python3
"""What the running studio costs: starts the real zevo-app (Release build) on an
Xvfb display of 1600x1000 with scratch settings, program-data and runtime
folders, lets it settle, and reports the CPU each of its threads used over the
measured time, as a share of one core, from /proc/PID/task/*/stat.

Scenarios (several may be named; default: idle, live and camera):
  defaults  the settings a first run writes, untouched (the tour showing)
  idle      nothing live, the main window showing an empty scene
  live      live (the virtual camera on), a scene with a picture, a text and a clock
  camera    live, a 1080p30 video playing full frame as the camera feed, a name card playing

  bench/idle_cpu.py [--build build/release] [--seconds 20] [--settle 6] [SCENARIO...]

Software OpenGL (LIBGL_ALWAYS_SOFTWARE=1) is used, so that the renderer's
threads count as they would on a laptop without a GPU driver. ffmpeg makes the
picture and the video once, in the scratch folder. Exit 1 when the program
ends before the measurement does.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
TICKS = os.sysconf("SC_CLK_TCK")
SETTLE_LIMIT = 60


def text_layer(layer_id, name, kind):
    return {
        "id": layer_id,
        "name": name,
        "enabled": True,
        "visibility": {"live": True, "blanked": True, "counting": True},
        "placement": {"anchor": "TopLeft", "offset_x": 0.0, "offset_y": 0.0, "flip_h": False,
                      "flip_v": False, "rotate": 0},
        "kind": kind,
    }


def style(anchor):
    return {"font_path": None, "size_px": 48.0, "color": {"r": 255, "g": 255, "b": 255}, "anchor": anchor,
            "offset_x": 0.0, "offset_y": 0.0, "background": True, "background_color": {"r": 0, "g": 0, "b": 0},
            "background_opacity": 0.5, "padding": 8}


def media(rect):
    return {"scale": 0.0, "opacity": 1.0, "rect": rect, "fit": "Stretch",
            "crop": {"left": 0.0, "right": 0.0, "top": 0.0, "bottom": 0.0}}


def scene_layers(scenario, files):
    if scenario == "idle":
        return []
    if scenario == "live":
        return [
            text_layer(1, "Picture", {"type": "Image", "path": files["picture"],
                                      "media": media({"x": 0.05, "y": 0.1, "w": 0.4, "h": 0.4})}),
            text_layer(2, "Title", {"type": "Text", "text": "Zevo Studio", "style": style("Center")}),
            text_layer(3, "Clock", {"type": "Clock", "format": "%H:%M:%S", "timezone": "UTC",
                                    "style": style("TopRight")}),
        ]
    return [text_layer(1, "Feed", {"type": "Video", "path": files["video"],
                                   "media": media({"x": 0.0, "y": 0.0, "w": 1.0, "h": 1.0})})]


def name_card():
    card = {"enabled": True, "title": "Ada Lovelace", "subtitle": "Host of the evening", "anchor": "BottomLeft",
            "offset_x": 0.0, "offset_y": 0.0, "anim": "SlideLeft", "in_ms": 600, "hold_ms": 600000, "out_ms": 600,
            "font_path": None, "subtitle_font_path": None, "title_size": 38.0, "subtitle_size": 22.0,
            "title_colour": {"r": 255, "g": 255, "b": 255}, "subtitle_colour": {"r": 210, "g": 214, "b": 222},
            "panel_colour": {"r": 16, "g": 20, "b": 28}, "panel_opacity": 0.82, "padding": 18, "accent": True,
            "accent_colour": {"r": 90, "g": 170, "b": 255}}
    return {"cards": [{"id": 1, "name": "Host", "card": card, "auto": {"type": "Manual"}}], "next_id": 2}


def write_settings(appdata, scenario, files, port):
    """Starts from the program's own defaults (written by a first run) and
    puts the scenario's one scene in."""
    path = os.path.join(appdata, "Zevox2", "config.json")
    with open(path, encoding="utf-8") as f:
        settings = json.load(f)
    scene = settings["profiles"][settings["active_profile"]]
    scene.update({"source_id": None, "dual": None, "layers": scene_layers(scenario, files), "groups": [],
                  "notes": []})
    scene["border"]["enabled"] = False
    settings["profiles"] = [scene]
    settings["active_profile"] = 0
    settings["sources"] = {"sources": [], "next_id": 1}
    settings["camera_running"] = scenario != "idle"
    settings["check_updates"] = False
    settings["ui"]["tour_done"] = True
    settings["ui"]["coach_first_run_done"] = True
    settings["ui"]["coach_after_add_done"] = True
    if scenario == "camera":
        settings["lower_thirds"] = name_card()
        scene["lower_third_id"] = 1
        settings["remote_enabled"] = True
        settings["remote_port"] = port
    with open(path, "w", encoding="utf-8") as f:
        json.dump(settings, f, indent=2)


def make_files(folder):
    picture = os.path.join(folder, "picture.png")
    video = os.path.join(folder, "feed.mp4")
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
    if not os.path.exists(picture):
        subprocess.run(["ffmpeg", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720", "-frames:v", "1", picture],
                       **quiet)
    if not os.path.exists(video):
        subprocess.run(["ffmpeg", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "60",
                        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", video], **quiet)
    return {"picture": picture, "video": video}


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def thread_times(pid):
    """{tid: (name, ticks)} of the process's threads now."""
    out = {}
    task = f"/proc/{pid}/task"
    for tid in os.listdir(task):
        try:
            with open(f"{task}/{tid}/stat") as f:
                stat = f.read()
            with open(f"{task}/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        out[tid] = (name, int(fields[11]) + int(fields[12]))  # utime + stime
    return out


def descendants(pid):
    """{pid: (name, ticks)} of the processes the program started (a browser
    for a web page, say), which the program's own threads do not show."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        parents[int(entry)] = (int(fields[1]), name, int(fields[11]) + int(fields[12]))
    out, todo = {}, [pid]
    while todo:
        parent = todo.pop()
        for child, (ppid, name, ticks) in parents.items():
            if ppid == parent and child not in out:
                out[child] = (name, ticks)
                todo.append(child)
    return out


def process_name(pid):
    with open(f"/proc/{pid}/comm") as f:
        return f.read().strip()


def play_card(appdata):
    """Plays the scene's name card through the remote-control server, as a
    Stream Deck key would."""
    path = os.path.join(appdata, "Zevox2", "remote.json")
    for _ in range(100):
        try:
            with open(path, encoding="utf-8") as f:
                remote = json.load(f)
            request = urllib.request.Request(
                f"http://127.0.0.1:{remote['port']}/api/do?t={remote['token']}&a=lowerthird", method="POST")
            with urllib.request.urlopen(request, timeout=2) as answer:
                return answer.status == 200
        except (OSError, ValueError, KeyError):
            time.sleep(0.2)
    return False


def run(scenario, args, scratch):
    home = os.path.join(scratch, scenario)
    appdata, programdata, runtime = (os.path.join(home, d) for d in ("appdata", "programdata", "runtime"))
    for d in (appdata, programdata, runtime):
        os.makedirs(d, exist_ok=True)
    os.chmod(runtime, 0o700)
    app = os.path.join(args.build, "zevo-app", "zevo-app")
    env = dict(os.environ, APPDATA=appdata, PROGRAMDATA=programdata, XDG_RUNTIME_DIR=runtime,
               LIBGL_ALWAYS_SOFTWARE="1", ZEVO_MULTI="1", ZEVO_NO_SNAP="1")
    env.pop("ZEVO_FRAME_PATH", None)
    env.pop("ZEVO_UI_SCALE", None)
    xvfb, display = start_display()
    env["DISPLAY"] = display
    try:
        # The first run writes the default settings; --install registers the camera library.
        subprocess.run([app, "--install"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
        if not os.path.exists(os.path.join(appdata, "Zevox2", "config.json")):
            first = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(SETTLE_LIMIT * 10):
                if os.path.exists(os.path.join(appdata, "Zevox2", "config.json")):
                    break
                time.sleep(0.1)
            time.sleep(1)
            first.send_signal(signal.SIGTERM)
            try:
                first.wait(10)
            except subprocess.TimeoutExpired:
                first.kill()
                first.wait()
        port = 19000 + os.getpid() % 1000
        if scenario != "defaults":
            write_settings(appdata, scenario, make_files(scratch), port)
        log = open(os.path.join(home, "zevo-app.log"), "w")
        proc = subprocess.Popen([app], env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            time.sleep(args.settle)
            if scenario == "camera" and not play_card(appdata):
                print(f"{scenario}: the name card could not be played")
            if proc.poll() is not None:
                print(f"{scenario}: zevo-app ended early ({proc.returncode}); see {home}/zevo-app.log")
                return False
            name = process_name(proc.pid)
            before = thread_times(proc.pid)
            children_before = descendants(proc.pid)
            started = time.monotonic()
            time.sleep(args.seconds)
            after = thread_times(proc.pid)
            children_after = descendants(proc.pid)
            spent = time.monotonic() - started
            if proc.poll() is not None:
                print(f"{scenario}: zevo-app ended during the measurement")
                return False
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            log.close()
    finally:
        xvfb.terminate()
        xvfb.wait()

    shares = []
    for tid, (thread, ticks) in after.items():
        used = ticks - before.get(tid, (thread, 0))[1]
        shares.append((100.0 * used / TICKS / spent, thread, tid))
    shares.sort(reverse=True)
    total = sum(s for s, _, _ in shares)
    print(f"{scenario}: {total:.1f} % of one core over {spent:.0f} s, process \"{name}\", "
          f"{len(after)} threads, {os.cpu_count()} cores")
    by_name = {}
    for share, thread, _ in shares:
        by_name.setdefault(thread, []).append(share)
    for thread, values in sorted(by_name.items(), key=lambda kv: -sum(kv[1])):
        count = f" x{len(values)}" if len(values) > 1 else ""
        print(f"  {thread:<16}{count:<5} {sum(values):6.1f} %")
    children = {}
    for pid, (child, ticks) in children_after.items():
        used = ticks - children_before.get(pid, (child, 0))[1]
        children.setdefault(child, []).append(100.0 * used / TICKS / spent)
    if children:
        print(f"  started processes: {sum(sum(v) for v in children.values()):.1f} % "
              f"(not in the figure above)")
        for child, values in sorted(children.items(), key=lambda kv: -sum(kv[1])):
            count = f" x{len(values)}" if len(values) > 1 else ""
            print(f"    {child:<14}{count:<5} {sum(values):6.1f} %")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(TOP, "build", "release"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=6)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    parser.add_argument("scenarios", nargs="*", default=["idle", "live", "camera"])
    args = parser.parse_args()
    for s in args.scenarios:
        if s not in ("defaults", "idle", "live", "camera"):
            parser.error(f"unknown scenario {s}")
    scratch = tempfile.mkdtemp(prefix="zevo-idle-")
    ok = True
    try:
        for scenario in args.scenarios:
            ok = run(scenario, args, scratch) and ok
    finally:
        if args.keep:
            print(f"scratch kept in {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
