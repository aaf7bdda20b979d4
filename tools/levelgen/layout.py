"""Helpers that lay out a level from the castle kit: ground, runs of wall, guards and their routes."""
from kit import obj, r3, vis, IRON, WALL_LEN

GRASS = "#5f7d3c"
BANK = "#587238"
BANK_FOOT = "#6b5a3e"
COBBLE = "#8e887c"
DIRT = "#8b7350"


def rgb(hex_colour):
    """A colour as the [r, g, b] triple that vector-typed colour fields take."""
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


class Level:
    def __init__(self, name, comment, light):
        self.name = name
        self.comment = comment
        self.children = []
        self.light = light
        self.stock = None
        self.hint = None  # a line the objective panel shows under the objective
        self.hud = None  # the HUD's wiring for this level (LevelHud fields), or none

    def add(self, o):
        self.children.append(o)
        return o

    def piece(self, name, tpl, pos, yaw=0, **extra):
        o = {"name": name, "template": tpl, "position": r3(pos)}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        o.update(extra)
        return self.add(o)

    def ground(self, name, x0, x1, z0, z1, color=GRASS, surface="Grass"):
        size = (x1 - x0, 1.0, z1 - z0)
        return self.add(obj(name, ((x0 + x1) / 2, -0.5, (z0 + z1) / 2), comps=[
            {"type": "BoxCollider", "size": r3(size)}, {"type": "NavSurface", "walkable": True},
            {"type": "MeshRenderer", "mesh": "Box", "size": r3(size), "color": color, "surface": surface, "isStatic": True}]))

    def paving(self, name, x0, x1, z0, z1, color=DIRT, surface="Plain"):
        """A road or a paved square drawn 2 cm over the ground (the ground carries the hero)."""
        return self.add(vis(name, ((x0 + x1) / 2, 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0), color, surface))

    def bank(self, name, x0, x1, z0, z1, height=4.0, pines=True):
        """An earth bank closing the fields: a steep grassy slope too high to jump or climb, with
        a darker foot and, on its crest, a row of pines; it cuts the guards' mesh like a wall."""
        size = (x1 - x0, height, z1 - z0)
        mid = ((x0 + x1) / 2, height / 2, (z0 + z1) / 2)
        kids = [vis("Foot", (0, -height / 2 + 0.4, 0), (size[0] + 0.3, 0.8, size[2] + 0.3), BANK_FOOT, "Grass"),
                vis("Crest", (0, height / 2 + 0.15, 0), (size[0] - 0.4, 0.3, size[2] - 0.4), GRASS, "Grass")]
        o = self.add(obj(name, mid, comps=[
            {"type": "BoxCollider", "size": r3(size)}, {"type": "NavSurface", "walkable": False},
            {"type": "MeshRenderer", "mesh": "Box", "size": r3(size), "color": BANK, "surface": "Grass", "isStatic": True}],
            children=kids))
        if pines:
            along_x = size[0] >= size[2]
            length = size[0] if along_x else size[2]
            n = max(1, int(length // 12))
            for i in range(n):
                t = (i + 0.5) / n
                p = (x0 + (x1 - x0) * t, height, mid[2]) if along_x else (mid[0], height, z0 + (z1 - z0) * t)
                self.piece("%sPine%02d" % (name, i), "CastlePine", p)
        return o

    def portcullis(self, name, x, z):
        """An iron grille, down for good, across the back of a gatehouse's 5 m passage (x along the
        passage's width): what lies beyond a shut gate stays out of reach."""
        bars = [vis("Bar%d" % i, (-2.25 + 0.5 * i, 3.5, 0), (0.12, 7.0, 0.12), IRON, "Metal") for i in range(10)]
        bars += [vis("Rail%d" % i, (0, y, 0), (5.0, 0.14, 0.14), IRON, "Metal") for i, y in enumerate((1.0, 3.5, 6.0))]
        return self.add(obj(name, (x, 0, z), comps=[
            {"type": "BoxCollider", "size": [5.0, 7.0, 0.3], "center": [0, 3.5, 0]},
            {"type": "NavSurface", "walkable": False}], children=bars))

    def wall_run(self, prefix, start, count, along, outer, variants=None):
        """`count` wall segments from `start` (x, z) along "x" or "z"; `outer` is the side their
        battlements face: "S", "N", "W" or "E". `variants` maps segment index to a wall template."""
        yaw = {"S": 0, "N": 180, "W": 90, "E": -90}[outer]
        for i in range(count):
            off = WALL_LEN * (i + 0.5)
            pos = (start[0] + off, 0, start[1]) if along == "x" else (start[0], 0, start[1] + off)
            tpl = (variants or {}).get(i, "CastleWall")
            self.piece("%s%02d" % (prefix, i), tpl, pos, yaw)

    def route(self, name, points):
        return self.add(obj(name, children=[obj("P%d" % (i + 1), (p[0], p[1] if len(p) > 2 else 0, p[-1]))
                                            for i, p in enumerate(points)]))

    def guard(self, name, tpl, pos, yaw=0, route=None, **ai):
        """A guard with his balance written out (health, strike pace, sight) so that the level's data
        carries it, whatever the template's defaults become."""
        e = {"type": "EnemyAI", "currentHealth": 100, "hitDelayTime": 2.4, "rangeDistance": 5}
        e.update(ai)
        if route:
            e["patrolWayPoints"] = ["%s/%s/P%d" % (self.name, route[0], i + 1) for i in range(route[1])]
        return self.piece(name, tpl, pos, yaw, components=[e])

    def build(self):
        s = {k: rgb(v) for k, v in self.light.items()}
        comps = [{"type": "NavBuildSettings", "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.35,
                  "agentSlope": 30},
                 {"type": "RenderSettings", "ambientColor": s["ambient"], "fogColor": s["fog"], "fogStart": 45,
                  "fogEnd": 190, "skyTopColor": s["top"], "skyHorizonColor": s["horizon"],
                  "skyGroundColor": rgb("#6b6250")}]
        if self.stock is not None:
            comps.append({"type": "LevelStock", "arrows": self.stock[0], "surrikens": self.stock[1]})
        if self.hint:
            comps.append({"type": "LevelHint", "text": self.hint})
        if self.hud:
            comps.append(dict({"type": "LevelHud"}, **self.hud))
        return {"name": self.name, "comment": self.comment, "components": comps, "children": self.children}


MORNING = {"ambient": "#7b7f8c", "fog": "#e6d8c4", "top": "#4f86cf", "horizon": "#f1dcc0"}
NOON = {"ambient": "#858b96", "fog": "#cfdde9", "top": "#3b73c6", "horizon": "#cfe1f0"}
