"""Story levels 5 to 8, the castle's heart: the inner halls (5), the alarm inside (6), the great
courtyard under attack (7) and the royal walls (8). Coordinates as in levels.py: x east, z north,
y up; START holds each level's start point (GamePlay.json's StartPoints child n)."""
from kit import obj, solid, vis, STONE, STONE_LIGHT, WOOD, WOOD_DARK, GOLD
from layout import Level, NOON, COBBLE, DIRT
from dressing import alarm_bell, armour_stand, brazier, flagstones, hung_banners, weapon_rack
from late_pieces import (KING_HEALTH, KING_PACE, AFTERNOON, DUSK, Rooms, checkpoint, ending_files, final_ring, king_guard, lockup,
                         shield_captain_off, shielded_guard, throne, townsfolk)

START = {5: ((2, 0, -26), 0), 6: ((-3, 0, -30), 0), 7: ((0, 0, -34), 0), 8: ((-20, 0, -42), 0)}

CARPET = "#7a1c1f"
FLOOR = "#a39a88"
ARMOURY_FLOOR = "#7b746b"


def tables(lv, prefix, x, z0, count, step=4.0):
    """Long tables down a hall; solid, so they are cover and the guards walk round them."""
    for i in range(count):
        lv.add(solid("%s%02d" % (prefix, i), (x, 0.45, z0 + i * step), (1.2, 0.9, 3.0), WOOD, "Wood"))


def pillars(lv, prefix, xs, zs):
    n = 0
    for x in xs:
        for z in zs:
            lv.add(solid("%s%02d" % (prefix, n), (x, 3.0, z), (1.0, 6.0, 1.0), STONE_LIGHT))
            n += 1


# ---------------------------------------------------------------- level 5
def level5():
    lv = Level("Level5", "The inner halls at noon: rooms of the castle's heart joined by doorways, each held by guards; "
                         "the way snakes from the entrance hall through the great hall, the guard room, the armoury, "
                         "the chapel and the antechamber to the treasury, where the Royal's chest is the checkpoint "
                         "(nine kills). Servants in the kitchen, the priest in the chapel, prisoners behind the "
                         "kitchen's barred gate.", NOON)
    lv.stock = (10, 10)
    rooms = Rooms(lv, cols=3, rows=4)
    rooms.ground(FLOOR)
    rooms.outer()
    # Doorways: "N" of room (c, r) is its boundary with (c, r + 1), "E" with (c + 1, r).
    rooms.inner({(1, 0, "N"): "door", (0, 1, "N"): "door", (1, 2, "N"): "door",
                 (0, 1, "E"): "door", (1, 1, "E"): "door", (0, 2, "E"): "door", (0, 3, "E"): "door",
                 (1, 3, "E"): "door"})
    lv.paving("Carpet", -1.5, 1.5, -34, 10, CARPET, "Cloth")
    lv.paving("CarpetNorth", -1.5, 1.5, 26, 58, CARPET, "Cloth")
    # Entrance hall: one warden at the far door, out of sight of the start.
    lv.piece("TorchEntranceW", "CastleTorch", (-8, 0, -30))
    lv.piece("TorchEntranceE", "CastleTorch", (8, 0, -30))
    lv.guard("DoorWarden", "GuardUnarmed", (2, 0, -16), 180, rangeDistance=5.5, hitDelayTime=2.2)
    # Great hall: tables, pillars, two talkers and a patrol.
    tables(lv, "TableW", -5, -6, 4)
    tables(lv, "TableE", 5, -6, 4)
    pillars(lv, "HallPillar", (-9, 9), (-8, 8))
    lv.route("HallRoute", [(-2.5, -8), (-2.5, 8), (2.5, 8), (2.5, -8)])
    lv.guard("HallPatrol", "GuardArmed", (-2.5, 0, -8), 0, ("HallRoute", 4), rangeDistance=6, hitDelayTime=2.2)
    lv.guard("HallTalkerA", "GuardArmed", (-7, 0, 9), 90, isTalking=True, rangeDistance=5.5, hitDelayTime=2.2)
    lv.guard("HallTalkerB", "GuardUnarmed", (-5.5, 0, 9), -90, isTalking=True, rangeDistance=5.5, hitDelayTime=2.2)
    # Guard room (west): a sitter and a standing guard; arrows on the rack.
    lv.add(solid("GuardTable", (-26, 0.45, 2), (3.0, 0.9, 1.6), WOOD, "Wood"))
    lv.guard("GuardRoomSitter", "GuardUnarmed", (-26, 0, 4), 180, isSitting=True, rangeDistance=5.5, hitDelayTime=2.2)
    lv.guard("GuardRoomWatch", "GuardArmed", (-18, 0, -6), 90, rangeDistance=6, hitDelayTime=2.2)
    lv.piece("Arrows01", "CastleArrows", (-32, 0, -8), comment="ten arrows in the guard room")
    # Armoury (west, second row): crates and a patrol pair.
    lv.piece("CratesArmouryA", "CastleCrates", (-31, 0, 30), 90)
    lv.piece("CratesArmouryB", "CastleCrates", (-18, 0, 32), 0)
    lv.route("ArmouryRoute", [(-30, 18), (-18, 18), (-18, 28), (-30, 28)])
    lv.guard("ArmouryPatrol", "GuardArmed", (-30, 0, 18), 90, ("ArmouryRoute", 4), rangeDistance=6, hitDelayTime=2.1)
    lv.guard("ArmouryKeeper", "GuardArmed", (-24, 0, 33), 180, rangeDistance=6, hitDelayTime=2.1, currentHealth=120)
    lv.piece("Surrikens01", "CastleSurrikens", (-33, 0, 20), comment="ten shurikens in the armoury")
    # Chapel (middle, second row): the priest's touch shields the hero; two who came to pray.
    lv.add(solid("Altar", (9, 0.6, 24), (1.2, 1.2, 3.0), STONE_LIGHT))
    lv.add(vis("AltarCloth", (9, 1.22, 24), (1.3, 0.05, 3.1), GOLD, "Cloth"))
    for i, z in enumerate((20, 28)):
        lv.add(solid("Pew%d" % i, (3, 0.4, z), (0.8, 0.8, 4.0), WOOD_DARK, "Wood"))
    lv.route("ChapelPoints", [(-7, 27), (7, 27), (7, 17), (-7, 17), (0, 28)])
    townsfolk(lv, "Chapel", "ChapelPoints", [("Priest", -3, 27, 180), ("CivilianWoman", 5, 18, 0),
                                             ("CivilianMan", -6, 19, 90)])
    # Antechamber (middle, north row): two sturdier guards before the treasury door.
    pillars(lv, "AntePillar", (-6, 6), (42, 54))
    lv.guard("AnteGuardW", "GuardArmed", (-6, 0, 48), 90, rangeDistance=6, hitDelayTime=2.1, currentHealth=120)
    lv.guard("AnteGuardE", "GuardArmed", (6, 0, 46), -90, rangeDistance=6, hitDelayTime=2.1, currentHealth=120)
    # The royal bedchamber (east, north row): a maid and one guard, off the way.
    lv.add(solid("Bed", (28, 0.5, 54), (3.0, 1.0, 4.0), CARPET, "Cloth"))
    lv.route("BedchamberPoints", [(20, 44), (30, 44), (30, 50), (18, 52)])
    townsfolk(lv, "Bedchamber", "BedchamberPoints", [("CivilianWoman", 22, 46, 90)])
    lv.guard("BedchamberGuard", "GuardUnarmed", (16, 0, 48), 90, rangeDistance=5.5, hitDelayTime=2.2)
    # Kitchen (east, middle row): servants at work; the cells behind its barred gate.
    lv.add(solid("KitchenTable", (26, 0.45, -4), (4.0, 0.9, 1.6), WOOD, "Wood"))
    lv.add(solid("Hearth", (33.5, 1.2, 0), (1.4, 2.4, 4.0), "#5f5a52"))
    lv.add(vis("HearthFire", (32.9, 0.5, 0), (0.4, 0.6, 2.0), "#ff8a2a", "Glow"))
    lv.route("KitchenPoints", [(15, -9), (32, -9), (31, 1), (15, 1), (20, -3)])
    townsfolk(lv, "Kitchen", "KitchenPoints", [("CivilianMan", 18, -6, 90), ("CivilianWoman", 29, 0, -90),
                                               ("CivilianWoman", 16, 0, 180)])
    lockup(lv, "Cells", (22, 0, 2), ("KitchenExit", (14, 0, -10)), 2)
    # Treasury (west, north row): the chest at the back, two guards before it.
    for i, (x, z, r) in enumerate(((-32, 57, 1.4), (-30.5, 57.5, 1.0), (-17, 57, 1.2))):
        lv.add(vis("Gold%d" % i, (x, 0.25 * r, z), (r * 1.6, r * 0.7, r * 1.3), "#e0b13a", "Metal", "Sphere"))
    lv.guard("TreasuryGuardW", "GuardArmed", (-28, 0, 46), 90, rangeDistance=6, hitDelayTime=2.0, currentHealth=130)
    lv.guard("TreasuryGuardE", "GuardArmed", (-20, 0, 50), -90, rangeDistance=6, hitDelayTime=2.0, currentHealth=130)
    lv.piece("ChestRing", "CastleChest", (-24, 0, 55), 180,
             comment="the Royal's chest, behind the guarded rooms: nine kills complete the level")
    return lv


# ---------------------------------------------------------------- level 6
# The alarm's waves: three guards every 15 s, each felled by one shuriken (BALANCE below).
ALARM_EVERY, ALARM_PER_WAVE = 15, 3


def level6():
    lv = Level("Level6", "The alarm inside, late afternoon: the hero starts in the armoury passage; the shuriken rack "
                         "is the first checkpoint (fifty shurikens) and sounds the alarm: waves of guards pour from the "
                         "side rooms and hunt him through the gallery to the door of the Royal area, the last "
                         "checkpoint (eight shuriken strikes). A priest in the east chapel, servants in the gallery.",
               AFTERNOON)
    lv.stock = (5, 0)
    # The checkpoint counts shuriken strikes and the rack refills the stock: when it runs out the
    # refill is offered, not a switch to another weapon.
    lv.hud = {"weaponSwitchButton": False}
    rooms = Rooms(lv, cols=3, rows=4)
    rooms.ground(ARMOURY_FLOOR)
    rooms.outer()
    # The gallery runs straight from the rack to the Royal area's door (its last doorway too), so
    # that the door the alarm opens is in sight down the gallery.
    rooms.inner({(1, 0, "N"): "door", (1, 1, "N"): "door", (1, 2, "N"): "door", (0, 2, "N"): "door",
                 (0, 0, "E"): "door", (1, 0, "E"): "door", (0, 1, "E"): "door", (1, 1, "E"): "door",
                 (0, 2, "E"): "door", (1, 2, "E"): "door", (0, 3, "E"): "door"})
    armoury_dressing(lv)
    pillars(lv, "GalleryPillar", (-7, 7), (-6, 6, 18, 30))
    checkpoint(lv, "ArmouryRing", (0, 0, -22), "rack", "AlarmRing",
               comment="the shuriken rack: fifty shurikens, and the alarm opens the last checkpoint")
    # Four guards at their posts; the rest wait in the side rooms for the alarm.
    lv.guard("GalleryGuardA", "GuardArmed", (-3, 0, 2), 180, rangeDistance=6, hitDelayTime=2.1)
    lv.guard("GalleryGuardB", "GuardUnarmed", (3, 0, 20), 180, rangeDistance=6, hitDelayTime=2.1)
    lv.guard("GalleryGuardC", "GuardArmed", (3, 0, 26), 180, rangeDistance=6, hitDelayTime=2.1)
    lv.guard("RoyalDoorGuard", "GuardArmed", (7, 0, 44), -90, rangeDistance=6, hitDelayTime=2.0, currentHealth=120)
    lv.route("GalleryPoints", [(-4, -4), (4, -4), (4, 10), (-4, 10)])
    townsfolk(lv, "Gallery", "GalleryPoints", [("CivilianMan", -4, 6, 0), ("CivilianWoman", 4, -2, 180)])
    lv.route("ChapelPoints", [(18, -30), (30, -30), (30, -18), (18, -18)])
    townsfolk(lv, "Chapel", "ChapelPoints", [("Priest", 24, -24, 180)])
    lv.add(solid("Altar", (24, 0.6, -33), (3.0, 1.2, 1.2), STONE_LIGHT))
    lv.piece("Surrikens01", "CastleSurrikens", (-30, 0, 30), comment="ten more in the west hall")
    # The alarm: ALARM_PER_WAVE guards every ALARM_EVERY seconds from the side rooms, hunting the
    # hero (four at a time overran a player who had just found the door, with guards of 80 health).
    doors = [(-24, 0), (24, 0), (-24, 24), (24, 24)]
    guards = []
    for i in range(12):
        x, z = doors[i % 4]
        guards.append(("GuardArmed" if i % 3 else "GuardUnarmed", (x + (i // 4 - 1) * 2.0, z - 4 + (i // 4) * 1.5)))
    alarm = lv.piece("AlarmRing", "CastleGoal", (0, 0, 56), active=False,
                     comment="the door of the Royal area: eight shuriken strikes complete; opened by the rack")
    # The alarm's controller sits below the door, so the rack that opens the door sounds it; its
    # guards stand at the level's root, so they outlive the door when it goes (completed or failed).
    waves = wave_group(lv, "Alarm", guards, every=ALARM_EVERY, per_wave=ALARM_PER_WAVE, hunting=True, pace=2.2,
                       guards_at="AlarmGuards")
    waves["position"] = [0, 0, -56]  # back at the level's origin, under the door at z 56
    alarm["children"] = [waves]
    return lv


def armoury_dressing(lv):
    """The armoury's own look: a flagged gallery floor between racks of spears and shields, armour
    on stands by the shuriken rack, the alarm bell beside it, braziers and the king's banners."""
    flagstones(lv, "GalleryFloor", -3, 3, -34, 56, "#9a9183", "#6c655c", step=3.0)
    for side, x, yaw in (("W", -10.0, -90), ("E", 10.0, 90)):
        for i, z in enumerate((-31, -17, -6, 6, 17, 31, 41)):
            weapon_rack(lv, "Rack%s%d" % (side, i), (x, z), yaw)
    for i, x in enumerate((-6, 6)):
        armour_stand(lv, "Armour%d" % i, (x, -33), 0)
    alarm_bell(lv, "AlarmBell", (6, -27))
    for i, (x, z) in enumerate(((-9, -15), (9, -15), (-9, 39), (9, 39))):
        brazier(lv, "Brazier%d" % i, (x, z))
    hung_banners(lv, "Banner", [(-5, 4.2, -34.35, 180), (5, 4.2, -34.35, 180), (-5, 4.2, 58.35, 0), (5, 4.2, 58.35, 0)])


def wave_group(lv, name, guards, every, per_wave, hunting=False, pace=2.2, lanes=None, sight=6, guards_at=None):
    """An object holding a wave controller and its guards (written inactive, released in order).
    With `guards_at` the guards go to an object of that name at the level's root instead, so that
    they live on when the controller's parent is removed."""
    children = []
    for i, (tpl, (x, z)) in enumerate(guards):
        e = {"type": "EnemyAI", "currentHealth": 100, "hitDelayTime": pace, "rangeDistance": sight}
        if hunting:
            e["isAlwaysTracking"] = True
        if lanes:
            e["patrolWayPoints"] = lanes[i]
        children.append({"name": "%s%02d" % (name, i + 1), "template": tpl, "position": [float(x), 0.0, float(z)],
                         "rotation": [0, 180, 0], "active": False, "components": [e]})
    path = "%s/%s" % (lv.name, guards_at) if guards_at else "%s/%s" % (lv.name, name)
    if guards_at:
        lv.add(obj(guards_at, children=children, comment="the guards of the wave %s, released by it" % name))
    wave = {"name": name, "comment": "%d guards, %d every %d s" % (len(guards), per_wave, every),
            "components": [{"type": "EnemyWaveController", "enemyActivationTime": every, "perWaveEnemies": per_wave,
                            "enemies": ["%s/%s" % (path, c["name"]) for c in children]}]}
    if not guards_at:
        wave["children"] = children
    return wave


# ---------------------------------------------------------------- level 7
def level7():
    lv = Level("Level7", "The great courtyard under attack, late afternoon: the hero holds the barricades at the south "
                         "end; guards come out of the barracks along the north wall three at a time, every fifteen "
                         "seconds, and march south across the marked strip where the bow takes them. Ten arrow "
                         "strikes and the checkpoint before the north gate complete it. Townsfolk shelter by the "
                         "stalls; two prisoners wait in the stocks' cell.", AFTERNOON)
    lv.stock = (10, 10)
    # Arrow strikes decide it and the stalls hold more: no prompt to switch away from the bow.
    lv.hud = {"weaponSwitchButton": False}
    lv.ground("Courtyard", -46, 46, -44, 64.5)
    lv.paving("Yard", -40, 40, -38, 56, COBBLE, "Stone")
    lv.paving("Road", -3, 3, -38, 56, DIRT)
    lv.wall_run("WallSouth", (-40, -41.6), 8, "x", "S", {2: "CastleWallBanner", 5: "CastleWallBanner"})
    lv.wall_run("WallWest", (-41.6, -40), 10, "z", "W", {3: "CastleWallTorch", 7: "CastleWallBanner"})
    lv.wall_run("WallEast", (41.6, -40), 10, "z", "E", {3: "CastleWallTorch", 7: "CastleWallBanner"})
    lv.wall_run("WallNorthW", (-40, 60), 3, "x", "N", {1: "CastleWallBanner"})
    lv.wall_run("WallNorthE", (10, 60), 3, "x", "N", {1: "CastleWallBanner"})
    lv.piece("Gatehouse", "CastleGatehouse", (0, 0, 60), 180,
             overrides=[{"path": "LockupGate", "components": [{"type": "Door", "isKeyExist": False}]}])
    for nm, x, z in (("SW", -42, -42), ("SE", 42, -42), ("NW", -42, 60), ("NE", 42, 60)):
        lv.piece("Tower" + nm, "CastleTower", (x, 0, z))
    lv.portcullis("GateGrille", 0, 63.0)  # the shut gate's passage ends in a grille
    # The north wall's runs end a metre short of the gate towers: stone fills the joints.
    for nm, x in (("West", -9.5), ("East", 9.5)):
        lv.add(solid("GateJoint" + nm, (x, 3.0, 60), (1.2, 6.0, 3.2), STONE))
    # Barracks along the north wall: the waves come out of their doors.
    for i, x in enumerate((-28, -14, 14, 28)):
        lv.piece("Barracks%d" % i, "CastleHouseTall" if i % 2 else "CastleHouse", (x, 0, 54), 180)
    # The barricade line the hero holds, and cover further up.
    for i, x in enumerate((-16, -8, 8, 16)):
        lv.piece("Line%d" % i, "CastleBarricade", (x, 0, -24))
    for i, (x, z, yaw, tpl) in enumerate(((-22, -10, 30, "CastleCart"), (20, -6, -20, "CastleCrates"),
                                          (-6, 6, 0, "CastleCrates"), (10, 34, 0, "CastleBarricade"),
                                          (-12, 36, 0, "CastleBarricade"))):
        lv.piece("Cover%02d" % i, tpl, (x, 0, z), yaw)
    lv.piece("TreeW", "CastleTree", (-34, 0, 10))
    lv.piece("TreeE", "CastleTree", (34, 0, 24))
    lv.piece("Arrows01", "CastleArrows", (-4, 0, -30), comment="arrows behind the line")
    lv.piece("Arrows02", "CastleArrows", (4, 0, -30))
    lv.piece("Arrows03", "CastleArrows", (-30, 0, -20), comment="by the stalls")
    # Two sentries in the yard from the start.
    lv.guard("SentryWest", "GuardArmed", (-24, 0, 14), 90, rangeDistance=6, hitDelayTime=2.1)
    lv.guard("SentryEast", "GuardUnarmed", (24, 0, 8), -90, rangeDistance=6, hitDelayTime=2.1)
    # The waves: each guard marches his own lane south over the strip and back.
    lane_x = (-26, -12, 12, 26)
    lanes, guards = [], []
    for i in range(12):
        x = lane_x[i % 4] + (i // 4 - 1) * 2.5
        lv.route("Lane%02d" % (i + 1), [(x, 46), (x, -6)])
        lanes.append(["Level7/Lane%02d/P1" % (i + 1), "Level7/Lane%02d/P2" % (i + 1)])
        guards.append(("GuardArmed" if i % 2 else "GuardUnarmed", (x, 48)))
    lv.add(wave_group(lv, "Waves", guards, every=15, per_wave=3, lanes=lanes, pace=2.1, sight=6))
    lv.add(obj("GuardDetector", (0, 0.02, 20), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [64, 2, 3], "center": [0, 1, 0]},
        {"type": "MeshRenderer", "mesh": "Box", "size": [64, 0.04, 3], "color": [0.85, 0.85, 0.8, 0.45]},
        {"type": "ArrowEnemyDetector", "green": [0, 1, 0, 0.45], "red": [1, 0, 0, 0.45]}],
        comment="the marked strip across the guards' lanes: green while a guard is on it, for the bow"))
    # Townsfolk sheltering by the stalls in the south-west; prisoners in the east cell.
    lv.piece("StallA", "CastleStall", (-32, 0, -30), 90)
    lv.piece("StallB", "CastleStallBlue", (-32, 0, -18), 90)
    lv.route("StallPoints", [(-28, -34), (-26, -24), (-28, -14), (-22, -30)])
    townsfolk(lv, "Market", "StallPoints", [("CivilianMan", -27, -32, 0), ("CivilianWoman", -25, -22, 180),
                                            ("CivilianWoman", -28, -16, 90)])
    lockup(lv, "Stocks", (30, 0, -30), ("StocksExit", (36, 0, -38)), 2)
    lv.piece("CourtRing", "CastleGoal", (0, 0, 50),
             comment="before the north gate: ten arrow strikes complete")
    return lv


# ---------------------------------------------------------------- level 8
def level8():
    lv = Level("Level8", "The royal walls at dusk: five captain guards walk the long wall between the ward and the royal "
                         "court, watching far; the bow takes them. A scaffold at the west end leads up; shielded guards "
                         "below must be met with the sword. The King's door at the east end of the walk is the first "
                         "checkpoint: it leaves the hero there and opens the last, the throne below, whose ending "
                         "plays the closing scene and completes the game. The hero's brother waits in the ward's "
                         "cell; the townsfolk watch from the south.", DUSK)
    lv.stock = (10, 10)
    # At dusk the walls are read by eye: the minimap closes by itself 6 s into play (the map button
    # brings it back).
    lv.hud = {"hideMapAfter": 6.0}
    lv.ground("Ward", -56, 56, -54, 28.4)
    lv.ground("RoyalCourt", -56, 56, 31.6, 76)
    lv.ground("WallBase", -56, 56, 28.4, 31.6)
    lv.paving("WardPaving", -48, 48, -50, 26, COBBLE, "Stone")
    lv.paving("CourtPaving", -20, 20, 34, 70, "#a39a88", "Stone")
    lv.paving("Carpet", -1.5, 1.5, 40, 66, CARPET, "Cloth")
    # The royal wall: battlements toward the ward, a breach at the west end for the scaffold, a
    # landing at the east end with the stair down into the court.
    lv.wall_run("RoyalWall", (-50, 30), 10, "x", "S",
                {0: "CastleWallBreach", 2: "CastleWallTorch", 3: "CastleWallBanner", 5: "CastleWallTorch",
                 6: "CastleWallBanner", 8: "CastleWallTorch", 9: "CastleWallLanding"})
    lv.piece("TowerWest", "CastleTower", (-53.5, 0, 30))
    lv.piece("TowerEast", "CastleTower", (53.5, 0, 30))
    lv.wall_run("WardSouth", (-50, -52.6), 10, "x", "S", {3: "CastleWallBanner", 6: "CastleWallBanner"})
    lv.wall_run("WardWest", (-55, -50), 8, "z", "W", {4: "CastleWallTorch"})
    lv.wall_run("WardEast", (55, -50), 8, "z", "E", {4: "CastleWallTorch"})
    # Towers at the ward's south corners, where its south and side walls meet.
    lv.piece("WardTowerSW", "CastleTower", (-54, 0, -52))
    lv.piece("WardTowerSE", "CastleTower", (54, 0, -52))
    # The court's side walls run from the royal wall's towers to towers at its north corners.
    lv.wall_run("CourtWest", (-55, 33.5), 4, "z", "W")
    lv.wall_run("CourtEast", (55, 33.5), 4, "z", "E")
    lv.piece("CourtTowerNW", "CastleTower", (-54, 0, 77))
    lv.piece("CourtTowerNE", "CastleTower", (54, 0, 77))
    lv.wall_run("CourtNorth", (-50, 76.6), 10, "x", "N", {4: "CastleWallBanner", 5: "CastleWallBanner"})
    lv.piece("Keep", "CastleTower", (0, 0, 84))
    lv.piece("KeepWest", "CastleTowerOpen", (-24, 0, 74))
    lv.piece("KeepEast", "CastleTowerOpen", (24, 0, 74))
    lv.piece("Scaffold", "CastleScaffold", (-45, 0, 16.4))
    lv.piece("StairDown", "CastleStairs", (45, 0, 43.6), 180)
    for i, x in enumerate((-40, -20, 0, 20, 40)):
        lv.piece("WardTorch%d" % i, "CastleTorch", (x, 0, 24))
    # Five captains on the walk, each pacing his own stretch and watching 9 m along it.
    for i, x in enumerate((-32, -18, -4, 10, 24)):
        lv.route("WalkRoute%d" % i, [(x - 3, 6, 30), (x + 3, 6, 30)])
        shield_captain_off(lv.guard("Captain%d" % (i + 1), "GuardCaptain", (x - 3, 6, 30), 90,
                                    ("WalkRoute%d" % i, 2), currentHealth=200, hitDelayTime=2.0, rangeDistance=9,
                                    isDelayedRequired=True, atTargetWaitTime=2.5, isArrowAndSurrikenAccepted=False))
    lv.piece("Arrows01", "CastleArrows", (-40, 0, 10), comment="at the scaffold's foot")
    lv.piece("Arrows02", "CastleArrows", (-24, 0, -30))
    # Below: six guards of the ward, three of them shielded against missiles.
    g = dict(hitDelayTime=2.0, rangeDistance=5.5)
    lv.guard("ScaffoldGuardA", "GuardShielded", (-38, 0, 12), 180, currentHealth=120, **g)
    lv.guard("ScaffoldGuardB", "GuardArmed", (-6, 0, -30), 90, **g)
    lv.route("WardRoute", [(-20, -20), (20, -20), (20, 0), (-20, 0)])
    lv.guard("WardPatrol", "GuardShielded", (-20, 0, -20), 90, ("WardRoute", 4), currentHealth=120, **g)
    lv.guard("WardTalkerA", "GuardArmed", (8, 0, 10), -90, isTalking=True, **g)
    lv.guard("WardTalkerB", "GuardShielded", (6.5, 0, 10), 90, isTalking=True, currentHealth=120, **g)
    lv.guard("CellWarden", "GuardArmed", (30, 0, -26), 180, **g)
    for i, (x, z, yaw, tpl) in enumerate(((-30, -10, 40, "CastleCart"), (-8, -34, 0, "CastleCrates"),
                                          (14, -12, 0, "CastleBarricade"), (36, 4, -30, "CastleCrates"))):
        lv.piece("Cover%02d" % i, tpl, (x, 0, z), yaw)
    # Civilians: the priest by the well, the hero's brother in the cell, the townsfolk watching.
    lv.route("WellPoints", [(-12, -40), (0, -44), (12, -40), (0, -36)])
    townsfolk(lv, "Well", "WellPoints", [("Priest", 0, -40, 180), ("CivilianWoman", -10, -42, 90)])
    lv.add(solid("Well", (0, 0.5, -46), (2.0, 1.0, 2.0), STONE))
    lockup(lv, "Cell", (30, 0, -38), ("CellExit", (44, 0, -46)), 1, names=("Brother",), spared=True)
    lv.add(solid("Railing", (-36, 0.45, -44), (10.0, 0.9, 0.3), WOOD_DARK, "Wood"))
    for i in range(6):
        lv.piece("Spectator%d" % (i + 1), "Spectator", (-40.5 + 1.8 * i, 0, -46.5))
    # The King waits before his throne in the court below the wall's east stair; his seat is the
    # checkpoint, taken once he and the five captains have fallen, which plays the ending.
    lv.guard("King", "GuardKing", (0, 0, 55.5), 180, currentHealth=KING_HEALTH, hitDelayTime=KING_PACE, rangeDistance=8,
             isAlwaysFollowAfterTracking=True, isArrowAndSurrikenAccepted=True)
    checkpoint(lv, "KingRing", (0, 0, 58.6), "seat", "FinalRing",
               guards_to_kill=["Captain%d" % (i + 1) for i in range(5)] + ["King"],
               comment="the King's seat: with the captains and the King fallen it opens the throne's checkpoint, the "
                       "ending, and keeps the hero where he stands")
    lv.add(solid("Dais", (0, 0.25, 62), (8.0, 0.5, 5.0), STONE_LIGHT, walkable=True))
    lv.add(throne("Throne", (0, 0.5, 63.5)))
    for i, x in enumerate((-6, 6)):
        lv.piece("ThroneTorch%d" % i, "CastleTorch", (x, 0, 60))
    lv.add(final_ring("FinalRing", (0, 0, 56)))
    return lv


def extra_templates():
    """Templates the late levels need beyond the kit: a guard carrying a shield against missiles."""
    return [shielded_guard(), king_guard()]


def extra_files():
    """Other data the late levels need, by path below data/: the ending's clips and controller."""
    return ending_files()


# The late levels' guards: strike pace and health. A sword cut or a shuriken takes 50 and an arrow
# fells any guard, so what counts is the cuts a guard takes: 160 on 3 and 4 (four), 140 on 5 (three,
# the sturdier four), 50 on 6 (one shuriken each: its difficulty is the alarm's numbers), 180 on 7
# (four cuts for a wave guard who gets through the arrows), 50 on 8 (whose danger is the captains,
# 200, and the King, 240). Measured with the person bot (docs/levels.md); sturdier guards (written
# above 100) keep 20 more, the captains and the King their own.
BALANCE = {5: (2.9, 140), 6: (2.8, 50), 7: (2.6, 180), 8: (2.4, 50)}


def balance(lv, pace, health):
    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "EnemyAI":
                sturdy = c.get("currentHealth", 100) > 100
                if o.get("template") != "GuardKing":
                    c["hitDelayTime"] = pace
                if o.get("template") not in ("GuardCaptain", "GuardKing"):
                    c["currentHealth"] = health + (20 if sturdy else 0)
        for ch in o.get("children", []):
            walk(ch)
    for o in lv.children:
        walk(o)
    return lv


def late_levels():
    return [balance(lv, *BALANCE[n]) for n, lv in zip(range(5, 9), (level5(), level6(), level7(), level8()))]
