"""Pieces the late levels share: a grid of rooms walled from the kit, small checkpoints, lock-up
cells with prisoners, townsfolk, the shielded guard, and the final checkpoint with its ending."""
import copy
import json
import math
import os

from kit import obj, solid, vis, trigger, STONE, STONE_DARK, WOOD, WOOD_DARK, RED, GOLD, IRON, WALL_H, WALL_THICK

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
AFTERNOON = {"ambient": "#8a7f78", "fog": "#e8c9a0", "top": "#4a74b8", "horizon": "#f0c890"}
DUSK = {"ambient": "#5e5a72", "fog": "#8a6a72", "top": "#26305e", "horizon": "#e08a5a"}
ROOM = 24.0  # a room's side: two wall segments and a 4 m doorway between them


class Rooms:
    """A grid of square rooms, `cols` by `rows`, whose south-west corner is at (x0, z0). Room (c, r)
    holds x0 + ROOM * c .. + ROOM and likewise along z."""

    def __init__(self, lv, cols, rows, x0=-36.0, z0=-36.0):
        self.lv, self.cols, self.rows, self.x0, self.z0 = lv, cols, rows, x0, z0

    def ground(self, color):
        x1, z1 = self.x0 + ROOM * self.cols, self.z0 + ROOM * self.rows
        self.lv.ground("Floor", self.x0 - 4, x1 + 4, self.z0 - 4, z1 + 4, color, "Stone")

    def side(self, name, a, fixed, along, yaw, kind):
        """24 m of wall from `a`: a segment each end and, between them, a doorway or a block."""
        for i, off in enumerate((5.0, 19.0)):
            pos = (a + off, 0, fixed) if along == "x" else (fixed, 0, a + off)
            self.lv.piece("%s%d" % (name, i), "CastleWall", pos, yaw)
        if kind == "closed":
            size = (4.0, WALL_H, WALL_THICK) if along == "x" else (WALL_THICK, WALL_H, 4.0)
            mid = (a + 12, WALL_H / 2, fixed) if along == "x" else (fixed, WALL_H / 2, a + 12)
            self.lv.add(solid(name + "Block", mid, size, STONE))
        elif kind == "door":
            top = (a + 12, WALL_H - 0.6, fixed) if along == "x" else (fixed, WALL_H - 0.6, a + 12)
            lintel = (4.2, 1.2, WALL_THICK) if along == "x" else (WALL_THICK, 1.2, 4.2)
            self.lv.add(vis(name + "Lintel", top, lintel, STONE_DARK))

    def outer(self):
        x1, z1 = self.x0 + ROOM * self.cols, self.z0 + ROOM * self.rows
        for c in range(self.cols):
            a = self.x0 + ROOM * c
            self.side("OuterS%d" % c, a, self.z0, "x", 0, "closed")
            self.side("OuterN%d" % c, a, z1, "x", 180, "closed")
        for r in range(self.rows):
            a = self.z0 + ROOM * r
            self.side("OuterW%d" % r, a, self.x0, "z", 90, "closed")
            self.side("OuterE%d" % r, a, x1, "z", -90, "closed")
        for nm, x, z in (("SW", self.x0, self.z0), ("SE", x1, self.z0), ("NW", self.x0, z1), ("NE", x1, z1)):
            self.lv.piece("Corner" + nm, "CastleTowerOpen", (x, 0, z))

    def inner(self, openings):
        """Every inner boundary: a doorway where `openings` says "door" for (c, r, "N" or "E"), else shut."""
        for c in range(self.cols):
            for r in range(self.rows):
                if r + 1 < self.rows:
                    self.side("Wall%d%dN" % (c, r), self.x0 + ROOM * c, self.z0 + ROOM * (r + 1), "x", 0,
                              openings.get((c, r, "N"), "closed"))
                if c + 1 < self.cols:
                    self.side("Wall%d%dE" % (c, r), self.z0 + ROOM * r, self.x0 + ROOM * (c + 1), "z", 90,
                              openings.get((c, r, "E"), "closed"))


def checkpoint(lv, name, pos, kind, next_ring, comment, guards_to_kill=()):
    """A small checkpoint of the level's own look: child 0 turns (its clip player), child 1 stands,
    child 2 sparkles once it is taken, as checkpoints need. `guards_to_kill` (names at the level's
    root) must have fallen before it gives more than the objective."""
    if kind == "rack":
        mark = [vis("Star%d" % i, (0, 0, 0), (0.5, 0.04, 0.14), "#aeb6bf", "Metal", rot=(0, i * 45, 0), static=False)
                for i in range(4)]
        stand = [vis("Frame", (0, 1.0, 0.3), (2.0, 2.0, 0.15), WOOD_DARK, "Wood"),
                 vis("Shelf", (0, 0.9, 0.1), (1.9, 0.1, 0.4), WOOD, "Wood")]
        stand += [vis("Rack%d" % i, (-0.6 + 0.4 * i, 1.4, 0.2), (0.3, 0.3, 0.04), "#aeb6bf", "Metal", rot=(0, 0, 45))
                  for i in range(4)]
    elif kind == "seat":  # the King's seat: the crown turns over the throne, the floor glows
        mark = [vis("Crown", (0, 0, 0), (0.5, 0.3, 0.5), GOLD, "Metal", "Cylinder", static=False)]
        stand = [vis("Glow", (0, 0.04, 0), (2.0, 0.05, 2.0), "#ffd23c", "Glow")]
    else:  # the King's door: a gilded frame on a dark door
        mark = [vis("Crown", (0, 0, 0), (0.5, 0.3, 0.5), GOLD, "Metal", "Cylinder", static=False)]
        stand = [vis("Door", (0, 1.4, 0.9), (1.8, 2.8, 0.15), WOOD_DARK, "Wood"),
                 vis("Frame", (0, 1.5, 0.95), (2.2, 3.0, 0.1), GOLD, "Metal"),
                 vis("Glow", (0, 0.04, 0), (2.0, 0.05, 2.0), "#ffd23c", "Glow")]
    kids = [obj("Mark", (0, 2.0, 0), comps=[{"type": "ClipPlayer"}, {"type": "Rotator", "degreesPerSecond": [0, 90, 0]}],
                children=mark),
            obj("Stand", children=stand),
            obj("Sparkles", (0, 1.5, 0), active=False,
                comps=[{"type": "ParticleBurst", "kind": "Sparkle", "count": 30, "lifetime": 1.0, "speed": 2,
                        "gravity": 0.2, "color": "#ffe070", "loop": True}]),
            obj("Glint", (0, 1.8, 0), comps=[{"type": "PointLight", "color": [1.0, 0.84, 0.44], "intensity": 1.2,
                                               "range": 4}])]
    ring = {"type": "Ring", "nextRing": "%s/%s" % (lv.name, next_ring)}
    if guards_to_kill:
        ring["guardsToKill"] = ["%s/%s" % (lv.name, g) for g in guards_to_kill]
    return lv.add(obj(name, pos, comps=[trigger((2.4, 2.6, 2.4), (0, 1.3, 0)), ring],
                      children=kids, comment=comment))


def lockup(lv, name, pos, exit_point, count, names=None, spared=False):
    """A stone cell whose barred gate (an openable "LockupGate") faces south, with prisoners inside
    who run to `exit_point` (name, position) once the hero opens it, and a "HelpUs" call before it.
    `spared` prisoners take no harm from the hero's weapons (the one he came to free)."""
    x, _, z = pos

    def wall(nm, p, size):
        return obj(nm, p, comps=[{"type": "BoxCollider", "size": list(size)}, {"type": "NavSurface", "walkable": False},
                                 {"type": "MeshRenderer", "mesh": "Box", "size": list(size), "color": "#8f877b",
                                  "surface": "Stone", "isStatic": True}])
    bars = [vis("RailTop", (1.5, 2.85, 0), (3, 0.12, 0.12), IRON, "Metal", static=False),
            vis("RailBottom", (1.5, 0.15, 0), (3, 0.12, 0.12), IRON, "Metal", static=False)]
    bars += [vis("Bar%d" % i, (0.25 + 0.5 * i, 1.5, 0), (0.08, 2.8, 0.08), IRON, "Metal", static=False) for i in range(6)]
    kids = [wall("Back", (1, 1.5, 7.75), (7, 3, 0.5)), wall("West", (-2.25, 1.5, 5.75), (0.5, 3, 4.5)),
            wall("East", (4.25, 1.5, 5.75), (0.5, 3, 4.5)), wall("FrontWest", (-1.25, 1.5, 3.75), (1.5, 3, 0.5)),
            wall("FrontEast", (3.25, 1.5, 3.75), (1.5, 3, 0.5)),
            vis("Roof", (1, 3.1, 5.75), (7.2, 0.2, 4.7), STONE_DARK),
            obj("LockupGate", (-0.5, 0, 3.75),
                comps=[{"type": "BoxCollider", "size": [3, 3, 0.3], "center": [1.5, 1.5, 0]},
                       {"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 2.4], "center": [1.5, 1.5, -0.6]},
                       {"type": "Door", "isKeyExist": True}],
                children=[obj("Bars", children=bars)],
                comment="hinged at its west post; the first box collider is the leaf, the second the trigger"),
            obj("HelpUs", (1, 0, 1.5), comps=[trigger((3, 2, 1.6), (0, 1, 0))])]
    for i in range(count):
        nm = names[i] if names else "Prisoner%d" % (i + 1)
        kids.append({"name": nm, "template": "Prisoner", "position": [0.3 + 1.6 * i, 0, 6.0],
                     "components": [dict({"type": "CivillionAI", "mDoor": "%s/%s/LockupGate" % (lv.name, name),
                                          "mExitPoint": "%s/%s" % (lv.name, exit_point[0])},
                                         **({"isSpared": True} if spared else {}))]})
    lv.add(obj(exit_point[0], exit_point[1], comment="where the freed prisoners run"))
    return lv.add(obj(name, (x, 0, z), children=kids, comment="a cell: prisoners behind a barred gate"))


def townsfolk(lv, prefix, route, people):
    """Civilians (or the priest) wandering the waypoints of `route`, a route of the level."""
    for i, (tpl, x, z, yaw) in enumerate(people):
        lv.piece("%sFolk%d" % (prefix, i + 1), tpl, (x, 0, z), yaw,
                 components=[{"type": "CivillionAI", "patrolWayPoints": "%s/%s" % (lv.name, route)}])


def shield_captain_off(piece):
    """A captain of the walls: no shield against missiles, so it is not drawn either."""
    piece["overrides"] = [{"path": "MissileShield", "components": [{"type": "MeshRenderer", "enabled": False}]}]
    return piece


def shielded_guard():
    """GuardShielded: the armed guard carrying the captain's shield, which refuses arrows and shurikens."""
    with open(os.path.join(ROOT, "data", "templates", "GuardArmed.json")) as f:
        g = json.load(f)
    with open(os.path.join(ROOT, "data", "templates", "GuardCaptain.json")) as f:
        captain = json.load(f)
    g["name"] = "GuardShielded"
    g["comment"] = ("A castle guard with a sword and a shield against missiles: arrows and shurikens are refused, the "
                    "sword has to do the work. Written by tools/levelgen from GuardArmed and the captain's shield.")
    for c in g["components"]:
        if c["type"] == "EnemyAI":
            c["isArrowAndSurrikenAccepted"] = True
    g["children"].append(copy.deepcopy(next(c for c in captain["children"] if c["name"] == "MissileShield")))
    return g


def king_guard():
    """GuardKing: the King, the strongest guard of the game, in his robe and crown: the captain's
    sword and shield (missiles are refused, so the hero's blade has to do it), more health and a
    quicker arm."""
    with open(os.path.join(ROOT, "data", "templates", "GuardCaptain.json")) as f:
        g = json.load(f)
    g["name"] = "GuardKing"
    g["comment"] = ("The King: a sword and a shield against missiles like a captain's, the most health of any guard "
                    "and a quicker arm; he waits by his throne and, once he has seen the hero, follows him to the "
                    "end. Written by tools/levelgen from GuardCaptain.")
    for c in g["components"]:
        if c["type"] == "Skeleton":
            c["rig"] = "king"
        if c["type"] == "EnemyAI":
            c.update({"currentHealth": KING_HEALTH, "hitDelayTime": KING_PACE, "rangeDistance": 8,
                      "isAlwaysFollowAfterTracking": True, "isArrowAndSurrikenAccepted": True})
    return g


KING_HEALTH = 240  # five clean sword blows; a captain takes four
KING_PACE = 2.4  # the walls' own pace, the quickest of the game: what sets him apart is his health


# ---------------------------------------------------------------- the ending
def throne(name, pos):
    """The King's throne on its dais, facing -z: a gilded seat on a plinth with a red cushion, arms
    ending in knobs, a tall back lined in red velvet and crowned by a crest between two finials.
    One box, undrawn, stops the hero and the guards; the shapes are drawn only."""
    gilt, shade = GOLD, "#a97f1c"
    kids = [solid("Bulk", (0, 1.0, 0), (1.8, 2.0, 1.2), gilt, draw=False),
            vis("Plinth", (0, 0.22, -0.05), (1.5, 0.44, 1.05), shade, "Metal"),
            vis("Seat", (0, 0.52, -0.1), (1.6, 0.16, 1.1), gilt, "Metal"),
            vis("Cushion", (0, 0.66, -0.14), (1.25, 0.14, 0.85), RED, "Cloth"),
            vis("Back", (0, 1.9, 0.45), (1.6, 2.6, 0.2), gilt, "Metal"),
            vis("Velvet", (0, 1.75, 0.33), (1.1, 1.9, 0.05), RED, "Cloth"),
            vis("Crest", (0, 3.35, 0.45), (0.7, 0.6, 0.2), gilt, "Metal", "Sphere"),
            vis("CrestJewel", (0, 3.35, 0.33), (0.22, 0.22, 0.08), RED, "Glow", "Sphere")]
    for side, x in (("L", -0.78), ("R", 0.78)):
        kids += [vis("Arm" + side, (x, 0.85, -0.1), (0.18, 0.5, 1.05), gilt, "Metal"),
                 vis("ArmKnob" + side, (x, 1.14, -0.6), (0.26, 0.26, 0.26), shade, "Metal", "Sphere"),
                 vis("Finial" + side, (x, 3.4, 0.45), (0.24, 0.5, 0.24), gilt, "Metal", "Cone"),
                 vis("FrontLeg" + side, (x * 0.9, 0.22, -0.55), (0.2, 0.44, 0.2), shade, "Metal", "Cylinder")]
    return obj(name, pos, children=kids)


def final_ring(name, pos):
    """The last checkpoint of the game, before the throne, waiting switched off. Opened, its clip
    player starts the ending (its event `setLevelCompleteState`): 2 s later the banner (child 0)
    stops and child 2 appears, fireworks and the closing scene, whose own cut-scene controller
    flies its camera round the throne and types the closing line; 13 s after that the level is
    complete."""
    closing = obj("ClosingScene", (0, -3, 0), comps=[
        {"type": "CutSceneController", "cutScenes": [None] * 8 + ["./ClosingCam"],
         "cutSceneDialog": "./ClosingCanvas/Dialog", "cutSceneTxt": "./ClosingCanvas/Dialog/Line"},
        {"type": "Animator", "enabled": False, "controller": "closing"}],
        children=[obj("ClosingCam", active=False, comps=[
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 300, "depth": 3}]),
            closing_canvas()],
        comment="the closing cut scene: no HUD of its own (so it never asks for the objective) and no skip button")
    kids = [
        obj("Banner", (0, 3.6, 0), comps=[{"type": "ClipPlayer", "clips": "ending", "playOnStart": "banner_wave"}],
            children=[vis("Cloth", (0, 0, 0), (3.4, 0.8, 0.06), RED, "Cloth", static=False),
                      vis("Trim", (0, -0.45, -0.01), (3.4, 0.12, 0.06), GOLD, "Cloth", static=False)]),
        obj("Posts", children=[vis("PostW", (-2.2, 2.0, 0), (0.22, 4.0, 0.22), WOOD_DARK, "Wood", "Cylinder"),
                               vis("PostE", (2.2, 2.0, 0), (0.22, 4.0, 0.22), WOOD_DARK, "Wood", "Cylinder"),
                               vis("Beam", (0, 4.05, 0), (4.8, 0.2, 0.2), WOOD_DARK, "Wood"),
                               vis("Glow", (0, 0.03, 0), (4.0, 0.05, 1.6), "#ffd23c", "Glow")]),
        obj("Ending", (0, 3, 0), active=False,
            comps=[{"type": "ParticleBurst", "kind": "Sparkle", "count": 60, "lifetime": 1.4, "speed": 5,
                    "gravity": 0.3, "color": "#ffe070", "loop": True}], children=[closing]),
    ]
    return obj(name, pos, active=False, children=kids,
               comps=[trigger((4.4, 3.0, 1.6), (0, 1.5, 0)), {"type": "Ring"},
                      {"type": "ClipPlayer", "clips": "ending", "playOnStart": "ring_ending"}],
               comment="the throne: opened by the King's door, its ending completes the game")


def closing_canvas():
    """The closing line's dialog box: the opening cut scenes' own box, copied from the gameplay scene
    (a level reaches only its own objects), drawn above the HUD."""
    with open(os.path.join(ROOT, "data", "scenes", "GamePlay.json")) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "CutSceneCanvas")
    dialog = copy.deepcopy(next(c for c in canvas["children"] if c["name"] == "CutSceneDialog"))
    dialog["name"] = "Dialog"
    return obj("ClosingCanvas", comps=[dict(canvas["components"][0])], children=[dialog])


def closing_camera(frames=110, fps=10.0):
    """The closing camera's flight: an arc round the throne (7.5 m behind the ring), falling slowly."""
    cx, cy, cz = 0.0, 1.8, 7.5
    rot, pos = [], []
    for f in range(frames):
        t = f / (frames - 1)
        a = math.radians(215 + 130 * t)
        r = 12.0 - 3.0 * t
        p = (cx + r * math.sin(a), 6.0 - 2.5 * t, cz + r * math.cos(a))
        d = (cx - p[0], cy - p[1], cz - p[2])
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
        rot += [round(pitch, 2), round(yaw, 2), 0]
        pos += [round(p[0], 3), round(p[1], 3), round(p[2], 3)]
    return {"name": "closing8", "loop": False, "fps": fps, "frames": frames,
            "tracks": [{"bone": "ClosingCam", "rot": rot, "pos": pos}],
            "events": [{"time": 0.5, "function": "showNextCutSceneText", "int": 6},
                       {"time": 10.5, "function": "EndCutScene"}]}


def ending_files():
    """The ending's animation data, by path below data/."""
    wave = []
    for f in range(40):
        wave += [0, 0, round(6.0 * math.sin(2 * math.pi * f / 40), 2)]
    return {
        "anim/clips/cutscene/closing8.json": closing_camera(),
        "anim/clips/cutscene/ring_ending.json": {
            "name": "ring_ending", "loop": False, "fps": 10, "frames": 10,
            "events": [{"time": 0.1, "function": "setLevelCompleteState"}]},
        "anim/clips/cutscene/banner_wave.json": {
            "name": "banner_wave", "loop": True, "fps": 10, "frames": 40, "tracks": [{"bone": "", "rot": wave}]},
        "anim/clipsets/ending.json": {"clips": ["cutscene/ring_ending", "cutscene/banner_wave"]},
        "anim/controllers/closing.json": {
            "parameters": [{"name": "isLevel8", "type": "bool"}],
            "layers": [{"name": "Base", "default": "Waiting",
                        "states": [{"name": "Waiting"}, {"name": "Closing", "clip": "cutscene/closing8"}],
                        "anyState": [{"to": "Closing", "conditions": [{"parameter": "isLevel8"}], "duration": 0.0}]}]},
    }
