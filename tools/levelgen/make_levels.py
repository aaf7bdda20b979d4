#!/usr/bin/env python3
"""Writes the castle kit (data/templates/Castle*.json) and the nine story levels
(data/templates/Level0.json .. Level8.json: 0 to 4 from levels.py, 5 to 8 from levels_late.py), keeps the levels' entries of the gameplay scene's
`levelsArray` and `StartPoints` in step with them, and writes the arena scene
(data/scenes/Arena.json) as a copy of the gameplay scene that builds the arena for every level.

Run from anywhere: python3 tools/levelgen/make_levels.py [--out DIR] [--no-scene]
`--out DIR` writes the same files below DIR instead of data/ (DIR/templates/..., DIR/scenes/...),
reading the gameplay scene from data/: the test levelgen_data_is_current compares such a copy
with data/.
"""
import argparse
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import all_pieces  # noqa: E402
from levels import START, all_levels  # noqa: E402
from levels_late import START as START_LATE, extra_files, extra_templates, late_levels  # noqa: E402

START = {**START, **START_LATE}
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GAMEPLAY = os.path.join(ROOT, "data", "scenes", "GamePlay.json")
ARENA_COMMENT = ("The testing ground, written by tools/levelgen from GamePlay.json: the gameplay scene with the "
                 "arena built for every level number at one start point, so that scenario tests and pictures play "
                 "the arena's courses under any level's rules.")



def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def update_gameplay(levels, wired, out):
    """Entry n of `levelsArray` and child n of `StartPoints` for each wired level, written to `out`;
    the scene's other lines stay as they are (the file is edited line by line, so other hands' edits
    survive)."""
    with open(GAMEPLAY) as f:
        lines = f.read().split("\n")
    at = next(i for i, l in enumerate(lines) if '"levelsArray"' in l)
    for n in wired:
        i = at + 1 + n
        lines[i] = re.sub(r'"[A-Za-z0-9]+"', '"%s"' % levels[n].name, lines[i], count=1)
        s = next(i for i, l in enumerate(lines) if '"name": "Start%d"' % n in l)
        pos, yaw = START[n]
        for j in range(s, s + 4):
            lines[j] = re.sub(r'"position": \[[^\]]*\]', '"position": %s' % json.dumps(list(pos)), lines[j])
            lines[j] = re.sub(r'"rotation": \[[^\]]*\]', '"rotation": [0, %s, 0]' % yaw, lines[j])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("\n".join(lines))


def write_arena(gameplay, out):
    """The testing ground: the gameplay scene as it stands, building the arena for every level number
    from one start point."""
    with open(gameplay) as f:
        text = f.read()
    at = text.index('"levelsArray"')
    end = text.index("]", at) + 1  # the lookahead below needs the closing bracket
    text = text[:at] + re.sub(r'"[A-Za-z0-9]+"(?=\s*[,\]])', '"LevelArena"', text[at:end]) + text[end:]
    starts = text.index('"name": "StartPoints"')
    stop = text.index('"name": "LevelLoader"')
    text = text[:starts] + re.sub(r'"position": \[[^\]]*\]', '"position": [0, 0, -36]',
                                  re.sub(r'"rotation": \[[^\]]*\]', '"rotation": [0, 0, 0]', text[starts:stop])) + text[stop:]
    text = re.sub(r'^  "comment": "[^"]*"', '  "comment": "%s"' % ARENA_COMMENT, text, count=1, flags=re.M)
    with open(out, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description="Writes the castle kit, the story levels and the arena scene.")
    parser.add_argument("--out", default=DATA, help="the data folder to write (default: the repository's data/)")
    parser.add_argument("--no-scene", action="store_true", help="leave the gameplay and arena scenes alone")
    args = parser.parse_args()
    templates = os.path.join(args.out, "templates")
    for piece in all_pieces():
        write(os.path.join(templates, piece["name"] + ".json"), piece)
    for t in extra_templates():
        write(os.path.join(templates, t["name"] + ".json"), t)
    for path, data in extra_files().items():
        write(os.path.join(args.out, path), data)
    levels = all_levels() + late_levels()
    for lv in levels:
        write(os.path.join(templates, lv.name + ".json"), lv.build())
    if not args.no_scene:
        gameplay = os.path.join(args.out, "scenes", "GamePlay.json")
        update_gameplay(levels, range(len(levels)), gameplay)
        write_arena(gameplay, os.path.join(args.out, "scenes", "Arena.json"))
    if os.path.abspath(args.out) == os.path.abspath(DATA):
        bake_navigation_meshes()


def bake_navigation_meshes():
    """The levels' navigation meshes follow their geometry (data/navmesh, docs/navigation.md)."""
    tool = os.path.join(os.path.dirname(DATA), "build", "tools", "navbake", "kb_navbake")
    if not os.access(tool, os.X_OK):
        print("make_levels: build the program, then run build/tools/navbake/kb_navbake to bake the meshes again")
        return
    subprocess.run([tool, DATA], check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
