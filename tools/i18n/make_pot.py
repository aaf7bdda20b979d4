#!/usr/bin/env python3
"""Writes po/keepblade.pot, the catalogue of every English text a player reads, and merges it into
each po/<language>.po (msgmerge), so translators see what is new.

References name files, not lines, so that an edit elsewhere in a file leaves the catalogue as it is.
Texts come from the C++ sources (the literals of kb::tr, kb::trn and kb::trLater) and from the
data: Text components and level hints of scenes and templates, the title cards, the labels of the bindings' buttons and axes. Data
texts that are not words are left out: numbers, signs, the game's name, and the placeholders the
code replaces at start (CamelCase names, lower-case keys).
Run from anywhere: python3 tools/i18n/make_pot.py        (--check: exit 1 when the .pot is stale)
"""
import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOT_WORDS = {"KEEPBLADE"}
LITERAL = r'"(?:[^"\\]|\\.)*"'
CALL = re.compile(r'\b(trLater|trn|tr)\(\s*((?:' + LITERAL + r'\s*)+)(?:,\s*((?:' + LITERAL + r'\s*)+))?[,)]')


def unquote(literals):
    parts = re.findall(LITERAL, literals)
    return "".join(bytes(p[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for p in parts)


def is_word(s):
    if not s or s in NOT_WORDS or not re.search(r"[A-Za-z]", s):
        return False
    if re.fullmatch(r"x\d+", s):
        return False
    if re.fullmatch(r"[a-z_]+", s) or re.fullmatch(r"[A-Z][a-z]+([A-Z][a-z]+)+", s):
        return False  # a placeholder the code replaces
    return True


def from_sources(entries):
    for path in sorted(glob.glob(os.path.join(ROOT, "src", "**", "*.cpp"), recursive=True) +
                       glob.glob(os.path.join(ROOT, "src", "**", "*.h"), recursive=True)):
        rel = os.path.relpath(path, ROOT)
        if rel.startswith("src/engine/core/translation."):
            continue
        text = open(path, encoding="utf-8").read()
        for m in CALL.finditer(text):
            one = unquote(m.group(2))
            many = unquote(m.group(3)) if m.group(1) == "trn" and m.group(3) else None
            add(entries, one, many, rel)


def walk(node, found):
    if isinstance(node, dict):
        if node.get("type") in ("Text", "LevelHint") and isinstance(node.get("text"), str):
            found.append(node["text"])
        for v in node.values():
            walk(v, found)
    elif isinstance(node, list):
        for v in node:
            walk(v, found)


def from_data(entries):
    files = sorted(glob.glob(os.path.join(ROOT, "data", "scenes", "*.json")) +
                   glob.glob(os.path.join(ROOT, "data", "templates", "*.json")))
    for path in files:
        found = []
        walk(json.load(open(path, encoding="utf-8")), found)
        for s in found:
            if is_word(s):
                add(entries, s, None, os.path.relpath(path, ROOT))
    for path in sorted(glob.glob(os.path.join(ROOT, "data", "video", "*.json"))):
        for card in json.load(open(path, encoding="utf-8")).get("cards", []):
            if is_word(card.get("text", "")):
                add(entries, card["text"], None, os.path.relpath(path, ROOT))
    bindings = os.path.join(ROOT, "data", "input", "bindings.json")
    doc = json.load(open(bindings, encoding="utf-8"))
    for b in list(doc.get("buttons", {}).values()) + [doc.get("back", {})] + list(doc.get("axes", {}).values()):
        for key in ("label", "positiveLabel", "negativeLabel"):
            if isinstance(b, dict) and b.get(key):
                add(entries, b[key], None, os.path.relpath(bindings, ROOT))


def add(entries, msgid, plural, where):
    if not msgid:
        return
    e = entries.setdefault(msgid, {"plural": plural, "refs": []})
    if plural and not e["plural"]:
        e["plural"] = plural
    if where not in e["refs"]:
        e["refs"].append(where)


def po_string(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" not in s:
        return '"' + s + '"'
    lines = s.split("\n")
    out = '""'
    for i, l in enumerate(lines):
        piece = l + ("\\n" if i + 1 < len(lines) else "")
        if piece:
            out += '\n"' + piece + '"'
    return out


def render(entries):
    out = ['# The English texts of Keepblade, for translators. Written by tools/i18n/make_pot.py.',
           'msgid ""', 'msgstr ""',
           '"Project-Id-Version: keepblade\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"', '']
    for msgid, e in entries.items():
        out.append("#: " + " ".join(e["refs"]))
        out.append("msgid " + po_string(msgid))
        if e["plural"]:
            out.append("msgid_plural " + po_string(e["plural"]))
            out.append('msgstr[0] ""')
            out.append('msgstr[1] ""')
        else:
            out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


def main():
    entries = {}
    from_sources(entries)
    from_data(entries)
    text = render(entries)
    pot = os.path.join(ROOT, "po", "keepblade.pot")
    if "--check" in sys.argv:
        current = open(pot, encoding="utf-8").read() if os.path.exists(pot) else ""
        if current != text:
            print(f"{pot} is stale: run python3 tools/i18n/make_pot.py", file=sys.stderr)
            return 1
        return 0
    with open(pot, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {pot}: {len(entries)} texts")
    linguas = [l.strip() for l in open(os.path.join(ROOT, "po", "LINGUAS")) if re.fullmatch(r"[A-Za-z_]+", l.strip())]
    for lang in linguas:
        po = os.path.join(ROOT, "po", lang + ".po")
        if os.path.exists(po):
            subprocess.run(["msgmerge", "--quiet", "--update", "--no-fuzzy-matching", "--backup=none", po, pot],
                           check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
