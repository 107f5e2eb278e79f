#!/usr/bin/env python3
"""Converts level files of version 1 to version 2 (the hand-written form:
one "level" block, one "picture" block, canvas units everywhere) and lays
them out as stored files.

  scripts/level_v2.py                  converts every Levels/Level<N>.json of version 1
  scripts/level_v2.py Level31 Level32  converts the ones named
  scripts/level_v2.py --dry-run ...    prints the converted files instead

Spanish questions of the converted levels move from Strings.txt into the
level files. A file that cannot be converted safely is left as it is, with
one line saying why. docs/levels.md describes the format."""

import copy
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonlayout  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "Assets", "Resources")
LEVELS = os.path.join(RESOURCES, "Levels")
STRINGS = os.path.join(RESOURCES, "Strings.txt")
CANVAS_PER_WORLD = 128

# controller type -> (kind, its default template, stored LevelType name)
KINDS = {
    "DrawLevelController": ("draw", "Templates/DrawLevel", "Draw"),
    "EraseLevelController": ("erase", "Templates/EraseLevel", "Erase"),
    "MoveLevelController": ("move", "Templates/MoveRiddle", "Move"),
    "MultiMoveLevelController": ("multi-move", "Templates/MoveRiddle", "Move"),
    "MoveMultiSortLevelController": ("multi-sort", "Templates/MoveRiddle", "Move"),
}
WORLD_KINDS = {"draw", "erase"}
DEFAULT_PASS_RADIUS = 0.18

WORLD_LENGTHS = {
    "SpriteRenderer": ["size"],
    "MaskedImage": ["size"],
    "LineRenderer": ["width", "positions"],
    "BoxCollider2D": ["size", "offset"],
    "CircleCollider2D": ["radius", "offset"],
    "EdgeCollider2D": ["points", "edgeRadius"],
    "PolygonCollider2D": ["points"],
    "MapTool": ["pathWidth", "routes"],
    "DrawRoutes": ["routes", "wrong"],
}


class Skip(Exception):
    """The file holds something this tool does not know how to write in version 2."""


def canvas(v):
    """World units (numbers, nested lists) as canvas units, kept short."""
    if isinstance(v, list):
        return [canvas(e) for e in v]
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        raise Skip(f"expected a number, got {v!r}")
    # Whole canvas units: what a designer writes (world values were canvas
    # values divided by 128, so this gives most of them back exactly).
    return int(round(v * CANVAS_PER_WORLD))


def strokes(v):
    return [[canvas(p) for p in s] for s in v]


def component_to_canvas(c):
    if c.get("type") == "CharacterAnimation":
        for clip in c.get("animations", []):
            for track in clip.get("tracks", []):
                if track.get("property") == "position":
                    track["keys"] = [[k[0]] + [canvas(n) for n in k[1:3]] + k[3:] for k in track["keys"]]
        return
    for field in WORLD_LENGTHS.get(c.get("type"), []):
        if field in c:
            c[field] = canvas(c[field])


def compact_animations(comps):
    """A plain CharacterAnimation among comps as the object's "animations"
    ({clip: {"duration", "tracks": [[target, property, keys(, ease)]]}}), or None."""
    for i, c in enumerate(comps):
        if c.get("type") != "CharacterAnimation":
            continue
        if set(c) - {"type", "animations"}:
            return None
        clips = {}
        for clip in c.get("animations", []):
            if set(clip) - {"name", "duration", "tracks"} or clip.get("name") in clips:
                return None
            tracks = []
            for t in clip.get("tracks", []):
                if set(t) - {"target", "property", "keys", "ease"} or not {"target", "property", "keys"} <= set(t):
                    return None
                tracks.append([t["target"], t["property"], t["keys"]] + ([t["ease"]] if "ease" in t else []))
            last = max((k[0] for t in tracks for k in t[2]), default=None)
            if "duration" in clip and last is not None and abs(clip["duration"] - last) < 1e-9:
                clips[clip["name"]] = tracks  # it lasts until its last key
            else:
                body = {}
                if "duration" in clip:
                    body["duration"] = clip["duration"]
                body["tracks"] = tracks
                clips[clip["name"]] = body
        del comps[i]
        return clips
    return None


def ordered_node(node, compact):
    """The node's keys in the order a designer reads them."""
    out = {"name": node["name"]}
    for key in ("at", "size", "sprite", "color", "rotation"):
        if key in compact:
            out[key] = compact[key]
    for key in ("item", "target", "box"):
        if key in compact:
            out[key] = compact[key]
    for key, value in node.items():
        if key not in out and key not in ("components", "children"):
            out[key] = value
    if node.get("components"):
        out["components"] = node["components"]
    if "animations" in compact:
        out["animations"] = compact["animations"]
    if node.get("children"):
        out["children"] = node["children"]
    return out


def compact_node(node, world):
    """A version-1 picture object in the compact version-2 form."""
    node = dict(node)
    compact = {}
    for key in ("item", "target", "box"):
        if key in node:
            compact[key] = node.pop(key)
    comps = [dict(c) for c in node.get("components", [])]
    if world:
        pose = dict(node.get("transform", {})) if "transform" in node else None
        if pose is not None:
            if "position" in pose:
                pos = pose["position"]
                if len(pos) == 3 and pos[2] != 0:
                    raise Skip(f"{node['name']}: a z position")
                pose["position"] = canvas(pos[:2])
            if set(pose) <= {"position"} and "position" in pose:
                compact["at"] = pose.pop("position")
            if pose:
                node["transform"] = pose
            else:
                node.pop("transform")
        if comps and comps[0].get("type") == "SpriteRenderer" and set(comps[0]) <= {"type", "sprite", "size", "color"} \
                and "sprite" in comps[0]:
            first = comps.pop(0)
            compact["sprite"] = first["sprite"]
            if "size" in first:
                compact["size"] = canvas(first["size"])
            if "color" in first:
                compact["color"] = first["color"]
        for c in comps:
            component_to_canvas(c)
    else:
        rect = node.get("rect")
        if rect is not None and set(rect) <= {"anchoredPosition", "sizeDelta", "rotation"}:
            for key, short in (("anchoredPosition", "at"), ("sizeDelta", "size"), ("rotation", "rotation")):
                if key in rect:
                    compact[short] = rect[key]
            node.pop("rect")
        for c in comps:
            if c.get("type") == "Image" and c.get("raycastTarget") is False:
                del c["raycastTarget"]
        if comps and comps[0].get("type") == "Image" and set(comps[0]) <= {"type", "sprite", "color"} \
                and "sprite" in comps[0] and ("size" in compact or "rect" not in node):
            first = comps.pop(0)
            compact["sprite"] = first["sprite"]
            if "color" in first:
                compact["color"] = first["color"]
    clips = compact_animations(comps)
    if clips is not None:
        compact["animations"] = clips
    if comps:
        node["components"] = comps
    else:
        node.pop("components", None)
    if "children" in node:
        node["children"] = [compact_node(ch, world) for ch in node["children"]]
    return ordered_node(node, compact)


def child(node, name):
    for ch in node.get("children", []):
        if ch.get("name") == name:
            return ch
    return None


def drop_child(node, name):
    node["children"] = [ch for ch in node.get("children", []) if ch.get("name") != name]
    if not node["children"]:
        del node["children"]


def only_keys(d, keys, what):
    extra = set(d) - set(keys)
    if extra:
        raise Skip(f"{what} has {sorted(extra)}")


# --- per kind ----------------------------------------------------------------

def take_draw(level, controller, picture, solution_comps):
    for key in ("minLength", "maxLength"):
        if key in controller:
            level[key] = canvas(controller.pop(key))
    routes = []
    hint = child(picture, "Hint")
    if hint is not None:
        line = child(hint, "Line")
        if line is not None:
            only_keys(line, ["name", "components"], "Hint/Line")
            (lr,) = line["components"]
            only_keys(lr, ["type", "positions"], "Hint/Line's LineRenderer")
            routes.append(strokes([lr["positions"]])[0])
            drop_child(hint, "Line")
        finger = child(hint, "Finger")
        if finger is not None:
            only_keys(finger, ["name", "transform"], "Hint/Finger")
            only_keys(finger["transform"], ["position"], "Hint/Finger's transform")
            level["finger"] = canvas(finger["transform"]["position"][:2])
            drop_child(hint, "Finger")
        if set(hint) == {"name"}:
            drop_child(picture, "Hint")
    path = child(picture, "Path")
    if path is not None:
        only_keys(path, ["name", "components"], "Path")
        (tool,) = path["components"]
        only_keys(tool, ["type", "pathWidth", "routes"], "Path's MapTool")
        if "pathWidth" in tool:
            level["pathWidth"] = canvas(tool["pathWidth"])
        routes += strokes(tool.get("routes", []))
        drop_child(picture, "Path")
    if routes:
        level["routes"] = routes
    for c in solution_comps.pop("DrawRoutes", []):
        only_keys(c, ["type", "routes", "wrong"], "DrawRoutes")
        # Its routes were strokes along the path's own routes, which the
        # checker now plays itself.
        if "wrong" in c:
            level["wrong"] = strokes(c["wrong"])


def take_erase_art(level, picture):
    """The cover and the hint's line and finger as level facts."""
    base = child(picture, "Base")
    cover = child(base, "Cover") if base else None
    if cover is not None and set(cover) <= {"name", "transform", "components"} and \
            set(cover.get("transform", {})) <= {"position"} and len(cover.get("components", [])) == 1:
        (image,) = cover["components"]
        if image.get("type") == "MaskedImage" and set(image) <= {"type", "sprite", "size"} and "sprite" in image:
            c = {"sprite": image["sprite"]}
            if "position" in cover.get("transform", {}):
                c["at"] = canvas(cover["transform"]["position"][:2])
            if "size" in image:
                c["size"] = canvas(image["size"])
            level["cover"] = c
            drop_child(base, "Cover")
            if set(base) == {"name"}:
                drop_child(picture, "Base")
    hint = child(picture, "Hint")
    if hint is None:
        return
    line = child(hint, "Line")
    if line is not None and set(line) == {"name", "components"} and len(line["components"]) == 1 and \
            set(line["components"][0]) == {"type", "positions"} and line["components"][0]["type"] == "LineRenderer":
        level["hintLine"] = canvas(line["components"][0]["positions"])
        drop_child(hint, "Line")
    finger = child(hint, "Finger")
    if finger is not None and set(finger) == {"name", "transform"} and set(finger["transform"]) == {"position"}:
        level["finger"] = canvas(finger["transform"]["position"][:2])
        drop_child(hint, "Finger")
    if set(hint) == {"name"}:
        drop_child(picture, "Hint")


def take_erase(level, controller, picture, template_picture):
    refs = controller.pop("Point", None)
    points = child(picture, "Points")
    if refs is None or points is None:
        if refs is not None:
            controller["Point"] = refs
        return
    names = [ch["name"] for ch in points.get("children", [])]
    if refs != ["#World/Picture/Points/" + n for n in names] or names != [f"Point{i}" for i in range(len(names))]:
        raise Skip("pass points not listed as Points/Point0..N in order")
    radii, at = set(), []
    tpoints = child(template_picture, "Points") or {}
    for ch in points["children"]:
        only_keys(ch, ["name", "layer", "transform", "components"], "a pass point")
        base = child(tpoints, ch["name"]) or {}
        layer = ch.get("layer", base.get("layer"))
        if layer != "PassPoint":
            raise Skip(f"{ch['name']} is not on the PassPoint layer")
        comps = ch.get("components") or base.get("components") or []
        if len(comps) != 1 or comps[0].get("type") != "CircleCollider2D":
            raise Skip(f"{ch['name']} is not one circle")
        radius = comps[0].get("radius")
        if radius is None:
            radius = (base.get("components") or [{}])[0].get("radius")
        radii.add(radius)
        at.append(canvas(ch["transform"]["position"][:2]))
    if len(radii) != 1:
        raise Skip("pass points of several radii")
    (radius,) = radii
    level["passPoints"] = at
    if abs(radius - DEFAULT_PASS_RADIUS) > 1e-9:
        level["passRadius"] = canvas(radius)
    drop_child(picture, "Points")


def take_find_items(level, controller, root):
    """Items of one sprite, named <Name>1..N, as one "find" block; other items
    stay picture objects, listed by the controller's FindItem."""
    try:
        _take_find_items(level, controller, root)
    except Skip:
        pass


def _take_find_items(level, controller, root):
    refs = controller.get("FindItem")
    pic = child(root, "Picture")
    items = child(pic, "Items") if pic else None
    if not refs or items is None:
        return
    kids = items.get("children", [])
    m = re.match(r"#Picture/Items/([A-Za-z]+)1$", refs[0])
    if not m:
        raise Skip("find items not named <Name>1..N")
    name = m.group(1)
    if refs != [f"#Picture/Items/{name}{i + 1}" for i in range(len(refs))] or \
            [k["name"] for k in kids] != [f"{name}{i + 1}" for i in range(len(refs))]:
        raise Skip("find items not listed in order as the picture holds them")
    sprite = radius = None
    sizes, places = [], []
    for k in kids:
        only_keys(k, ["name", "layer", "rect", "components"], "a find item")
        if k.get("layer") != "PassPoint":
            raise Skip("a find item off the PassPoint layer")
        only_keys(k["rect"], ["anchoredPosition", "sizeDelta", "rotation"], "a find item's rect")
        img, circle = k["components"]
        if img != {"type": "Image", "sprite": img.get("sprite"), "raycastTarget": False} or \
                set(circle) != {"type", "radius"} or circle["type"] != "CircleCollider2D":
            raise Skip("a find item is not an image and a circle")
        if sprite not in (None, img["sprite"]) or radius not in (None, circle["radius"]):
            raise Skip("find items of several sprites or radii")
        sprite, radius = img["sprite"], circle["radius"]
        sizes.append(k["rect"]["sizeDelta"])
        places.append((k["rect"]["anchoredPosition"], k["rect"].get("rotation"), k["rect"]["sizeDelta"]))
    size = max(sizes, key=sizes.count)
    at = []
    for pos, rot, s in places:
        p = list(pos)
        if rot is not None or s != size:
            p.append(rot if rot is not None else 0)
        if s != size:
            p.append(s)
        at.append(p)
    level["find"] = {"name": name, "sprite": sprite, "size": size, "radius": radius, "at": at}
    del controller["FindItem"]
    drop_child(pic, "Items")


def mark_move_objects(node, path, items):
    """Turns move items and targets among the picture's objects into
    "item" / "target" objects, collecting the items' paths in order."""
    comps = node.get("components", [])
    ref = path + node["name"]
    if len(comps) >= 2 and comps[-1].get("type") in ("LevelMoveItemController", "LevelMovePointController") \
            and comps[-2].get("type") == "BoxCollider2D" and set(comps[-2]) <= {"type", "size"}:
        ctl, box = comps[-1], comps[-2]
        is_item = ctl["type"] == "LevelMoveItemController"
        layer = "MoveItem" if is_item else "PassBox"
        if node.get("layer") == layer and "size" in box:
            node = dict(node)
            node["components"] = comps[:-2]
            del node["layer"]
            if is_item:
                fields = {k: v for k, v in ctl.items() if k != "type"}
                node["item"] = fields if fields else True
                items.append("#" + ref)
            else:
                only_keys(ctl, ["type", "id"], "a move target")
                node["target"] = ctl.get("id", 0)
            size = node.get("rect", {}).get("sizeDelta")
            if box["size"] != size:
                node["box"] = box["size"]
    if "children" in node:
        node = dict(node)
        node["children"] = [mark_move_objects(ch, ref + "/", items) for ch in node["children"]]
    return node


# --- the file ----------------------------------------------------------------

def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def template(name):
    return load_json(os.path.join(RESOURCES, name + ".json"))


def template_picture(base):
    """World/Picture of a template and its bases, merged by child name (enough
    for what the conversion reads from it)."""
    chain = []
    while base:
        t = template(base)
        chain.append(t)
        base = t.get("base")
    merged = {"name": "Picture", "children": []}
    for t in reversed(chain):
        world = child(t, "World")
        pic = child(world, "Picture") if world else None
        for ch in (pic or {}).get("children", []):
            old = child(merged, ch["name"])
            if old is None:
                merged["children"].append(copy.deepcopy(ch))
    return merged


def kind_of(d):
    comps = d.get("components", [])
    if not comps:
        raise Skip("no controller on the level root")
    ctl = comps[0]["type"]
    base = d.get("base")
    if ctl == "ScanLevelController":
        if base == "Templates/FindItemsLevel":
            return "find-items", base, "Scan"
        return "scan", "Templates/ScanPictureLevel", "Scan"
    if ctl not in KINDS:
        raise Skip(f"no kind for {ctl}")
    return KINDS[ctl]


def convert(d, number, spanish):
    if d.get("version") != 1:
        raise Skip("not of version 1")
    only_keys(d, ["version", "base", "name", "components", "children"], "the level root")
    kind, default_base, level_type = kind_of(d)
    world = kind in WORLD_KINDS
    out = {"version": 2}
    if d.get("base") != default_base:
        out["base"] = d.get("base", "")
    if d.get("name") != f"Level{number}":
        out["name"] = d.get("name")
    comps = copy.deepcopy(d["components"])
    controller = comps.pop(0)
    del controller["type"]
    if controller.get("levelType", level_type) != level_type:
        raise Skip(f"levelType {controller['levelType']} for a {kind} level")
    controller.pop("levelType", None)
    level = {"kind": kind}
    question = {"en": controller.pop("levelComment", "")}
    if spanish:
        question["es"] = spanish
    level["question"] = question
    for flag in ("tutorial", "hintLesson"):
        if controller.pop(flag, False):
            level[flag] = True

    by_type = {}
    rest = []
    for c in comps:
        if c["type"] in ("LevelSolution", "DrawRoutes"):
            by_type.setdefault(c["type"], []).append(c)
        else:
            rest.append(c)
    children = copy.deepcopy(d.get("children", []))
    if world:
        worlds = [ch for ch in children if ch["name"] == "World"]
        if len(worlds) != 1:
            raise Skip("no single World")
        w = worlds[0]
        only_keys(w, ["name", "children"], "World")
        if [ch["name"] for ch in w.get("children", [])] != ["Picture"]:
            raise Skip("World holds more than Picture")
        pic = w["children"][0]
        only_keys(pic, ["name", "children"], "World/Picture")
        others = [ch for ch in children if ch["name"] != "World"]
    else:
        pic = {"name": "", "children": children}
        others = []

    if kind == "draw":
        take_draw(level, controller, pic, by_type)
    elif kind == "erase":
        take_erase(level, controller, pic, template_picture(d.get("base")))
        take_erase_art(level, pic)
    elif kind == "find-items":
        take_find_items(level, controller, pic)
    if kind in ("move", "multi-move", "multi-sort"):
        items = []
        pic["children"] = [mark_move_objects(ch, "", items) for ch in pic.get("children", [])]
        if controller.get("MoveItem") == items:
            del controller["MoveItem"]
        move_items = controller.get("MoveItem", items)
        # What the move kinds assume when a level leaves it out.
        if controller.get("Anim") == "#Character":
            del controller["Anim"]
        if controller.get("Hint") == "#Hint" and any(ch.get("name") == "Hint" for ch in pic.get("children", [])):
            del controller["Hint"]
        if "WinPos" in controller:
            if controller.get("CheatWinPos") == controller["WinPos"]:
                del controller["CheatWinPos"]
            if move_items and controller.get("CheatWinItem") == move_items[0]:
                del controller["CheatWinItem"]

    for key, value in controller.items():
        level[key] = value
    for c in by_type.pop("LevelSolution", []):
        only_keys(c, ["type", "solution", "rest", "wrong", "wrongRest"], "LevelSolution")
        for key in ("solution", "rest", "wrong", "wrongRest"):
            if key in c:
                if key in level:
                    raise Skip(f"{key} stated twice")
                level[key] = strokes(c[key]) if key in ("solution", "wrong") else c[key]
    if by_type:
        raise Skip(f"unread components {sorted(by_type)}")
    # Payoff objects and reactions are facts of the level block.
    for c in list(rest):
        if c["type"] == "LevelPayoff" and set(c) == {"type", "objects"}:
            level["payoff"] = c["objects"]
            rest.remove(c)
        elif c["type"] == "LevelReactions" and set(c) == {"type", "reactions"}:
            reactions = copy.deepcopy(c["reactions"])
            for r in reactions:
                if isinstance(r.get("text"), list) and all(set(t) == {"language", "text"} for t in r["text"]):
                    r["text"] = {t["language"]: t["text"] for t in r["text"]}
            level["reactions"] = reactions
            rest.remove(c)
    out["level"] = level
    out["picture"] = [compact_node(ch, world) for ch in pic.get("children", [])]
    if others:
        out["children"] = others
    if rest:
        out["components"] = rest
    return out


# --- Strings.txt ---------------------------------------------------------------

def spanish_questions():
    table = load_json(STRINGS)
    return table.get("es", {})


def drop_questions(numbers):
    """Takes the Spanish questions of `numbers` out of Strings.txt, line by
    line, so the rest of the file keeps its layout."""
    with open(STRINGS, encoding="utf-8") as f:
        lines = f.read().split("\n")
    keys = {f'"level.{n}.question"' for n in numbers}
    kept = [line for line in lines if line.strip().split(":", 1)[0] not in keys]
    # A line that closes an object must not follow one ending in a comma.
    for i in range(1, len(kept)):
        if kept[i].strip().startswith("}") and kept[i - 1].rstrip().endswith(","):
            kept[i - 1] = kept[i - 1].rstrip()[:-1]
    text = "\n".join(kept)
    json.loads(text)  # still a valid table
    with open(STRINGS, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    dry = "--dry-run" in argv
    names = [a for a in argv if a != "--dry-run"]
    if not names:
        names = sorted((f[:-5] for f in os.listdir(LEVELS) if re.fullmatch(r"Level\d+\.json", f)),
                       key=lambda s: int(s[5:]))
    es = spanish_questions()
    converted, status = [], 0
    for name in names:
        m = re.fullmatch(r"Level(\d+)", name)
        if not m:
            print(f"level_v2: {name}: expected a name such as Level7")
            status = 1
            continue
        number = int(m.group(1))
        path = os.path.join(LEVELS, name + ".json")
        d = load_json(path)
        if d.get("version") == 2:
            continue
        try:
            out = convert(d, number, es.get(f"level.{number}.question"))
        except (Skip, KeyError, ValueError, TypeError) as e:
            print(f"level_v2: {name}: left in version 1: {e}")
            status = 1
            continue
        text = jsonlayout.dumps(out)
        if dry:
            sys.stdout.write(text)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        converted.append(number)
        print(f"level_v2: {name}: version 2, {text.count(chr(10))} lines")
    # The Spanish question of every level of version 2 lives in its file.
    in_files = []
    for f in os.listdir(LEVELS):
        m = re.fullmatch(r"Level(\d+)\.json", f)
        if m:
            d = load_json(os.path.join(LEVELS, f))
            if d.get("version") == 2 and "es" in d.get("level", {}).get("question", {}):
                in_files.append(int(m.group(1)))
    if not dry and any(f"level.{n}.question" in es for n in in_files):
        drop_questions(in_files)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
