"""The screens: one builder per window from its screen table.

Reads one screen table per window (ui_screens/*.tsv: the widgets in
creation order with their parent, class, place, model, settings, look and
actions, and for a key row its labels) and writes one builder per window
that creates each widget, gives it its status bit, tag, name, look, help id,
its actions and settings, and adds it to its parent once its children are
in. A key row is one row of keys of a keyboard page: its labels become keys
of 70 x 70 from x = 85 + 70 c at y = 70 r, each with the family member of
its label as look; the key's label, read back from its normal look, gives
its key model and its add-text action.

A screen table's look cell names a look of the looks tables or is an
inline look in the state notation; a row of class look names an inline
look for the window's later rows. Equal inline looks of a window become one
face array, applied by applyFaces. A widget that wears a face of its own
(the bake's, see screen_faces.py) names it "<picture>@<window>.<widget>".
"""
import os
import re

from screen_looks import (INLINE_LOOK, LookError, MEMBER_LABEL, c_face, c_label, cpp_bool, face_key, generated_include,
                          inline_look, label_text, look_ident, look_of)
from tsvtable import TableError, c_string, read_tsv, write_if_changed


SCREEN_COLUMNS = ["widget", "parent", "class", "place", "status", "help", "model", "settings", "look", "actions",
                  "source"]
# Optional: the labels of a key row, apart by spaces.
SCREEN_OPTIONAL = ["labels"]
# A key row: keys of 70 x 70 from the column's x = 85 + 70 c in the row's
# y = 70 r; at most nine to a row.
KEY_SIZE, KEY_LEFT, KEY_COLUMNS, KEY_ROWS = 70, 85, 9, 4
# Widget classes: the framework class and whether its model is a value model.
CLASSES = {
    "panel": ("UIF::CUIFPanel", False), "action": ("UIF::CUIFActionButton", False),
    "value": ("UIF::CUIFValueButton", True), "deck": ("UIF::CUIFCardDeck", True),
    "list": ("UIF::CUIFList", True), "bargraph": ("UIF::CUIFBarGraph", True),
    "html": ("UIF::CUIFHTMLPanel", False), "keys": ("UIF::CUIFActionButton", False),
}
# A popup card: shown over the card beneath it.
CLASSES["popup"] = ("UIF::CUIFPopupPanel", False)
# A grid panel lays its visible children out (columns=, cells=WxH, margins=
# left,right,top,bottom; a child's weight= is its tag, the share of its row).
CLASSES["grid"] = ("UIF::CUIFGridPanel", False)
# A scroller: content the user drags up and down inside its parent, the
# viewport; it scrolls once it is taller than that.
CLASSES["scroller"] = ("UIF::CUIFScrollablePanel", False)
BINDING_KINDS = ("value", "presentation", "action", "position")
EVENTS = {"click": "addActionCB", "show": "addShowCB", "hide": "addHideCB", "down": "addPointerDownAction",
          "up": "addPointerUpAction", "touchdown": "addPointerDownCB", "touchup": "addPointerUpCB",
          "touchmove": "addPointerMoveCB"}
# gesture:<binding>: the widget's gesture callback, a binding of the kind
# gesture (the binder's getBoundGestureAction).
BINDING_KINDS += ("gesture",)
EVENTS["gesture"] = "addGestureCB"
# touchdown/touchup/touchmove: a position binding, called with the pointer.
POSITION_EVENTS = ("touchdown", "touchup", "touchmove")
CLICKABLES = ("action", "value")
# Help ids: w or W and four digits, or t and three digits.
HELP_ID = r"[wW]\d{4}|t\d{3}"
# Settings: name -> (classes that take it or None for all, takes a value).
# card: a card of the deck above (its tag when the deck selects by tag);
# cardrange: the deck's maximum is its minimum plus its cards less one;
# back/forward of a deck: its previous and next buttons, a pair a card;
# left/top/gap/rowgap/clonefirst: a list's margins, column and row gaps and
# template item;
# row/column/nomodel: a key row's place and keys without a key model;
# label: the member of a family look the widget shows.
SETTINGS = {
    "tag": (None, "int"), "id": (None, "int"), "name": (None, "text"),
    "select": (("deck",), "int"), "range": (("deck",), "int"),
    "step": (("value",), "num"), "wrap": (("value",), "bool"), "fixed": (("value",), "num"),
    "mode": (("value",), "int"), "repeat": (CLICKABLES, None), "noframe": (CLICKABLES, None),
    "styleword0": (CLICKABLES, None), "scroll": (("list",), "int"), "item": (CLICKABLES, None),
    "page": (("html",), "text"), "interactive": (("bargraph",), None), "bitmapfill": (("bargraph",), None),
    "showdefault": (("bargraph",), None), "linked": (("bargraph",), "int"),
    "back": (("list", "html", "deck"), "widget"), "forward": (("list", "html", "deck"), "widget"),
    "card": (None, None), "cardrange": (("deck",), None), "left": (("list",), "int"), "top": (("list",), "int"),
    "gap": (("list",), "int"), "rowgap": (("list",), "int"), "clonefirst": (("list",), None), "row": (("keys",), "int"),
    "column": (("keys",), "int"), "nomodel": (("keys",), None), "label": (None, "text"),
    "retag": (None, None), "advance": (("deck",), "int"), "advancenowrap": (("deck",), "int"),
    "style": (None, "word"), "press": (CLICKABLES, "int"), "option": (CLICKABLES + ("list",), "int"),
    "enabled": (CLICKABLES, "text"),
}
# view: the widget draws that stitch view of the window's view table (its
# widget name is the view's).
SETTINGS["view"] = (None, "text")
SETTINGS.update({"columns": (("grid",), "int"), "cells": (("grid",), "text"), "margins": (("grid",), "text"),
                 "weight": (None, "num")})
# style: the kit style word (0x... or decimal); press: the press mode (0
# plain, 1 auto-repeat, 2 long press); option: an option bit of a clickable
# or a list; enabled: the enabled model (a binding or param:N).
# A list's own model may take a range too (one value per item button).
SETTINGS["range"] = (("deck", "list"), "int")
# selfclick=ms: a clickable clicks itself once so long after it shows; its
# hiding stops the timer, and the widget's end cancels it (framework).
# leaving=<deck>: no self-click while that deck's fader model slides the
# card out (the screen is being left). unstatus: the full-screen status bit
# cleared again after the look.
SETTINGS["selfclick"] = (CLICKABLES, "int")
# timed=ms,<action binding>: each show of the widget runs the binding's
# action once so long after it (period 0); its hiding stops the timer, and
# the widget's end cancels it.
SETTINGS["timed"] = (None, "text")
SETTINGS["leaving"] = (CLICKABLES, "widget")
SETTINGS["unstatus"] = (None, None)
# notouch: a panel that only draws over others (a frame over a strip of
# buttons) takes no touches; what lies behind it and its children do.
SETTINGS["notouch"] = (("panel",), None)
# seethrough: a panel laid over the screen on which the user picks what lies
# below it; the bake paints its picture clear (the bake's alone).
SETTINGS["seethrough"] = (("panel",), None)
# retag: a card that repeats an earlier card's tag on purpose (the later one
# is the "else last" card of a deck in mode 2); advance/advancenowrap: the
# deck turns its cards every so many ticks, with or without wrapping.
# items=N on a row: N rows, i = 0 ... N - 1, each named <widget>_<i>, its
# place's x and y written a+bi, and "{i}" in its cells standing for i.
# scrollable: a grid keeps its cells in a scrollable panel (its buttons act
# on release, a vertical drag scrolls); barrange: a bar graph's display
# range (minimum,maximum); fromdefault: its bar runs from the default value.
SETTINGS.update({"scrollable": (("grid",), None), "barrange": (("bargraph",), "text"),
                 "fromdefault": (("bargraph",), None)})
# toggle=N: a fader deck's exit value, the value that choosing the shown
# card again selects.
SETTINGS["toggle"] = (("deck",), "num")
# clipped: the widget reaches past the screen's edge on purpose, its parent
# showing the part inside.
SETTINGS["clipped"] = (None, None)
ITEMS = re.compile(r"(?:^|;)\s*items=(\d+)\s*(?:;|$)")
FULL_SCREEN_STATUS = 0x8000
# A window of several files starts at its frame; an include row stands for
# the rows of another file of the window.
FRAME_FILE = "frame.tsv"
INCLUDE = "include"
# A look row names an inline look of the window for its later rows.
LOOK_ROW = "look"
# A deck and a deck's card may reach this far past the screen's right edge
# (the service information deck and its screens are 803 wide).
CARD_OVERHANG = 3


class ScreenError(Exception):
    pass


def window_name(path):
    base = path.replace("\\", "/").rsplit("/", 1)[-1]
    name = base[:-4] if base.endswith(".tsv") else base
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", name):
        raise ScreenError(f"{path}: window name {name!r} is no C++ name")
    return name


def place(cell, where, laid_out=False, bounds=(800, 480)):
    # Negative offsets stand a widget over its parent's edge; a grid's item
    # is placed by its grid, its own place only orders it.
    m = re.fullmatch(r"(-?\d+),(-?\d+) (\d+)x(\d+)", cell)
    if not m:
        raise ScreenError(f"{where}: place {cell!r} is not x,y wxh")
    x, y, w, h = (int(g) for g in m.groups())
    if w == 0 or h == 0 or (not laid_out and (x + w > bounds[0] or y + h > bounds[1])):
        raise ScreenError(f"{where}: place {cell!r} is empty or leaves the {bounds[0]} x {bounds[1]} screen")
    return (x, y, w, h)


def number(text, where, kind):
    pattern = r"-?\d+" if kind == "int" else r"-?\d+(\.\d+)?"
    if not re.fullmatch(pattern, text):
        raise ScreenError(f"{where}: {text!r} is no {'whole ' if kind == 'int' else ''}number")
    return text


def read_settings(cell, klass, where):
    out = {}
    if cell == "-":
        return out
    for item in cell.split(";"):
        key, _, value = item.strip().partition("=")
        if key not in SETTINGS:
            raise ScreenError(f"{where}: unknown setting {key!r}")
        classes, kind = SETTINGS[key]
        if classes is not None and klass not in classes:
            raise ScreenError(f"{where}: setting {key!r} is not one of a {klass}")
        if kind is None:
            if value:
                raise ScreenError(f"{where}: setting {key!r} takes no value")
            value = True
        elif kind in ("int", "num"):
            value = number(value, where, kind)
        elif kind == "word":
            if not re.fullmatch(r"0x[0-9A-Fa-f]{1,4}|\d+", value) or int(value, 0) > 0xFFFF:
                raise ScreenError(f"{where}: setting {key!r} is no 16-bit word")
        elif kind == "bool":
            if value not in ("0", "1"):
                raise ScreenError(f"{where}: setting {key!r} is 0 or 1")
        elif not value:
            raise ScreenError(f"{where}: setting {key!r} needs a value")
        out[key] = value
    return out


def read_screen(path, looks, faces=(), members=()):
    """(window, bindings {name: kind} in order, widgets in creation order);
    raises ScreenError with the table's line. A key row becomes its keys."""
    name = window_name(path.rstrip("/\\"))
    if os.path.isdir(path):
        # A window of several files: its frame, which includes the others.
        path = os.path.join(path, FRAME_FILE)
    bindings = {}
    binding_rows = {}
    widgets = []
    by_name = {}
    bounds = (800, 480)
    # The prologue: models made right after the root, and the stitch views.
    shared, views = [], None
    # The window's inline looks: those a look row names, and the distinct
    # face lists the widgets take (equal looks one list).
    named_looks, inline_faces, inline_sizes = {}, [], []
    for number_, row, base, where in expand_items(table_rows(path, []), path):
        if row["class"] == "binding":
            if row["model"] not in BINDING_KINDS:
                raise ScreenError(f"{where}: binding {row['widget']!r} is none of {', '.join(BINDING_KINDS)}")
            if binding_rows.get(row["widget"]) == where:
                # A file included more than once declares its bindings once.
                continue
            if not re.fullmatch(r"[a-z][A-Za-z0-9]*", row["widget"]) or row["widget"] in bindings:
                raise ScreenError(f"{where}: binding name {row['widget']!r} is no name or given twice")
            bindings[row["widget"]] = row["model"]
            binding_rows[row["widget"]] = where
            shared_model(row, shared, where)
            continue
        if row["class"] == VIEWS:
            views = read_view_row(row, widgets, views, where)
            continue
        if row["class"] == LOOK_ROW:
            read_look_row(row, looks, named_looks, where)
            continue
        widget = row["widget"]
        if not re.fullmatch(r"[a-z][A-Za-z0-9]*", base) or widget in by_name:
            raise ScreenError(f"{where}: widget name {widget!r} is no name or given twice")
        if row["class"] not in CLASSES:
            raise ScreenError(f"{where}: unknown widget class {row['class']!r}")
        parent = row["parent"]
        if widgets and parent not in by_name:
            raise ScreenError(f"{where}: parent {parent!r} is no widget above")
        if not widgets and parent != "-":
            raise ScreenError(f"{where}: the first widget is the root and has no parent")
        holders = ("panel", "deck", "list", "value", "action", "grid", "popup", "scroller")
        if parent != "-" and by_name[parent]["class"] not in holders:
            raise ScreenError(f"{where}: a {by_name[parent]['class']} holds no widgets")
        help_id = row["help"]
        if help_id != "-" and not re.fullmatch(HELP_ID, help_id):
            raise ScreenError(f"{where}: help id {help_id!r} is neither w or W and four digits nor t and three digits")
        if row["status"] not in ("status", "-"):
            raise ScreenError(f"{where}: status is status or -")
        look = look_of(row["look"], looks)
        inline = screen_look(look, looks, named_looks, where)
        if inline is not None and row["class"] == "keys":
            raise ScreenError(f"{where}: a key row takes a look of the looks tables, not an inline look")
        model = read_model(row["model"], row["class"], bindings, by_name, where)
        settings = read_settings(row["settings"], row["class"], where)
        if "enabled" in settings:
            settings["enabled"] = read_model(settings["enabled"], "action", bindings, by_name, where)
        check_bar_range(settings, where)
        if "toggle" in settings and model != ("fader",):
            raise ScreenError(f"{where}: toggle= needs the deck's fader model")
        if CLASSES[row["class"]][1] and model is None:
            raise ScreenError(f"{where}: a {row['class']} needs its value model")
        parent_class = by_name[parent]["class"] if parent in by_name else None
        if "card" in settings and parent_class != "deck":
            raise ScreenError(f"{where}: a card under a non-deck ({parent!r})")
        if "item" in settings and parent_class != "list":
            raise ScreenError(f"{where}: an item under a non-list ({parent!r})")
        if "leaving" in settings and ("selfclick" not in settings or settings["leaving"] not in by_name
                                      or by_name[settings["leaving"]]["class"] != "deck"):
            raise ScreenError(f"{where}: leaving={settings['leaving']!r} names no deck above or has no selfclick")
        actions = read_actions(row["actions"], row["class"], bindings, by_name, widget, where)
        check_grid_settings(settings, bindings, where)
        if row["class"] == "keys":
            keys = key_widgets(row, widget, parent, look, settings, help_id, actions, faces, members, where)
            for w in keys:
                w["line"] = number_
                w["unit"] = row.get(UNIT)
            widgets.extend(keys)
            by_name[widget] = {"name": widget, "class": "keys"}
            continue
        if row["labels"]:
            raise ScreenError(f"{where}: only a key row has labels")
        check_panel_settings(settings, bindings, where)
        if "timed" in settings:
            settings["timed"] = timed_setting(settings["timed"], bindings, where)
        label = settings.get("label")
        if label is not None and not any(m[0] == look and m[1] == label for m in members):
            raise ScreenError(f"{where}: label {label!r} is no member of {look}")
        if label is None and look != "-" and any(m[0] == look for m in members):
            raise ScreenError(f"{where}: the family {look} needs the label of its member")
        if not widgets:
            bounds = window_size(settings, where)
        elif "screen" in settings:
            raise ScreenError(f"{where}: screen= belongs to the root")
        w = {"name": widget, "parent": None if parent == "-" else parent, "class": row["class"],
             "place": place(row["place"], where, parent_class == "grid" or "clipped" in settings,
                            (bounds[0] + CARD_OVERHANG, bounds[1])
                            if "deck" in (parent_class, row["class"]) else bounds),
             "status": row["status"] == "status",
             "help": help_id,
             "model": model, "settings": settings, "look": look, "line": number_, "where": where,
             "actions": actions, "label": label, "unit": row.get(UNIT), "source": row["source"],
             "cells": {c: row[c] for c in ("actions", "model")}}
        if inline is not None:
            w["inline"] = share_inline(inline, inline_faces, inline_sizes, w["place"][2:])
        widgets.append(w)
        by_name[widget] = w
    for w in widgets:
        for key in ("back", "forward"):
            # A deck's pages may each hold their own pair.
            targets = w["settings"].get(key)
            for target in ([] if targets is None else targets.split(",") if w["class"] == "deck" else [targets]):
                if target not in by_name or by_name[target]["class"] not in CLICKABLES:
                    raise ScreenError(f"{w['where']}: {key} button {target!r} is no button of the window")
        if w["class"] == "deck" and w["settings"].get("select") in ("1", "2"):
            seen = {}
            for card in (c for c in widgets if c["parent"] == w["name"]):
                tag = card["settings"].get("tag")
                if tag is None:
                    raise ScreenError(f"{card['where']}: a card of the tag deck {w['name']!r} needs its tag")
                if tag in seen and "retag" not in card["settings"]:
                    raise ScreenError(f"{card['where']}: two cards of tag {tag} in the tag deck {w['name']!r}"
                                      f" (retag marks a repeat on purpose)")
                if tag not in seen and "retag" in card["settings"]:
                    raise ScreenError(f"{card['where']}: retag on a card whose tag {tag} no earlier card has")
                seen.setdefault(tag, card)
        elif "retag" in w["settings"] and (w["parent"] is None or by_name[w["parent"]]["class"] != "deck"):
            raise ScreenError(f"{w['where']}: retag on a widget that is no card of a tag deck")
    if not widgets:
        raise ScreenError(f"{path}: no widgets")
    check_late(widgets, by_name)
    check_prologue(widgets, shared, views)
    # Each inline look's faces sized for the largest widget that shows them.
    for faces_, (width, height) in zip(inline_faces, inline_sizes):
        for face in faces_:
            face["size"] = (width, height)
    widgets[0]["inline looks"] = inline_faces
    check_units(widgets, by_name)
    check_knob_pairs(widgets)
    return name, bindings, widgets


def read_look_row(row, looks, named_looks, where):
    """A look row: the name of an inline look of the window and its cell."""
    name = row["widget"]
    if not re.fullmatch(r"[a-z][A-Za-z0-9]*", name):
        raise ScreenError(f"{where}: look name {name!r} is no name")
    if name in named_looks or look_of(name, looks) in looks:
        raise ScreenError(f"{where}: look {name!r} named twice")
    others = [c for c in SCREEN_COLUMNS if c not in ("widget", "class", "look", "source") and row[c] != "-"]
    if others:
        raise ScreenError(f"{where}: a look row gives its name and look only, not {others[0]}")
    if not INLINE_LOOK.match(row["look"]):
        raise ScreenError(f"{where}: a look row's look is written s0 ... (the state notation)")
    named_looks[name] = screen_look(row["look"], looks, named_looks, where)


def screen_look(cell, looks, named_looks, where):
    """The faces of an inline look cell or of a look row's name; none for a
    look of the looks tables or -."""
    if cell == "-" or cell in looks:
        return None
    if cell in named_looks:
        return named_looks[cell]
    if not INLINE_LOOK.match(cell):
        raise ScreenError(f"{where}: unknown look {cell!r}")
    try:
        return inline_look(cell, where)
    except LookError as error:
        raise ScreenError(str(error))


def share_inline(faces, inline_faces, inline_sizes, size_):
    """The index of the window's face list equal to faces, added when new;
    the largest widget size that shows it kept."""
    key = [face_key(f) for f in faces]
    for i, other in enumerate(inline_faces):
        if [face_key(f) for f in other] == key:
            inline_sizes[i] = (max(inline_sizes[i][0], size_[0]), max(inline_sizes[i][1], size_[1]))
            return i
    inline_faces.append([dict(f) for f in faces])
    inline_sizes.append(tuple(size_))
    return len(inline_faces) - 1


def inline_name(window, i):
    return f"k{window[0].upper() + window[1:]}Look{i}"


def inline_lines(window, root):
    """The window's inline looks as face arrays."""
    out = []
    for i, faces in enumerate(root.get("inline looks", ())):
        body = "\n".join(f"    {c_face(f, -1)}," for f in faces)
        out.append(f"inline constexpr SFace {inline_name(window, i)}[] = {{\n{body}\n}};\n")
    return out


def check_grid_settings(settings, bindings, where):
    """The grid's cell size and margins."""
    if "cells" in settings and not re.fullmatch(r"-?\d+x-?\d+", settings["cells"]):
        raise ScreenError(f"{where}: cells {settings['cells']!r} is not width x height")
    if "margins" in settings and not re.fullmatch(r"\d+,\d+,\d+,\d+", settings["margins"]):
        raise ScreenError(f"{where}: margins {settings['margins']!r} is not left,right,top,bottom")


def check_bar_range(settings, where):
    bar = settings.get("barrange")
    if bar is not None and not re.fullmatch(r"-?\d+(\.\d+)?,-?\d+(\.\d+)?", bar):
        raise ScreenError(f"{where}: bar range {bar!r} is not minimum,maximum")


def check_knob_pairs(widgets):
    """A widget that maps a knob when shown gives it back when hidden, as
    often as it maps it, so that no mapping outlives its widget."""
    for w in widgets:
        for knob in (1, 2):
            pushed = sum(1 for event, t in w["actions"] if t[0] == "knob" and t[1] == knob and event == "show")
            popped = sum(1 for event, t in w["actions"] if t[0] == "knobpop" and t[1] == knob and event == "hide")
            if pushed != popped:
                raise ScreenError(f"{w['where']}: {w['name']} maps knob {knob} {pushed} times when shown and gives "
                                  f"it back {popped} times when hidden")


def check_late(widgets, by_name):
    """A late selection names a deck of the window and a card it has."""
    for w in widgets:
        for _, target in w["actions"]:
            if target[0] != "lateselect":
                continue
            deck, k = target[1], target[2]
            other = by_name.get(deck)
            if other is None:
                raise ScreenError(f"{w['where']}: late selection of {deck!r}, no widget of the window")
            if other["class"] != "deck":
                raise ScreenError(f"{w['where']}: late selection of {deck!r}, a {other['class']} and no deck")
            cards = sum(1 for c in widgets if c["parent"] == deck)
            if k >= cards:
                raise ScreenError(f"{w['where']}: late selection of card {k} of {deck!r}, which has {cards} cards")


def table_rows(path, including):
    """(file, line, row) of a table, an include row standing for the rows of
    its file (the widget cell names it, beside the including one). An
    include row may give a parent (for the file's rows whose parent is ^)
    and prefix=p: a repeated include, each widget of the copy named p and
    its own name capitalised (rows of a parent, models, selections and
    scroll buttons that name the file's own widgets follow), and key=value
    for the file's {key} placeholders."""
    if path in including:
        raise ScreenError(f"{including[-1]}: {path} includes itself")
    try:
        rows = read_tsv(path, SCREEN_COLUMNS, SCREEN_OPTIONAL)
    except (TableError, OSError) as error:
        raise ScreenError(str(error))
    unit = builder_unit(path, including)
    for _, row in rows:
        row[UNIT] = unit
    out = []
    for number_, row in rows:
        if row["class"] != INCLUDE:
            out.append((path, number_, row))
            continue
        if not re.fullmatch(r"[A-Za-z0-9_-]+", row["widget"]):
            raise ScreenError(f"{path}:{number_}: included file {row['widget']!r} is no file name")
        rows_of = table_rows(os.path.join(os.path.dirname(path), row["widget"] + ".tsv"), including + [path])
        out.extend(spliced(rows_of, row["parent"], row["settings"], f"{path}:{number_}"))
    return out


PLACEHOLDER_PARENT = "^"


# {key} in a cell of an included file: the value the include row gives
# the key (hoophelp=w4724), the cell "-" where it gives none. The items'
# own {i} is left to them.
PLACEHOLDER = re.compile(r"\{([a-z][A-Za-z0-9]*)\}")
ITEM_KEY = "i"


def spliced(rows, parent, settings, where):
    """The included rows under the include row's parent, with its prefix
    and its placeholder values."""
    prefix = None
    values = {}
    for item in ([] if settings == "-" else settings.split(";")):
        key, _, value = item.strip().partition("=")
        if key == "prefix" and re.fullmatch(r"[a-z][A-Za-z0-9]*", value):
            prefix = value
        elif key == ITEM_KEY:
            raise ScreenError(f"{where}: {{i}} belongs to items=, an include gives it no value")
        elif re.fullmatch(r"[a-z][A-Za-z0-9]*", key) and key != "prefix" and value and key not in values:
            values[key] = value
        else:
            raise ScreenError(f"{where}: an include takes prefix=<name> and <key>=<value> for the file's {{key}}, "
                              f"not {item.strip()!r}")
    used = set()

    def filled(cell):
        keys = [k for k in PLACEHOLDER.findall(cell) if k != ITEM_KEY]
        if not keys:
            return cell
        used.update(keys)
        if any(k not in values for k in keys):
            return "-"
        return PLACEHOLDER.sub(lambda m: m.group(0) if m.group(1) == ITEM_KEY else values[m.group(1)], cell)

    rows = [(file, number_, {k: filled(v) if isinstance(v, str) else v for k, v in row.items()})
            for file, number_, row in rows]
    unused = sorted(set(values) - used)
    if unused:
        raise ScreenError(f"{where}: the included file has no {{{unused[0]}}} for {unused[0]}= to fill")
    own = {row["widget"] for _, _, row in rows if row["class"] != "binding"}

    def renamed(name):
        return prefix + name[0].upper() + name[1:] if prefix and name in own else name

    out = []
    for file, number_, row in rows:
        row = dict(row)
        if row["parent"] == PLACEHOLDER_PARENT:
            if parent == "-":
                raise ScreenError(f"{file}:{number_}: parent ^ without a parent in the include row {where}")
            row["parent"] = parent
        elif prefix and row["class"] != "binding":
            row["parent"] = renamed(row["parent"])
        if prefix and row["class"] != "binding":
            row["widget"] = renamed(row["widget"])
            row["model"] = re.sub(r"^(of|position):(\w+)$", lambda m: f"{m.group(1)}:{renamed(m.group(2))}",
                                  row["model"])
            row["actions"] = re.sub(r"((?:^|;)\s*\w+:(?:late:)?select:)(\w+)\+",
                                    lambda m: m.group(1) + renamed(m.group(2)) + "+", row["actions"])
            row["actions"] = re.sub(r"((?:^|;)\s*\w+:exitfader:)(\w+)(?=:|;|$)",
                                    lambda m: m.group(1) + renamed(m.group(2)), row["actions"])
            row["settings"] = re.sub(r"((?:^|;)\s*(?:back|forward)=)([\w,]+)",
                                     lambda m: m.group(1) + ",".join(renamed(n) for n in m.group(2).split(",")),
                                     row["settings"])
        out.append((file, number_, row))
    return out


def expand_items(rows, path):
    """(line, row, base name, where) of every row; a row with items=N
    stands for its N items."""
    for file, number_, row in rows:
        where = f"{file}:{number_}"
        m = ITEMS.search(row["settings"])
        if not m:
            yield number_, row, row["widget"], where
            continue
        count = int(m.group(1))
        if count == 0:
            raise ScreenError(f"{where}: items=0 makes no item")
        settings = ";".join(s for s in (p.strip() for p in row["settings"].split(";"))
                            if s and not s.startswith("items=")) or "-"
        pm = re.fullmatch(r"(\S+),(\S+) (\d+x\d+)", row["place"])
        if not pm:
            raise ScreenError(f"{where}: place {row['place']!r} of items is not x,y wxh")
        for i in range(count):
            copy = {k: (v.replace("{i}", str(i)) if isinstance(v, str) else v) for k, v in row.items()}
            copy["settings"] = settings.replace("{i}", str(i))
            copy["widget"] = f"{row['widget']}_{i}"
            copy["place"] = f"{formula(pm.group(1), i, where)},{formula(pm.group(2), i, where)} {pm.group(3)}"
            yield number_, copy, row["widget"], where


def formula(cell, i, where):
    """The value of a coordinate a, bi or a+bi (a-bi) for item i."""
    m = re.fullmatch(r"(-?\d+)?(?:(^|[+-])(\d+)i)?", cell)
    if not m or cell == "" or (m.group(1) is None and m.group(3) is None):
        raise ScreenError(f"{where}: coordinate {cell!r} is not a, bi or a+bi")
    value = int(m.group(1) or 0)
    if m.group(3) is not None:
        value += (-1 if m.group(2) == "-" else 1) * int(m.group(3)) * i
    return value


def key_widgets(row, widget, parent, look, settings, help_id, actions, faces, members, where):
    """The keys of a key row, each an action button with its label's look,
    the key model (unless nomodel) and the add-text action of its label."""
    labels = [label_text(cell) for cell in row["labels"].split()]
    if not labels:
        raise ScreenError(f"{where}: a key row needs its labels")
    if row["place"] != "-" or row["model"] != "-" or help_id != "-" or actions or row["status"] != "-":
        raise ScreenError(f"{where}: a key row gives its row, column, look and labels only")
    if "row" not in settings:
        raise ScreenError(f"{where}: a key row needs its row")
    r, first = int(settings["row"]), int(settings.get("column", "0"))
    if not 0 <= r < KEY_ROWS or first < 0:
        raise ScreenError(f"{where}: key row {r} or column {first} is outside the {KEY_ROWS} rows")
    if first + len(labels) > KEY_COLUMNS:
        raise ScreenError(f"{where}: a key row holds at most nine keys, not {len(labels)} from column {first}")
    state0 = [f for f in faces if f["look"] == look and f["state"] == 0]
    if look == "-" or not state0 or state0[0]["label"] is None:
        raise ScreenError(f"{where}: the look {look!r} of a key has no text in state 0")
    family = state0[0]["label"][0] == MEMBER_LABEL
    out = []
    for c, label in enumerate(labels):
        if family and not any(m[0] == look and m[1] == label for m in members):
            raise ScreenError(f"{where}: key {label!r} is no member of {look}")
        if not family and label != state0[0]["label"][0]:
            raise ScreenError(f"{where}: key {label!r} is not the text of {look}")
        x, y = KEY_LEFT + KEY_SIZE * (first + c), KEY_SIZE * r
        out.append({"name": f"{widget}_{first + c}", "parent": parent, "class": "action",
                    "place": (x, y, KEY_SIZE, KEY_SIZE), "status": False, "help": "-", "model": None,
                    "settings": {"key": "nomodel" if "nomodel" in settings else "model"}, "look": look,
                    "label": label if family else None, "where": where, "actions": []})
    return out


# The models that only show or hide their widget: its component registered,
# the welcome text's debug word.
SHOWING_MODELS = ("registered", "debug")


def read_model(cell, klass, bindings, by_name, where):
    if cell == "-":
        return None
    compared = comparison_model(cell, where)
    if compared is not None:
        return compared
    if cell == "own":
        return ("own",)
    if cell == "fader":
        # A fader-aware model over its own default model.
        return ("fader",)
    m = re.fullmatch(r"param:(\d+)", cell)
    if m:
        return ("param", int(m.group(1)))
    m = re.fullmatch(r"registered:([A-Z0-9]+)", cell)
    if m:
        # Visible while that component is registered; a value model on a
        # deck or another widget that takes one.
        return ("registered", m.group(1))
    if cell == "debug":
        # Visible while the welcome text reads the debug word.
        return ("debug",)
    m = re.fullmatch(r"keystate:(\d+)", cell)
    if m:
        # A new model of the key function's first key: selected while it
        # is held, disabled without a key.
        if CLASSES[klass][1]:
            raise ScreenError(f"{where}: {cell!r} is a presentation model, a {klass} takes a value model")
        return ("keystate", int(m.group(1)))
    m = re.fullmatch(r"editor:(\d+)", cell)
    if m:
        # The window's stitch editor's action of that number, as a value model.
        return ("editor", int(m.group(1)))
    m = re.fullmatch(r"position:([a-z][A-Za-z0-9]*)", cell)
    if m:
        other = by_name.get(m.group(1))
        if other is None or other["class"] != "list":
            raise ScreenError(f"{where}: {cell!r} names no list above")
        return ("position", m.group(1))
    m = re.fullmatch(r"of:([a-z][A-Za-z0-9]*)", cell)
    if m:
        other = by_name.get(m.group(1))
        if other is None or not CLASSES[other["class"]][1]:
            raise ScreenError(f"{where}: {cell!r} names no widget above with a value model")
        return ("of", m.group(1))
    kind = bindings.get(cell)
    if kind is None:
        raise ScreenError(f"{where}: unknown binding {cell!r}")
    wanted = "value" if CLASSES[klass][1] else "presentation"
    if kind in ("action", "position", "gesture") or (wanted == "value" and kind != "value"):
        raise ScreenError(f"{where}: binding {cell!r} is a {kind} binding, a {klass} takes a {wanted} model")
    return ("binding", cell, kind)


def read_actions(cell, klass, bindings, by_name, own, where):
    out = []
    if cell == "-":
        return out
    for item in cell.split(";"):
        event, _, target = item.strip().partition(":")
        if event not in EVENTS:
            raise ScreenError(f"{where}: unknown event {event!r}")
        if event in ("click", "down", "up") and klass not in CLICKABLES:
            raise ScreenError(f"{where}: a {klass} takes no {event} action")
        panel = panel_action(event, target, klass, where)
        if panel is not None:
            out.append((event, panel))
            continue
        if event == "gesture":
            if bindings.get(target) != "gesture":
                raise ScreenError(f"{where}: gesture takes a gesture binding, not {target!r}")
            out.append((event, ("gesture", target)))
            continue
        if event in POSITION_EVENTS:
            if bindings.get(target) != "position":
                raise ScreenError(f"{where}: {event} takes a position binding, not {target!r}")
            out.append((event, ("binding", target)))
            continue
        if target in ("close", "slidein", "restore"):
            out.append((event, (target,)))
            continue
        if target == "clickself":
            # The widget's own click: it fires its actions.
            if klass not in CLICKABLES:
                raise ScreenError(f"{where}: a {klass} has no click of its own")
            out.append((event, ("clickself",)))
            continue
        m = re.fullmatch(r"clickof:([a-z][A-Za-z0-9_]*)", target)
        if m:
            # The click of a clickable above: its own actions run (a list
            # row's item action first, where that row is a list's item).
            other = by_name.get(m.group(1))
            if other is None or other["class"] not in CLICKABLES:
                raise ScreenError(f"{where}: {target!r} names no clickable above")
            out.append((event, ("clickof", m.group(1))))
            continue
        m = re.fullmatch(r"set:(param:\d+|editor:\d+|[a-z][A-Za-z0-9]*)=(-?\d+(?:\.\d+)?)", target)
        if m:
            # A fixed value on a parameter, an editor action, a value binding
            # or a widget above.
            what = m.group(1)
            if what.startswith("param:"):
                model = ("param", int(what[6:]))
            elif what.startswith("editor:"):
                model = ("editor", int(what[7:]))
            elif bindings.get(what) == "value":
                model = ("binding", what, "value")
            elif what in by_name and CLASSES[by_name[what]["class"]][1]:
                model = ("of", what)
            elif what == own and CLASSES[klass][1]:
                # The widget's own value model.
                model = ("of", what)
            else:
                raise ScreenError(f"{where}: {target!r} sets no parameter, value binding or widget above")
            out.append((event, ("set", model, m.group(2))))
            continue
        m = re.fullmatch(r"knob:([12]),(?:(null)|(\d+|[a-z][A-Za-z0-9]*),(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?))",
                         target)
        if m:
            # A knob's mapping pushed: nothing, or a parameter or a value
            # binding with range angle and step (a negative step turns the
            # other way); knobpop removes the mapping the widget pushed.
            what = m.group(3)
            if what is not None and what == own and CLASSES[klass][1]:
                # The widget's own value model.
                out.append((event, ("knob", int(m.group(1)), ("of", what), m.group(4), m.group(5))))
                continue
            if what is not None and not what.isdigit() and bindings.get(what) != "value":
                raise ScreenError(f"{where}: {target!r} maps the knob onto no parameter, value binding or own model")
            out.append((event, ("knob", int(m.group(1))) + (("null",) if m.group(2) else
                                                            (int(what) if what.isdigit() else what,
                                                             m.group(4), m.group(5)))))
            continue
        m = re.fullmatch(r"knob:([12]),([a-z][A-Za-z0-9]*),(-?\d+(?:\.\d+)?)", target)
        if m:
            # A knob's turns handed to an action binding, value per full turn.
            if bindings.get(m.group(2)) != "action":
                raise ScreenError(f"{where}: {target!r} hands the knob to no action binding")
            out.append((event, ("knob", int(m.group(1)), ("action", m.group(2)), m.group(3))))
            continue
        m = re.fullmatch(r"sound:(\d+)", target)
        if m:
            # A sound of the audio output; none without one.
            out.append((event, ("sound", int(m.group(1)))))
            continue
        m = re.fullmatch(r"knobpop:([12])", target)
        if m:
            out.append((event, ("knobpop", int(m.group(1)))))
            continue
        m = re.fullmatch(r"increment:(\d+),(-?\d+(?:\.\d+)?),(-1|\d+),(-?\d+(?:\.\d+)?)", target)
        if m:
            # The window's parameter-increment action: each parameter other
            # than -1 changed by its difference from its current value.
            out.append((event, ("increment", int(m.group(1)), m.group(2), int(m.group(3)), m.group(4))))
            continue
        m = re.fullmatch(r"alter:(\d+)=(-?\d+(?:\.\d+)?)", target)
        if m:
            # The window's parameter-change action: the parameter set to V.
            out.append((event, ("alter", int(m.group(1)), m.group(2))))
            continue
        m = re.fullmatch(r"stepparam:(\d+),(-?\d+(?:\.\d+)?)", target)
        if m:
            # A parameter set to its value plus a step.
            out.append((event, ("stepparam", int(m.group(1)), m.group(2))))
            continue
        m = re.fullmatch(r"text:([a-z][A-Za-z0-9]*):(add:[0-9A-Za-z]+|back|clear|finish)", target)
        if m:
            # A key's action on a text model binding.
            if bindings.get(m.group(1)) != "presentation":
                raise ScreenError(f"{where}: {target!r} acts on no presentation binding")
            op, _, text = m.group(2).partition(":")
            out.append((event, ("text", m.group(1), op, text)))
            continue
        m = re.fullmatch(r"exitfader:([a-z][A-Za-z0-9]*):(-?\d+),(-?\d+),(-?\d+),(\d+),(\d+)(?:,([0-9]))?", target)
        if m:
            # The widget's slide as exit fader of a deck's fader model; a
            # last number is its capture mode.
            other = by_name.get(m.group(1))
            if other is None or other["class"] != "deck":
                raise ScreenError(f"{where}: {target!r} names no deck above")
            out.append((event, ("exitfader", m.group(1)) + tuple(int(g) for g in m.groups()[1:6])
                        + (capture_mode(m.group(7)),)))
            continue
        m = re.fullmatch(r"exitfader:([a-z][A-Za-z0-9]*)", target)
        if m:
            # Without a slide: clears the deck's exit fader.
            other = by_name.get(m.group(1))
            if other is None or other["class"] != "deck":
                raise ScreenError(f"{where}: {target!r} names no deck above")
            out.append((event, ("noexitfader", m.group(1))))
            continue
        m = re.fullmatch(r"send:([A-Za-z][A-Za-z0-9]*)=(.*)", target)
        if m:
            # The message class by its name, its attributes as compact XML.
            out.append((event, ("send", m.group(1), m.group(2))))
            continue
        if target.startswith("command:"):
            if target == "command:":
                raise ScreenError(f"{where}: {target!r} runs no command")
            out.append((event, ("command", target[len("command:"):])))
            continue
        m = re.fullmatch(r"save:(\d+)(?:,(\d+))?", target)
        if m:
            out.append((event, ("save",) + tuple(int(g) for g in m.groups() if g is not None)))
            continue
        m = re.fullmatch(r"push:(\d+):([a-z][A-Za-z0-9]*)", target)
        if m:
            if bindings.get(m.group(2)) != "action":
                raise ScreenError(f"{where}: {target!r} pushes no action binding")
            out.append((event, ("push", int(m.group(1)), m.group(2))))
            continue
        m = re.fullmatch(r"pop:(\d+)", target)
        if m:
            out.append((event, ("pop", int(m.group(1)))))
            continue
        # A request of that service sub mode (run mode Service).
        m = re.fullmatch(r"submode:(\d+)", target)
        if m:
            out.append((event, ("submode", int(m.group(1)))))
            continue
        # That sub mode asked for when the page shows after a move of the
        # screens, not when a box over the window goes and shows it again.
        m = re.fullmatch(r"pagemode:(\d+)", target)
        if m:
            if event != "show":
                raise ScreenError(f"{where}: a page's mode is asked for on show, not {event!r}")
            out.append((event, ("pagemode", int(m.group(1)))))
            continue
        # The parameter's value edited in an entry box.
        m = re.fullmatch(r"edit:(\d+)", target)
        if m:
            out.append((event, ("edit", int(m.group(1)))))
            continue
        # The stitch preview's icon of a pattern type, from that type's
        # icon provider.
        m = re.fullmatch(r"typeicon:(\d+)", target)
        if m:
            out.append((event, ("typeicon", int(m.group(1)))))
            continue
        m = re.fullmatch(r"fader:(-?\d+),(-?\d+),(-?\d+),(\d+),(\d+)(?:,([0-9]))?", target)
        if m:
            out.append((event, ("fader",) + tuple(int(g) for g in m.groups()[:5]) + (capture_mode(m.group(6)),)))
            continue
        # The widget's own decoded bitmaps and those of its children freed.
        m = re.fullmatch(r"free:(\d+)", target)
        if m:
            out.append((event, ("free", int(m.group(1)))))
            continue
        if target.startswith("addtext:"):
            # A fixed text; "space" is the blank.
            text = target[len("addtext:"):]
            if not text:
                raise ScreenError(f"{where}: {target!r} adds no text")
            out.append((event, ("addtext", " " if text == "space" else text)))
            continue
        m = re.fullmatch(r"late:select:([a-z][A-Za-z0-9]*)\+(\d+)", target)
        if m:
            # Bound once the whole tree is in; its deck is checked then.
            if event != "click":
                raise ScreenError(f"{where}: a late selection is a click action, not {event!r}")
            out.append((event, ("lateselect", m.group(1), int(m.group(2)))))
            continue
        m = re.fullmatch(r"select:([a-z][A-Za-z0-9]*)\+(\d+)", target)
        if m:
            if m.group(1) not in by_name and m.group(1) != own:
                raise ScreenError(f"{where}: {target!r} selects on no widget above")
            other = by_name.get(m.group(1))
            if other is not None and not CLASSES[other["class"]][1]:
                raise ScreenError(f"{where}: {target!r} selects on a widget without a value model")
            out.append((event, ("select", m.group(1), int(m.group(2)))))
            continue
        if bindings.get(target) != "action":
            raise ScreenError(f"{where}: unknown binding {target!r}")
        out.append((event, ("binding", target)))
    return out


# A fader's capture (snapshot) mode: 1 always slides a picture of the
# widget, 2 (the default) only a slide-in wider than 200 pixels.
DEFAULT_CAPTURE = 2


def capture_mode(cell):
    return DEFAULT_CAPTURE if cell is None else int(cell)


def fader_expr(n, d, dx, dy, easing, ms, capture):
    mode = "" if capture == DEFAULT_CAPTURE else f", {capture}"
    return f"new UIF::CUIFFader({n}, {d}, {dx}, {dy}, {easing}, {ms}, nullptr{mode})"


# ---- The simulator panel's forms: a window larger than the screen, ----
# decimal tags, comparison and offset models, a value model's range and
# default, legends, and the panel's key and knob actions.
#
# screen=WxH on the root: the window's size (800 x 480 without it).
# tag=N.N: a decimal tag (a card of a tag deck, a widget's scale).
# compare:param:N=V as model: 1 while parameter N equals V, else 0.
# offset=<value binding>*F on a panel: its offset model, the binding's
#   model multiplied by F (the panel's top follows it).
# min=, max=, default= on a value button or bar graph: set on its model
#   in that order, right after the widget's other settings.
# legend=TEXT: what the baked picture under the widget writes at its
#   place (the bake's alone; the builder makes nothing of it).
# drawn=R G B/R G B...: the colours the widget's model draws on its face,
#   for the bake to give the face a tone they stand out on (the bake's
#   alone too).
# touchdown:key:C / touchup:key:C: the panel's key C pressed or released;
#   click:encoder:C,D: knob C turned by D.
SETTINGS.update({"screen": (None, "text"), "min": (("value", "bargraph"), "num"),
                 "max": (("value", "bargraph"), "num"), "default": (("value", "bargraph"), "num"),
                 "offset": (("panel",), "text"), "legend": (None, "text"), "drawn": (None, "text")})
SETTINGS["tag"] = (None, "num")
PANEL_ACTIONS = ("simkey", "simencoder")
OFFSET = re.compile(r"([a-z][A-Za-z0-9]*)\*(-?\d+(?:\.\d+)?)")


def window_size(settings, where):
    """The window's size the root's screen setting gives."""
    cell = settings.get("screen")
    if cell is None:
        return (800, 480)
    m = re.fullmatch(r"(\d+)x(\d+)", cell)
    if not m or int(m.group(1)) == 0 or int(m.group(2)) == 0:
        raise ScreenError(f"{where}: screen {cell!r} is not width x height")
    return (int(m.group(1)), int(m.group(2)))


def timed_setting(value, bindings, where):
    """(ms, binding) of timed=<ms>,<action binding>."""
    m = re.fullmatch(r"(\d+),([a-z][A-Za-z0-9]*)", value)
    if not m:
        raise ScreenError(f"{where}: timed={value!r} is not <ms>,<action binding>")
    if bindings.get(m.group(2)) != "action":
        raise ScreenError(f"{where}: timed={value!r} runs no action binding")
    return (int(m.group(1)), m.group(2))


def check_panel_settings(settings, bindings, where):
    offset = settings.get("offset")
    if offset is None:
        return
    m = OFFSET.fullmatch(offset)
    if not m or bindings.get(m.group(1)) != "value":
        raise ScreenError(f"{where}: offset {offset!r} is not <value binding>*factor")


def comparison_model(cell, where):
    m = re.fullmatch(r"compare:param:(\d+)=(-?\d+(?:\.\d+)?)", cell)
    if m is None:
        if cell.startswith("compare:"):
            raise ScreenError(f"{where}: {cell!r} is not compare:param:N=V")
        return None
    return ("compare", int(m.group(1)), m.group(2))


def comparison_expr(model):
    # Comparison 1 (equal) of quantity 3 (the value).
    return f"new UIF::CUIFValueModelComparison(binder.getBoundParamAdapter({model[1]}), 1, {c_float(model[2])}, 3)"


def panel_action(event, target, klass, where):
    """The panel's key or knob action of an actions item; none for others."""
    m = re.fullmatch(r"key:(\d+)", target)
    if m:
        if event not in ("touchdown", "touchup"):
            raise ScreenError(f"{where}: a key is pressed on touchdown and released on touchup, not on {event}")
        return ("simkey", int(m.group(1)), event == "touchdown")
    m = re.fullmatch(r"encoder:(\d+),(-?\d+)", target)
    if m:
        if event != "click" or klass not in CLICKABLES:
            raise ScreenError(f"{where}: a knob turns on a button's click")
        return ("simencoder", int(m.group(1)), int(m.group(2)))
    return None


def panel_action_expr(target):
    if target[0] == "simkey":
        return f"binder.getBoundKeyAction({target[1]}, {cpp_bool(target[2])})"
    return f"binder.getBoundEncoderAction({target[1]}, {target[2]})"


def tag_line(n, tag):
    if "." in tag:
        return f"    {n}->setTag({c_float(tag)});"
    return f"    {n}->setTagFromInt({tag});"


def panel_setting_lines(n, s, window):
    out = []
    if "offset" in s:
        m = OFFSET.fullmatch(s["offset"])
        enum = binding_enum([m.group(1)])[0]
        out.append(f"    if (UIF::CUIFValueModel* offset = binder.getBoundValueModel({window}::{enum}))")
        out.append(f"        {n}->setOffsetModel(new UIF::CUIFMultipliedValueModel(offset, {c_float(m.group(2))}));")
    calls = [(key, call) for key, call in (("min", "setMin"), ("max", "setMax"), ("default", "setDefault"))
             if key in s]
    if calls:
        out.append(f"    if (UIF::CUIFValueModel* range = {n}->getValueModel()) {{")
        out.extend(f"        range->{call}({c_float(s[key])});" for key, call in calls)
        out.append("    }")
    return out


# ---- The prologue: the shared models and the stitch views. ----

# A binding row's settings: shared, the builder makes the value model right
# after the root (disabled: with its enabled flag cleared).
SHARED_SETTINGS = ("shared", "disabled")
# A views row names the window's view table (beside the frame), whose
# stitch views the builder configures right after the shared models.
VIEWS = "views"
VIEW_NAME = r"[A-Za-z][A-Za-z0-9_]*"
# The view table's columns: the view, then one per member of the stitch
# view it sets, each with the form of its cells; a dash leaves it as it is.
VIEW_COLUMNS = {
    "view": "name", "snapshot": "source", "lineColour": "colour", "highlightColour": "colour",
    "reliefMode": "int", "highlightMode": "int", "highlightWidth": "int", "mappingMode": "int",
    "scale": "scale", "zoom": "num", "focusShiftX": "int", "originOffsetY": "int", "gridColour": "colour",
    "repeatCount": "int", "patternRepetitions": "int", "iconMode": "int", "markerInset": "int",
    "balanced": "bool", "multiMove": "bool", "markCurrentStitch": "bool", "markerColour": "colour",
}
# A view's source: the window's combination preview, or none.
VIEW_SOURCES = ("combination", "none")


def shared_model(row, shared, where):
    if row["settings"] == "-":
        return
    keys = [item.strip() for item in row["settings"].split(";")]
    if any(k not in SHARED_SETTINGS for k in keys) or "shared" not in keys or len(set(keys)) != len(keys):
        raise ScreenError(f"{where}: a binding takes shared or shared;disabled, not {row['settings']!r}")
    if row["model"] != "value":
        raise ScreenError(f"{where}: a shared model is a value binding, not a {row['model']} one")
    shared.append((row["widget"], "disabled" not in keys))


def read_view_row(row, widgets, views, where):
    if views is not None:
        raise ScreenError(f"{where}: a second views row")
    if len(widgets) != 1:
        raise ScreenError(f"{where}: the stitch views are configured in the prologue: their row follows the root")
    if not re.fullmatch(r"[A-Za-z0-9_-]+", row["widget"]):
        raise ScreenError(f"{where}: view table {row['widget']!r} is no file name")
    folder = os.path.dirname(where.rsplit(":", 1)[0])
    return read_views(os.path.join(folder, row["widget"] + ".tsv"))


def read_views(path):
    """The rows of a view table, each (name, [(member, form, value)]) with
    its set cells in column order; unknown columns, views named twice and
    cells out of form are refused with the line."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = [(n, line.rstrip("\n")) for n, line in enumerate(f, 1)]
    except OSError as error:
        raise ScreenError(str(error))
    lines = [(n, line) for n, line in lines if line and not line.startswith("#")]
    if not lines:
        raise ScreenError(f"{path}: no header")
    number_, header = lines[0]
    columns = header.split("\t")
    for column in columns:
        if column not in VIEW_COLUMNS:
            raise ScreenError(f"{path}:{number_}: unknown view column {column!r}")
    if columns[0] != "view" or len(set(columns)) != len(columns):
        raise ScreenError(f"{path}:{number_}: the view table starts with its view column and names each once")
    views = []
    for number_, line in lines[1:]:
        where = f"{path}:{number_}"
        cells = line.split("\t")
        if len(cells) != len(columns):
            raise ScreenError(f"{where}: {len(cells)} cells, {len(columns)} expected")
        name = cells[0]
        if not re.fullmatch(VIEW_NAME, name):
            raise ScreenError(f"{where}: view name {name!r} is no name")
        if any(v[0] == name for v in views):
            raise ScreenError(f"{where}: view {name!r} is given twice")
        settings = []
        for column, cell in zip(columns[1:], cells[1:]):
            if cell != "-":
                settings.append((column, VIEW_COLUMNS[column], view_cell(cell, VIEW_COLUMNS[column], column, where)))
        views.append((name, settings))
    return views


def view_cell(cell, form, column, where):
    fault = f"{where}: {column} {cell!r} is no "
    if form == "source":
        if cell not in VIEW_SOURCES:
            raise ScreenError(fault + " or ".join(VIEW_SOURCES))
        return cell
    if form == "colour":
        parts = cell.split()
        if len(parts) not in (3, 4) or not all(re.fullmatch(r"\d{1,3}", p) and int(p) <= 255 for p in parts):
            raise ScreenError(fault + "colour: red green blue [alpha], each 0 to 255")
        return tuple(int(p) for p in parts)
    if form == "scale":
        m = re.fullmatch(r"(\d+)/(\d+)", cell)
        if not m or int(m.group(2)) == 0:
            raise ScreenError(fault + "scale: pixels/units")
        return (int(m.group(1)), int(m.group(2)))
    if form == "bool":
        if cell not in ("0", "1"):
            raise ScreenError(fault + "flag: 0 or 1")
        return cell == "1"
    if not re.fullmatch(r"-?\d+" if form == "int" else r"\d+(\.\d+)?", cell):
        raise ScreenError(fault + ("whole number" if form == "int" else "number"))
    return cell


def check_prologue(widgets, shared, views):
    """The prologue belongs to the root; a widget's view is one of them."""
    if widgets:
        widgets[0]["shared"] = shared
        widgets[0]["views"] = views
    names = {v[0] for v in views or ()}
    for w in widgets:
        view = w["settings"].get("view")
        if view is not None and view not in names:
            raise ScreenError(f"{w['where']}: view {view!r} is none of the window's view table")


# ---- The builder's units: one function per table file it reads. ----

UNIT = "_unit"
_units_seen = {}


def builder_unit(path, including):
    """The unit of the rows of a table read now, as the files that include
    it, outermost first, and itself, each (file chain, the how-manieth time
    it is read)."""
    if not including:
        _units_seen.clear()
    chain = tuple(including) + (path,)
    _units_seen[chain] = _units_seen.get(chain, -1) + 1
    return tuple((chain[:i], _units_seen[chain[:i]]) for i in range(1, len(chain) + 1))


def unit_of(w):
    return w.get("unit") or ((("",), 0),)


def check_units(widgets, by_name):
    """A file's widgets are complete at its end: no widget of a later row
    takes a widget of an included file that has ended as its parent."""
    ended = set()
    previous = None
    for w in widgets:
        unit = unit_of(w)
        if previous is not None:
            ended.update(set(previous) - set(unit))
        parent = by_name.get(w["parent"]) if w["parent"] else None
        if parent is not None and unit_of(parent)[-1] in ended:
            raise ScreenError(f"{w['where']}: parent {w['parent']!r} belongs to an included file whose rows have"
                              f" ended")
        previous = unit


def binding_enum(bindings):
    return ["e" + b[0].upper() + b[1:] for b in bindings]


def model_expr(w, window):
    model = w["model"]
    if model is None:
        return None
    if model[0] in ("own", "fader"):
        return f"{var(w['name'])}Model"
    if model[0] == "compare":
        return comparison_expr(model)
    if model[0] == "param":
        return f"binder.getBoundParamAdapter({model[1]})"
    if model[0] in SHOWING_MODELS:
        shown = (f"binder.getBoundRegisteredModel({c_string(model[1])})" if model[0] == "registered"
                 else "binder.getBoundDebugVisibleModel()")
        if w.get("class") is not None and CLASSES[w["class"]][1]:
            # Its value: 1 while visible, else 0.
            return f"new UIF::CUIFPresentationToValueModel({shown})"
        return shown
    if model[0] == "editor":
        return f"binder.getBoundEditorAction({model[1]})"
    if model[0] == "keystate":
        return f"binder.getBoundKeyStateModel({model[1]})"
    if model[0] == "of":
        return f"{var(model[1])}->getValueModel()"
    if model[0] == "position":
        return f"{var(model[1])}->getPositionTextModel()"
    enum = binding_enum([model[1]])[0]
    # A value binding stays one on a panel: the binder answers it by its kind.
    getter = "getBoundValueModel" if model[2] == "value" else "getBoundModel"
    return f"binder.{getter}({window}::{enum})"


def action_expr(target, window, widgets):
    if target[0] in PANEL_ACTIONS:
        return panel_action_expr(target)
    if target[0] == "close":
        return "binder.getBoundCloseAction()"
    if target[0] == "binding":
        return f"binder.getBoundAction({window}::{binding_enum([target[1]])[0]})"
    if target[0] == "addtext":
        return f"binder.getBoundTextAction({c_string(target[1])})"
    if target[0] == "send":
        return f"new UICUtil::CUIActionSendMsg({c_string(target[1])}, {c_string(target[2])})"
    if target[0] == "command":
        return f"new UICUtil::CUIActionExecuteCmd({c_string(target[1])}, false)"
    if target[0] == "save":
        return f"binder.getBoundSaveAction({', '.join(str(t) for t in target[1:])})"
    if target[0] == "restore":
        return "binder.getBoundRestoreAction()"
    if target[0] == "push":
        return f"binder.getBoundEncoderPush({target[1]}, {window}::{binding_enum([target[2]])[0]})"
    if target[0] == "pop":
        return f"binder.getBoundEncoderPop({target[1]})"
    if target[0] == "submode":
        return f"binder.getBoundServiceModeAction({target[1]})"
    if target[0] == "pagemode":
        return f"binder.getBoundPageModeAction({target[1]})"
    if target[0] == "edit":
        return f"binder.getBoundEditParameterAction({target[1]})"
    if target[0] == "typeicon":
        return f"binder.getBoundPatternTypeIconAction({target[1]})"
    if target[0] == "knob" and target[2] == "null":
        return f"knobPushNull({target[1]})"
    if target[0] == "knob" and isinstance(target[2], tuple) and target[2][0] == "action":
        return (f"knobPushAction({target[1]}, binder.getBoundAction({window}::{binding_enum([target[2][1]])[0]}), "
                f"{c_float(target[3])})")
    if target[0] == "knob" and isinstance(target[2], tuple):
        return (f"knobPushValue({target[1]}, {var(target[2][1])}->getValueModel(), {c_float(target[3])}, "
                f"{c_float(target[4])})")
    if target[0] == "sound":
        return f"binder.getBoundSoundAction({target[1]})"
    if target[0] == "knob" and isinstance(target[2], str):
        return (f"knobPushValue({target[1]}, binder.getBoundValueModel({window}::{binding_enum([target[2]])[0]}), "
                f"{c_float(target[3])}, {c_float(target[4])})")
    if target[0] == "knob":
        return (f"knobPushParam({target[1]}, binder.getBoundParamAdapter({target[2]}), {c_float(target[3])}, "
                f"{c_float(target[4])})")
    if target[0] == "knobpop":
        return f"knobPop({target[1]})"
    if target[0] == "increment":
        return (f"binder.getBoundIncrementAction({target[1]}, {c_float(target[2])}, {target[3]}, "
                f"{c_float(target[4])})")
    if target[0] == "alter":
        return f"binder.getBoundChangeAction({target[1]}, {c_float(target[2])})"
    if target[0] == "stepparam":
        return (f"new UIF::CUIFActionSelectValueFromModel(binder.getBoundParamAdapter({target[1]}), "
                f"new UIF::CUIFIncrementedValueModel(binder.getBoundParamAdapter({target[1]}), {c_float(target[2])}))")
    if target[0] == "text":
        return (f"textAction(binder.getBoundModel({window}::{binding_enum([target[1]])[0]}), "
                f"ETextKey::e{target[2].capitalize()}, {c_string(target[3])})")
    if target[0] == "set":
        return f"new UIF::CUIFActionSelectValue({model_expr({'name': '', 'model': target[1]}, window)}, " \
               f"{c_float(target[2])})"
    deck = target[1]
    return f"selectValue({var(deck)}->getValueModel(), {target[2]})"


def c_float(text):
    return (text if "." in text else text + ".0") + "F"


def var(name):
    """The C++ variable of a widget; one made by another function of the
    window's builder is reached through the window's tree."""
    if _scope is None or name in _scope:
        return "w" + name[0].upper() + name[1:]
    _external.add(name)
    return "t.w" + name[0].upper() + name[1:]


# The widgets made by the builder function being written (None: the
# window has one), and the widgets asked from others.
_scope = None
_external = set()


# The pushes a widget's own pop pairs with (the variable's infix), and each
# pop with its push kind and the call that pops that push.
PAIRED_PUSHES = {"push": "Push", "knob": "Knob"}
PAIRED_POPS = {"pop": ("push", "binder.getBoundEncoderPopOf"), "knobpop": ("knob", "knobPopOf")}


# The windows whose widgets are made in the order of the service builder:
# help id, look, a deck's selection mode and card range, the repeat mode,
# the actions, then the tag.
LOOK_THEN_SETUP = {"service"}


def widget_lines(w, window, widgets):
    """The calls of one widget up to its adding, in the order of the style
    pattern: create, status, help id, look, actions and settings."""
    n, (x, y, width, height), s = var(w["name"]), w["place"], w["settings"]
    klass = CLASSES[w["class"]][0]
    out = []
    model = model_expr(w, window)
    if w["model"] == ("own",):
        out.append(f"    auto* {n}Model = new UIF::CUIFDefaultValueModel();")
    if w["model"] == ("fader",):
        out.append(f"    auto* {n}Model = new UIF::CUIFFader::CModel();")
        if "toggle" in s:
            out.append(f"    {n}Model->setExitValue({c_float(s['toggle'])});")
    ident = "" if "id" not in s else f", std::uint16_t {{ {s['id']} }}"
    if model is None:
        out.append(f"    auto* {n} = new {klass}({x}, {y}, {width}, {height}{ident});")
    else:
        out.append(f"    auto* {n} = new {klass}({x}, {y}, {width}, {height}, {model}{ident});")
    if w["status"]:
        out.append(f"    {n}->addStatus(0x{FULL_SCREEN_STATUS:04X});")
    setup_after_look = window in LOOK_THEN_SETUP

    def card_range():
        # One value a card. A bound model may be none (its subsystem
        # missing): the deck then shows its first card.
        cards = sum(1 for other in widgets if other["parent"] == w["name"])
        out.append(f"    if (UIF::CUIFValueModel* range = {n}->getValueModel()) "
                   f"range->setMax(range->getMin() + {max(cards - 1, 0)});")

    if "cardrange" in s and not setup_after_look:
        # The card range, right after the deck is made.
        card_range()
    if "tag" in s and not setup_after_look:
        out.append(tag_line(n, s["tag"]))
    if "name" in s:
        out.append(f"    {n}->setName({c_string(s['name'])});")
    if "view" in s:
        out.append(f"    {n}->setName({c_string(s['view'])});")
    help_first = setup_after_look and w["help"] != "-"
    if help_first:
        out.append(f"    {n}->setHelpId({c_string(w['help'])});")
    if w.get("inline") is not None:
        faces = widgets[0]["inline looks"][w["inline"]]
        out.append(f"    applyFaces({n}, {inline_name(window, w['inline'])}, {len(faces)});")
    elif w["look"] != "-" and w.get("label") is not None:
        out.append(f"    applyLook({n}, {look_ident(w['look'])}, {c_label(w['label'])});")
    elif w["look"] != "-":
        out.append(f"    applyLook({n}, {look_ident(w['look'])});")
    if w.get("own face"):
        out.append(f"    applyOwnFaces({n}, {c_string(own_face_suffix(window, w['name']))});")
    if w["help"] != "-" and not help_first:
        out.append(f"    {n}->setHelpId({c_string(w['help'])});")
    if setup_after_look:
        if "select" in s:
            out.append(f"    {n}->setSelectionMode({s['select']});")
        if "cardrange" in s:
            card_range()
        if "repeat" in s:
            out.append(f"    {n}->setRepeatMode(UIF::CUIFClickable::eRepeatAuto);")
    if "key" in s:
        out.append(f"    bindKey(binder, {n}, {'true' if s['key'] == 'model' else 'false'});")
    # A knob pop of a widget that pushes that knob (a push: binding or a
    # knob: mapping) is the pop of its own push: it takes that mapping
    # wherever it sits, not the newest.
    pushes = {}
    for _, t in w["actions"]:
        if t[0] in PAIRED_PUSHES and (t[0], t[1]) not in pushes:
            pushes[(t[0], t[1])] = f"{n}{PAIRED_PUSHES[t[0]]}{t[1]}"
            out.append(f"    auto* {pushes[(t[0], t[1])]} = {action_expr(t, window, widgets)};")
    for event, target in w["actions"]:
        if (target[0], target[1] if len(target) > 1 else None) in pushes:
            out.append(f"    {n}->{EVENTS[event]}({pushes[(target[0], target[1])]});")
            continue
        if target[0] in PAIRED_POPS and (PAIRED_POPS[target[0]][0], target[1]) in pushes:
            kind, pop = PAIRED_POPS[target[0]]
            out.append(f"    {n}->{EVENTS[event]}({pop}({target[1]}, {pushes[(kind, target[1])]}));")
            continue
        if target[0] == "slidein":
            out.append(f"    {n}->{EVENTS[event]}(slideIn({n}));")
        elif target[0] == "lateselect":
            continue
        elif target[0] == "gesture":
            out.append(f"    {n}->{EVENTS[event]}(binder.getBoundGestureAction({window}::"
                       f"{binding_enum([target[1]])[0]}));")
        elif target[0] == "binding" and event in POSITION_EVENTS:
            out.append(f"    {n}->{EVENTS[event]}(binder.getBoundPositionAction({window}::"
                       f"{binding_enum([target[1]])[0]}));")
        elif target[0] == "clickself":
            out.append(f"    {n}->{EVENTS[event]}({n}->createClickAction());")
        elif target[0] == "clickof":
            out.append(f"    {n}->{EVENTS[event]}({var(target[1])}->createClickAction());")
        elif target[0] == "exitfader":
            deck = target[1]
            # Only a fader model takes an exit fader; another deck's none.
            out.append(f"    if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>({var(deck)}->getValueModel()))")
            out.append(f"        {n}->{EVENTS[event]}(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader("
                       f"exitModel, {fader_expr(n, *target[2:])}));")
        elif target[0] == "noexitfader":
            out.append(f"    if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>({var(target[1])}->getValueModel()))")
            out.append(f"        {n}->{EVENTS[event]}(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader("
                       f"exitModel, nullptr));")
        elif target[0] == "fader":
            out.append(f"    {n}->{EVENTS[event]}({fader_expr(n, *target[1:])});")
        elif target[0] == "free":
            out.append(f"    {n}->{EVENTS[event]}({n}->createFreeResourcesAction({target[1]}));")
        else:
            out.append(f"    {n}->{EVENTS[event]}({action_expr(target, window, widgets)});")
    if "tag" in s and setup_after_look:
        out.append(tag_line(n, s["tag"]))
    if "select" in s and not setup_after_look:
        out.append(f"    {n}->setSelectionMode({s['select']});")
    if "range" in s:
        out.append(f"    if (UIF::CUIFValueModel* range = {n}->getValueModel()) "
                   f"range->setMax(range->getMin() + {s['range']});")
    if "advance" in s:
        out.append(f"    {n}->setAutoAdvance({s['advance']});")
    if "advancenowrap" in s:
        out.append(f"    {n}->setAutoAdvanceNoWrap({s['advancenowrap']});")
    if "left" in s:
        out.append(f"    {n}->setLeftMargin({s['left']});")
    if "top" in s:
        out.append(f"    {n}->setTopMargin({s['top']});")
    if "gap" in s:
        out.append(f"    {n}->setColumnGap({s['gap']});")
    if "rowgap" in s:
        out.append(f"    {n}->setRowGap({s['rowgap']});")
    if "clonefirst" in s:
        out.append(f"    {n}->setTemplateMode(true);")
    if "step" in s:
        out.append(f"    {n}->setStep({c_float(s['step'])});")
    if "mode" in s:
        out.append(f"    {n}->setMode({s['mode']});")
    if "fixed" in s:
        out.append(f"    {n}->setFixedValue({c_float(s['fixed'])});")
    if "wrap" in s:
        out.append(f"    {n}->setWrapAround({'true' if s['wrap'] == '1' else 'false'});")
    if "repeat" in s and not setup_after_look:
        out.append(f"    {n}->setRepeatMode(UIF::CUIFClickable::eRepeatAuto);")
    if "scroll" in s:
        out.append(f"    {n}->setScrollStep({s['scroll']});")
    if "interactive" in s:
        out.append(f"    {n}->setInteractive(true);")
    if "bitmapfill" in s:
        out.append(f"    {n}->setBitmapFill(true);")
    if "showdefault" in s:
        out.append(f"    {n}->setShowDefaultValue(true);")
    if "linked" in s:
        out.append(f"    {n}->setLinkedWidgetId({s['linked']});")
    if "page" in s:
        out.append(f"    {n}->loadPage({c_string(s['page'])}, true);")
    if "columns" in s:
        out.append(f"    {n}->setColumns({s['columns']});")
    if "cells" in s:
        out.append(f"    {n}->setCellSize({s['cells'].replace('x', ', ')});")
    if "margins" in s:
        out.append(f"    {n}->setMargins({s['margins'].replace(',', ', ')});")
    if "scrollable" in s:
        out.append(f"    {n}->makeScrollable();")
    if "barrange" in s:
        low, _, high = s["barrange"].partition(",")
        out.append(f"    {n}->setRange({c_float(low)}, {c_float(high)});")
    if "fromdefault" in s:
        out.append(f"    {n}->setRangeFromDefault(true);")
    if "weight" in s:
        out.append(f"    {n}->setTag({c_float(s['weight'])});")
    if "noframe" in s:
        out.append(f"    {n}->clearFrameStyleFlag();")
    if "styleword0" in s:
        out.append(f"    {n}->setStyle(0);")
    if "style" in s and w["class"] in CLICKABLES:
        # A clickable keeps its fire-on-press bit: the word gives the rest.
        out.append(f"    {n}->setStyle(static_cast<std::uint16_t>(0x{int(s['style'], 0):04X} | "
                   f"({n}->getStyle() & UIF::CUIFClickable::kStyleFireOnPress)));")
    elif "style" in s:
        out.append(f"    {n}->setStyle(0x{int(s['style'], 0):04X});")
    if "press" in s:
        out.append(f"    {n}->setRepeatMode({s['press']});")
    if "option" in s:
        call = "setOption" if w["class"] == "list" else "setOptionFlags"
        out.append(f"    {n}->{call}({s['option']}, true);")
    if "enabled" in s:
        out.append(f"    {n}->setEnabledModel({model_expr({'name': w['name'], 'model': s['enabled']}, window)});")
    if "selfclick" in s:
        click = f"{n}->createClickAction()"
        if "leaving" in s:
            click = f"new CActionClickUnlessLeaving({click}, {var(s['leaving'])}->getValueModel())"
        out.append(f"    {n}->addShowCB({n}->startTimedAction({s['selfclick']}, 0, {click}));")
        out.append(f"    {n}->addHideCB({n}->createStopTimedAction());")
    if "timed" in s:
        ms, action = s["timed"]
        # A binding may give none (its subsystem missing): nothing is timed.
        out.append(f"    if (UIF::IUIFActionCB* timed = binder.getBoundAction({window}::{binding_enum([action])[0]})) {{")
        out.append(f"        {n}->addShowCB({n}->startTimedAction({ms}, 0, timed));")
        out.append(f"        {n}->addHideCB({n}->createStopTimedAction());")
        out.append("    }")
    if "unstatus" in s:
        out.append(f"    {n}->clearStatus(0x{FULL_SCREEN_STATUS:04X});")
    if "notouch" in s:
        out.append(f"    {n}->setTakesTouches(false);")
    out.extend(panel_setting_lines(n, s, window))
    return out


def add_line(w, by_name):
    parent = by_name[w["parent"]]
    if parent["class"] == "deck":
        return f"    {var(parent['name'])}->addCard({var(w['name'])});"
    if parent["class"] == "list" and "item" in w["settings"]:
        return f"    {var(parent['name'])}->addItem({var(w['name'])});"
    return f"    {var(parent['name'])}->addChild({var(w['name'])}, true);"


def builder_lines(window, widgets):
    """The builder's body of a window of one file (see builder_functions)."""
    return builder_functions(window, widgets)[1][-1][2]


def builder_functions(window, widgets):
    """(the window's tree type, [(function, parameters, body)]): one function
    per table file, the frame's last. Every widget is created in table
    order and added to its parent once its last descendant is in; a file's
    function adds its widgets, reports them to the binder's index and
    returns to its includer. After the prologue (the root, the shared models
    and the stitch views) and once the outer deck is complete, the late
    bindings are made in construction order."""
    global _scope
    units = {unit_of(w)[-1] for w in widgets}
    if len(units) < 2:
        _scope = None
        return None, [emit_units(window, widgets, set(), single=True)[-1]]
    _external.clear()
    emit_units(window, widgets, set())
    external = set(_external)
    functions = emit_units(window, widgets, external)
    _scope = None
    by_name = {w["name"]: w for w in widgets}
    members = "".join(f"    {CLASSES[by_name[n]['class']][0]}* {'w' + n[0].upper() + n[1:]} = nullptr;\n"
                      for n in sorted(external))
    return f"struct {tree_type(window)} {{\n{members}}};\n", functions


def tree_type(window):
    return f"S{window[0].upper() + window[1:]}Tree"


def emit_units(window, widgets, external, single=False):
    global _scope
    by_name = {w["name"]: w for w in widgets}
    frame = unit_of(widgets[0])[0]
    local = {}
    for w in widgets:
        local.setdefault(unit_of(w)[-1], set()).add(w["name"])
    names, bodies, order = {frame: None}, {frame: []}, []
    opened, stack = [frame], []

    def scope(unit):
        global _scope
        _scope = None if single else local.get(unit, set())

    def close(unit):
        scope(unit)
        while stack and unit_of(stack[-1])[-1] == unit:
            bodies[unit].append(add_line(stack.pop(), by_name))
        bodies[unit].extend(built_lines([w for w in widgets if unit_of(w)[-1] == unit]))
        order.append((names[unit], "IScreenBinder& binder, " + tree_type(window) + "& t", bodies[unit]))

    for w in widgets:
        chain = unit_of(w)
        while opened[-1] not in chain:
            close(opened.pop())
        for key in chain[chain.index(opened[-1]) + 1:]:
            names[key] = unit_function(window, key, names.values())
            bodies[key] = []
            bodies[opened[-1]].append(f"    {names[key]}(binder, t);")
            opened.append(key)
        unit = chain[-1]
        scope(unit)
        while stack and stack[-1]["name"] != w["parent"]:
            bodies[unit].append(add_line(stack.pop(), by_name))
        lines = widget_lines(w, window, widgets)
        if w["name"] in external:
            at = next(i for i, line in enumerate(lines) if line.startswith(f"    auto* {var(w['name'])} = new "))
            lines.insert(at + 1, f"    t.{var(w['name'])} = {var(w['name'])};")
        bodies[unit].extend(lines)
        if w is widgets[0]:
            bodies[unit].extend(prologue_lines(window, w))
        stack.append(w)
    while len(opened) > 1:
        close(opened.pop())
    scope(frame)
    out = bodies[frame]
    if not single:
        out.insert(0, f"    {tree_type(window)} t;")
    while len(stack) > 1:
        out.append(add_line(stack.pop(), by_name))
    # The late walk, once the outer deck is complete: in construction order,
    # each widget's late selections (the deck's minimum read now) and each
    # list's scroll and each help panel's history links.
    for binding in late_bindings(widgets):
        n = var(binding[1])
        if binding[0] == "select":
            out.append(f"    {n}->addActionCB(selectValue({var(binding[2])}->getValueModel(), {binding[3]}));")
        elif binding[0] == "scroll":
            out.append(f"    {n}->setScroll{binding[2]}Button({var(binding[3])});")
        else:
            out.append(f"    {n}->setHistory{binding[2]}Button({var(binding[3])});")
    for w in widgets:
        if w["class"] == "deck" and ("back" in w["settings"] or "forward" in w["settings"]):
            out.extend(deck_button_lines(w, by_name))
    # The index of the built widgets by their table names.
    out.extend(built_lines([w for w in widgets if single or unit_of(w)[-1] == frame]))
    out.append(f"    return {var(widgets[0]['name'])};")
    order.append((None, "IScreenBinder& binder", out))
    return order


def built_lines(widgets):
    return [f"    binder.onBuilt({c_string(w['name'])}, {var(w['name'])});" for w in widgets]


def unit_function(window, key, taken):
    """build<Window><File>, numbered from 2 for a file read again."""
    base = key[0][-1].replace("\\", "/").rsplit("/", 1)[-1]
    base = re.sub(r"\W", "", base[:-4] if base.endswith(".tsv") else base)
    name = f"build{window[0].upper() + window[1:]}{base[0].upper() + base[1:]}"
    number_ = 2
    candidate = name
    while candidate in taken:
        candidate, number_ = f"{name}{number_}", number_ + 1
    return candidate


def prologue_lines(window, root):
    """Right after the root: the shared models in table order, then the
    stitch views."""
    out = []
    for name, enabled in root.get("shared", ()):
        model = "s" + name[0].upper() + name[1:]
        out.append(f"    auto* {model} = new UIF::CUIFDefaultValueModel();")
        if not enabled:
            out.append(f"    {model}->setEnabled(false);")
        out.append(f"    binder.onSharedModel({window}::{binding_enum([name])[0]}, {model});")
    if root.get("views") is not None:
        out.append(f"    {views_function(window)}(binder);")
    return out


def views_function(window):
    return f"build{window[0].upper() + window[1:]}Views"


def view_lines(views):
    """Each view of the table by its name from the registry, and each set
    cell in column order."""
    out = ["    [[maybe_unused]] UICSew::CUICSewStitchSnapshot* source = binder.getBoundStitchSource();",
           "    UICSew::CUICSewStitchView* v = nullptr;"]
    for name, settings in views:
        out.append(f"    v = UICSew::CUICSewStitchView::getOrCreateView({c_string(name)});")
        for member, form, value in settings:
            if form == "source":
                out.append(f"    v->snapshot = {'source' if value == 'combination' else 'nullptr'};")
            elif form == "colour":
                out.append(f"    v->{member} = UICSew::rgb({', '.join(str(c) for c in value)});")
            elif form == "scale":
                out.append(f"    v->mapping.setScale({value[0]}, {value[1]});")
            elif member == "zoom":
                out.append(f"    v->mapping.setZoom({c_float(value)});")
            elif form == "bool":
                out.append(f"    v->{member} = {cpp_bool(value)};")
            else:
                out.append(f"    v->{member} = {value};")
    return out


def late_bindings(widgets):
    """The late bindings in the order they are made: (select, button, deck,
    k), (scroll or history, widget, Back or Forward, button)."""
    out = []
    # A list's scroll buttons are bound after its items' own selections.
    pending, owner = [], None
    for w in widgets:
        if owner is not None and w["parent"] != owner:
            out.extend(pending)
            pending, owner = [], None
        for _, target in w["actions"]:
            if target[0] == "lateselect":
                out.append(("select", w["name"], target[1], target[2]))
        if w["class"] in ("list", "html"):
            links = [("scroll" if w["class"] == "list" else "history", w["name"], call, w["settings"][key])
                     for key, call in (("back", "Back"), ("forward", "Forward")) if key in w["settings"]]
            if links:
                pending, owner = links, w["name"]
    out.extend(pending)
    return out


def late_text(binding):
    if binding[0] == "select":
        return f"{binding[1]} selects {binding[2]}+{binding[3]}"
    return f"{binding[1]} {binding[0]} {binding[2].lower()} {binding[3]}"


def deck_button_lines(deck, by_name):
    """A deck's previous and next buttons: one pair is the deck's own; pairs
    on its cards are each updated when their card shows."""
    buttons = [(b, "ePrevious") for b in deck["settings"].get("back", "").split(",") if b]
    buttons += [(b, "eNext") for b in deck["settings"].get("forward", "").split(",") if b]
    d = var(deck["name"])
    if len(buttons) <= 2 and len({kind for _, kind in buttons}) == len(buttons):
        return [f"    {d}->set{'Previous' if kind == 'ePrevious' else 'Next'}Button({var(b)});" for b, kind in buttons]

    def card_of(name):
        while by_name[name]["parent"] not in (deck["name"], None):
            name = by_name[name]["parent"]
        return name if by_name[name]["parent"] == deck["name"] else None

    out, per_card = [], {}
    for i, (b, kind) in enumerate(buttons):
        item = f"{d.replace('t.', '')}Scroll{i}"
        out.append(f"    auto* {item} = new UIF::CUIFCardDeck::CScrollItem({d}, {var(b)}, "
                   f"UIF::CUIFCardDeck::CScrollItem::{kind});")
        per_card.setdefault(card_of(b), []).append(item)
    for card, items in per_card.items():
        if card is not None:
            out.append(f"    {var(card)}->addShowCB(new CActionUpdateScroll({{ {', '.join(items)} }}));")
    return out


SCREENS_HEADER = """// Generated by tools/gen_screens.py from {tables}; do not edit.
#pragma once

#include "ui/uimrx/iscreenbinder.h"

#include <array>

namespace UIF {{
class CUIFWidget;
}}

namespace UIMRX {{
{windows}
}} // namespace UIMRX
"""
SCREENS_SOURCE = """// Generated by tools/gen_screens.py from {tables}; do not edit.
#include "{header}"

#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifactionselectvaluefrommodel.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifincrementedvaluemodel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpopuppanel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uicutil/cuiactionexecutecmd.h"
#include "ui/uicutil/cuiactionsendmsg.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxlooks_gen.h"
#include "trace/tcsi/tcsiassert.h"

#include <initializer_list>
#include <vector>

namespace UIMRX {{

namespace {{

    // A key's label as its normal look shows it gives its key model and
    // its add-text action; a key without that text is a fault of the table.
    [[maybe_unused]] void bindKey(IScreenBinder& binder, UIF::CUIFActionButton* key, bool withModel)
    {{
        UIF::CUIFVisualAspect* normal = key->getVisualAspect(0);
        UIF::IUIFTextProvider* provider
            = normal != nullptr ? normal->getTextDescriptor()->getTextProvider() : nullptr;
        const char* label = provider != nullptr ? provider->getText() : nullptr;
        ZEL_ASSERT(label != nullptr);
        if (label == nullptr)
            return;
        if (withModel)
            key->setPresentationModel(binder.getBoundKeyModel(label));
        if (UIF::IUIFActionCB* action = binder.getBoundTextAction(label))
            key->addActionCB(action);
    }}

    // Selects the model's minimum plus the offset.
    [[maybe_unused]] UIF::IUIFActionCB* selectValue(UIF::CUIFValueModel* model, int offset)
    {{
        return new UIF::CUIFActionSelectValue(model, model->getMin() + static_cast<float>(offset));
    }}

    // Brings the enabled state of a card's previous and next buttons up to
    // date when the card shows.
    class CActionUpdateScroll : public UIF::IUIFActionCB {{
    public:
        CActionUpdateScroll(std::initializer_list<UIF::CUIFCardDeck::CScrollItem*> items)
            : mItems(items)
        {{
        }}
        void execute(UIF::CUIFWidget*) override
        {{
            for (UIF::CUIFCardDeck::CScrollItem* item : mItems)
                item->update();
        }}

    private:
        std::vector<UIF::CUIFCardDeck::CScrollItem*> mItems;
    }};

    // A button's own click, left out while the deck's fader model slides
    // its card out: a screen being left clicks nothing of its own.
    class CActionClickUnlessLeaving : public UIF::IUIFActionCB {{
    public:
        CActionClickUnlessLeaving(UIF::IUIFActionCB* click, UIF::CUIFValueModel* model)
        {{
            UIF::assignReference(mClick, click);
            UIF::assignReference(mModel, dynamic_cast<UIF::CUIFFader::CModel*>(model));
        }}
        ~CActionClickUnlessLeaving() override
        {{
            UIF::dropReference(mClick);
            UIF::dropReference(mModel);
        }}
        CActionClickUnlessLeaving(const CActionClickUnlessLeaving&) = delete;
        CActionClickUnlessLeaving& operator=(const CActionClickUnlessLeaving&) = delete;
        void execute(UIF::CUIFWidget* widget) override
        {{
            const UIF::CUIFFader* exit = mModel != nullptr ? mModel->getExitFader() : nullptr;
            if (mClick != nullptr && (exit == nullptr || !exit->isRunning()))
                mClick->execute(widget);
        }}

    private:
        UIF::IUIFActionCB* mClick = nullptr;
        UIF::CUIFFader::CModel* mModel = nullptr;
    }};
    [[maybe_unused]] UIF::IUIFActionCB* knobPushParam(
        std::int16_t knob, UICI::CUIParamAdapter* adapter, float degrees, float step)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        return map != nullptr && adapter != nullptr ? map->pushParamAction(knob, adapter, degrees, step) : nullptr;
    }}

    [[maybe_unused]] UIF::IUIFActionCB* knobPushValue(
        std::int16_t knob, UIF::CUIFValueModel* model, float degrees, float step)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        return map != nullptr && model != nullptr ? map->pushValueAction(knob, model, degrees, step) : nullptr;
    }}

    // The knob's turns handed to an action, perRotation a full turn.
    [[maybe_unused]] UIF::IUIFActionCB* knobPushAction(
        std::int16_t knob, UIF::IUIFActionCB* action, float perRotation)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        if (map == nullptr) {{
            // Owned by nobody yet: a reference taken and given back frees it.
            UIF::IUIFActionCB* unused = nullptr;
            UIF::assignReference(unused, action);
            UIF::dropReference(unused);
            return nullptr;
        }}
        return map->pushAction(knob, action, perRotation);
    }}

    [[maybe_unused]] UIF::IUIFActionCB* knobPushNull(std::int16_t knob)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        return map != nullptr ? map->pushNullAction(knob) : nullptr;
    }}

    [[maybe_unused]] UIF::IUIFActionCB* knobPop(std::int16_t knob)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        return map != nullptr ? map->popAction(knob) : nullptr;
    }}

    // The pop of the knob's mapping that push made, wherever it sits.
    [[maybe_unused]] UIF::IUIFActionCB* knobPopOf(std::int16_t knob, UIF::IUIFActionCB* push)
    {{
        UICI::IMIEMapAction* map = mainEncoderMap();
        auto* own = dynamic_cast<UICI::IUIAction*>(push);
        if (map == nullptr)
            return nullptr;
        return own != nullptr ? map->popPushAction(knob, own) : map->popAction(knob);
    }}

    // A key's action on a text model; none when the model is no text model.
    enum class ETextKey {{ eAdd, eBack, eClear, eFinish }};
    [[maybe_unused]] UIF::IUIFActionCB* textAction(UIF::CUIFPresentationModel* model, ETextKey key, const char* text)
    {{
        auto* texts = dynamic_cast<UICUtil::CUIModelText*>(model);
        if (texts == nullptr)
            return nullptr;
        switch (key) {{
        case ETextKey::eAdd:
            return new UICUtil::CUIModelText::CActionAddText(texts, text);
        case ETextKey::eBack:
            return new UICUtil::CUIModelText::CActionBackSpace(texts);
        case ETextKey::eClear:
            return new UICUtil::CUIModelText::CActionClear(texts);
        case ETextKey::eFinish:
            return new UICUtil::CUIModelText::CActionFinished(texts);
        }}
        return nullptr;
    }}

    // A crumb slides in from 64 pixels above within 500 ms.
    [[maybe_unused]] UIF::IUIFActionCB* slideIn(UIF::CUIFWidget* widget)
    {{
        return new UIF::CUIFFader(widget, 0, 0, -64, 0, 500, nullptr);
    }}

}} // namespace
{builders}
}} // namespace UIMRX
"""


# A window of several files is compiled in this many parts, its builder
# functions spread over them by size.
SHARDS = 4


def builder_text(window, widgets):
    """(the window's part of the source, its functions for the parts or
    None): the public builder; before it, in a private namespace, the
    window's tree, the stitch views' function and one function per file.
    A window of several files gets its functions in the parts, declared in
    its own namespace, and the public builder calls its frame's function."""
    tree, functions = builder_functions(window, widgets)
    definitions = []
    looks = inline_lines(window, widgets[0])
    views = widgets[0].get("views")
    if views is not None:
        body = "\n".join(view_lines(views))
        definitions.append(f"// The stitch views the previews draw through, as the view table gives them.\n"
                           f"void {views_function(window)}(IScreenBinder& binder)\n{{\n{body}\n}}\n")
    for name, parameters, lines in functions[:-1]:
        body = "\n".join(lines)
        definitions.append(f"void {name}({parameters})\n{{\n{body}\n}}\n")
    public = f"UIF::CUIFWidget* build{window[0].upper() + window[1:]}(IScreenBinder& binder)"
    body = "\n".join(functions[-1][2])
    if tree is None:
        definitions = looks + definitions
        out = f"\nnamespace {{\n\n{chr(10).join(definitions)}\n}} // namespace\n" if definitions else ""
        return out + f"\n{public}\n{{\n{body}\n}}\n", None
    frame = f"{views_function(window)[:-len('Views')]}Frame"
    definitions.append(f"UIF::CUIFWidget* {frame}(IScreenBinder& binder)\n{{\n{body}\n}}\n")
    declarations = [f"void {views_function(window)}(IScreenBinder& binder);\n"] if views is not None else []
    declarations += [f"void {name}({parameters});\n" for name, parameters, _ in functions[:-1]]
    declarations.append(f"UIF::CUIFWidget* {frame}(IScreenBinder& binder);\n")
    prelude = (f"\nnamespace {window} {{\n\n{tree}\n{''.join(looks)}{''.join(declarations)}\n}}"
               f" // namespace {window}\n")
    parts = [[] for _ in range(SHARDS)]
    sizes = [0] * SHARDS
    for text in definitions:
        i = sizes.index(min(sizes))
        parts[i].append(text)
        sizes[i] += text.count("\n")
    shards = [prelude + (f"\nnamespace {window} {{\n\n{chr(10).join(part)}\n}} // namespace {window}\n"
                         if part else "") for part in parts]
    return prelude + f"\n{public}\n{{\n    return {window}::{frame}(binder);\n}}\n", shards


def generate_screens(screens, header_include):
    """(header, source, {window: the sources of its parts})."""
    windows, builders, shards = [], [], {}
    for window, bindings, widgets in screens:
        enum = "".join(f"        {e} = {i},\n" for i, e in enumerate(binding_enum(bindings)))
        late = [late_text(b) for b in late_bindings(widgets)]
        late_list = "".join(f"        {c_string(t)},\n" for t in late)
        windows.append(f"\nnamespace {window} {{\n    enum EBinding : std::int32_t {{\n{enum}"
                       f"        eBindingCount\n    }};\n"
                       f"    // The bindings made once the tree is in, in the order they are made.\n"
                       f"    inline constexpr std::array<const char*, {len(late)}> kLateBindings{{\n{late_list}"
                       f"    }};\n}}\n\n"
                       f"// The widget tree of the window, its root first; the binder gives the\n"
                       f"// models and actions.\nUIF::CUIFWidget* build{window[0].upper() + window[1:]}"
                       f"(IScreenBinder& binder);\n")
        text, parts = builder_text(window, widgets)
        builders.append(text)
        shards[window] = [SCREENS_SOURCE.format(tables=window, header=header_include, builders=part)
                          for part in (parts or [""] * SHARDS)]
    names = ", ".join(w for w, _, _ in screens)
    return (SCREENS_HEADER.format(tables=names, windows="".join(windows)),
            SCREENS_SOURCE.format(tables=names, header=header_include, builders="".join(builders)), shards)


def write_screens(screens, own, screen_tables, out_h, out_cpp):
    """The builders' header and source, and the parts of the windows of several
    files beside the source, each written where it changed; own: the (window,
    widget) keys of the widgets that wear faces of their own."""
    for window, _, widgets in screens:
        for w in widgets:
            w["own face"] = (window, w["name"]) in own
    header, source, shards = generate_screens(screens, generated_include(out_h))
    write_if_changed(out_h, header)
    write_if_changed(out_cpp, source)
    for path in screen_tables:
        if os.path.isdir(path):
            window = window_name(path.rstrip("/\\"))
            for i, part in enumerate(shards[window], 1):
                write_if_changed(shard_path(out_cpp, window, i), part)


# ---- The screen tables as the bake and the help pages read them. ----

QUOTED = re.compile(r'"([^"]*)"')
REFERENCE = re.compile(r"^[A-Z]{1,2}\d+[a-z]?\b\s*")


def source_words(cell):
    """The words a screen table's source cell gives its widget: the name it
    quotes first when that has letters, else what it says before its first
    colon, semicolon or comma (after a quoted number, what follows it), less a
    leading reference ("B15") or card number; [] for none."""
    cell = (cell or "").strip()
    if cell in ("", "-"):
        return []
    # A card's place in its deck ("card 1: ...") is no word of it.
    cell = re.sub(r"^card \d+\s*:\s*", "", cell, flags=re.IGNORECASE)
    # What a widget asks of the user ('asks "Raise the feed dog"') is its words.
    cell = re.sub(r'^asks\s+(?=")', "", cell)
    quoted = QUOTED.match(cell)
    if quoted and re.search(r"[A-Za-z]", quoted.group(1)):
        text = quoted.group(1)
    else:
        if quoted:
            cell = cell[quoted.end():].lstrip(" :")
        text = REFERENCE.sub("", re.split(r"[:;(,]", cell, 1)[0]).replace('"', "")
    words = text.split()
    return [words[0][:1].upper() + words[0][1:]] + words[1:] if words else []


# What joins a picture's name and its wearer's in the name of the
# wearer's own face: "<picture>@<window>.<widget>".
OWN_FACE = "@"


def own_face_suffix(window, widget):
    return f"{OWN_FACE}{window}.{widget}"


def screen_windows_of(path):
    """The windows a screen path names: a table or a window's folder is one,
    any other folder holds several."""
    if os.path.isdir(path) and not os.path.isfile(os.path.join(path, FRAME_FILE)):
        return screen_windows(path)
    return [path]


def screen_windows(folder):
    """The windows of a folder of screen tables: its tables and the folders
    that hold a window's frame."""
    return sorted(os.path.join(folder, n) for n in os.listdir(folder)
                  if n.endswith(".tsv") or os.path.isfile(os.path.join(folder, n, FRAME_FILE)))


def inline_faces(looks, faces, members, screen_tables):
    """The faces of every inline look of the screens, each sized for the
    largest widget that shows it."""
    out = []
    for path in screen_tables:
        _, _, widgets = read_screen(path, looks, faces, members)
        # Each its own look: what one inline look writes says nothing of
        # another's pictures.
        for i, faces_ in enumerate(widgets[0]["inline looks"]):
            out.extend(dict(f, look=f"inline {path} {i}") for f in faces_)
    return out


def shard_path(out_cpp, window, number_):
    """<source>_<window><n>.cpp: part n of a window of several files."""
    return f"{out_cpp[:-4] if out_cpp.endswith('.cpp') else out_cpp}_{window}{number_}.cpp"
