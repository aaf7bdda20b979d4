#!/usr/bin/env python3
"""Writes data/templates/SettingsPanel.json: the settings screen placed by the main menu and the HUD.

The panel fills its canvas with margins, so one layout serves 16:9, 4:3 and portrait screens:
every part is anchored by fractions of the dialog, rows by fractions of their page (with a fixed
height inside the row). Each row is a Stepper (decrease and increase buttons, a value text and,
for numbers, a bar) with a SettingControl naming its setting; ranges, choices and labels come from
the game's settings table, not from here. Object names are CamelCase forms of the setting keys
(music_volume: MusicVolume, MusicVolumeDown, MusicVolumeUp, MusicVolumeValue). The control pages
list the rebindable actions of data/input/bindings.json, each a BindingControl row with its key and
gamepad buttons (Jump: BindJump, BindJumpKey, BindJumpPad).
Run from anywhere: python3 tools/settingsgen/make_settings.py
"""
import json
import os

INK = "#f2efe6"
GOLD = "#ffd27a"
PANEL = "#1a1410f0"
WOOD = "#6b3f22"
DARK = "#10161ccc"

PAGES = [
    ("Sound", ["music_volume", "effects_volume", "voice_volume"]),
    ("Camera", ["look_mouse_sensitivity", "look_mouse_invert", "look_stick_sensitivity", "look_stick_invert",
                "look_touch_sensitivity", "look_touch_invert"]),
    ("Display", ["touch_controls", "touch_controls_size", "touch_controls_opacity", "text_scale", "camera_shake",
                 "fullscreen"]),
    ("Graphics", ["graphics_quality", "render_scale", "shadow_size", "msaa", "max_fps", "vsync"]),
    ("Access", ["language", "hearing_support", "captions", "palette", "sprint_mode", "pitch_hold_mode"]),
]
# Rows whose setting has a help line (the settings table's): the name above, what it does below.
HELPED = {"hearing_support", "captions", "palette", "sprint_mode", "pitch_hold_mode"}
ROWS_PER_PAGE = 6  # rows keep this share of the page even on short pages
ROW_HEIGHT = 52
BINDING_ROWS = 9  # rows of a control page; the last page ends with the controls' reset
BINDING_HEIGHT = 40


def rebindable_actions(root):
    """The labelled buttons of the shipped bindings, in file order: what a player may rebind."""
    with open(os.path.join(root, "data", "input", "bindings.json")) as f:
        buttons = json.load(f)["buttons"]
    return [name for name, b in buttons.items() if b.get("label")]


def frac(x0, y0, x1, y1, height=None):
    """A rectangle spanning fractions of its parent; with `height`, that fixed height centred in them."""
    if height is None:
        return {"type": "RectTransform", "anchorMin": [x0, y0], "anchorMax": [x1, y1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    y = (y0 + y1) / 2
    return {"type": "RectTransform", "anchorMin": [x0, y], "anchorMax": [x1, y], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, height]}


def image(sprite=None, color="#ffffff", sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size=26, color=INK, align="MiddleCenter", bold=False):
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


def camel(key):
    return "".join(w.capitalize() for w in key.split("_"))


def screen_click(op, arg=None):
    c = {"type": "Button", "onClick": "SettingsScreen." + op, "onClickTarget": "SettingsPanel"}
    if arg is not None:
        c["onClickArgument"] = str(arg)
    return c


def button(name, label, comps_rect, click, color=WOOD, size=26):
    return obj(name, [comps_rect, image("button_round", color, True), click],
               [obj("Label", [frac(0, 0, 1, 1), text(label, size, INK, bold=True)])])


def row(key, index):
    n = camel(key)
    top = 1 - index / ROWS_PER_PAGE
    bottom = 1 - (index + 1) / ROWS_PER_PAGE
    step = lambda name, label, x0, x1: obj(n + name, [frac(x0, 0, x1, 1, ROW_HEIGHT), image("button_round", WOOD, True),
                                                      {"type": "Button"}],
                                           [obj("Label", [frac(0, 0, 1, 1), text(label, 30, INK, bold=True)])])
    value = obj(n + "Value", [frac(0.59, 0, 0.87, 1, ROW_HEIGHT), image("panel", DARK, True)], [
        obj("Bar", [frac(0, 0, 1, 1), {"type": "Slider", "fillRect": "./Fill Area/Fill"}],
            [obj("Fill Area", [frac(0, 0, 1, 1)], [obj("Fill", [frac(0, 0, 1, 1), image("panel", "#8a4b2299", True)])])]),
        obj("Text", [frac(0, 0, 1, 1), text("", 26, INK, bold=True)]),
    ])
    control = {"type": "SettingControl", "key": key, "label": "./Label"}
    if key in HELPED:
        control["help"] = "./Help"
        label = [obj("Label", [frac(0.02, 0.5, 0.47, 1.0), text(key, 26, INK, "MiddleLeft")]),
                 obj("Help", [frac(0.02, 0.0, 0.47, 0.5), text("", 18, "#d9cdb4", "UpperLeft")])]
    else:
        label = [obj("Label", [frac(0.02, 0, 0.47, 1, ROW_HEIGHT), text(key, 26, INK, "MiddleLeft")])]
    return obj(n, [frac(0, bottom, 1, top),
                   {"type": "Stepper", "decreaseButton": "./" + n + "Down", "increaseButton": "./" + n + "Up",
                    "valueText": "./" + n + "Value/Text", "bar": "./" + n + "Value/Bar"},
                   control], label + [
        step("Down", "-", 0.48, 0.58),
        value,
        step("Up", "+", 0.88, 0.98),
    ])


def binding_row(action, index):
    top = 1 - index / BINDING_ROWS
    bottom = 1 - (index + 1) / BINDING_ROWS
    bind = lambda device, x0, x1: obj("Bind" + action + device, [frac(x0, 0, x1, 1, BINDING_HEIGHT),
                                                                  image("button_round", "#3d2a1e", True),
                                                                  {"type": "Button"}],
                                      [obj("Label", [frac(0, 0, 1, 1), text("", 24, INK, bold=True)])])
    return obj("Bind" + action, [frac(0, bottom, 1, top),
                                  {"type": "BindingControl", "action": action, "label": "./Label",
                                   "keyButton": "./Bind" + action + "Key", "padButton": "./Bind" + action + "Pad",
                                   "keyText": "./Bind" + action + "Key/Label", "padText": "./Bind" + action + "Pad/Label"}], [
        obj("Label", [frac(0.02, 0, 0.40, 1, BINDING_HEIGHT), text(action, 24, INK, "MiddleLeft")]),
        bind("Key", 0.42, 0.69),
        bind("Pad", 0.71, 0.98),
    ])


def control_pages(actions):
    per = BINDING_ROWS
    chunks = [actions[i:i + per] for i in range(0, len(actions), per)]
    if len(chunks[-1]) == per:
        chunks.append([])
    pages = []
    for n, chunk in enumerate(chunks):
        rows = [binding_row(a, i) for i, a in enumerate(chunk)]
        if n == len(chunks) - 1:
            i = len(chunk)
            rows.append(button("ResetControlsButton", "Default controls",
                               frac(0.42, 1 - (i + 1) / per, 0.98, 1 - i / per, BINDING_HEIGHT),
                               screen_click("ResetControls"), "#4a3220", 24))
        pages.append(("Controls" if n == 0 else "More", rows))
    return pages


def settings_panel(actions):
    page_rows = [(name, [row(k, i) for i, k in enumerate(keys)]) for name, keys in PAGES] + control_pages(actions)
    tabs = [button(name + "Tab", name, frac(i / len(page_rows) + 0.004, 0, (i + 1) / len(page_rows) - 0.004, 1),
                   screen_click("ShowPage", i), "#5a3a24", 19)
            for i, (name, _) in enumerate(page_rows)]
    pages = [obj(name + "Page", [frac(0, 0, 1, 1)], rows, active=(i == 0)) for i, (name, rows) in enumerate(page_rows)]
    # The top tenth stays clear: the banner strip lies there.
    dialog = obj("Dialog", [frac(0.04, 0.03, 0.96, 0.90), image("panel", PANEL, True)], [
        obj("Title", [frac(0, 0.89, 1, 0.99), text("Settings", 44, GOLD, bold=True)]),
        obj("Tabs", [frac(0.02, 0.79, 0.98, 0.88)], tabs),
        obj("Pages", [frac(0.02, 0.14, 0.98, 0.77)], pages),
        button("SettingsBackButton", "Back", frac(0.02, 0.02, 0.26, 0.12), screen_click("Close"), WOOD, 30),
        obj("Message", [frac(0.27, 0.02, 0.73, 0.12), text("", 24, GOLD)]),
        button("SettingsResetButton", "Defaults", frac(0.74, 0.02, 0.98, 0.12), screen_click("ResetAll"), "#4a3220", 26),
    ])
    return {"name": "SettingsPanel",
            "comment": "Generated by tools/settingsgen/make_settings.py; edit the script, not this file.",
            "components": [frac(0, 0, 1, 1), image(None, "#000000aa"),
                           {"type": "SettingsScreen", "pages": "./Dialog/Pages", "tabs": "./Dialog/Tabs",
                            "message": "./Dialog/Message"}],
            "children": [dialog]}


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "data", "templates", "SettingsPanel.json")
    with open(out, "w") as f:
        json.dump(settings_panel(rebindable_actions(root)), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))
