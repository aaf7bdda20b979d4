"""The castle kit: templates data/templates/Castle*.json that levels are built from.

Every piece carries its own colliders, navigation surfaces and materials. Local axes: x along the
piece, y up, z across; a wall's outer face looks along -z. Sizes are fixed per piece so that levels
line them up on a 10 m grid.
"""
import math

STONE = "#9d978c"
STONE_LIGHT = "#b3ada1"
STONE_DARK = "#5f5a52"
MOSS = "#5f6e42"
WALK = "#8f897e"
WOOD = "#7a5433"
WOOD_DARK = "#56381d"
IRON = "#3d3f44"
ROOF = "#a5472b"
ROOF_DARK = "#7e3520"
RED = "#a3161c"
GOLD = "#d9aa2a"
PLASTER = "#dccfb1"
PLASTER_WARM = "#d6b98c"
LEAF = "#3d6a2a"
LEAF_LIGHT = "#58823a"
BARK = "#5e4128"
ROCK = "#8a877f"
WINDOW = "#2a2420"

WALL_LEN, WALL_THICK, WALL_H = 10.0, 3.2, 6.0


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=(0, 0, 0), rot=None, comps=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if any(pos):
        o["position"] = r3(pos)
    if rot and any(rot):
        o["rotation"] = r3(rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(size, color, surface="Stone", mesh="Box", static=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "size": r3(size), "color": color, "surface": surface}
    if static:
        c["isStatic"] = True
    return c


def vis(name, pos, size, color, surface="Stone", mesh="Box", rot=None, static=True):
    """Drawn only: no collider, invisible to physics and navigation."""
    return obj(name, pos, rot, [renderer(size, color, surface, mesh, static)])


def solid(name, pos, size, color, surface="Stone", walkable=False, rot=None, draw=True, layer=None):
    """A box that stops the hero; walkable tops become ground for the guards, others cut the mesh."""
    comps = [{"type": "BoxCollider", "size": r3(size)}, {"type": "NavSurface", "walkable": walkable}]
    if draw:
        comps.append(renderer(size, color, surface))
    o = obj(name, pos, rot, comps)
    if layer is not None:
        o["layer"] = layer
    return o


def trigger(size, center):
    return {"type": "BoxCollider", "isTrigger": True, "size": r3(size), "center": r3(center)}


def template(name, comment, children, comps=None):
    t = {"name": name, "comment": comment}
    if comps:
        t["components"] = comps
    t["children"] = children
    return t


# ---------------------------------------------------------------- dressing
def banner(name, pos, yaw=0, height=3.2):
    """A red banner of the king with a gold band and emblem, hung flat on a face looking along -z."""
    return obj(name, pos, (0, yaw, 0), children=[
        vis("Pole", (0, height / 2 + 0.1, 0), (1.7, 0.1, 0.1), WOOD_DARK, "Wood"),
        vis("Cloth", (0, 0, 0), (1.4, height, 0.05), RED, "Cloth"),
        vis("Band", (0, height / 2 - 0.35, -0.03), (1.4, 0.18, 0.03), GOLD, "Cloth"),
        vis("Hem", (0, -height / 2 + 0.2, -0.03), (1.4, 0.14, 0.03), GOLD, "Cloth"),
        vis("Emblem", (0, 0.2, -0.035), (0.6, 0.6, 0.03), GOLD, "Cloth", rot=(0, 0, 45)),
    ])


def flame(name, pos, light=True):
    comps = [{"type": "ParticleBurst", "kind": "Flame", "count": 14, "lifetime": 0.6, "speed": 0.8,
              "spread": 0.2, "size": 0.16, "gravity": -0.4, "color": "#ffa43a", "loop": True,
              "playOnEnable": True, "radius": 0.06}]
    if light:
        comps.append({"type": "PointLight", "color": [1.0, 0.69, 0.38], "intensity": 1.4, "range": 7, "flicker": 0.35})
    return obj(name, pos, comps=comps)


def torch_on_face(name, pos, yaw=0):
    """A bracket torch for a face looking along -z."""
    return obj(name, pos, (0, yaw, 0), children=[
        vis("Bracket", (0, 0, -0.2), (0.08, 0.08, 0.4), IRON, "Metal"),
        vis("Shaft", (0, 0.15, -0.4), (0.1, 0.45, 0.1), WOOD_DARK, "Wood", "Cylinder"),
        vis("Basket", (0, 0.42, -0.4), (0.22, 0.18, 0.22), IRON, "Metal", "Cylinder"),
        flame("Flame", (0, 0.55, -0.4)),
    ])


def courses(length, depth, heights, moss=True):
    """Darker courses of stone and a mossy plinth along a wall body."""
    out = [vis("Course%d" % i, (0, h, 0), (length + 0.1, 0.32, depth + 0.1), STONE_DARK)
           for i, h in enumerate(heights)]
    if moss:
        out.append(vis("Moss", (0, 0.45, 0), (length + 0.12, 0.9, depth + 0.12), MOSS))
    return out


def merlons(length, z, y0, count, prefix="Merlon"):
    step = length / count
    return [vis("%s%d" % (prefix, i), (-length / 2 + step * (i + 0.5), y0 + 0.45, z), (step * 0.55, 0.9, 0.5), STONE)
            for i in range(count)]


# ---------------------------------------------------------------- walls and towers
def wall(name, breach=False, landing=False, with_banner=False, with_torch=False):
    """A 10 m segment of curtain wall, 6 m high and 3.2 m thick: a walkable wall walk between an outer
    crenellated parapet and a low inner one. The breach variant has a 4 m gap in the outer parapet
    where a climbing face can reach the walk."""
    half = WALL_THICK / 2
    kids = [solid("Body", (0, WALL_H / 2, 0), (WALL_LEN, WALL_H, WALL_THICK), STONE, walkable=True)]
    kids += courses(WALL_LEN, WALL_THICK, [2.0, 4.2])
    kids.append(vis("Walk", (0, WALL_H + 0.02, 0), (WALL_LEN, 0.05, WALL_THICK - 1.0), WALK))
    oz = -half + 0.25
    if breach:
        for side, x in (("West", -3.5), ("East", 3.5)):
            kids.append(solid("OuterParapet" + side, (x, WALL_H + 0.65, oz), (3.0, 1.3, 0.5), STONE, draw=False))
            kids.append(vis("OuterLow" + side, (x, WALL_H + 0.3, oz), (3.0, 0.6, 0.5), STONE))
            kids += merlons(3.0, oz, WALL_H + 0.6, 2, "Merlon" + side)
            for m in kids[-2:]:
                m["position"][0] = round(m["position"][0] + x, 3)
        kids.append(vis("BrokenStones", (0, WALL_H + 0.12, oz), (4.0, 0.25, 0.5), STONE_DARK))
    else:
        kids.append(solid("OuterParapet", (0, WALL_H + 0.65, oz), (WALL_LEN, 1.3, 0.5), STONE, draw=False))
        kids.append(vis("OuterLow", (0, WALL_H + 0.3, oz), (WALL_LEN, 0.6, 0.5), STONE))
        kids += merlons(WALL_LEN, oz, WALL_H + 0.6, 5)
    if landing:
        for side, x in (("West", -3.5), ("East", 3.5)):
            kids.append(solid("InnerParapet" + side, (x, WALL_H + 0.4, half - 0.2), (3.0, 0.8, 0.4), STONE_LIGHT))
    else:
        kids.append(solid("InnerParapet", (0, WALL_H + 0.4, half - 0.2), (WALL_LEN, 0.8, 0.4), STONE_LIGHT))
    if with_banner:
        kids.append(banner("Banner", (0, WALL_H - 2.0, -half - 0.04)))
    if with_torch:
        kids.append(torch_on_face("TorchOut", (-3.0, 3.2, -half)))
        kids.append(torch_on_face("TorchIn", (3.0, 3.2, half), 180))
    comment = ("A 10 m wall segment: 6 m high, its top a walkable wall walk between the outer battlements "
               "(outside along -z) and a low inner parapet.")
    if breach:
        comment += " Here the outer battlements are broken for 4 m, so a climbing face or a scaffold can reach the walk."
    if landing:
        comment += " The inner parapet leaves 4 m open in the middle for a stair up from the inside."
    return template(name, comment, kids)


def tower(name, height=9.0, side=7.0, roof=True):
    """A square tower with battlements and, when roofed, a conical tiled roof with the king's flag."""
    h2 = side / 2
    kids = [solid("Body", (0, height / 2, 0), (side, height, side), STONE, walkable=False)]
    kids += courses(side, side, [2.0, 4.2, 6.6])
    kids.append(vis("Cornice", (0, height - 0.15, 0), (side + 0.5, 0.3, side + 0.5), STONE_DARK))
    for i, (dx, dz, ry) in enumerate(((0, -1, 0), (0, 1, 180), (-1, 0, 90), (1, 0, -90))):
        for j, y in enumerate((3.0, 6.0)):
            kids.append(vis("Slit%d%d" % (i, j), (dx * (h2 + 0.01), y, dz * (h2 + 0.01)), (0.25, 1.1, 0.25), WINDOW,
                            "Plain"))
    for k, (dx, dz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1), (0, -1), (0, 1), (-1, 0), (1, 0))):
        kids.append(vis("Merlon%d" % k, (dx * (h2 - 0.35), height + 0.5, dz * (h2 - 0.35)), (1.0, 1.0, 1.0), STONE))
    if roof:
        kids.append(vis("Roof", (0, height + 2.8, 0), (side + 1.2, 5.2, side + 1.2), ROOF, "Stone", "Cone"))
        kids.append(vis("Finial", (0, height + 5.8, 0), (0.12, 1.6, 0.12), GOLD, "Metal", "Cylinder"))
        kids.append(vis("Flag", (0.5, height + 6.2, 0), (1.0, 0.6, 0.04), RED, "Cloth"))
    kids.append(banner("Banner", (0, height - 3.4, -h2 - 0.04)))
    return template(name, "A %g m square tower, %g m high%s." % (side, height, ", under a conical tiled roof" if roof else ""),
                    kids)


def gatehouse(name):
    """Two gate towers around a 5 m passage closed by the wooden LockupGate, with a walkable top
    over the arch that joins the wall walks either side."""
    tw, th = 6.5, 10.0
    kids = []
    for side, x in (("West", -5.75), ("East", 5.75)):
        kids.append(solid("Tower" + side, (x, th / 2, 0), (tw, th, tw), STONE, walkable=False))
        for c in courses(tw, tw, [2.0, 4.2, 7.0]):
            c["position"][0] = x
            kids.append(c)
        for k, (dx, dz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1), (0, -1), (0, 1))):
            kids.append(vis("Merlon%s%d" % (side, k), (x + dx * 2.9, th + 0.5, dz * 2.9), (0.9, 1.0, 0.7), STONE))
        kids.append(vis("Roof" + side, (x, th + 2.6, 0), (tw + 1.0, 4.6, tw + 1.0), ROOF, "Stone", "Cone"))
        kids.append(banner("Banner" + side, (x, 5.6, -tw / 2 - 0.04)))
        kids.append(torch_on_face("Torch" + side, (x + (-2.2 if x > 0 else 2.2), 3.0, -tw / 2)))
    kids.append(solid("Arch", (0, 8.5, 0), (5.0, 3.0, tw), STONE_LIGHT, walkable=False))
    kids.append(vis("ArchCourse", (0, 7.1, -tw / 2 - 0.02), (5.2, 0.3, 0.1), STONE_DARK))
    kids.append(vis("Keystone", (0, 7.3, -tw / 2 - 0.05), (0.8, 0.7, 0.12), STONE_LIGHT))
    kids.append(vis("Crest", (0, 8.6, -tw / 2 - 0.06), (1.2, 1.2, 0.05), GOLD, "Metal", rot=(0, 0, 45)))
    # The gate: hinged at its west post; the first box collider is the leaf, the second the trigger.
    leaf = [
        vis("Planks", (2.5, 3.5, 0), (5.0, 7.0, 0.3), WOOD_DARK, "Wood", static=False),
        vis("BandLow", (2.5, 1.4, -0.17), (5.0, 0.25, 0.05), IRON, "Metal", static=False),
        vis("BandHigh", (2.5, 5.4, -0.17), (5.0, 0.25, 0.05), IRON, "Metal", static=False),
        vis("Brace", (2.5, 3.4, -0.18), (0.25, 5.6, 0.05), IRON, "Metal", rot=(0, 0, 38), static=False),
        vis("Ring", (4.3, 3.2, -0.22), (0.35, 0.06, 0.35), IRON, "Metal", "Cylinder", rot=(90, 0, 0), static=False),
    ]
    kids.append(obj("LockupGate", (-2.5, 0, -1.2), comps=[
        {"type": "BoxCollider", "size": [5.0, 7.0, 0.4], "center": [2.5, 3.5, 0]},
        trigger((5.0, 7.0, 2.8), (2.5, 3.5, 0)),
        {"type": "Door", "isKeyExist": True},
    ], children=leaf))
    return template(name, "A gatehouse 18 m wide: two roofed gate towers, 10 m high, around a 5 m passage under a stone "
                          "arch, closed by the wooden \"LockupGate\" (it swings open when the hero walks into it).", kids)


def stairs(name, wooden=False):
    """A flight 3 m wide rising 6 m over 12 m towards +z, from the ground to a wall walk: a walkable
    ramp under drawn steps, with a parapet on its open (+x) side."""
    rise, run, width, n = WALL_H, 12.0, 3.0, 16
    ang = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run) + 0.6
    kids = [obj("Ramp", (0, rise / 2 - 0.2 / math.cos(math.radians(ang)), run / 2), (-ang, 0, 0),
                [{"type": "BoxCollider", "size": [width, 0.4, length]}, {"type": "NavSurface", "walkable": True}])]
    step_run, step_rise = run / n, rise / n
    for i in range(n):
        top = (i + 0.5) * step_rise
        if wooden:
            kids.append(vis("Tread%d" % i, (0, top - 0.06, (i + 0.5) * step_run), (width, 0.12, step_run + 0.05), WOOD,
                            "Wood"))
        else:
            kids.append(vis("Step%d" % i, (0, top / 2, (i + 0.5) * step_run), (width, top, step_run), STONE_LIGHT))
    if wooden:
        for i in range(4):
            z = 1.5 + i * 3.0
            h = z * rise / run
            for sx in (-1, 1):
                kids.append(vis("Post%d%s" % (i, "W" if sx < 0 else "E"), (sx * 1.35, h / 2, z), (0.22, h, 0.22), WOOD_DARK,
                                "Wood"))
            kids.append(vis("Cross%d" % i, (0, h * 0.5, z), (2.8, 0.14, 0.14), WOOD_DARK, "Wood"))
    kids.append(obj("Rail", (width / 2 + 0.15, rise / 2 + 0.5, run / 2), (-ang, 0, 0),
                    [{"type": "BoxCollider", "size": [0.3, 1.0, length - 0.8]}, {"type": "NavSurface", "walkable": False},
                     renderer((0.3, 1.0, length - 0.8), WOOD if wooden else STONE, "Wood" if wooden else "Stone")]))
    what = "A wooden scaffold" if wooden else "A stone stair"
    return template(name, what + " 3 m wide rising 6 m over 12 m towards +z, from the ground to a wall walk; its "
                                 "walkable ramp lies under the drawn steps.", kids)


def climb_face(name):
    """An ivy-grown face with wooden holds, placed against a 6 m wall face (the piece's origin at the
    foot of the face, the face looking along -z): the hero climbs it and pulls up at the top."""
    kids = [
        obj("climbWall", (0, WALL_H, 0.0), layer=9, scale=[4, 1, 1],
            comps=[{"type": "BoxCollider", "size": [1, 3.4, 0.05], "center": [0, -1.7, 0.015]}],
            children=[obj("Holds", (0, -1.7, -0.02), comps=[renderer((1, 3.4, 0.05), WOOD, "Wood")])]),
        obj("Climb", (0, 0, -1.4), comps=[trigger((6, 8, 3), (0, 4, 0))]),
    ]
    for i, (x, y, s) in enumerate(((-1.6, 4.5, 1.6), (1.2, 3.4, 1.9), (-0.2, 2.2, 2.2), (1.8, 5.2, 1.2), (-1.9, 1.2, 1.4))):
        kids.append(vis("Ivy%d" % i, (x, y, -0.1), (s, s * 1.2, 0.35), LEAF, "Grass", "Sphere"))
    return template(name, "A climbing face on a 6 m wall: wooden holds from 2.6 m up to the top (\"climbWall\" on layer 9) "
                          "and the \"Climb\" zone in front that shows the climb button.", kids)


def edge_ledge(name):
    """A stone ledge the hero hangs from and pulls up onto (\"climbObjectTop\")."""
    kids = [
        solid("Block", (0, 1.25, 0), (4.0, 2.5, 2.0), STONE, walkable=True),
        obj("climbObjectTop", (0, 2.5, -1.0), layer=9,
            comps=[{"type": "BoxCollider", "size": [4.0, 0.2, 0.2], "center": [0, -0.1, 0.1]}]),
        vis("Lip", (0, 2.45, -1.02), (4.05, 0.12, 0.1), STONE_DARK),
    ]
    kids += courses(4.0, 2.0, [1.2])
    return template(name, "A 2.5 m stone block whose front edge (\"climbObjectTop\", layer 9) the hero hangs from and "
                          "pulls up onto.", kids)


# ---------------------------------------------------------------- town
def house(name, w, d, h, plaster, roof=ROOF, door_side=-1):
    """A timber-framed house with a steep tiled gable roof; its door looks along -z."""
    kids = [solid("Body", (0, h / 2, 0), (w, h, d), plaster, "Plain", walkable=False),
            vis("Plinth", (0, 0.4, 0), (w + 0.08, 0.8, d + 0.08), STONE)]
    for z in (-d / 2 - 0.03, d / 2 + 0.03):
        kids.append(vis("Beam%g" % z, (0, h - 0.1, z), (w + 0.1, 0.2, 0.08), WOOD_DARK, "Wood"))
        if h > 5:
            kids.append(vis("Floor%g" % z, (0, h / 2, z), (w + 0.1, 0.2, 0.08), WOOD_DARK, "Wood"))
        for x in (-w / 2 + 0.1, -w / 6, w / 6, w / 2 - 0.1):
            kids.append(vis("Post%g_%g" % (x, z), (x, h / 2, z), (0.2, h, 0.08), WOOD_DARK, "Wood"))
    fz = door_side * (d / 2 + 0.05)
    kids.append(vis("Door", (0, 1.1, fz), (1.2, 2.2, 0.1), WOOD, "Wood"))
    for i, x in enumerate((-w / 3, w / 3)):
        kids.append(vis("Window%d" % i, (x, min(2.4, h - 1.2), fz), (0.9, 0.9, 0.1), WINDOW, "Plain"))
        kids.append(vis("Shutter%d" % i, (x - 0.65, min(2.4, h - 1.2), fz), (0.35, 1.0, 0.12), "#4f6e3a", "Wood"))
        if h > 5:
            kids.append(vis("Upper%d" % i, (x, h - 1.4, fz), (0.9, 0.9, 0.1), WINDOW, "Plain"))
    # Gable roof at 45 degrees: two tiled slabs and the plastered gable ends.
    half = d / 2 + 0.5
    slope = half / math.cos(math.radians(45)) + 0.15
    for sign, nm in ((-1, "RoofSouth"), (1, "RoofNorth")):
        kids.append(vis(nm, (0, h + half / 2 - 0.25 + 0.16, sign * half / 2), (w + 0.8, 0.22, slope), roof, "Stone",
                        rot=(sign * 45, 0, 0)))
    side = (d / 2) * math.sqrt(2)
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        kids.append(vis("Gable%g" % x, (x, h, 0), (0.2, side, side), plaster, "Plain", rot=(45, 0, 0)))
    kids.append(vis("Ridge", (0, h + d / 2 + 0.45, 0), (w + 0.9, 0.25, 0.35), ROOF_DARK, "Stone"))
    kids.append(vis("Chimney", (w / 2 - 1.2, h + d / 2, d / 4), (0.7, 2.0, 0.7), STONE_DARK))
    return template(name, "A town house %g m by %g m, %g m to the eaves, timber-framed under a tiled roof; its door looks "
                          "along %sz." % (w, d, h, "-" if door_side < 0 else "+"), kids)


def market_stall(name, cloth_a=RED, cloth_b=GOLD):
    kids = [solid("Counter", (0, 0.5, 0), (3.0, 1.0, 1.2), WOOD, "Wood")]
    for i, (x, z) in enumerate(((-1.4, -0.55), (1.4, -0.55), (-1.4, 1.2), (1.4, 1.2))):
        hgt = 2.5 if z < 0 else 2.9
        kids.append(vis("Post%d" % i, (x, hgt / 2, z), (0.14, hgt, 0.14), WOOD_DARK, "Wood"))
    for i in range(4):
        kids.append(vis("Awning%d" % i, (-1.125 + i * 0.75, 2.75, 0.3), (0.75, 0.06, 2.3), cloth_a if i % 2 == 0 else cloth_b,
                        "Cloth", rot=(-10, 0, 0)))
    goods = ("#c0392b", "#e6a33a", "#7aa23a", "#c0392b", "#e6a33a")
    for i, c in enumerate(goods):
        kids.append(vis("Goods%d" % i, (-1.1 + i * 0.55, 1.15, -0.1), (0.4, 0.3, 0.4), c, "Plain", "Sphere"))
    kids.append(vis("Basket", (1.9, 0.3, -0.4), (0.6, 0.6, 0.6), "#a07a42", "Wood", "Cylinder"))
    return template(name, "A market stall: a wooden counter with fruit under a striped awning.", kids)


def barricade(name):
    kids = [solid("Barrier", (0, 0.8, 0), (4.0, 1.6, 1.0), WOOD, "Wood", draw=False)]
    for i, y in enumerate((0.45, 1.05)):
        kids.append(vis("Log%d" % i, (0, y, 0), (0.3, 4.0, 0.3), WOOD, "Wood", "Cylinder", rot=(0, 0, 90)))
    for i, x in enumerate((-1.5, 0.0, 1.5)):
        kids.append(vis("CrossA%d" % i, (x, 0.8, 0), (0.18, 1.9, 0.18), WOOD_DARK, "Wood", rot=(0, 0, 35)))
        kids.append(vis("CrossB%d" % i, (x, 0.8, 0), (0.18, 1.9, 0.18), WOOD_DARK, "Wood", rot=(0, 0, -35)))
    for i in range(5):
        kids.append(vis("Stake%d" % i, (-1.6 + i * 0.8, 1.0, -0.45), (0.14, 1.2, 0.14), "#9a7a52", "Wood", "Cone",
                        rot=(-40, 0, 0)))
    return template(name, "A barricade 4 m long of logs and crossed beams with sharpened stakes facing -z.", kids)


def crates(name):
    kids = [solid("CrateA", (0, 0.6, 0), (1.2, 1.2, 1.2), "#9a7040", "Wood"),
            solid("CrateB", (1.3, 0.5, 0.2), (1.0, 1.0, 1.0), "#8a6236", "Wood", rot=(0, 15, 0)),
            solid("CrateC", (0.2, 1.65, 0.1), (0.9, 0.9, 0.9), "#a07844", "Wood", rot=(0, -10, 0)),
            vis("Sack", (-1.0, 0.35, -0.3), (0.7, 0.7, 0.55), "#c9b48a", "Cloth", "Sphere")]
    return template(name, "Crates stacked by a sack, to hide behind.", kids)


def cart(name):
    kids = [solid("Bed", (0, 0.95, 0), (1.8, 0.7, 3.0), WOOD, "Wood"),
            vis("Load", (0, 1.55, 0.2), (1.5, 0.6, 2.0), "#c9a95a", "Cloth")]
    for i, (x, z) in enumerate(((-1.0, -0.8), (1.0, -0.8), (-1.0, 0.9), (1.0, 0.9))):
        kids.append(vis("Wheel%d" % i, (x, 0.55, z), (1.1, 0.12, 1.1), WOOD_DARK, "Wood", "Cylinder", rot=(0, 0, 90)))
    for i, x in enumerate((-0.6, 0.6)):
        kids.append(vis("Shaft%d" % i, (x, 0.8, -2.3), (0.1, 0.1, 1.8), WOOD_DARK, "Wood"))
    return template(name, "A hay cart on four wheels, shafts towards -z.", kids)


def fence(name):
    kids = [solid("Line", (0, 0.6, 0), (10.0, 1.2, 0.3), WOOD, "Wood", draw=False)]
    for i in range(6):
        kids.append(vis("Post%d" % i, (-5 + i * 2, 0.6, 0), (0.16, 1.2, 0.16), WOOD_DARK, "Wood"))
    for i, y in enumerate((0.45, 0.95)):
        kids.append(vis("Rail%d" % i, (0, y, 0), (10.0, 0.1, 0.08), WOOD, "Wood"))
    return template(name, "A 10 m wooden field fence.", kids)


# ---------------------------------------------------------------- outside
def tree(name, pine=False):
    kids = [obj("Trunk", (0, 2.0, 0), comps=[{"type": "BoxCollider", "size": [0.7, 4.0, 0.7]},
                                            {"type": "NavSurface", "walkable": False},
                                            renderer((0.55, 4.0, 0.55), BARK, "Wood", "Cylinder")])]
    if pine:
        for i, (y, s) in enumerate(((3.2, 4.2), (4.8, 3.2), (6.2, 2.1))):
            kids.append(vis("Needles%d" % i, (0, y, 0), (s, 2.6, s), "#2f5a2c", "Grass", "Cone"))
    else:
        for i, (x, y, z, s) in enumerate(((0, 4.6, 0, 4.2), (0.9, 4.0, 0.6, 2.8), (-0.8, 4.2, -0.5, 3.0), (0.2, 5.6, -0.2, 2.6))):
            kids.append(vis("Leaves%d" % i, (x, y, z), (s, s * 0.85, s), LEAF if i % 2 == 0 else LEAF_LIGHT, "Grass", "Sphere"))
    # The crown has no collider, so the camera can come behind it or into it: it fades then.
    return template(name, "A %s tree; its trunk stops the hero and the guards, and the whole tree fades while it "
                    "stands between the camera and the hero." % ("pine" if pine else "broad-leaved"), kids,
                    comps=[{"type": "SightFade"}])


def rock(name):
    kids = [obj("Stone", (0, 0.55, 0), comps=[{"type": "SphereCollider", "radius": 1.0},
                                             {"type": "NavSurface", "walkable": False},
                                             renderer((2.6, 1.5, 2.1), ROCK, "Plain", "Sphere")]),
            vis("Chip", (1.1, 0.3, 0.6), (1.0, 0.7, 0.9), "#7b786f", "Plain", "Sphere"),
            vis("Moss", (-0.3, 1.05, 0.1), (1.4, 0.35, 1.1), MOSS, "Grass", "Sphere")]
    return template(name, "A boulder with a chip beside it.", kids)


def moat(name, length=36.0, width=8.0, depth=3.0, surface=-0.4):
    """A sunk stretch of moat: the ground of the level leaves its strip open. Water from the floor
    to 0.4 m below the ground; steps at each end lead out."""
    kids = [vis("Floor", (0, -depth - 0.25, 0), (length, 0.5, width), "#4f5f52"),
            obj("FloorBody", (0, -depth - 0.25, 0), comps=[{"type": "BoxCollider", "size": r3((length, 0.5, width))}])]
    for side, z in (("South", -width / 2 - 0.3), ("North", width / 2 + 0.3)):
        kids.append(obj("Bank" + side, (0, -depth / 2, z), comps=[{"type": "BoxCollider", "size": r3((length + 1.2, depth, 0.6))},
                                                              renderer((length + 1.2, depth, 0.6), STONE_DARK)]))
    for side, x in (("West", -length / 2 - 0.3), ("East", length / 2 + 0.3)):
        kids.append(obj("End" + side, (x, -depth / 2, 0), comps=[{"type": "BoxCollider", "size": r3((0.6, depth, width))},
                                                             renderer((0.6, depth, width), STONE_DARK)]))
    # Steps out at each end, rising along the moat to the bank, from bank to bank: the banks are
    # too high to climb from the water, and a narrower flight left the corners beside it a trap
    # (its side under water stops a swimmer as a wall does).
    run = 7.0
    ang = math.degrees(math.atan2(depth, run))
    ln = math.hypot(depth, run) + 0.4
    for side, sx in (("West", -1), ("East", 1)):
        x = sx * (length / 2 - run / 2)
        kids.append(obj("Steps" + side, (x, -depth / 2 - 0.2, 0), (0, 0, sx * ang),
                        [{"type": "BoxCollider", "size": r3((ln, 0.4, width))}, renderer((ln, 0.4, width), STONE_LIGHT)]))
    kids.append(obj("WaterTrigger", (0, (-depth + surface) / 2, 0),
                    comps=[{"type": "BoxCollider", "isTrigger": True, "size": r3((length, depth + surface, width))}]))
    kids.append(obj("Water", (0, surface, 0), comps=[{"type": "WaterSurface", "size": r3((length, width)),
                                                      "color": "#2f6f86", "shallowColor": "#5a9aa0",
                                                      "waveHeight": 0.05, "waveLength": 2.2, "waveSpeed": 0.5}]))
    for i in range(5):
        kids.append(vis("Reeds%d" % i, (-length / 2 + 4 + i * 7.3, surface + 0.3, width / 2 - 0.5), (0.8, 1.2, 0.5), "#6f8a3a",
                        "Grass", "Cone"))
    return template(name, "A %g m stretch of moat %g m wide, sunk %g m: the \"WaterTrigger\" fills it to 0.4 m below the "
                          "ground, steps at both ends lead out. The level's ground leaves its strip (and 0.6 m banks) "
                          "open." % (length, width, depth), kids)


# ---------------------------------------------------------------- lights and objects to walk into
def torch_post(name):
    kids = [obj("Post", (0, 1.1, 0), comps=[{"type": "BoxCollider", "size": [0.25, 2.2, 0.25]},
                                           {"type": "NavSurface", "walkable": False},
                                           renderer((0.2, 2.2, 0.2), WOOD_DARK, "Wood", "Cylinder")]),
            vis("Basket", (0, 2.3, 0), (0.4, 0.3, 0.4), IRON, "Metal", "Cylinder"),
            flame("Flame", (0, 2.5, 0))]
    return template(name, "A torch on a post, 2.5 m high, lit.", kids)


def key(name):
    """The treasure key on its pedestal: a checkpoint (its name holds "Ring") the hero walks into."""
    key_parts = [
        vis("Bow", (-0.35, 0, 0), (0.42, 0.07, 0.42), GOLD, "Metal", "Cylinder", rot=(90, 0, 0), static=False),
        vis("BowEye", (-0.35, 0, 0), (0.2, 0.09, 0.2), "#5a3a10", "Plain", "Cylinder", rot=(90, 0, 0), static=False),
        vis("Shank", (0.15, 0, 0), (0.7, 0.08, 0.08), GOLD, "Metal", static=False),
        vis("BitA", (0.38, -0.11, 0), (0.08, 0.16, 0.06), GOLD, "Metal", static=False),
        vis("BitB", (0.46, -0.09, 0), (0.08, 0.12, 0.06), GOLD, "Metal", static=False),
        vis("Jewel", (-0.35, 0.22, 0), (0.1, 0.1, 0.1), RED, "Glow", "Sphere", static=False),
    ]
    kids = [
        obj("Key", (0, 1.7, 0), comps=[{"type": "ClipPlayer"}, {"type": "Rotator", "degreesPerSecond": [0, 60, 0]}],
            children=[obj("Tilt", rot=(0, 0, 20), children=key_parts)]),
        obj("Pedestal", (0, 0.5, 0), comps=[{"type": "BoxCollider", "size": [0.8, 1.0, 0.8]},
                                            {"type": "NavSurface", "walkable": False},
                                            renderer((0.8, 1.0, 0.8), STONE_LIGHT)],
            children=[vis("Cushion", (0, 0.56, 0), (0.7, 0.12, 0.7), RED, "Cloth")]),
        obj("Sparkles", (0, 1.7, 0), active=False,
            comps=[{"type": "ParticleBurst", "kind": "Sparkle", "count": 30, "lifetime": 1.0, "speed": 2, "gravity": 0.2,
                    "color": "#ffe070", "loop": True}]),
        obj("Glint", (0, 1.7, 0), comps=[{"type": "PointLight", "color": [1.0, 0.84, 0.44], "intensity": 1.2, "range": 4}]),
    ]
    return template(name, "The treasure key, turning above its pedestal: a checkpoint the hero walks into. Child 0 "
                          "carries the clip player and child 2 starts off, as checkpoints need.", kids,
                    [trigger((2.4, 2.6, 2.4), (0, 1.3, 0)), {"type": "Ring"}])


def chest(name):
    kids = [
        obj("Lid", (0, 0.95, 0), comps=[{"type": "ClipPlayer"}], children=[
            vis("Top", (0, 0.12, 0), (1.4, 0.25, 0.9), "#7a4a22", "Wood", static=False),
            vis("Band", (0, 0.13, 0), (0.16, 0.27, 0.92), GOLD, "Metal", static=False),
        ]),
        obj("Body", (0, 0.45, 0), comps=[{"type": "BoxCollider", "size": [1.4, 0.9, 0.9]},
                                         {"type": "NavSurface", "walkable": False},
                                         renderer((1.4, 0.9, 0.9), "#7a4a22", "Wood")],
            children=[vis("BandL", (-0.5, 0, 0), (0.12, 0.92, 0.92), GOLD, "Metal"),
                      vis("BandR", (0.5, 0, 0), (0.12, 0.92, 0.92), GOLD, "Metal"),
                      vis("Lock", (0, 0.25, -0.47), (0.2, 0.25, 0.05), GOLD, "Metal")]),
        obj("Glitter", (0, 1.3, 0), active=False,
            comps=[{"type": "ParticleBurst", "kind": "Sparkle", "count": 40, "lifetime": 1.2, "speed": 3, "gravity": 0.3,
                    "color": "#ffe070", "loop": True}]),
        obj("Glint", (0, 1.6, 0), comps=[{"type": "PointLight", "color": [1.0, 0.84, 0.44], "intensity": 1.0, "range": 4}]),
    ]
    return template(name, "The Royal's treasure chest, bound in gold: a checkpoint the hero walks into. Child 0 carries "
                          "the clip player and child 2 starts off.", kids,
                    [trigger((2.6, 2.0, 2.2), (0, 1.0, 0)), {"type": "Ring"}])


def goal(name):
    """A gold-and-red arch over the way: the checkpoint that ends a level."""
    kids = [
        obj("Banner", (0, 3.6, 0), comps=[{"type": "ClipPlayer"}], children=[
            vis("Cloth", (0, 0, 0), (3.4, 0.8, 0.06), RED, "Cloth", static=False),
            vis("Trim", (0, -0.45, -0.01), (3.4, 0.12, 0.06), GOLD, "Cloth", static=False)]),
        obj("Posts", children=[vis("PostW", (-2.2, 2.0, 0), (0.22, 4.0, 0.22), WOOD_DARK, "Wood", "Cylinder"),
                               vis("PostE", (2.2, 2.0, 0), (0.22, 4.0, 0.22), WOOD_DARK, "Wood", "Cylinder"),
                               vis("Beam", (0, 4.05, 0), (4.8, 0.2, 0.2), WOOD_DARK, "Wood"),
                               vis("Glow", (0, 0.03, 0), (4.0, 0.05, 1.6), "#ffd23c", "Glow")]),
        obj("Fireworks", (0, 3, 0), active=False,
            comps=[{"type": "ParticleBurst", "kind": "Sparkle", "count": 40, "lifetime": 1.2, "speed": 4, "gravity": 0.3,
                    "color": "#ffe070", "loop": True}]),
    ]
    return template(name, "An arch of the king's colours over the way: a checkpoint the hero walks through. Child 0 "
                          "carries the clip player and child 2 starts off.", kids,
                    [trigger((4.4, 3.0, 1.6), (0, 1.5, 0)), {"type": "Ring"}])


def pickup(name, arrows):
    """Ten arrows or ten shurikens on a stand; the level names the copy ("Arrows01", "Surrikens01")."""
    if arrows:
        parts = [vis("Quiver", (0, 0, 0), (0.3, 0.7, 0.3), "#6b3f22", "Wood", "Cylinder", static=False)]
        parts += [vis("Shaft%d" % i, (-0.08 + 0.08 * i, 0.45, 0), (0.03, 0.5, 0.03), "#d8c79a", "Wood", static=False)
                  for i in range(3)]
        parts += [vis("Fletch%d" % i, (-0.08 + 0.08 * i, 0.68, 0), (0.06, 0.12, 0.02), RED, "Cloth", static=False)
                  for i in range(3)]
    else:
        parts = [vis("Blade%d" % i, (0, 0, 0), (0.5, 0.04, 0.12), "#aeb6bf", "Metal", rot=(0, i * 45, 0), static=False)
                 for i in range(4)]
        parts.append(vis("Hub", (0, 0, 0), (0.14, 0.06, 0.14), IRON, "Metal", "Cylinder", static=False))
    kids = [obj("Item", (0, 0.9, 0), comps=[{"type": "Rotator", "degreesPerSecond": [0, 90, 0]}], children=parts),
            vis("Stand", (0, 0.2, 0), (0.6, 0.4, 0.6), WOOD, "Wood", "Cylinder"),
            vis("Glow", (0, 0.42, 0), (0.7, 0.04, 0.7), "#ffe79a" if arrows else "#bfe0ff", "Glow", "Cylinder")]
    return template(name, "Ten %s on a stand; the pick-up goes when the hero touches it." % ("arrows" if arrows else "shurikens"),
                    kids, [{"type": "SphereCollider", "isTrigger": True, "radius": 0.8, "center": [0, 0.8, 0]}])


def all_pieces():
    return [
        wall("CastleWall"), wall("CastleWallBanner", with_banner=True), wall("CastleWallTorch", with_torch=True),
        wall("CastleWallBreach", breach=True), wall("CastleWallLanding", landing=True),
        tower("CastleTower"), tower("CastleTowerOpen", roof=False), gatehouse("CastleGatehouse"),
        stairs("CastleStairs"), stairs("CastleScaffold", wooden=True), climb_face("CastleClimbFace"),
        edge_ledge("CastleLedge"),
        house("CastleHouse", 7, 6, 4.5, PLASTER), house("CastleHouseTall", 6, 6, 7.0, PLASTER_WARM, ROOF_DARK),
        market_stall("CastleStall"), market_stall("CastleStallBlue", "#2e5c8a", "#e8dcc0"),
        barricade("CastleBarricade"), crates("CastleCrates"), cart("CastleCart"), fence("CastleFence"),
        tree("CastleTree"), tree("CastlePine", pine=True), rock("CastleRock"), moat("CastleMoat"),
        torch_post("CastleTorch"), key("CastleKey"), chest("CastleChest"), goal("CastleGoal"),
        pickup("CastleArrows", True), pickup("CastleSurrikens", False),
    ]
