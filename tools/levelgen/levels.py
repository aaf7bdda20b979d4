"""Story levels 0 to 4, laid out from the castle kit. Coordinates: x east, z north, y up; each hero
start point is in data/scenes/GamePlay.json (START below, kept in step by make_levels.py)."""
from kit import obj, vis
from layout import Level, MORNING, NOON, COBBLE, DIRT

YARD_EARTH = "#8a7556"
from late_pieces import lockup
from dressing import archery_butt, hay, stable, well

# Where each level starts: position and facing (yaw) of GamePlay.json's StartPoints child n.
START = {0: ((0, 0, -62), 0), 1: ((-12, 0, -36), 0), 2: ((-37, 0, -35), 20), 3: ((0, 0, -54), 0), 4: ((0, 0, -22), 0)}


def ring_of_trees(lv, x0, x1, z0, z1, step=9.0, inset=3.0):
    """Trees along the fields' edge, pines and broad-leaved by turns, with a boulder now and then."""
    n = 0
    x = x0 + inset
    while x <= x1 - inset:
        for z in (z0 + inset, z1 - inset):
            lv.piece("EdgeTree%02d" % n, "CastlePine" if n % 2 else "CastleTree", (x + (n % 3) * 0.7, 0, z))
            n += 1
        x += step
    z = z0 + inset + step
    while z <= z1 - inset - step:
        for x in (x0 + inset, x1 - inset):
            lv.piece("EdgeTree%02d" % n, "CastleTree" if n % 2 else "CastlePine", (x, 0, z + (n % 3) * 0.6))
            n += 1
        z += step


def fence_line(lv, prefix, start, count, along):
    for i in range(count):
        off = 10 * (i + 0.5)
        pos = (start[0] + off, 0, start[1]) if along == "x" else (start[0], 0, start[1] + off)
        lv.piece("%s%02d" % (prefix, i), "CastleFence", pos, 0 if along == "x" else 90)


def outer_wall_with_gate(lv, z, towers=True, **gate):
    """The castle's south face at `z`: the gatehouse at x 0, four wall segments each side, corner towers."""
    lv.piece("Gatehouse", "CastleGatehouse", (0, 0, z), **gate)
    variants = {0: "CastleWall", 1: "CastleWallBanner", 2: "CastleWall", 3: "CastleWallTorch"}
    lv.wall_run("WallWest", (-49, z), 4, "x", "S", variants)
    lv.wall_run("WallEast", (9, z), 4, "x", "S", {0: "CastleWallTorch", 1: "CastleWall", 2: "CastleWallBanner", 3: "CastleWall"})
    if towers:
        lv.piece("TowerWest", "CastleTower", (-52.5, 0, z))
        lv.piece("TowerEast", "CastleTower", (52.5, 0, z))


# ---------------------------------------------------------------- level 0
def level0():
    lv = Level("Level0", "Outside the castle on a spring morning: fields and trees, the road north to the moat and "
                         "the gatehouse. Five guards on the way; the checkpoint at the gate completes the level. "
                         "The hero comes without arrows or shurikens: the sword is the lesson. The bonus challenges "
                         "play here too: their guards and waves wait switched off below Challenge.", MORNING)
    lv.stock = (0, 0)
    # How a sword fight is won here: the hero's cut hurts a guard only as it meets the guard's own
    # swing (his strike colliders are live only then), so waiting for the blow and answering it wins.
    lv.hint = "Hint: A guard is hurt only mid-swing: strike back just as he swings at you!"
    # The first seconds of the first level show the moving and sword controls alone; the map button
    # joins them 4 s into play (the map itself shows from the start).
    lv.hud = {"mapButtonLate": True}
    # Ground around the two stretches of moat (x -43..-7 and 7..43, z 18..26, banks to 17.4 and 26.6).
    lv.ground("Fields", -58, 58, -74, 17.4)
    lv.ground("Causeway", -6.4, 6.4, 17.4, 26.6)
    lv.ground("BankWest", -58, -43.6, 17.4, 26.6)
    lv.ground("BankEast", 43.6, 58, 17.4, 26.6)
    lv.ground("WallFoot", -58, 58, 26.6, 54)
    lv.paving("Road", -2.5, 2.5, -70, 26.6)
    lv.paving("Forecourt", -7, 7, 22, 27.5, COBBLE, "Stone")
    lv.piece("MoatWest", "CastleMoat", (-25, 0, 22))
    lv.piece("MoatEast", "CastleMoat", (25, 0, 22))
    outer_wall_with_gate(lv, 30)
    lv.piece("KeepWest", "CastleTower", (-20, 0, 44))
    lv.piece("KeepEast", "CastleTower", (22, 0, 46))
    # The fields' bounds: fences south and at the sides, trees along them, and beyond the fences
    # earth banks all round, to the outer wall's corner towers and behind the wall, so no one
    # walks off the fields.
    fence_line(lv, "FenceSouth", (-55, -69.5), 11, "x")
    fence_line(lv, "FenceWest", (-55.5, -70), 8, "z")
    fence_line(lv, "FenceEast", (55.5, -70), 8, "z")
    ring_of_trees(lv, -56, 56, -70.5, 14)
    lv.bank("EarthWest", -60, -56, -74, 56)
    lv.bank("EarthEast", 56, 60, -74, 56)
    lv.bank("EarthSouth", -56, 56, -74, -70)
    lv.bank("EarthNorth", -56, 56, 52, 56)
    for i, (x, z, tpl) in enumerate(((-12, -50, "CastleTree"), (-18, -44, "CastlePine"), (14, -48, "CastleTree"),
                                     (20, -30, "CastlePine"), (-24, -20, "CastleTree"), (-9, -4, "CastlePine"),
                                     (28, -8, "CastleTree"), (11, 6, "CastleTree"), (-30, 4, "CastlePine"),
                                     (35, 8, "CastlePine"))):
        lv.piece("Tree%02d" % i, tpl, (x, 0, z))
    for i, (x, z, yaw) in enumerate(((-7, -38, 20), (9, -22, -40), (-14, 10, 70), (24, -40, 10), (-32, -30, 120))):
        lv.piece("Rock%02d" % i, "CastleRock", (x, 0, z), yaw)
    lv.piece("Cart", "CastleCart", (7.5, 0, -12), 30)
    lv.piece("Crates", "CastleCrates", (-6, 0, 12), -20)
    lv.piece("TorchWest", "CastleTorch", (-5, 0, 17))
    lv.piece("TorchEast", "CastleTorch", (5, 0, 17))
    # Five guards, met one or two at a time along the road. The first level teaches the sword: a cut
    # lands as it meets a guard's strike, and here one such answer fells him (an unarmed one's punch
    # answered takes two). Slower strikes proved harder, not easier: they fell between the hero's swings.
    g = dict(currentHealth=30, hitDelayTime=3.2)
    lv.route("RoadRoute", [(-8, -36), (8, -36), (8, -30), (-8, -30)])
    lv.guard("RoadPatrol", "GuardUnarmed", (-8, 0, -36), 90, ("RoadRoute", 4), rangeDistance=6, **g)
    lv.guard("CartTalkerA", "GuardUnarmed", (4.5, 0, -9), -90, isTalking=True, rangeDistance=5, **g)
    # The cart's carter talks alone; his mate waits by the pine further on, a fight of his own.
    lv.guard("CartTalkerB", "GuardArmed", (-5.0, 0, 1), 90, rangeDistance=5, **g)
    lv.route("CausewayRoute", [(-4, 12), (4, 12)])
    lv.guard("CausewayGuard", "GuardArmed", (-4, 0, 12), 90, ("CausewayRoute", 2), rangeDistance=6,
             isDelayedRequired=True, atTargetWaitTime=2.5, **g)
    lv.guard("GateGuard", "GuardArmed", (3.5, 0, 24.5), 180, rangeDistance=5, **g)
    # Half as wide again as the kit's arch, deeper and a little nearer the gate, to the towers'
    # faces: at the kit's size and place a hero walking in slantwise passed beside it round a
    # tower's corner into the open gateway and on behind the wall, and the level never completed.
    # (A development start, 1.5 m short of its middle, stays outside it.)
    lv.piece("GateRing", "CastleGoal", (0, 0, 25.9), scale=[1.5, 1, 1.25],
             comment="the checkpoint before the gate: reaching it completes the level")
    lv.add(level0_challenges(lv))
    return lv


# The challenges' guards: three answered strikes fell an armed one (the story level's take one), at
# the story level's pace; the waves come one guard at a time, the first challenge's with a captain.
# As first written (2.2 to 2.6 s strikes, 100 and 200 health, pairs out of the woods, no quivers)
# the level bot lost them on every seed tried; at two strikes the person bot won the first
# challenge as often as level 1 that offers it.
# Levels 1 to 4: a cut takes 50, so their guards below take two cuts on the walls (1), three at the
# gate (2) and four in the town and the treasury yard (3, 4); the bow's targets fall to one arrow
# whatever their health. Each step measured with the person bot (docs/levels.md).
LEVEL1_PACE, LEVEL1_HEALTH = 3.2, 60
LEVEL2_PACE, LEVEL2_HEALTH = 3.1, 110
LEVEL3_HEALTH = 160
LEVEL4_HEALTH = 160
CHALLENGE_HEALTH = 110
CHALLENGE_PACE = 3.2
CAPTAIN_HEALTH = 80
UNARMED_HEALTH = 40
WAVE0_EVERY = 25
WAVE1_EVERY, WAVE1_PER = 25, 1
WAVE2_EVERY, WAVE2_PER = 20, 1


def challenge_guard(lv, name, tpl, pos, yaw=0, parent="Challenge", **ai):
    """A guard held back for the challenges: written inactive, with his balance in the data."""
    health = {"GuardCaptain": CAPTAIN_HEALTH, "GuardUnarmed": UNARMED_HEALTH}.get(tpl, CHALLENGE_HEALTH)
    e = {"type": "EnemyAI", "currentHealth": health,
         "hitDelayTime": CHALLENGE_PACE, "rangeDistance": 6}
    e.update(ai)
    o = {"name": name, "template": tpl, "position": [float(pos[0]), 0.0, float(pos[1])], "active": False,
         "components": [e]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def challenge_wave(lv, name, every, per_wave, guards):
    """A wave for one challenge: its guards below it, hunting the hero from the woods at the fields'
    sides as they come out."""
    children = [challenge_guard(lv, "%s%02d" % (name, i + 1), tpl, pos, yaw, isAlwaysTracking=True, hitDelayTime=pace)
                for i, (tpl, pos, yaw, pace) in enumerate(guards)]
    return {"name": name, "active": False,
            "comment": "a wave of the challenges: %d guards, %d every %d s, hunting the hero" % (len(guards), per_wave, every),
            "components": [{"type": "EnemyWaveController", "enemyActivationTime": every, "perWaveEnemies": per_wave,
                            "enemies": ["Level0/Challenge/%s/%s" % (name, c["name"]) for c in children]}],
            "children": children}


def level0_challenges(lv):
    """The bonus challenges after levels 1, 4 and 7 play on this layout. The story level's five guards
    stay; each challenge wakes more guards along the road and a wave from the woods, and the gate's
    checkpoint then asks for every guard dead. Each challenge is harder than the one before by
    numbers: more guards, more captains (the \"Gladiators\": sturdier, with a shield against
    missiles), a larger wave at a shorter interval. As in the story level, the hero comes with his
    sword alone; the quivers a challenge wakes on the road are his to pick up."""
    road = [
        challenge_guard(lv, "FieldGuardWest", "GuardArmed", (-9, -24), 90),
        challenge_guard(lv, "FieldGuardEast", "GuardUnarmed", (12, -18), -90),
        challenge_guard(lv, "MoatGuardWest", "GuardArmed", (-10, 15), 180),
        challenge_guard(lv, "MoatGuardEast", "GuardArmed", (10, 15), 180),
        challenge_guard(lv, "GladiatorGate", "GuardCaptain", (-3.5, 24.5), 180),
        challenge_guard(lv, "GladiatorRoad", "GuardCaptain", (-3.0, -2), 90),
    ]

    def side(i):
        return (-46 if i % 2 == 0 else 46, -22 + 9 * (i // 2)), 90 if i % 2 == 0 else -90

    def wave(name, every, per_wave, kinds, pace):
        return challenge_wave(lv, name, every, per_wave, [(k,) + side(i) + (pace,) for i, k in enumerate(kinds)])

    A, U, C = "GuardArmed", "GuardUnarmed", "GuardCaptain"
    waves = [wave("Wave0", WAVE0_EVERY, 1, [A, A, C, A, A], CHALLENGE_PACE),
             wave("Wave1", WAVE1_EVERY, WAVE1_PER, [A, A, C, A, C, A], CHALLENGE_PACE),
             wave("Wave2", WAVE2_EVERY, WAVE2_PER, [A, A, C, A, A, C, A, C], CHALLENGE_PACE)]
    # Quivers along the road, woken with a challenge: its guards come in numbers, and an arrow fells
    # one before he reaches the hero (the captains' shields refuse them).
    quivers = [{"name": "ChallengeArrows%02d" % (i + 1), "template": "CastleArrows",
                "position": [float(x), 0.0, float(z)], "active": False}
               for i, (x, z) in enumerate(((1.5, -27), (-3.5, -16), (3.5, 6)))]
    at = lambda o: "Level0/Challenge/" + o["name"]  # noqa: E731
    lists = [[at(o) for o in road[:3] + quivers[:2]] + [at(waves[0])],
             [at(o) for o in road[:5] + quivers] + [at(waves[1])],
             [at(o) for o in road + quivers] + [at(waves[2])]]
    return {"name": "Challenge",
            "comment": "held back in the story level: woken only in challenge mode, by the challenge's number",
            "components": [{"type": "ChallengeGroup", "dungeonLevel0": lists[0], "dungeonLevel1": lists[1],
                            "dungeonLevel2": lists[2], "checkpoint": "Level0/GateRing"}],
            "children": road + quivers + waves}


# ---------------------------------------------------------------- level 1
def level1():
    lv = Level("Level1", "The outer walls, morning: two lookouts on the wall walk end the level if they notice the "
                         "hero. A scaffold west and a climbing face east lead up from the fields; arrows lie by the "
                         "scaffold. The checkpoint waits inside, at the foot of the stair down into the bailey.", MORNING)
    lv.ground("Ground", -51, 51, -52, 52)
    lv.paving("Track", -14, -10, -46, -6)
    lv.paving("Bailey", -40, 40, 3, 38, COBBLE, "Stone")
    lv.wall_run("OuterWall", (-40, 0), 8, "x", "S",
                {0: "CastleWallBreach", 1: "CastleWallBanner", 3: "CastleWallTorch", 5: "CastleWallBreach",
                 6: "CastleWallBanner", 7: "CastleWallLanding"})
    lv.piece("TowerWest", "CastleTower", (-43.5, 0, 0))
    lv.piece("TowerEast", "CastleTower", (43.5, 0, 0))
    lv.wall_run("SideWest", (-45.0, 3.5), 4, "z", "W")
    lv.wall_run("SideEast", (45.0, 3.5), 4, "z", "E", {1: "CastleWallBanner"})
    lv.wall_run("InnerWall", (-40, 41.6), 8, "x", "S", {2: "CastleWallBanner", 5: "CastleWallBanner"})
    lv.piece("TowerNorthWest", "CastleTowerOpen", (-45, 0, 41.6))
    lv.piece("TowerNorthEast", "CastleTowerOpen", (45, 0, 41.6))
    # Ways up: the repair scaffold under the west breach, ivy on the east one; the stair down inside.
    lv.piece("Scaffold", "CastleScaffold", (-35, 0, -13.6))
    lv.piece("IvyFace", "CastleClimbFace", (15, 0, -1.6))
    lv.piece("StairDown", "CastleStairs", (35, 0, 13.6), 180)
    lv.piece("Arrows01", "CastleArrows", (-31, 0, -17), comment="ten arrows by the scaffold")
    lv.piece("Crates", "CastleCrates", (-29, 0, -8))
    lv.piece("Cart", "CastleCart", (-40, 0, -20), 80)
    # Fields outside.
    fence_line(lv, "FenceSouth", (-45, -47), 9, "x")
    fence_line(lv, "FenceWest", (-46.5, -46), 4, "z")
    fence_line(lv, "FenceEast", (46.5, -46), 4, "z")
    ring_of_trees(lv, -47, 47, -48, -8, step=10)
    # Earth banks beyond the fences close the fields and meet the corner towers of the wall.
    # Behind the inner wall the ground rises likewise: its walk is reached along the side walls.
    lv.bank("EarthWest", -51, -47, -52, 52)
    lv.bank("EarthEast", 47, 51, -52, 52)
    lv.bank("EarthSouth", -47, 47, -52, -48)
    lv.bank("EarthNorth", -47, 47, 48, 52)
    for i, (x, z, tpl) in enumerate(((-22, -30, "CastleTree"), (6, -26, "CastlePine"), (26, -34, "CastleTree"),
                                     (-2, -14, "CastleTree"), (30, -14, "CastlePine"))):
        lv.piece("Tree%02d" % i, tpl, (x, 0, z))
    lv.piece("RockA", "CastleRock", (-18, 0, -20), 40)
    lv.piece("RockB", "CastleRock", (12, 0, -36), 100)
    # The bailey inside.
    lv.piece("HouseA", "CastleHouse", (-26, 0, 28), 0)
    lv.piece("HouseB", "CastleHouseTall", (-12, 0, 30), 0)
    lv.piece("HouseC", "CastleHouse", (6, 0, 30), 0)
    lv.piece("Stall", "CastleStall", (20, 0, 24), 180)
    lv.piece("TorchStair", "CastleTorch", (31.5, 0, 16))
    # The lookouts on the wall walk: each watches 5.5 m around him; an arrow from further takes him.
    lv.route("WalkRoute", [(18, 6, 0), (27, 6, 0)])
    lv.guard("LookoutWest", "GuardUnarmed", (-14, 6, 0), -90, isLevelFailWhenCaught=True, rangeDistance=5.5)
    lv.guard("LookoutEast", "GuardUnarmed", (18, 6, 0), 90, ("WalkRoute", 2), isLevelFailWhenCaught=True,
             rangeDistance=5.5, isDelayedRequired=True, atTargetWaitTime=3)
    # A few more below, met one at a time, at the second level's pace: a little quicker and tougher
    # than the fields' (the quickest and toughest guards are the royal walls').
    low = dict(hitDelayTime=LEVEL1_PACE, currentHealth=LEVEL1_HEALTH)
    lv.route("FieldRoute", [(-4, -24), (14, -24), (14, -16), (-4, -16)])
    lv.guard("FieldPatrol", "GuardArmed", (-4, 0, -24), 90, ("FieldRoute", 4), rangeDistance=5.5, **low)
    lv.guard("StairGuard", "GuardArmed", (30, 0, 20), 180, rangeDistance=5, **low)
    lv.route("BaileyRoute", [(10, 18), (22, 18), (22, 10)])
    lv.guard("BaileyPatrol", "GuardUnarmed", (10, 0, 18), 90, ("BaileyRoute", 3), rangeDistance=5, **low)
    lv.piece("WallRing", "CastleGoal", (35, 0, 17.5), comment="the checkpoint past the walls: two arrow kills complete")
    return lv


# ---------------------------------------------------------------- level 2
def level2():
    lv = Level("Level2", "The gate yard behind the outer wall, morning: the hero comes in by the outer wall's postern "
                         "in the south-west and crosses the garrison's packed-earth yard, past its stables, well and "
                         "archery butts, to the inner gate; four gate keepers stand in the open square before it, "
                         "with cover of carts, crates and stalls to shoot from; two more guards walk the yard. The "
                         "gate opens when the hero walks into it; the checkpoint is behind it.", MORNING)
    lv.ground("Bailey", -52, 52, -47, 31, YARD_EARTH, "Plain")
    lv.ground("InnerWard", -26, 26, 29, 56)
    lv.paving("Square", -16, 16, 0, 27, COBBLE, "Stone")
    lv.paving("GateLane", -40, -34, -40, -12, DIRT)
    lv.paving("CrossLane", -40, 3, -16, -10, DIRT)
    lv.paving("Lane", -3, 3, -12, 0, DIRT)
    lv.paving("WardPaving", -18, 18, 32, 48, COBBLE, "Stone")
    outer_wall_with_gate(lv, 30, towers=False)
    lv.piece("TowerWest", "CastleTower", (-52.5, 0, 30))
    lv.piece("TowerEast", "CastleTower", (52.5, 0, 30))
    # The outer wall seen from inside: the postern the hero came in by (shut behind him, its
    # passage closed by a grille), a corner tower, and the wall on east of it.
    lv.piece("Postern", "CastleGatehouse", (-37, 0, -42),
             overrides=[{"path": "LockupGate", "components": [{"type": "Door", "isKeyExist": False}]}])
    lv.portcullis("PosternGrille", -37, -45.0)
    lv.piece("TowerSouthWest", "CastleTower", (-49.5, 0, -42))
    lv.wall_run("SouthWall", (-28, -42), 8, "x", "S", {1: "CastleWallTorch", 4: "CastleWallBanner", 7: "CastleWallBanner"})
    lv.wall_run("SideWest", (-50.5, -40), 7, "z", "W", {3: "CastleWallTorch"})
    lv.wall_run("SideEast", (50.5, -40), 7, "z", "E", {3: "CastleWallTorch"})
    lv.wall_run("WardNorth", (-20, 55), 4, "x", "N")
    lv.wall_run("WardWest", (-21.6, 31.6), 2, "z", "W")
    lv.wall_run("WardEast", (21.6, 31.6), 2, "z", "E")
    lv.piece("WardTowerWest", "CastleTowerOpen", (-22.5, 0, 55))
    lv.piece("WardTowerEast", "CastleTowerOpen", (22.5, 0, 55))
    lv.piece("Keep", "CastleTower", (0, 0, 66))
    # Cover before the gate, to shoot from.
    lv.piece("CartWest", "CastleCart", (-10, 0, -2), 70)
    lv.piece("CratesEast", "CastleCrates", (9, 0, -4), 10)
    lv.piece("StallWest", "CastleStall", (-14, 0, 12), 90)
    lv.piece("StallEast", "CastleStallBlue", (14, 0, 10), -90)
    lv.piece("CratesNorth", "CastleCrates", (-6, 0, 20), -30)
    lv.piece("BarricadeGate", "CastleBarricade", (7, 0, 21), 0)
    for i, (x, z) in enumerate(((-4, 26.5), (4, 26.5))):
        lv.piece("GateTorch%d" % i, "CastleTorch", (x * 1.6, 0, z - 1.5))
    # The garrison's yard: stables along the south wall, hay, a well, the barracks west, a smithy's
    # glow, and the archers' butts east (the yard's own bowmen practise where the hero will shoot).
    stable(lv, "Stables", -22, 8, -37.2)
    hay(lv, "HayA", (-16, -31))
    hay(lv, "HayB", (4, -32), 15)
    well(lv, "Well", (-12, -23))
    lv.piece("HouseWest", "CastleHouse", (-44, 0, -20), 90)
    lv.piece("HouseWest2", "CastleHouseTall", (-44, 0, -6), 90)
    lv.piece("HouseEast", "CastleHouse", (42, 0, -24), -90)
    lv.piece("HouseEast2", "CastleHouse", (42, 0, 4), -90)
    for i, z in enumerate((-30, -24, -18, -12)):
        archery_butt(lv, "Butt%d" % i, (34, z), 90)
    lv.piece("CartYard", "CastleCart", (13, 0, -31), 10)
    lv.piece("CratesYard", "CastleCrates", (20, 0, -36), 0)
    lv.piece("TreeB", "CastleTree", (26, 0, -4))
    lv.piece("YardTorch0", "CastleTorch", (-33, 0, -37))
    lv.piece("YardTorch1", "CastleTorch", (-41, 0, -37))
    lv.piece("Arrows01", "CastleArrows", (3, 0, -26), comment="ten arrows in the yard by the hay")
    lv.piece("Arrows02", "CastleArrows", (1.5, 0, -8), comment="ten more at the lane's end")
    keep = dict(hitDelayTime=LEVEL2_PACE, currentHealth=LEVEL2_HEALTH)
    # The four gate keepers, in the open, each far enough from the next to be taken alone.
    for i, (x, z, yaw) in enumerate(((-9, 16, 150), (9, 17, -150), (-3, 7, 180), (5, 24, 180))):
        lv.guard("GateKeeper%d" % (i + 1), "GuardArmed", (x, 0, z), yaw, rangeDistance=5, **keep)
    lv.route("BaileyWest", [(-28, -30), (-28, -8), (-22, -8), (-22, -30)])
    lv.guard("BaileyWestPatrol", "GuardUnarmed", (-28, 0, -30), 0, ("BaileyWest", 4), rangeDistance=5, **keep)
    lv.route("BaileyEast", [(24, -30), (24, -2)])
    lv.guard("BaileyEastPatrol", "GuardArmed", (24, 0, -30), 0, ("BaileyEast", 2), rangeDistance=5, **keep,
             isDelayedRequired=True, atTargetWaitTime=2)
    lv.piece("GateRing", "CastleGoal", (0, 0, 38), comment="behind the gate: four arrow kills complete")
    return lv


# ---------------------------------------------------------------- level 3
def street_houses(lv, prefix, x, z0, z1, yaw, step=9.0):
    z, i = z0, 0
    while z <= z1:
        lv.piece("%s%02d" % (prefix, i), "CastleHouseTall" if i % 3 == 1 else "CastleHouse", (x, 0, z), yaw)
        z += step
        i += 1


def level3():
    lv = Level("Level3", "The lower town at noon: a main street north through three barricades, each held by a group "
                         "of guards, with a market square in the middle and side lanes where townsfolk walk. Six kills "
                         "and the checkpoint at the north end complete it.", NOON)
    lv.ground("Town", -34, 34, -64, 64)
    lv.paving("MainStreet", -5, 5, -62, 62, COBBLE, "Stone")
    lv.paving("MarketSquare", -18, 18, -10, 10, COBBLE, "Stone")
    lv.paving("LaneWest", -32, -5, -30, -25, DIRT)
    lv.paving("LaneEast", 5, 32, 25, 30, DIRT)
    lv.wall_run("WallSouth", (-30, -62), 6, "x", "S", {2: "CastleWallBanner"})
    lv.wall_run("WallNorth", (-30, 62), 6, "x", "N", {3: "CastleWallBanner"})
    lv.wall_run("WallWest", (-31.6, -60), 12, "z", "W", {5: "CastleWallTorch"})
    lv.wall_run("WallEast", (31.6, -60), 12, "z", "E", {6: "CastleWallTorch"})
    for nm, x, z in (("SW", -32, -62), ("SE", 32, -62), ("NW", -32, 62), ("NE", 32, 62)):
        lv.piece("Tower" + nm, "CastleTower", (x, 0, z))
    # Houses both sides of the main street, broken by the square and the lanes.
    street_houses(lv, "WestA", -9.5, -54, -34, -90)
    street_houses(lv, "WestB", -9.5, -20, -14, -90)
    street_houses(lv, "WestC", -9.5, 16, 54, -90)
    street_houses(lv, "EastA", 9.5, -54, -12, 90)
    street_houses(lv, "EastB", 9.5, 16, 20, 90)
    street_houses(lv, "EastC", 9.5, 36, 54, 90)
    for i, (x, z, yaw) in enumerate(((-22, -44, 0), (-22, -14, 180), (22, -40, 0), (22, 10, 180), (-22, 14, 0),
                                     (22, 44, 180), (-22, 44, 0))):
        lv.piece("BackHouse%02d" % i, "CastleHouseTall" if i % 2 else "CastleHouse", (x, 0, z), yaw)
    for i, (x, z, yaw, tpl) in enumerate(((-13, -6, 90, "CastleStall"), (-13, 5, 90, "CastleStallBlue"),
                                          (13, -5, -90, "CastleStallBlue"), (13, 6, -90, "CastleStall"))):
        lv.piece("Stall%d" % i, tpl, (x, 0, z), yaw)
    lv.piece("CartSquare", "CastleCart", (-3, 0, -6), 15)
    lv.piece("CratesLane", "CastleCrates", (-20, 0, -27), 0)
    lv.piece("CratesNorth", "CastleCrates", (3.5, 0, 44), 40)
    lv.piece("TreeSquare", "CastleTree", (15.5, 0, 0))
    # Three barricades across the street, each leaving a gap on alternate sides, guards behind.
    for i, (z, gap) in enumerate(((-32, -1), (14, 1), (38, -1))):
        lv.piece("Barricade%dA" % i, "CastleBarricade", (-3 * gap, 0, z))
        lv.piece("Barricade%dB" % i, "CastleBarricade", (1 * gap, 0, z))
    lv.piece("BarricadeLane", "CastleBarricade", (-18, 0, -27.5), 90)
    # Groups of two or three: the hero is struck often, and each guard takes four cuts.
    g = dict(hitDelayTime=3.8, currentHealth=LEVEL3_HEALTH)
    # Group one behind the first barricade: the first two at once fall to one clean blow each.
    first = dict(g, currentHealth=50)
    lv.guard("GroupOneA", "GuardArmed", (-1.5, 0, -28), 180, rangeDistance=6, **first)
    lv.guard("GroupOneB", "GuardUnarmed", (1.8, 0, -27), 180, rangeDistance=6, **first)
    # Group two in the square and behind the second barricade.
    lv.guard("GroupTwoA", "GuardArmed", (-2, 0, 18), 180, rangeDistance=6, **g)
    lv.guard("GroupTwoB", "GuardArmed", (2, 0, 19), 180, rangeDistance=6, **g)
    lv.guard("GroupTwoC", "GuardUnarmed", (0, 0, 21), 180, rangeDistance=6, **g)
    lv.route("SquareRoute", [(-8, -7), (8, -7), (8, 7), (-8, 7)])
    lv.guard("SquarePatrol", "GuardUnarmed", (-8, 0, -7), 90, ("SquareRoute", 4), rangeDistance=5, **g)
    # Group three at the last barricade: with six down, a quick player slips past them.
    lv.guard("GroupThreeA", "GuardArmed", (1.5, 0, 42), 180, rangeDistance=4, **g)
    lv.guard("GroupThreeB", "GuardArmed", (-2, 0, 43), 180, rangeDistance=4, **g)
    lv.guard("GroupThreeC", "GuardUnarmed", (0, 0, 45), 180, rangeDistance=4, **g)
    lv.route("LaneRoute", [(8, 27.5), (28, 27.5)])
    lv.guard("LanePatrol", "GuardUnarmed", (28, 0, 27.5), -90, ("LaneRoute", 2), rangeDistance=5, **g)
    # Townsfolk in the square and the lanes; the priest's touch shields the hero.
    lv.route("SquarePoints", [(-9, -8), (9, -8), (9, 8), (-9, 8), (0, 0)])
    lv.route("LaneWestPoints", [(-28, -27.5), (-8, -27.5)])
    lv.route("LaneEastPoints", [(8, 27.5), (28, 27.5)])
    for i, (tpl, x, z, yaw, route) in enumerate((("CivilianMan", -6, -4, 90, "SquarePoints"),
                                                 ("CivilianWoman", 5, -5, -90, "SquarePoints"),
                                                 ("CivilianWoman", -4, 6, 180, "SquarePoints"),
                                                 ("CivilianMan", 7, 4, 0, "SquarePoints"),
                                                 ("Priest", 0, 3, 180, "SquarePoints"),
                                                 ("CivilianWoman", -24, -27.5, 90, "LaneWestPoints"),
                                                 ("CivilianMan", 20, 27.5, -90, "LaneEastPoints"))):
        lv.piece("Townsfolk%d" % i, tpl, (x, 0, z), yaw,
                 components=[{"type": "CivillionAI", "patrolWayPoints": "Level3/" + route}])
    lv.piece("TownRing", "CastleGoal", (0, 0, 56), comment="the north end of the street: six kills complete")
    lv.piece("Arrows01", "CastleArrows", (-3.5, 0, -44))
    lv.piece("Surrikens01", "CastleSurrikens", (3.5, 0, -2))
    return lv


# ---------------------------------------------------------------- level 4
def level4():
    lv = Level("Level4", "The treasury at noon: the hero starts inside the treasure room; the key on its pedestal is "
                         "the first checkpoint and opens the way out. Seven guards hold the courtyard between the "
                         "treasury and the exit arch before the north gate.", NOON)
    lv.ground("Courtyard", -34, 34, -32, 60.5)
    lv.paving("Floor", -13, 13, -24, -6, "#a39a88", "Stone")
    lv.paving("Yard", -28, 28, -3, 50, COBBLE, "Stone")
    # The treasury: walls around a 30 m by 20 m room, open north in the middle.
    lv.wall_run("TreasurySouth", (-15, -26.6), 3, "x", "S", {1: "CastleWallBanner"})
    lv.wall_run("TreasuryWest", (-16.6, -25), 2, "z", "W")
    lv.wall_run("TreasuryEast", (16.6, -25), 2, "z", "E")
    lv.piece("TreasuryNorthWest", "CastleWallTorch", (-10, 0, -3.4), 180)
    lv.piece("TreasuryNorthEast", "CastleWallTorch", (10, 0, -3.4), 180)
    for nm, x, z in (("SW", -17, -27), ("SE", 17, -27), ("NW", -17, -3.4), ("NE", 17, -3.4)):
        lv.piece("TreasuryTower" + nm, "CastleTowerOpen", (x, 0, z))
    lv.piece("TreasuryTorchW", "CastleTorch", (-6, 0, -12))
    lv.piece("TreasuryTorchE", "CastleTorch", (6, 0, -12))
    # The treasure: heaps of gold and coffers along the south wall.
    for i, (x, z, r) in enumerate(((-7, -22.5, 1.6), (-4.5, -23, 1.1), (5, -22.8, 1.4), (7.5, -22, 1.0))):
        lv.add(vis("Gold%d" % i, (x, 0.25 * r, z), (r * 1.6, r * 0.7, r * 1.3), "#e0b13a", "Metal", "Sphere"))
    for i, (x, z) in enumerate(((-2, -23.4), (2, -23.4))):
        lv.add(vis("Coffer%d" % i, (x, 0.4, z), (1.2, 0.8, 0.8), "#6e4020", "Wood"))
        lv.add(vis("CofferBand%d" % i, (x, 0.4, z), (0.12, 0.82, 0.82), "#e0b13a", "Metal"))
    lv.piece("CratesW", "CastleCrates", (-11, 0, -21), 0)
    lv.piece("CratesE", "CastleCrates", (11, 0, -21), 180)
    lv.piece("KeyRing", "CastleKey", (0, 0, -12),
             components=[{"type": "Ring", "nextRing": "Level4/ExitRing"}],
             comment="the treasure key: the first checkpoint frees the hero and opens the exit")
    lv.guard("TreasuryGuard", "GuardUnarmed", (-8, 0, -8), 90, rangeDistance=4, hitDelayTime=3.2, currentHealth=60)
    # The courtyard walls and the north gate.
    outer_wall_with_gate(lv, 56, towers=False,
                         overrides=[{"path": "LockupGate", "components": [{"type": "Door", "isKeyExist": False}]}])
    lv.wall_run("YardWest", (-33.6, -30), 8, "z", "W", {4: "CastleWallBanner"})
    lv.wall_run("YardEast", (33.6, -30), 8, "z", "E", {4: "CastleWallBanner"})
    # The yard's south wall runs whole behind the treasury, and towers close its north corners,
    # so the courtyard is shut all round; a grille closes the back of the shut gate's passage.
    lv.wall_run("YardSouth", (-35, -30), 7, "x", "S", {1: "CastleWallTorch", 5: "CastleWallTorch"})
    lv.piece("YardTowerNW", "CastleTower", (-33.6, 0, 53))
    lv.piece("YardTowerNE", "CastleTower", (33.6, 0, 53))
    lv.portcullis("GateGrille", 0, 59.0)
    # Cover in the yard: barricades, carts, crates.
    for i, (x, z, yaw, tpl) in enumerate(((-12, 8, 0, "CastleBarricade"), (12, 10, 0, "CastleBarricade"),
                                          (-4, 22, 20, "CastleCart"), (14, 26, 0, "CastleCrates"),
                                          (-16, 30, 0, "CastleCrates"), (6, 36, 0, "CastleBarricade"),
                                          (-22, 18, 90, "CastleStall"), (22, 40, -90, "CastleStallBlue"))):
        lv.piece("Cover%02d" % i, tpl, (x, 0, z), yaw)
    lv.piece("TreeW", "CastleTree", (-26, 0, 44))
    lv.piece("TreeE", "CastleTree", (27, 0, 2))
    # Pairs in the yard; the two at the exit take one cut more than the rest.
    g = dict(hitDelayTime=3.2, rangeDistance=5.5, currentHealth=LEVEL4_HEALTH)
    lv.guard("DoorGuardW", "GuardArmed", (-6, 0, 2), 180, **g)
    lv.guard("DoorGuardE", "GuardArmed", (6, 0, 2), 180, **g)
    lv.route("YardRoute", [(-18, 14), (18, 14), (18, 20), (-18, 20)])
    lv.guard("YardPatrol", "GuardUnarmed", (-18, 0, 14), 90, ("YardRoute", 4), rangeDistance=5, hitDelayTime=3.2,
             currentHealth=LEVEL4_HEALTH)
    lv.guard("YardTalkerA", "GuardUnarmed", (8, 0, 28), -90, isTalking=True, **g)
    # His mate stands apart by the crates: the yard's fights come one at a time.
    lv.guard("YardTalkerB", "GuardArmed", (-13, 0, 34), 90, **g)
    lv.guard("ExitGuardW", "GuardArmed", (-5, 0, 44), 180, **dict(g, currentHealth=LEVEL4_HEALTH + 50))
    lv.guard("ExitGuardE", "GuardArmed", (5, 0, 45), 180, **dict(g, currentHealth=LEVEL4_HEALTH + 50))
    # "Eliminate all the guards on the way": the exit waits for every guard of the level.
    guards = [o["name"] for o in lv.children if str(o.get("template", "")).startswith("Guard")]
    lv.piece("ExitRing", "CastleGoal", (0, 0, 49), active=False,
             components=[{"type": "Ring", "guardsToKill": ["Level4/%s" % g for g in guards]}],
             comment="the last checkpoint, opened by the key: reaching it with every guard fallen completes the level")
    lv.piece("Arrows01", "CastleArrows", (-10, 0, -16))
    lv.piece("Surrikens01", "CastleSurrikens", (10, 0, -16))
    # Two of the king's debtors in the yard's cell, freed when the hero opens its gate.
    lockup(lv, "DebtorsCell", (-28, 0, 26), ("DebtorsExit", (-30, 0, 12)), 2)
    return lv


def all_levels():
    return [level0(), level1(), level2(), level3(), level4()]
