#!/usr/bin/env python3
"""Soak: plays examples/frontier for 10^5 frames with its walk looped (tabs, scrolling, selection,
long press, the language switch, the victory effect, the popup), and reports from --stats-json how
Lua memory, registry references, live nodes, live objects and resident memory grew between frame
10^4 and frame 10^5. Each must stay within 2 %. Not a CI test: `cmake --build <dir> --target
soak_frontier`, or run it with the runner's path and orvex-pack's (the game is packed first)."""
import json
import os
import subprocess
import sys
import tempfile

CYCLE = [  # frame within a 300-frame cycle, command
    (0, "tap 140 560"),            # the Mail tab
    (10, "drag 570 250 570 450 30"),
    (60, "tap 570 456"),
    (80, "down 570 396"), (120, "up 570 396"),
    (140, "tap 140 480"),          # the Bag tab
    (160, "tap 140 320"),          # the language switch
    (190, "tap 140 240"),          # victory
    (230, "tap 140 400"),          # settings
    (260, "tap 140 560"),          # outside: closes it
]


def write_input(path, frames):
    with open(path, "w") as f:
        f.write("# frontier's walk, looped for a soak run\n")
        start = 100
        while start + 300 < frames:
            for at, command in CYCLE:
                f.write("%d %s\n" % (start + at, command))
            start += 300


def run(runner, game, frames, input_path, work):
    out = os.path.join(work, "stats_%d.json" % frames)
    subprocess.run([runner, "run", game, "--quiet", "--frames", str(frames), "--input", input_path,
                    "--sdk", SDK_FILE, "--data", os.path.join(work, "data_%d" % frames),
                    "--stats-json", out], check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
SDK_FILE = os.path.join(ROOT, "examples", "frontier", "desktop-sdk.json")


def main():
    runner, packer = sys.argv[1], sys.argv[2]
    early, late = 10 ** 4, 10 ** 5
    with tempfile.TemporaryDirectory() as work:
        game = os.path.join(work, "frontier-game")
        subprocess.run([packer, os.path.join(ROOT, "examples", "frontier", "source"), game], check=True,
                       stdout=subprocess.DEVNULL)
        input_path = os.path.join(work, "input.txt")
        write_input(input_path, late)
        a = run(runner, game, early, input_path, work)
        b = run(runner, game, late, input_path, work)
    failed = False
    for key in ("luaMemoryKb", "registryReferences", "liveNodes", "liveObjects", "residentKb"):
        growth = (b[key] - a[key]) * 100.0 / a[key] if a[key] else 0.0
        flat = abs(growth) <= 2.0
        failed |= not flat
        print("%-20s frame %d: %12.1f   frame %d: %12.1f   growth %+6.2f %%  %s" %
              (key, early, a[key], late, b[key], growth, "flat" if flat else "GROWS"))
    print("frame time at 10^5 frames: p50 %.3f ms, p95 %.3f ms, max %.3f ms" %
          (b["frameTimeMs"]["p50"], b["frameTimeMs"]["p95"], b["frameTimeMs"]["max"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
