"""Dressing that gives a place its own look beyond the kit: the gate yard's stables, hay, well and
archery butts (level 2), the armoury's weapon racks, flagstones, braziers and alarm bell (level 6).
Each helper adds its objects to a Level; what a hero or a guard should walk round is solid."""
from kit import obj, solid, vis, banner, flame, STONE, STONE_DARK, WOOD, WOOD_DARK, IRON, RED, GOLD, ROOF_DARK

STRAW = "#d8bf6a"
STEEL = "#aeb6bf"


def hay(lv, name, pos, yaw=0):
    """Two bales and a loose heap by a stable door."""
    x, z = pos
    lv.add(solid(name, (x, 0.5, z), (2.2, 1.0, 1.2), STRAW, "Cloth", rot=(0, yaw, 0)))
    lv.add(vis(name + "Top", (x + 0.3, 1.35, z), (1.1, 0.7, 1.1), STRAW, "Cloth", rot=(0, yaw + 20, 0)))
    lv.add(vis(name + "Heap", (x - 1.6, 0.3, z + 0.4), (1.4, 0.6, 1.2), "#c9ad55", "Cloth", "Sphere"))


def stable(lv, name, x0, x1, z, depth=5.0, faces=1):
    """A long timber stable against a wall: posts and stalls under a lean-to roof, its open side
    looking along `faces` z (1: north). Its back and ends are solid; the stalls are for the eye."""
    w, h = x1 - x0, 3.2
    mid = (x0 + x1) / 2
    back = z - faces * depth / 2
    lv.add(solid(name + "Back", (mid, h / 2, back), (w, h, 0.3), WOOD_DARK, "Wood"))
    for i, x in enumerate((x0, x1)):
        lv.add(solid("%sEnd%d" % (name, i), (x, h / 2, z), (0.3, h, depth), WOOD_DARK, "Wood"))
    lv.add(vis(name + "Roof", (mid, h + 0.25, z), (w + 0.6, 0.2, depth + 0.8), ROOF_DARK, "Stone", rot=(faces * -12, 0, 0)))
    n = int(w // 3.5)
    for i in range(n + 1):
        x = x0 + w * i / n
        lv.add(vis("%sPost%02d" % (name, i), (x, h / 2, z + faces * depth / 2), (0.22, h, 0.22), WOOD, "Wood"))
        if 0 < i < n:
            lv.add(vis("%sStall%02d" % (name, i), (x, 0.7, z), (0.12, 1.4, depth - 0.6), WOOD, "Wood"))


def well(lv, name, pos):
    x, z = pos
    lv.add(solid(name, (x, 0.5, z), (2.2, 1.0, 2.2), STONE))
    lv.add(vis(name + "Water", (x, 1.01, z), (1.6, 0.02, 1.6), "#3b5a6b", "Plain"))
    for i, dx in enumerate((-1.0, 1.0)):
        lv.add(vis("%sPost%d" % (name, i), (x + dx, 1.9, z), (0.16, 1.8, 0.16), WOOD_DARK, "Wood"))
    lv.add(vis(name + "Beam", (x, 2.8, z), (2.3, 0.16, 0.16), WOOD_DARK, "Wood"))
    lv.add(vis(name + "Roof", (x, 3.1, z), (2.6, 0.12, 1.8), ROOF_DARK, "Stone"))


def archery_butt(lv, name, pos, yaw=0):
    """A straw target on a trestle, its face looking along -z: the yard's archers practise here."""
    face = [vis("Straw", (0, 1.5, 0), (1.5, 0.35, 1.5), STRAW, "Cloth", "Cylinder", rot=(90, 0, 0))]
    for i, (s, c) in enumerate(((1.1, "#f2f2ea"), (0.75, RED), (0.4, GOLD))):
        face.append(vis("Ring%d" % i, (0, 1.5, -0.18 - 0.01 * i), (s, 0.02, s), c, "Cloth", "Cylinder", rot=(90, 0, 0)))
    legs = [vis("Leg%d" % i, (dx, 0.75, 0.35), (0.1, 1.6, 0.1), WOOD_DARK, "Wood", rot=(-15, 0, 0)) for i, dx in
            enumerate((-0.6, 0.6))]
    lv.add(obj(name, (pos[0], 0, pos[1]), (0, yaw, 0), comps=[{"type": "BoxCollider", "size": [1.5, 2.3, 0.6],
                                                               "center": [0, 1.15, 0]},
                                                              {"type": "NavSurface", "walkable": False}],
               children=face + legs))


def flagstones(lv, name, x0, x1, z0, z1, light, dark, step=2.0):
    """A floor of squares of two stones, drawn 2 cm over the ground (the ground carries the hero)."""
    n = 0
    z = z0
    while z < z1 - 1e-6:
        x = x0
        while x < x1 - 1e-6:
            c = light if (round((x - x0) / step) + round((z - z0) / step)) % 2 == 0 else dark
            lv.add(vis("%s%03d" % (name, n), (x + step / 2, 0.012, z + step / 2), (step - 0.06, 0.024, step - 0.06), c))
            n += 1
            x += step
        z += step


def weapon_rack(lv, name, pos, yaw=0):
    """A wooden rack against a wall (its back looking along +z) with spears, and a shield above;
    its frame is solid."""
    spears = []
    for i in range(5):
        dx = -1.0 + 0.5 * i
        spears.append(vis("Shaft%d" % i, (dx, 1.4, -0.1), (0.07, 2.8, 0.07), WOOD, "Wood", "Cylinder", rot=(8, 0, 0)))
        spears.append(vis("Head%d" % i, (dx, 2.9, -0.28), (0.12, 0.35, 0.12), STEEL, "Metal", "Cone", rot=(8, 0, 0)))
    frame = [vis("Rail%d" % i, (0, y, 0.1), (2.6, 0.12, 0.12), WOOD_DARK, "Wood") for i, y in enumerate((0.5, 1.8))]
    shield = [vis("Shield", (0, 2.3, 0.15), (0.9, 0.1, 0.9), RED, "Metal", "Cylinder", rot=(90, 0, 0)),
              vis("Boss", (0, 2.3, 0.08), (0.25, 0.1, 0.25), GOLD, "Metal", "Cylinder", rot=(90, 0, 0))]
    lv.add(obj(name, (pos[0], 0, pos[1]), (0, yaw, 0),
               comps=[{"type": "BoxCollider", "size": [2.6, 2.0, 0.5], "center": [0, 1.0, 0.05]},
                      {"type": "NavSurface", "walkable": False}], children=frame + spears + shield))


def armour_stand(lv, name, pos, yaw=0):
    kids = [vis("Body", (0, 1.35, 0), (0.6, 0.8, 0.35), STEEL, "Metal"),
            vis("Helm", (0, 1.95, 0), (0.38, 0.4, 0.38), STEEL, "Metal", "Sphere"),
            vis("Tabard", (0, 1.2, -0.19), (0.45, 0.9, 0.02), RED, "Cloth"),
            vis("Pole", (0, 0.5, 0), (0.08, 1.0, 0.08), WOOD_DARK, "Wood")]
    lv.add(obj(name, (pos[0], 0, pos[1]), (0, yaw, 0),
               comps=[{"type": "BoxCollider", "size": [0.7, 2.2, 0.5], "center": [0, 1.1, 0]},
                      {"type": "NavSurface", "walkable": False}], children=kids))


def brazier(lv, name, pos):
    x, z = pos
    lv.add(solid(name, (x, 0.5, z), (0.8, 1.0, 0.8), IRON, "Metal"))
    lv.add(vis(name + "Bowl", (x, 1.1, z), (1.1, 0.3, 1.1), STONE_DARK, "Metal", "Cylinder"))
    lv.add(flame(name + "Fire", (x, 1.3, z)))


def alarm_bell(lv, name, pos, yaw=0):
    """The alarm: a bronze bell in a timber frame, for the eye (the rack's checkpoint rings it)."""
    kids = [vis("PostW", (-1.1, 1.8, 0), (0.25, 3.6, 0.25), WOOD_DARK, "Wood"),
            vis("PostE", (1.1, 1.8, 0), (0.25, 3.6, 0.25), WOOD_DARK, "Wood"),
            vis("Beam", (0, 3.5, 0), (2.6, 0.25, 0.3), WOOD_DARK, "Wood"),
            vis("Bell", (0, 2.7, 0), (1.0, 1.1, 1.0), "#b0813a", "Metal", "Cone"),
            vis("Lip", (0, 2.2, 0), (1.15, 0.12, 1.15), "#9a6e2e", "Metal", "Cylinder")]
    lv.add(obj(name, (pos[0], 0, pos[1]), (0, yaw, 0),
               comps=[{"type": "BoxCollider", "size": [2.6, 3.6, 0.4], "center": [0, 1.8, 0]},
                      {"type": "NavSurface", "walkable": False}], children=kids))


def hung_banners(lv, prefix, places):
    """The king's banners on wall faces: (x, y, z, yaw) each, the face looking along -z at yaw 0."""
    for i, (x, y, z, yaw) in enumerate(places):
        lv.add(banner("%s%d" % (prefix, i), (x, y, z), yaw))
