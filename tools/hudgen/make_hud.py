#!/usr/bin/env python3
"""Writes data/templates/HUD.json: the gameplay HUD with its controls, panels and message strip.

The HUD object's children are, by position: 0 the controls layer, 1 the panel layer (panels by
their HUD menu number, 0 to 9; position 6 holds the settings screen), 2 the message strip. Layout
is in 1280x720 reference units; the canvas expands (never shrinks below them), so on 4:3, 21:9 or
a portrait window the corners keep their clusters and the extra room opens between them.
Run from anywhere: python3 tools/hudgen/make_hud.py
"""
import json
import os

INK = "#f2efe6"
PANEL = "#1a1410e6"
WOOD = "#6b3f22"
DARK = "#10161ccc"


def rect(anchor, pos, size, pivot=None):
    a = list(anchor)
    return {"type": "RectTransform", "anchorMin": a, "anchorMax": a,
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def tall(anchor, pos, size, pivot=None):
    """Where a widget goes in a portrait window (PortraitLayout): the HUD's canvas is 720 units
    across there, so the corner clusters are laid out again for that width."""
    r = rect(anchor, pos, size, pivot)
    r["type"] = "PortraitLayout"
    return r


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-inset, -inset]}


def image(sprite=None, color="#ffffff", sliced=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(s, size=28, color=INK, align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def control(name, virtual, icon, anchor, pos, size=110, active=True, portrait=None):
    """A round on-screen control feeding a named virtual button; its Button carries the look.
    `portrait` is (anchor, position) in a portrait window, at the same size."""
    comps = [rect(anchor, pos, [size, size], [0.5, 0.5])]
    if portrait:
        comps.append(tall(portrait[0], portrait[1], [size, size], [0.5, 0.5]))
    return obj(name, comps + [image("button_round", "#2a2622dd"),
                              {"type": "Button"}, {"type": "VirtualButton", "buttonName": virtual}],
               [obj("Icon", [stretch(size * 0.45), image(icon, INK)])], active)


def hud_click(op):
    """A button calling the HUD: the template's root carries it, wherever the button sits."""
    return {"type": "Button", "onClick": "HUD." + op, "onClickTarget": "HUD"}


def menu_button(name, label, op, pos, size=(300, 70), color=WOOD):
    return obj(name, [rect([0.5, 0.5], pos, size, [0.5, 0.5]), image("panel", color, True), hud_click(op)],
               [obj("Label", [stretch(), text(label, 30, INK, bold=True)])])


def settings_button(pos):
    return obj("SettingsButton", [rect([0.5, 0.5], pos, (300, 64), [0.5, 0.5]), image("panel", "#4a3220", True),
                                  {"type": "Button", "onClick": "SettingsScreen.Open",
                                   "onClickTarget": "HUD/Panels/SettingsPanel"}],
               [obj("Label", [stretch(), text("Settings", 30, INK, bold=True)])])


def panel(name, title, body, buttons, extra=None):
    kids = [obj("Title", [rect([0.5, 0.5], [0, 180], [640, 70], [0.5, 0.5]), text(title, 44, "#ffd27a", bold=True)])]
    if body is not None:
        kids.append(obj("Body", [rect([0.5, 0.5], [0, 70], [700, 140], [0.5, 0.5]), text(body, 28, INK)]))
    kids += extra or []
    kids += buttons
    return obj(name, [stretch(), image(None, "#00000088")],
               [obj("Dialog", [rect([0.5, 0.5], [0, 20], [820, 520], [0.5, 0.5]), image("panel", PANEL, True)])] + kids,
               active=False)


# The reserved top-centre strip the banner ad is drawn in (engine/platform/services: the house
# banner is BANNER_SIZE units at the top centre of a canvas scaled like this one); no control and
# nothing the player must read lies under it.
BANNER_STRIP = [400, 66]
# The minimap's square in the top-right corner, under the row of round buttons, and the arrow
# camera's inset beside it; both are frames that the cameras' UiViewport draws into.
MAP_FRAME = {"pos": [-18, -112], "size": [200, 200]}
ARROW_FRAME = {"pos": [-230, -112], "size": [210, 150]}
# In a portrait window (720 units across) the two sit under the round buttons, in the right half.
MAP_FRAME_TALL = {"pos": [-18, -170], "size": [180, 180]}
ARROW_FRAME_TALL = {"pos": [-208, -170], "size": [150, 110]}


def frame(name, spec, portrait, color="#f2efe6aa"):
    """An empty rectangle with a thin rim: a camera draws inside it, so it has no fill of its own;
    the rim shows only while the camera draws."""
    w = 3
    rims = [obj("Top", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "anchoredPosition": [0, 0], "sizeDelta": [0, w]}, image(None, color)]),
            obj("Bottom", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                            "anchoredPosition": [0, 0], "sizeDelta": [0, w]}, image(None, color)]),
            obj("Left", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                          "anchoredPosition": [0, 0], "sizeDelta": [w, 0]}, image(None, color)]),
            obj("Right", [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5],
                           "anchoredPosition": [0, 0], "sizeDelta": [w, 0]}, image(None, color)])]
    for r in rims:
        r["components"][1]["raycastTarget"] = False
        r["active"] = False  # shown by the camera's UiViewport while it draws here
    return obj(name, [rect([1, 1], spec["pos"], spec["size"], [1, 1]),
                      tall([1, 1], portrait["pos"], portrait["size"], [1, 1])], rims)


def touch_controls():
    """The phone's on-screen controls, in one group that the TouchControls component shows, hides,
    sizes and fades (store keys touch_controls, touch_controls_size, touch_controls_opacity)."""
    br = [1, 0]
    return obj("TouchControls", [stretch(), {"type": "CanvasGroup"}, {"type": "TouchControls"}], [
        # In a portrait window the bottom band is 720 units across: the joystick keeps the left, the
        # walk and sprint buttons go above it, the attack cluster keeps the right in two columns.
        obj("Joystick", [rect([0, 0], [190, 190], [220, 220], [0.5, 0.5]), tall([0, 0], [175, 215], [220, 220], [0.5, 0.5]),
                         image("joystick_ring", "#ffffff99"),
                         {"type": "TouchJoystick", "knob": "./Knob"}],
            [obj("Knob", [rect([0.5, 0.5], [0, 0], [100, 100], [0.5, 0.5]), image("joystick_knob", "#ffffffdd")])]),
        # Spaced so that at the largest size (150 %) no two touch and the jump button stays below
        # the minimap; each control grows about its centre.
        control("PunchButton", "Punch", "fist", br, [-140, 138], 130, portrait=(br, [-110, 130])),
        control("KickButton", "Kick", "kick", br, [-330, 120], portrait=(br, [-295, 100])),
        control("JumpButton", "Jump", "jump", br, [-140, 318], portrait=(br, [-110, 330])),
        control("ThrowButton", "Throw", "shuriken", br, [-320, 295], portrait=(br, [-295, 290])),
        control("SelectWeaponButton", "SelectWeapon", "sword", br, [-500, 100], 90, portrait=(br, [-110, 510])),
        control("ClimbButton", "Climb", "climb", br, [-500, 250], 90, active=False, portrait=(br, [-295, 470])),
        control("WalkButton", "PlayerWalk", "walk", [0, 0], [420, 70], 80, portrait=([0, 0], [85, 470])),
        control("SprintButton", "Sprint", "sprint", [0, 0], [420, 200], 80, portrait=([0, 0], [225, 470])),
        # Shown when the drawn weapon's stock runs out: it changes the weapon like the selection button.
        obj("WeaponSwitch", [rect([1, 0], [-500, 390], [80, 80], [0.5, 0.5]), tall([1, 0], [-110, 665], [80, 80], [0.5, 0.5]),
                             image("restart", INK), {"type": "Button"},
                             {"type": "VirtualButton", "buttonName": "SelectWeapon"}],
            active=False),
    ])


def quiet(o):
    """Marks every picture and text of `o` as no pointer target: a touch passes through to what lies below."""
    for c in o["components"]:
        if c["type"] in ("Image", "Text"):
            c["raycastTarget"] = False
    for ch in o.get("children", []):
        quiet(ch)
    return o


def feedback():
    """What play says back: the objective's running count (shown on levels that count kills or
    hits), the notice above the hero when he reaches for an empty missile weapon, and the red screen
    edge that flashes when he is hurt (first, so everything else draws over it)."""
    flash = quiet(obj("HurtFlash", [stretch(), image("edge_glow", "#e0231a", True)], active=False))
    progress = quiet(obj("ObjectiveProgress", [rect([0, 1], [20, -190], [270, 56], [0, 1]),
                                               tall([0, 1], [16, -232], [270, 56], [0, 1]), image("panel", DARK, True)], [
        obj("Label", [rect([0, 0.5], [14, 0], [160, 44], [0, 0.5]), text("Kills", 22, INK, "MiddleLeft")]),
        obj("Count", [rect([1, 0.5], [-14, 0], [96, 44], [1, 0.5]), text("0 / 0", 28, INK, "MiddleRight", True)]),
    ], active=False))
    notice = quiet(obj("AmmoNotice", [rect([0.5, 0.5], [0, 150], [320, 60], [0.5, 0.5]), image("panel", DARK, True)], [
        obj("Text", [stretch(), text("", 30, "#ff7a6a", bold=True)]),
    ], active=False))
    return flash, progress, notice


def controls():
    flash, progress, notice = feedback()
    return obj("Controls", [stretch()], [
        flash,
        # The camera drag area: the right half below the banner's strip; mouse drags use it too.
        obj("TouchPad", [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "pivot": [0.5, 0],
                          "anchoredPosition": [0, 0], "sizeDelta": [0, -BANNER_STRIP[1]]}, {"type": "TouchPad"}]),
        obj("BannerStrip", [rect([0.5, 1], [0, 0], BANNER_STRIP, [0.5, 1])]),
        frame("MapFrame", MAP_FRAME, MAP_FRAME_TALL),
        frame("ArrowCamFrame", ARROW_FRAME, ARROW_FRAME_TALL),
        touch_controls(),
        # The top row: click targets for the mouse as much as for a finger.
        # In a portrait window the row sits under the banner's strip, which spans the middle there.
        control("CamButton", "CamControl", "camera", [1, 1], [-146, -60], 76, portrait=([1, 1], [-146, -114])),
        obj("PauseButton", [rect([1, 1], [-56, -60], [76, 76], [0.5, 0.5]), tall([1, 1], [-56, -114], [76, 76], [0.5, 0.5]),
                            image("button_round", "#2a2622dd"),
                            hud_click("PauseLevel")],
            [obj("Icon", [stretch(34), image("pause", INK)])]),
        obj("MapButton", [rect([1, 1], [-236, -60], [76, 76], [0.5, 0.5]), tall([1, 1], [-236, -114], [76, 76], [0.5, 0.5]),
                          image("close", INK),
                          hud_click("changeMapCameraStatus")]),
        # Its animator rocks it for attention as it shows; the HUD stops it 3 s later.
        obj("HealPackButton", [rect([1, 1], [-326, -60], [76, 76], [0.5, 0.5]),
                               tall([1, 1], [-326, -114], [76, 76], [0.5, 0.5]), image("heal", "#7be08a"),
                               hud_click("UseHealthPack"), {"type": "Animator", "controller": "button_attention"}],
            active=False),
        obj("Profile", [rect([0, 1], [20, -18], [400, 92], [0, 1]), tall([0, 1], [16, -76], [330, 84], [0, 1]),
                        image("panel", DARK, True)], [
            obj("Heart", [rect([0, 0.5], [12, 0], [64, 64], [0, 0.5]), image("heart", "#e8403a")]),
            obj("Health", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
                            "anchoredPosition": [88, 28], "sizeDelta": [-104, 30]},
                           image("panel", "#2a1212", True),
                           {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100,
                            "fillRect": "./Fill Area/Fill", "interactable": False}],
                [obj("Fill Area", [stretch(6)], [obj("Fill", [stretch(), image("panel", "#d23b2e", True),
                                                              {"type": "PaletteColour", "role": "hero_health"}])])]),
            obj("Name", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1],
                          "anchoredPosition": [88, -6], "sizeDelta": [-100, 30]},
                         text("Ninja", 24, INK, "UpperLeft", True)]),
        ]),
        obj("ArrowBadge", [rect([0, 1], [20, -124], [130, 56], [0, 1]), tall([0, 1], [16, -168], [125, 56], [0, 1]),
                           image("panel", DARK, True)], [
            obj("Icon", [rect([0, 0.5], [8, 0], [44, 44], [0, 0.5]), image("arrow", INK)]),
            obj("ArrowCount", [rect([0, 0.5], [60, 0], [64, 44], [0, 0.5]), text("0", 28, INK, "MiddleLeft", True)]),
        ]),
        obj("SurrikenBadge", [rect([0, 1], [160, -124], [130, 56], [0, 1]), tall([0, 1], [151, -168], [125, 56], [0, 1]),
                              image("panel", DARK, True)], [
            obj("Icon", [rect([0, 0.5], [8, 0], [44, 44], [0, 0.5]), image("shuriken", INK)]),
            obj("SurrikenCount", [rect([0, 0.5], [60, 0], [64, 44], [0, 0.5]), text("0", 28, INK, "MiddleLeft", True)]),
        ]),
        progress,
        notice,
        # Who speaks and what while a voice plays (the Captions component on the HUD's root).
        quiet(obj("Captions", [rect([0.5, 0.5], [0, -90], [520, 50], [0.5, 0.5]),
                               tall([0.5, 0.5], [0, -20], [640, 56], [0.5, 0.5]), image("panel", "#10161cdd", True)], [
            obj("Line", [stretch(12), text("", 26, "#fff4d6", bold=True)]),
        ], active=False)),
    ])


# The buttons that leave a level say where they land: the HUD's Home lands on the level selection,
# its LevelSelection on the main menu's first screen (the operations' names are the other way round).
LEVELS = "Levels"
MAIN_MENU = "Main Menu"


def panels():
    unused = lambda n: obj("Unused" + str(n), [stretch()], active=False)
    # A canvas of its own: the dialogs are drawn 820 units wide, so a portrait window takes them on a
    # 900-unit width (the controls' canvas is 720 across there).
    return obj("Panels", [stretch(), {"type": "Canvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
                                      "portraitReferenceResolution": [900, 1600]}], [
        panel("LevelCompletedPanel", "Level Completed", None, [
            menu_button("NextLevelButton", "Next Level", "NextLevel", [0, 60]),
            menu_button("RestartButton", "Restart", "RestartLevel", [0, -30]),
            menu_button("LevelSelectionButton", MAIN_MENU, "LevelSelection", [-170, -120], (300, 64), "#4a3220"),
            menu_button("HomeButton", LEVELS, "Home", [170, -120], (300, 64), "#4a3220")]),
        panel("LevelFailedPanel", "Level Failed", None, [
            menu_button("RestartButton", "Try Again", "RestartLevel", [0, 40]),
            menu_button("LevelSelectionButton", MAIN_MENU, "LevelSelection", [-170, -70], (300, 64), "#4a3220"),
            menu_button("HomeButton", LEVELS, "Home", [170, -70], (300, 64), "#4a3220")]),
        panel("PausePanel", "Paused", None, [
            menu_button("ResumeButton", "Resume", "ResumeLevel", [0, 60]),
            menu_button("RestartButton", "Restart", "RestartLevel", [0, -30]),
            menu_button("HomeButton", LEVELS, "Home", [-170, -120], (300, 64), "#4a3220"),
            settings_button([170, -120])]),
        panel("ObjectivePanel", "Objective", "", [menu_button("ObjectiveButton", "Play", "HideLevelObjective", [0, -140])]),
        panel("RateUsPanel", "Enjoying Keepblade?", "Rate the game in the store.", [
            menu_button("RateUsButton", "Rate Us", "RateUs", [-170, -120]),
            menu_button("HideRateUsButton", "Later", "HideRateUs", [170, -120], (300, 70), "#4a3220")]),
        panel("BuyArrowSurrikenPanel", "Out of Ammunition", "Watch a video to refill your arrows and shurikens.", [
            menu_button("WatchVideoButton", "Watch Video", "WatchVideoToGetSurrikenArrow", [-170, -120]),
            menu_button("ResumeButton", "Resume", "ResumeLevel", [170, -120], (300, 70), "#4a3220")]),
        # Position 6 is no HUD menu: the settings screen, opened from the pause panel and back to it.
        # A canvas of its own, scaled as the menu's (data/scenes/MainMenu.json), so that it reads as large as there on every
        # window shape (the HUD's canvas expands: on a portrait window its units are small).
        {"name": "SettingsPanel", "template": "SettingsPanel", "active": False,
         "components": [{"type": "Canvas", "portraitReferenceResolution": [720, 1280]},
                        {"type": "SettingsScreen", "returnTo": "HUD/Panels/PausePanel"}]},
        unused(7),
        panel("ChallengePanel", "Bonus Challenge", "Take on the castle's guards in a challenge level.", [
            menu_button("AcceptChallengeButton", "Accept", "AcceptChallenge", [-170, -120]),
            menu_button("RejectChallengeButton", "No Thanks", "RejectChallenge", [170, -120], (300, 70), "#4a3220")]),
        unused(9),
    ], active=False)


def strip():
    # Between the badges and the arrow camera's inset, just below the banner's strip.
    # Tall enough for an objective of two sentences in the longer languages. In a portrait window
    # the top rows fill the width: it goes under the minimap.
    return obj("MessageStrip", [rect([0.5, 1], [0, -BANNER_STRIP[1] - 6], [380, 124], [0.5, 1]),
                                tall([0.5, 1], [0, -372], [600, 124], [0.5, 1]), image("panel", DARK, True)], [
        obj("Typed", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                       "anchoredPosition": [30, 0], "sizeDelta": [-80, -12]}, text("", 20, INK)]),
        obj("Portrait", [rect([0, 0.5], [10, 0], [56, 56], [0, 0.5]), image("star", "#ffd24a")]),
    ], active=False)


def hud():
    c = "./Controls/"
    tc = c + "TouchControls/"
    fields = {
        "type": "HUD", "subMenus": "./Panels", "hudControls": "./Controls",
        "leftStick": tc + "Joystick", "touchPad": c + "TouchPad",
        "nextLevelBtn": "./Panels/LevelCompletedPanel/NextLevelButton", "showCamBtn": c + "MapButton",
        "weaponSwitchBtn": tc + "WeaponSwitch", "selectWeaponBtn": tc + "SelectWeaponButton",
        "healthRefillerBtn": c + "HealPackButton", "climbBtn": tc + "ClimbButton", "kickBtn": tc + "KickButton",
        "punchBtn": tc + "PunchButton", "throwBtn": tc + "ThrowButton",
        "objectiveTxt": "./Panels/ObjectivePanel/Body", "arrowCounter": c + "ArrowBadge/ArrowCount",
        "surrikenCounter": c + "SurrikenBadge/SurrikenCount", "cutSceneTxt": "./MessageStrip/Typed",
        "playerProfile": c + "Profile",
        "progressCounter": c + "ObjectiveProgress/Count", "ammoNotice": c + "AmmoNotice/Text",
        "hurtFlash": c + "HurtFlash",
        # What a tap on the map button does: element 0 shows over a shown map, 1 over a hidden one.
        "mapCamBtnSprites": ["close", "map"],
        "weaponSprites": ["fist", "sword", "bow"],
        "movesSprites": ["sword", "kick", "arrow", "kick", "fist"],
    }
    return {"name": "HUD", "tag": "HUD",
            "comment": "Generated by tools/hudgen/make_hud.py; edit the script, not this file.",
            # A portrait window is 720 units across: the controls keep a phone's size whatever its height.
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
                            "portraitReferenceResolution": [720, 1280]}, fields,
                           {"type": "Captions", "strip": c + "Captions", "line": c + "Captions/Line"}],
            "children": [controls(), panels(), strip()]}


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "data", "templates", "HUD.json")
    with open(out, "w") as f:
        json.dump(hud(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
