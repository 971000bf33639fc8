#!/usr/bin/env python3
"""Generates the looks of the UI's widgets and bakes their default faces.

Reads the looks table (ui_looks_*.tsv, one row per visual state a look
writes, and one row per member of a family of looks) and writes the constant
face table, the member table, the look interpreter applyLook that gives a
widget its look through the widget framework, and the image manifest (name,
largest widget size that shows it, transparent colour). The bake writes one
default face per name of the manifest into a ZIP archive, its words in the
UI's fonts (uifaces.py); a face its looks give no size takes that of the
largest widget of the screen tables that wears it.

A family is a look whose label cell reads <member>: its members differ only
in their label, each one a row with the state "member" and the label.
Labels are written as text and become bytes of ISO 8859-1; a character
beyond it stands as a numeric reference ("&#1040;"). A label in double
quotes is the text inside them (so that "-" can be one).

The layout half reads one screen table per window (ui_screens/*.tsv: the
widgets in creation order with their parent, class, place, model, settings,
look and actions, and for a key row its labels) and writes one builder per
window that creates each widget, gives it its status bit, tag, name, look,
help id, its actions and settings, and adds it to its parent once its
children are in. A key row is one row of keys of a keyboard page: its
labels become keys of 70 x 70 from x = 85 + 70 c at y = 70 r, each with the
family member of its label as look; the key's label, read back from its
normal look, gives its key model and its add-text action.

A screen table's look cell names a look of the looks tables or is an
inline look in the state notation ("s0 bg NAME align(...); s2 empty");
a row of class look names an inline look for the window's later rows.
Equal inline looks of a window become one face array, applied by
applyFaces; the bake reads the screen tables too, so that their images
get placeholders of the widgets' size.

A look may answer to second names, the aliases of one alias table (alias,
look): a screen table's look cell takes either, and each alias is a
constant of ELook with its look's value.

usage: gen_screens.py looks <table.tsv>... <out.h> <out.cpp> <manifest.tsv>
       gen_screens.py bake <table.tsv>... [<font.bin>...] [-- <screen.tsv or folder>...] <archive.zip>
         (the screens size the unsized faces; their inline looks get placeholders too)
       gen_screens.py skin <images.tsv> [<font.bin>...] <archive.zip>
         (a skin archive: each image of the table as its labelled placeholder)
       gen_screens.py screens <looks.tsv>... -- <screen.tsv or folder>... <out.h> <out.cpp>
         (a folder's window also gets <out>_<window>1.cpp ... <out>_<window>4.cpp)
       gen_screens.py help <looks.tsv>... -- <screen.tsv or folder>... <help folder> <out folder>
         (each language folder of the help folder, with a page for every help id of the screens it lacks)
       each may take --aliases <ui_look_aliases.tsv> before its tables
"""
import collections
import html
import os
import re
import shutil
import struct
import sys
import zipfile
import zlib

import uifaces
from tsvtable import TableError, c_string, read_tsv, write_if_changed

COLUMNS = ["look", "state", "border", "fill", "border colour", "background", "background key",
           "background alignment", "icon", "icon key", "icon alignment", "label", "label alignment",
           "label colour", "label font", "text alignment", "text colour", "text font", "face size", "source"]
# States a look may write; 5 is made by the framework alone.
STATES = {0, 1, 2, 3, 4, 6, 7, 8, 9}
# A derived state needs its base written first.
BASES = {1: 0, 3: 2}
BORDERS = {0, 1, 2, 3, 4, 5, 6, 7, 8}
# The label of a family's rows: each member's own.
MEMBER_LABEL = "<member>"
MEMBER_STATE = "member"
# A bitmap that the widget's model gives: the descriptor gets its alignment.
MODEL_BITMAP = "model"
FONTS = set(range(0, 9))
DEFAULT_FACE = (32, 32)


class LookError(Exception):
    pass


def _byte(text, where):
    if not re.fullmatch(r"\d{1,3}", text) or int(text) > 255:
        raise LookError(f"{where}: {text!r} is no value of 0 to 255")
    return int(text)


def colour(cell, where, alpha=True):
    """(written, unset, r, g, b, has alpha, alpha) of a colour cell."""
    if cell == "-":
        return (False, False, 0, 0, 0, False, 0)
    if cell == "unset":
        return (True, True, 0, 0, 0, False, 0)
    parts = cell.split()
    if len(parts) not in ((3, 4) if alpha else (3,)):
        raise LookError(f"{where}: colour {cell!r} is not red green blue" + (" [alpha]" if alpha else ""))
    values = [_byte(p, where) for p in parts]
    return (True, False, values[0], values[1], values[2], len(values) == 4, values[3] if len(values) == 4 else 0)


def alignment(cell, where):
    parts = cell.split()
    if len(parts) != 5 or not all(re.fullmatch(r"-?\d+", p) for p in parts):
        raise LookError(f"{where}: alignment {cell!r} is not hMode hOffset vMode vOffset reserve")
    h, ho, v, vo, reserve = (int(p) for p in parts)
    if h not in (0, 1, 2) or v not in (0, 1, 2) or reserve not in (0, 1):
        raise LookError(f"{where}: alignment {cell!r} has a mode other than 0 to 2 or a reserve other than 0 or 1")
    return (h, ho, v, vo, reserve)


def size(cell, where):
    if cell == "-":
        return None
    m = re.fullmatch(r"(\d+)x(\d+)", cell)
    if not m or int(m.group(1)) == 0 or int(m.group(2)) == 0:
        raise LookError(f"{where}: face size {cell!r} is not width x height")
    return (int(m.group(1)), int(m.group(2)))


def read_looks(paths):
    """The faces in table order, each a dict; raises LookError with the
    table's line number."""
    faces = []
    looks = []
    members = []
    seen = {}
    idents = {}
    defined = {}
    for path in paths:
        try:
            rows = read_tsv(path, COLUMNS)
        except (TableError, OSError) as error:
            raise LookError(str(error))
        rows = without_repeats(rows, path, defined)
        for number, row in rows:
            where = f"{path}:{number}"
            look = row["look"]
            ident = look_ident(look, where)
            if idents.setdefault(ident, look) != look:
                raise LookError(f"{where}: look {look!r} has the C++ name of look {idents[ident]!r}")
            if row["state"] == MEMBER_STATE:
                members.append(read_member(row, where, faces, members))
                continue
            if not re.fullmatch(r"\d", row["state"]) or int(row["state"]) not in STATES:
                raise LookError(f"{where}: unknown state {row['state']!r}")
            state = int(row["state"])
            if row["border"] != "-" and (not re.fullmatch(r"\d", row["border"]) or int(row["border"]) not in BORDERS):
                raise LookError(f"{where}: unknown border style {row['border']!r}")
            if look in seen:
                if looks[-1] != look:
                    raise LookError(f"{where}: the rows of look {look} are not together")
                written = seen[look]
                if state <= written[-1]:
                    raise LookError(f"{where}: state {state} of look {look} after state {written[-1]}")
            else:
                looks.append(look)
                seen[look] = []
            if state in BASES and BASES[state] not in seen[look]:
                raise LookError(f"{where}: state {state} of look {look} before its base state {BASES[state]}")
            seen[look].append(state)
            face = {"look": look, "state": state, "border": -1 if row["border"] == "-" else int(row["border"]),
                    "line": number, "source": row["source"],
                    "fill": colour(row["fill"], where), "border colour": colour(row["border colour"], where),
                    "size": size(row["face size"], where)}
            for part in ("background", "icon"):
                name = row[part]
                if name == "-":
                    face[part] = None
                    continue
                if name == MODEL_BITMAP:
                    face[part] = (None, colour("-", where), alignment(row[part + " alignment"], where))
                    continue
                # An archive name may hold single blanks between its words.
                if not re.fullmatch(r"[A-Za-z0-9_.][A-Za-z0-9_.-]*( [A-Za-z0-9_.-]+)*", name):
                    raise LookError(f"{where}: image name {name!r}")
                key = colour(row[part + " key"], where, alpha=False)
                if key[1]:
                    raise LookError(f"{where}: a transparent colour is red green blue or -")
                face[part] = (name, key, alignment(row[part + " alignment"], where))
            label = label_text(row["label"])
            if label is None:
                face["label"] = None
            else:
                others = [f["label"][0] for f in faces if f["look"] == look and f["label"]]
                if others and others[0] != label:
                    raise LookError(f"{where}: look {look} has a second label {label!r}")
                if label != MEMBER_LABEL:
                    latin1(label, where)
                face["label"] = (label, alignment(row["label alignment"], where),
                                 colour(row["label colour"], where), font(row["label font"], where))
            if row["text alignment"] == "-":
                face["text"] = None
            else:
                face["text"] = (alignment(row["text alignment"], where), colour(row["text colour"], where),
                                font(row["text font"], where))
            faces.append(face)
    return looks, faces, members


# What a repeated look must write alike: every cell but where it is used.
_REPEAT_CELLS = [c for c in COLUMNS if c not in ("face size", "source")]


def without_repeats(rows, path, defined):
    """The rows of a table without the looks an earlier table defines: a
    look is defined once, and a later table may only name it again with
    the same rows, one definition; defined ({look: (where, rows)}) gains
    the table's looks."""
    mine = collections.OrderedDict()
    for number, row in rows:
        mine.setdefault(row["look"], []).append((number, row))
    kept = []
    for look, own in mine.items():
        if look not in defined:
            kept.extend(own)
            continue
        where, first = defined[look]
        if [[r[c] for c in _REPEAT_CELLS] for _, r in own] != [[r[c] for c in _REPEAT_CELLS] for r in first]:
            raise LookError(f"{path}:{own[0][0]}: look {look!r} is defined already ({where}), with other faces")
    for look, own in mine.items():
        defined.setdefault(look, (f"{path}:{own[0][0]}", [r for _, r in own]))
    return sorted(kept, key=lambda nr: nr[0])


# A look's key: bitmap base names (an icon's after a plus sign), or a
# literal in double quotes, and #n for the n-th look of an equal key.
KEY = re.compile(r'(?:[A-Z0-9_][A-Z0-9_-]*(?:\+[A-Z0-9_][A-Z0-9_-]*)?|"[^"\t]+")(?:#[2-9]|#[1-9]\d+)?')


def look_ident(key, where="look"):
    """The C++ name of a look: its own when it is one, else made from its
    key ("A+B#2" -> A_with_B_no2, a literal -> look_ and its characters,
    others than letters and digits as xHH, the parts joined by _)."""
    if re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", key) and "__" not in key and not key.endswith("_"):
        return key
    if not KEY.fullmatch(key):
        raise LookError(f"{where}: look name {key!r} is neither a C++ name nor a look key")
    base, _, number = key.partition("#")
    if base.startswith('"'):
        name = "_".join(["look"] + re.findall(r"[A-Za-z0-9]+|x[0-9a-f]{2,}",
                                              "".join(c if c.isascii() and c.isalnum() else " x%02x " % ord(c)
                                                      for c in base[1:-1])))
    else:
        name = base.replace("+", "_with_").replace("-", "_x2d")
        if not name[0].isalpha() or "__" in name or name.endswith("_"):
            name = "look_" + name
    if number:
        name += "_no" + number
    return name.replace("__", "_x5f")


def latin1(text, where):
    """The bytes of a label."""
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError:
        raise LookError(f"{where}: label {text!r} is not ISO 8859-1; write the character as &#code;")


def label_text(cell):
    """The label a cell writes; none for "-"."""
    if cell == "-":
        return None
    if len(cell) >= 3 and cell[0] == '"' and cell[-1] == '"':
        return cell[1:-1]
    return cell


def is_family(look, faces):
    return any(f["look"] == look and f["label"] and f["label"][0] == MEMBER_LABEL for f in faces)


def read_member(row, where, faces, members):
    """(family, label, source) of a member row, after its family's rows."""
    look, label = row["look"], label_text(row["label"])
    if not is_family(look, faces):
        raise LookError(f"{where}: {look} is no family of looks written above (a label {MEMBER_LABEL})")
    if label in (None, "", MEMBER_LABEL):
        raise LookError(f"{where}: a member of {look} needs its label")
    others = [c for c in row if c not in ("look", "state", "label", "source") and row[c] != "-"]
    if others:
        raise LookError(f"{where}: a member of {look} gives its label and source only, not {others[0]}")
    latin1(label, where)
    if any(m[0] == look and m[1] == label for m in members):
        raise LookError(f"{where}: {look} has a member {label!r} already")
    return (look, label, row["source"])


def font(cell, where):
    if not re.fullmatch(r"\d", cell) or int(cell) not in FONTS:
        raise LookError(f"{where}: unknown font index {cell!r}")
    return int(cell)


def manifest(faces):
    """[(name, width, height, keys)] in name order; the largest size that
    shows a name, every transparent colour some look gives it (the first
    one first)."""
    names = {}
    for face in faces:
        for part in ("background", "icon"):
            if face[part] is None:
                continue
            name, key, _ = face[part]
            if name is None:
                continue
            width, height = face["size"] or DEFAULT_FACE
            old = names.get(name)
            if old is None:
                old = names[name] = [width, height, []]
            old[0] = max(old[0], width)
            old[1] = max(old[1], height)
            if key[0] and key[2:5] not in old[2]:
                old[2].append(key[2:5])
    # A background laid from the left or right edge with the cut flag
    # leaves the look's text the rest of the widget: a third of it at least.
    for face in faces:
        back = face["background"]
        if back and back[0] and back[2][4] and back[2][0] in (0, 2) and (face["text"] or face["label"]) \
                and face["size"]:
            names[back[0]][0] = min(names[back[0]][0], face["size"][0] * 2 // 3 - back[2][1])
    return [(name, w, h, keys) for name, (w, h, keys) in sorted(names.items())]


# ---- Inline looks: a screen table's look cell in the state notation. ----
#
# "s0 bg NAME align(2,5,2,5,0), icon NAME; s2 empty; s6 as s0": states
# s0 to s6 (no s5) separated by ";", ascending, each "empty" (border 1
# only), "as s<M>" (the faces of state M, written before) or elements
# separated by ",": frame N; fill C [alpha N]; frame colour C [alpha N];
# bg NAME [align(h,ho,v,vo,f)] [key C]; icon NAME|model [align(...)]
# [key C]; text "literal" fN C [align(...)]; text2 fN C [align(...)]. C is
# black, white or rgb(r,g,b). Border 1 on the even states without frame,
# the odd ones keep the border of the face they derive from; keys white;
# alignments 1 0 1 0 0.
INLINE_LOOK = re.compile(r"s\d\b")
INLINE_STATES = {0, 1, 2, 3, 4, 6}
_CENTRED = (1, 0, 1, 0, 0)
_WHITE = (True, False, 255, 255, 255, False, 0)


def _split(text, sep):
    """Parts of text at sep outside quotes and brackets."""
    out, depth, quoted, start = [], 0, False, 0
    for i, ch in enumerate(text):
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "(":
            depth += 1
        elif not quoted and ch == ")":
            depth -= 1
        elif not quoted and depth == 0 and ch == sep:
            out.append(text[start:i].strip())
            start = i + 1
    out.append(text[start:].strip())
    return out


def _inline_colour(word, where, alpha=None):
    if word == "black":
        r, g, b = 0, 0, 0
    elif word == "white":
        r, g, b = 255, 255, 255
    else:
        m = re.fullmatch(r"rgb\((\d{1,3}),(\d{1,3}),(\d{1,3})\)", word or "")
        if not m or any(int(v) > 255 for v in m.groups()):
            raise LookError(f"{where}: colour {word!r} is not black, white or rgb(r,g,b) of 0 to 255")
        r, g, b = (int(v) for v in m.groups())
    if alpha is None:
        return (True, False, r, g, b, False, 0)
    return (True, False, r, g, b, True, _byte(alpha, where))


def _inline_tail(words, where, key=False):
    """The alignment and key after an element's leading words."""
    align, colour_key = _CENTRED, _WHITE
    while words:
        word = words.pop(0)
        m = re.fullmatch(r"align\(([^)]*)\)", word)
        if m:
            align = alignment(m.group(1).replace(",", " "), where)
        elif key and word == "key" and words:
            colour_key = _inline_colour(words.pop(0), where)
        else:
            raise LookError(f"{where}: unknown word {word!r}")
    return align, colour_key


def _inline_element(element, face, where):
    words = element.split()
    head = words.pop(0) if words else ""
    if head == "frame" and words and words[0] == "colour":
        words.pop(0)
        face["border colour"] = _inline_alpha_colour(words, where)
    elif head == "frame":
        if len(words) != 1 or not re.fullmatch(r"\d", words[0]) or int(words[0]) not in BORDERS:
            raise LookError(f"{where}: frame {' '.join(words)!r} is no border style")
        face["border"] = int(words[0])
    elif head == "fill":
        face["fill"] = _inline_alpha_colour(words, where)
    elif head in ("bg", "icon"):
        part = "background" if head == "bg" else "icon"
        if not words:
            raise LookError(f"{where}: {head} names no image")
        name = words.pop(0)
        if head == "icon" and name == MODEL_BITMAP:
            align, _ = _inline_tail(words, where)
            face[part] = (None, colour("-", where), align)
        else:
            if not re.fullmatch(r"[A-Za-z0-9_.][A-Za-z0-9_.-]*", name):
                raise LookError(f"{where}: image name {name!r}")
            align, key = _inline_tail(words, where, key=True)
            face[part] = (name, key, align)
    elif head == "text" or head == "text2":
        literal = None
        if head == "text":
            m = re.match(r'text\s+"([^"]*)"\s*(.*)$', element)
            if not m or not m.group(1):
                raise LookError(f"{where}: text without its literal in double quotes")
            literal = m.group(1)
            latin1(literal, where)
            words = m.group(2).split()
        if len(words) < 2 or not re.fullmatch(r"f\d", words[0]):
            raise LookError(f"{where}: {head} without its font fN and colour")
        index = font(words.pop(0)[1:], where)
        ink = _inline_colour(words.pop(0), where)
        align, _ = _inline_tail(words, where)
        if literal is None:
            face["text"] = (align, ink, index)
        else:
            face["label"] = (literal, align, ink, index)
    else:
        raise LookError(f"{where}: unknown word {head!r}")


def _inline_alpha_colour(words, where):
    if len(words) == 1:
        return _inline_colour(words[0], where)
    if len(words) == 3 and words[1] == "alpha":
        return _inline_colour(words[0], where, words[2])
    raise LookError(f"{where}: colour {' '.join(words)!r} is not C [alpha N]")


def inline_look(cell, where, look="inline"):
    """The faces of a look written in the state notation, in the form of
    read_looks; raises LookError with where."""
    faces = []
    literal = None
    for entry in _split(cell, ";"):
        m = re.fullmatch(r"s(\d)(?:\s+(.*))?", entry)
        if not m:
            raise LookError(f"{where}: {entry!r} is no state s0 to s6 and its elements")
        state, rest = int(m.group(1)), (m.group(2) or "").strip()
        if state not in INLINE_STATES:
            raise LookError(f"{where}: s{state} is no state a look writes (s0 to s4, s6)")
        written = [f["state"] for f in faces]
        if state in written:
            raise LookError(f"{where}: s{state} twice")
        if written and state < written[-1]:
            raise LookError(f"{where}: s{state} after s{written[-1]} (states ascend)")
        if state in BASES and BASES[state] not in written:
            raise LookError(f"{where}: s{state} before its base s{BASES[state]}")
        face = {"look": look, "state": state, "border": -1 if state % 2 else 1, "line": where, "source": where,
                "fill": colour("-", where), "border colour": colour("-", where), "size": None,
                "background": None, "icon": None, "label": None, "text": None}
        same = re.fullmatch(r"as\s+s(\d)", rest)
        if same:
            other = [f for f in faces if f["state"] == int(same.group(1))]
            if not other:
                raise LookError(f"{where}: s{state} as s{same.group(1)}, a state not written before")
            face = dict(other[0], state=state)
        elif rest == "empty":
            face["border"] = 1
        elif not rest:
            raise LookError(f"{where}: s{state} without elements (empty, as s<M> or elements)")
        else:
            for element in _split(rest, ","):
                _inline_element(element, face, where)
        if face["label"] is not None:
            if literal is not None and literal != face["label"][0]:
                raise LookError(f"{where}: a second literal {face['label'][0]!r} (one per look)")
            literal = face["label"][0]
        faces.append(face)
    return faces


def face_key(face):
    """What a face writes, for comparing looks."""
    return tuple(face[k] for k in ("state", "border", "fill", "border colour", "background", "icon", "label",
                                   "text"))


def c_colour(c):
    written, unset, r, g, b, has_alpha, a = c
    return "{%s, %s, %d, %d, %d, %s, %d}" % (cpp_bool(written), cpp_bool(unset), r, g, b, cpp_bool(has_alpha), a)


def cpp_bool(value):
    return "true" if value else "false"


def c_alignment(a):
    return "{%d, %d, %d, %d, %s}" % (a[0], a[1], a[2], a[3], cpp_bool(a[4]))


def c_bitmap(b):
    if b is None:
        return "{nullptr, {false, false, 0, 0, 0, false, 0}, {1, 0, 1, 0, false}}"
    # The model's bitmap: an empty name.
    return "{%s, %s, %s}" % (c_string(b[0] or ""), c_colour(b[1]), c_alignment(b[2]))


def c_label(text):
    """A label as a C++ literal of its ISO 8859-1 bytes (octal escapes, so
    that a digit after one cannot join it)."""
    out = []
    for byte in text.encode("latin-1"):
        ch = chr(byte)
        if ch in "\\\"":
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def c_text(t):
    if t is None:
        return "{false, {false, false, 0, 0, 0, false, 0}, {1, 0, 1, 0, false}, 5}"
    align, col, index = t
    return "{true, %s, %s, %d}" % (c_colour(col), c_alignment(align), index)


HEADER = """// Generated by tools/gen_screens.py from {tables}; do not edit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace UIF {{
class CUIFWidget;
}}

namespace UIMRX {{

// A colour of a face: not written, unset (palette index 0) or red, green,
// blue and an optional alpha byte.
struct SFaceColour {{
    bool written;
    bool unset;
    std::uint8_t red, green, blue;
    bool hasAlpha;
    std::uint8_t alpha;
}};

struct SFaceAlignment {{
    std::int32_t horizontalMode;
    std::int16_t horizontalOffset;
    std::int32_t verticalMode;
    std::int16_t verticalOffset;
    bool reserve;
}};

// An image by its name in the UI graphics archive; none without a name, the
// widget model's with an empty one.
struct SFaceBitmap {{
    const char* name;
    SFaceColour transparent;
    SFaceAlignment alignment;
}};

struct SFaceText {{
    bool written;
    SFaceColour colour;
    SFaceAlignment alignment;
    std::int32_t font;
}};

// One visual state of a look, as the look writes it.
struct SFace {{
    std::int32_t look;
    std::int32_t state;
    std::int32_t border; // -1: left as it is
    SFaceColour fill;
    SFaceColour borderColour;
    SFaceBitmap background;
    SFaceBitmap icon;
    const char* label; // the literal first text, or none (a family's: its member's)
    SFaceText labelText;
    SFaceText modelText; // the second text: the bound model's
}};

enum ELook : std::int32_t {{
{enum}
    eLookCount{aliases}
}};

inline constexpr std::size_t kFaceCount = {count};
extern const SFace kFaces[kFaceCount];

// A member of a family of looks: the family's faces with its own label, an
// ISO 8859-1 literal.
struct SLookMember {{
    std::int32_t look;
    const char* label;
}};

inline constexpr std::size_t kLookMemberCount = {member_count};
extern const std::array<SLookMember, kLookMemberCount> kLookMembers;

// The name of a look, or none for an id outside the table.
const char* getLookName(std::int32_t look);
// Whether the look is a family, whose members give its label.
bool isLookFamily(std::int32_t look);
// The family's member of the label (compared as bytes), or none.
const SLookMember* findLookMember(std::int32_t look, const char* label);

// Gives the widget the look's faces in table order. An unknown look, a
// family or a missing widget is reported and changes nothing.
void applyLook(UIF::CUIFWidget* widget, std::int32_t look);
// The family's look with the member's label, its literal from the table;
// a label that is no member is reported and changes nothing.
void applyLook(UIF::CUIFWidget* widget, std::int32_t look, const char* label);
// The same over faces of one look (ascending states, bases first); label,
// when given, stands for the label of every face (not copied).
void applyFaces(UIF::CUIFWidget* widget, const SFace* faces, std::size_t count, const char* label = nullptr);
// Each picture the widget's states show whose own face "<picture><suffix>"
// the run folder holds becomes that face, its key kept: widgets that share
// a picture of codes each say their own words. A widget whose states show
// no picture takes the face "<suffix>" where the run folder holds one.
void applyOwnFaces(UIF::CUIFWidget* widget, const char* suffix);

}} // namespace UIMRX
"""

SOURCE = """// Generated by tools/gen_screens.py from {tables}; do not edit.
#include "{header}"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

#include <cstring>
#include <string>

namespace UIMRX {{

const SFace kFaces[kFaceCount] = {{
{faces}
}};

const std::array<SLookMember, kLookMemberCount> kLookMembers = {{ {{
{members}
}} }};

namespace {{

    struct SLookRange {{
        const char* name;
        std::size_t first;
        std::size_t count;
        bool family;
    }};

    constexpr SLookRange kLooks[eLookCount] = {{
{ranges}
    }};

    UIF::CUIFAlignment alignmentOf(const SFaceAlignment& a)
    {{
        return UIF::CUIFAlignment(a.horizontalMode, a.horizontalOffset, a.verticalMode, a.verticalOffset, a.reserve);
    }}

    void writeColour(UIF::CUIFColor& target, const SFaceColour& c)
    {{
        if (!c.written)
            return;
        if (c.unset) {{
            target.setPaletteIndex(0);
            return;
        }}
        target.setRGB(c.red, c.green, c.blue);
        if (c.hasAlpha)
            target.setAlpha(c.alpha);
    }}

    UIF::CUIFColor textColour(const SFaceColour& c)
    {{
        UIF::CUIFColor colour;
        if (c.unset)
            colour.setPaletteIndex(0);
        else if (c.written)
            colour = UIF::CUIFColor(c.red, c.green, c.blue, c.hasAlpha ? c.alpha : 0);
        return colour;
    }}

    void setText(UIF::CUIFTextDescriptor* text, UIF::IUIFTextProvider* provider, const SFaceText& face)
    {{
        text->setText(provider, alignmentOf(face.alignment), textColour(face.colour),
            UIF::CUIFTextDescriptor::getFont(face.font));
    }}

    void setBitmap(UIF::CUIFBitmapDescriptor* descriptor, const SFaceBitmap& face)
    {{
        if (face.name[0] == '\\0') {{
            // The model's picture: the place only.
            descriptor->setBitmap(nullptr, alignmentOf(face.alignment));
            return;
        }}
        UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getByName(face.name);
        if (face.transparent.written)
            provider->setTransparentColor(face.transparent.red, face.transparent.green, face.transparent.blue);
        descriptor->setBitmap(provider, alignmentOf(face.alignment));
    }}

}} // namespace

const char* getLookName(std::int32_t look)
{{
    return look >= 0 && look < eLookCount ? kLooks[look].name : nullptr;
}}

bool isLookFamily(std::int32_t look) {{ return look >= 0 && look < eLookCount && kLooks[look].family; }}

const SLookMember* findLookMember(std::int32_t look, const char* label)
{{
    if (label == nullptr)
        return nullptr;
    for (const SLookMember& member : kLookMembers)
        if (member.look == look && std::strcmp(member.label, label) == 0)
            return &member;
    return nullptr;
}}

void applyFaces(UIF::CUIFWidget* widget, const SFace* faces, std::size_t count, const char* memberLabel)
{{
    ZEL_ASSERT(widget != nullptr);
    if (widget == nullptr || faces == nullptr)
        return;
    // One label provider, not copied, shared by every state that shows it.
    UIF::CUIFSimpleTextProvider* label = nullptr;
    for (std::size_t i = 0; i < count && label == nullptr; ++i) {{
        const char* text = memberLabel != nullptr && faces[i].labelText.written ? memberLabel : faces[i].label;
        if (text != nullptr)
            label = new UIF::CUIFSimpleTextProvider(text, false);
    }}
    for (std::size_t i = 0; i < count; ++i) {{
        const SFace& face = faces[i];
        UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(face.state);
        if (aspect == nullptr)
            continue;
        if (face.border >= 0)
            aspect->setBorderStyle(face.border);
        writeColour(aspect->getFillColor(), face.fill);
        writeColour(aspect->getBorderColor(), face.borderColour);
        if (label != nullptr && face.labelText.written)
            setText(aspect->getTextDescriptor(), label, face.labelText);
        if (face.modelText.written)
            setText(aspect->getSecondTextDescriptor(), nullptr, face.modelText);
        if (face.background.name != nullptr)
            setBitmap(aspect->getBackgroundBitmap(), face.background);
        if (face.icon.name != nullptr)
            setBitmap(aspect->getIconBitmap(), face.icon);
    }}
    // A label no state took is nobody's.
    if (label != nullptr && label->getRefCount() == 0)
        label->destroyUnreferenced();
}}

namespace {{

    // The widget's face of the picture for this state, else its face of
    // the picture for every state.
    void takeOwnFace(UIF::CUIFBitmapDescriptor* descriptor, const std::string& suffix, std::int32_t state)
    {{
        if (descriptor == nullptr)
            return;
        auto* shared = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(descriptor->getProvider());
        UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
        if (shared == nullptr || factory == nullptr)
            return;
        std::string name = shared->getName() + suffix + "." + std::to_string(state);
        if (!factory->hasBitmap(name.c_str()))
            name = shared->getName() + suffix;
        if (!factory->hasBitmap(name.c_str()))
            return;
        UIF::CUIFLoadableBitmapProvider* own = UIF::CUIFLoadableBitmapProvider::getByName(name.c_str());
        if (shared->appliesTransparentColor())
            own->setTransparentColorValue(shared->getTransparentColor());
        descriptor->setProvider(own);
    }}

}} // namespace

void applyOwnFaces(UIF::CUIFWidget* widget, const char* suffix)
{{
    ZEL_ASSERT(widget != nullptr && suffix != nullptr);
    if (widget == nullptr || suffix == nullptr)
        return;
    const std::string own = suffix;
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    // A widget whose look shows no picture may have a face of its own, its
    // field keyed white so that the look's fill shows around its words.
    const bool bare = factory != nullptr && factory->hasBitmap(suffix);
    for (std::int32_t state = 0; state < UIF::CUIFWidget::kStateCount; ++state) {{
        UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state);
        if (aspect == nullptr)
            continue;
        UIF::CUIFBitmapDescriptor* background = aspect->findBackgroundBitmap();
        if (bare && (background == nullptr || background->getProvider() == nullptr)) {{
            UIF::CUIFLoadableBitmapProvider* face = UIF::CUIFLoadableBitmapProvider::getByName(suffix);
            face->setTransparentColor(255, 255, 255);
            aspect->getBackgroundBitmap()->setBitmap(face, UIF::CUIFAlignment(1, 0, 1, 0, false));
            continue;
        }}
        takeOwnFace(background, own, state);
        takeOwnFace(aspect->findIconBitmap(), own, state);
    }}
}}

void applyLook(UIF::CUIFWidget* widget, std::int32_t look)
{{
    ZEL_ASSERT(look >= 0 && look < eLookCount && !kLooks[look].family);
    if (look < 0 || look >= eLookCount || kLooks[look].family)
        return;
    applyFaces(widget, &kFaces[kLooks[look].first], kLooks[look].count);
}}

void applyLook(UIF::CUIFWidget* widget, std::int32_t look, const char* label)
{{
    const SLookMember* member = findLookMember(look, label);
    ZEL_ASSERT(member != nullptr);
    if (member == nullptr)
        return;
    applyFaces(widget, &kFaces[kLooks[look].first], kLooks[look].count, member->label);
}}

}} // namespace UIMRX
"""


def c_face(face, look):
    """The initializer of one SFace."""
    label = c_label(face["label"][0]) if face["label"] and face["label"][0] != MEMBER_LABEL else "nullptr"
    label_text = c_text((face["label"][1], face["label"][2], face["label"][3]) if face["label"] else None)
    return "{%d, %d, %d, %s, %s, %s, %s, %s, %s, %s}" % (
        look, face["state"], face["border"], c_colour(face["fill"]), c_colour(face["border colour"]),
        c_bitmap(face["background"]), c_bitmap(face["icon"]), label, label_text, c_text(face["text"]))


def generate(looks, faces, tables, header_include, members=()):
    enum = "\n".join(f"    {look_ident(look)} = {i}," for i, look in enumerate(looks))
    index = {look: i for i, look in enumerate(looks)}
    lines = [f"    {c_face(face, index[face['look']])}," for face in faces]
    ranges = []
    for look in looks:
        first = next(i for i, f in enumerate(faces) if f["look"] == look)
        count = sum(1 for f in faces if f["look"] == look)
        ranges.append("        {%s, %d, %d, %s}," % (c_string(look), first, count, cpp_bool(is_family(look, faces))))
    member_lines = ["    {%s, %s}," % (look_ident(look), c_label(label)) for look, label, _ in members]
    # A look's second names stand for its value, after the count.
    aliases = "".join(f",\n    {alias} = {look_ident(look)}" for alias, look in getattr(looks, "aliases", {}).items())
    header = HEADER.format(tables=tables, enum=enum, aliases=aliases, count=len(faces), member_count=len(members))
    source = SOURCE.format(tables=tables, header=header_include, faces="\n".join(lines), ranges="\n".join(ranges),
                           members="\n".join(member_lines))
    return header, source


def manifest_text(entries):
    out = ["name\twidth\theight\ttransparent"]
    for name, w, h, keys in entries:
        out.append(f"{name}\t{w}\t{h}\t" + ("; ".join("%d %d %d" % k for k in keys) or "-"))
    return "\n".join(out) + "\n"


# The faces' colours, words and pictograms live in their own tables
# (tools/uifaces.py paints them).
avoiding = uifaces.avoiding
_VOCABULARY = []


def vocabulary():
    if not _VOCABULARY:
        _VOCABULARY.append(uifaces.Vocabulary())
    return _VOCABULARY[0]


def placeholder(name, width, height, keys=(), fonts=None, usage="button", words=None, report=None, room=None):
    """RGB rows of the default face of a name (see uifaces.paint); no pixel
    in one of the name's transparent colours."""
    return uifaces.paint(vocabulary(), fonts or default_fonts(), name, width, height, keys, usage, words, report,
                         room)


def default_fonts():
    """The UI's font files the build rendered, for the tools' self-tests:
    the folder $ZEL_FONT_DIR names."""
    folder = os.environ.get("ZEL_FONT_DIR", "")
    paths = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".bin")) if folder else []
    return uifaces.load_fonts(paths)


def face_usage(faces):
    """{name: usage} of every picture a look draws: "icon" for an icon
    layer ("symbol" where its look writes a text or label centred lower
    than the top too), "plain" for a body every look of which writes its own label or
    icon on it, "text" for one under a widget's text, else "button"."""
    per_look = {}
    for face in faces:
        flags = per_look.setdefault(face["look"], set())
        if face["label"]:
            flags.add("label")
        if face["icon"]:
            flags.add("icon")
        if face["text"]:
            flags.add("text")
    uses = {}

    def low(face):
        # Words of its own centred and lower than the top, where an icon's
        # own words go.
        aligns = ([face["text"][0]] if face["text"] else []) + ([face["label"][1]] if face["label"] else [])
        return any(a[0] == 1 and a[2] != 0 for a in aligns)

    for face in faces:
        flags = per_look[face["look"]]
        for part in ("background", "icon"):
            if face[part] is None or face[part][0] is None:
                continue
            # An icon under its look's own centred text or label lower than
            # the top shows its symbol alone, out of the way of those words.
            use = ("symbol" if low(face) else "icon") if part == "icon" else \
                "plain" if flags & {"label", "icon"} else "text" if "text" in flags else "button"
            uses.setdefault(face[part][0], set()).add(use)
    rank = ("button", "icon", "symbol", "text", "plain")
    return {name: min(u, key=rank.index) for name, u in uses.items()}


def look_inks(faces):
    """{look: [(r, g, b)]} of the label and text colours a look writes."""
    inks = {}
    for face in faces:
        for colour in ([face["label"][2]] if face["label"] else []) + ([face["text"][1]] if face["text"] else []):
            if colour[0] and not colour[1]:
                inks.setdefault(face["look"], []).append(tuple(colour[2:5]))
    return inks


def body_tone(name, usage, colours):
    """The tone of the face of a name used as usage says that text of these
    colours (one a text written) is written on: None where its own colours
    serve them all, else "dark", "mid" (a grey that black and white text
    both stand out 4.5 : 1 on) or "light" (a white field, for the looks' mid
    blue and for dark text on a pressed or selected face): the one under
    which most of the texts stand out, then whose least contrast is
    largest; None where none does better."""
    if not colours:
        return None
    words = vocabulary()

    def score(tone):
        fill = uifaces.face_style(words, name, (tone + " " if tone else "") + usage)[2][0]
        ratios = [uifaces.contrast(c, fill) for c in colours]
        return sum(r >= uifaces.MIN_CONTRAST for r in ratios), min(ratios)

    own = score(None)
    if own[1] >= uifaces.MIN_CONTRAST:
        return None
    best = max(uifaces.TONES, key=score)
    return best if score(best) > own else None


def faces_by_look(faces):
    """{look: [its faces]}."""
    by_look = {}
    for face in faces:
        by_look.setdefault(face["look"], []).append(face)
    return by_look


def screen_facts(faces, looks, members, screen_paths):
    """({name: (width, height)}, {name: [colours written or drawn on it]},
    {name written on}, {name whose lower half a sibling writes on}) of the pictures
    the screen tables show. A picture whose looks give no face size takes
    the size of the largest widget that wears it (an icon only where its look
    draws no background under it). A body is under light text when the
    labels and texts written on it (its own look's, and those of the widgets
    inside it down to the next body, inline looks too), and what its widget's
    model draws on it (the drawn setting); its tone follows them (see
    body_tone)."""
    unsized = {}
    for face in faces:
        for part in ("background", "icon"):
            if face[part] is None or face[part][0] is None:
                continue
            unsized.setdefault(face[part][0], True)
            if face["size"]:
                unsized[face[part][0]] = False
    by_look = faces_by_look(faces)
    inks = look_inks(faces)
    sizes, written, covered, below = {}, {}, set(), {}
    words = vocabulary()
    for look, colours in inks.items():
        for face in by_look[look]:
            # A look's text stands on its background, or on its icon where
            # it lays none.
            if face["background"] and face["background"][0]:
                written.setdefault(face["background"][0], []).extend(colours)
            elif face["icon"] and face["icon"][0]:
                below.setdefault(face["icon"][0], []).extend(colours)
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        inline_inks = [look_inks(fs).get(fs[0]["look"], []) if fs else [] for fs in inline]
        children = {}
        for w in widgets:
            children.setdefault(w["parent"], []).append(w)
        by_name = {w["name"]: w for w in widgets}

        def faces_of(w):
            return inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])

        def inks_of(w):
            return inline_inks[w["inline"]] if w.get("inline") is not None else inks.get(w["look"], [])

        def bodied(w):
            return any(f["background"] for f in faces_of(w))

        def inside(w):
            # The widgets that write on w's body: down to the next body.
            for child in children.get(w["name"], []):
                if not bodied(child):
                    yield child
                    yield from inside(child)

        # A face whose lower half a sibling writes text on shows its symbol
        # alone.
        for w in widgets:
            if not w["place"] or w.get("inline") is not None:
                continue
            x, y, width, height = w["place"]
            for other in widgets:
                if other is w or other["parent"] != w["parent"] or not other["place"] or not inks_of(other):
                    continue
                ox, oy, ow, oh = other["place"]
                # A smaller sibling on its lower half: a whole page that
                # writes text somewhere is no such sibling.
                if ow * oh < width * height and ox < x + width and x < ox + ow and oy < y + height \
                        and y + height // 2 < oy + oh:
                    covered.update(f[part][0] for f in by_look.get(w["look"], []) for part in ("background", "icon")
                                   if f[part] and f[part][0])
        for w in widgets:
            look_faces = faces_of(w)
            # A backdrop the look lays as its icon lies under the widgets
            # inside too.
            names = {f[part][0] for f in look_faces for part in ("background", "icon") if f[part] and f[part][0]
                     and (part == "background" or words.describe(f[part][0])[0] == "background")}
            drawn = drawn_colours(w["settings"].get("drawn"), w["where"])
            for name in names:
                own = inline_inks[w["inline"]] if w.get("inline") is not None else []
                written.setdefault(name, []).extend(own + drawn)
                for child in inside(w):
                    written.setdefault(name, []).extend(inks_of(child))
            if not w["place"] or w["place"][2] <= 0 or w["place"][3] <= 0:
                continue
            for face in look_faces:
                for part in ("background", "icon"):
                    if face[part] is None or face[part][0] is None or not unsized.get(face[part][0]):
                        continue
                    if part == "icon" and bodied(w):
                        continue
                    old = sizes.get(face[part][0], (0, 0))
                    sizes[face[part][0]] = (max(old[0], w["place"][2]), max(old[1], w["place"][3]))
        # Text over a background that a lower sibling (of it or of a parent
        # of it) draws under the whole of it stands on that background: the
        # background's tone follows that text too.
        boxes = absolute_places(widgets)
        for w in widgets:
            # Text on a body of its own stands on that body.
            if not inks_of(w) or w["name"] not in boxes or bodied(w):
                continue
            for under in lower_covering(w, boxes, by_name, children):
                for f in faces_of(under):
                    name = f["background"][0] if f["background"] else None
                    if name:
                        below.setdefault(name, []).extend(inks_of(w))
    inked = {name: written.get(name, []) + below.get(name, []) for name in set(written) | set(below)}
    return sizes, {name: c for name, c in inked.items() if c}, {n for n, c in written.items() if c}, covered


def drawn_colours(cell, where):
    """[(r, g, b)] of a drawn setting: colours split by "/", each "R G B"."""
    if not cell:
        return []
    try:
        return [uifaces._rgb(c, where) for c in cell.split("/")]
    except uifaces.FaceError as error:
        raise ScreenError(str(error))


def absolute_places(widgets):
    """{name: (x, y, width, height)} of the placed widgets in their window."""
    boxes = {}
    for w in widgets:
        # A parent's row comes before its children's.
        if not w["place"]:
            continue
        x, y, width, height = w["place"]
        parent = boxes.get(w["parent"], (0, 0, 0, 0))
        boxes[w["name"]] = (x + parent[0], y + parent[1], width, height)
    return boxes


def lower_covering(w, boxes, by_name, children):
    """The widgets the kit draws under w (before it or before one of its
    parents in their parent's rows, but for a deck's other cards, or inside
    those) whose places cover the whole of w's."""
    bx, by, bw, bh = boxes[w["name"]]

    def covers(other):
        box = boxes.get(other["name"])
        return box is not None and box[0] <= bx and box[1] <= by and bx + bw <= box[0] + box[2] \
            and by + bh <= box[1] + box[3]

    def under(other):
        if covers(other):
            yield other
            for child in children.get(other["name"], []):
                yield from under(child)

    while w["parent"] is not None:
        # A deck shows one card at a time: its other cards lie under none.
        if by_name[w["parent"]]["class"] != "deck":
            for sibling in children.get(w["parent"], []):
                if sibling is w:
                    break
                yield from under(sibling)
        w = by_name[w["parent"]]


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
    quoted = QUOTED.match(cell)
    if quoted and re.search(r"[A-Za-z]", quoted.group(1)):
        text = quoted.group(1)
    else:
        if quoted:
            cell = cell[quoted.end():].lstrip(" :")
        text = REFERENCE.sub("", re.split(r"[:;(,]", cell, 1)[0]).replace('"', "")
    words = text.split()
    return [words[0][:1].upper() + words[0][1:]] + words[1:] if words else []


def widget_faces(w, faces_by_look, inline):
    """{name: whether at rest} of the pictures a widget wears (its look's or
    its inline look's): at rest where its state 0 shows it."""
    faces_ = inline[w["inline"]] if w.get("inline") is not None else faces_by_look.get(w["look"], [])
    out = {}
    for f in faces_:
        for part in ("background", "icon"):
            if f[part] and f[part][0]:
                out[f[part][0]] = out.get(f[part][0], False) or f["state"] == 0
    return out


def segment_names(read, words):
    """The pictures of a bar's segments, whose names say where they lie in
    it, not what they select: a name with a place word ("...TOGGLEBARBOTTOM"),
    and a name of the same bar (its words before that place word) and width
    ("...TOGGLEBARSOUND")."""
    widths = {}
    for e in manifest(read[1]):
        widths.setdefault(e[0], e[1])
    bars = set()
    for name, width in widths.items():
        at = words.place_at(name)
        if at:
            bars.add((tuple(words.split(name)[:at]), width))
    return {name for name, width in widths.items() if words.describe(name)[0] != "background"
            and any(tuple(words.split(name)[:len(bar)]) == bar and width == w for bar, w in bars)}


def says_nothing(read, usage=None):
    """A test of whether a picture's name says nothing of what its widget
    does: a name of numbers and codes, or a bar's segment's (with usage:
    one whose face writes words)."""
    words = vocabulary()
    segments = {name for name in segment_names(read, words)
                if usage is None or usage.get(name, "button").split()[-1] not in WORDLESS_USAGES}
    return lambda name: name in segments or not words.gives_words(name)


def face_words(read, screen_paths):
    """{name: words} of the pictures whose names say nothing (numbers and
    codes, a bar's segments): the words the screen tables give the widgets
    that wear them (at rest, where some do: what a face shows at rest is
    what it means); where those differ, the words they all share, else the
    name's kind."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    worn = {}
    words = vocabulary()
    silent = says_nothing(read)
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            said = widget_words(w, by_name, widgets)
            if not said:
                continue
            for name, rest in widget_faces(w, by_look, inline).items():
                if silent(name):
                    worn.setdefault(name, []).append((rest, said))
    out = {}
    for name, worn_ in sorted(worn.items()):
        lists = [said for rest, said in worn_ if rest] or [said for _, said in worn_]
        # A wearer whose words only name its form ("step 1 picture") says
        # nothing against the others'.
        lists = [said for said in lists if says_more(said)] or lists
        first = lists[0]
        if all([x.lower() for x in said] == [x.lower() for x in first] for said in lists):
            out[name] = first
            continue
        shared = [x for x in first if all(x.lower() in (y.lower() for y in said) for said in lists[1:])]
        shared = [x for x in shared if re.search(r"[A-Za-z]{3}", x)]
        if shared:
            out[name] = [shared[0][:1].upper() + shared[0][1:]] + shared[1:]
        else:
            kinds = [words.written(x, i == 0) for i, x in enumerate(
                k for k in words.split(name) if words.words.get(k, ("code",))[0] == "kind")]
            if kinds:
                out[name] = kinds
    return out


# Words that say only what sort of thing a widget is or which of its forms
# shows, not what it does: a widget whose words are no more than these
# takes those of the page it opens, else its parent's.
FORM_WORDS = {"picture", "icon", "image", "the", "a", "an", "operation", "step", "tool", "frame", "lamp", "cell",
              "cells", "face", "faces", "inactive", "disabled", "greyed", "twin", "no", "action", "param", "dial",
              "value", "card", "tile", "button", "dialog", "closed", "open", "plain", "changed", "unchanged", "bare",
              "body", "page", "minus", "plus"}
# Of those, the ones that lead or end a widget's words without saying
# anything a face should write.
LEADING_FORM_WORDS = {"the", "a", "an", "disabled", "inactive", "greyed"}
TRAILING_FORM_WORDS = {"cell", "cells", "button", "picture", "icon", "face", "faces", "tile", "card", "page", "deck"}
# What joins a picture's name and its wearer's in the name of the
# wearer's own face: "<picture>@<window>.<widget>".
OWN_FACE = "@"
SELECT_ACTION = re.compile(r"select:([A-Za-z0-9]+)\+(\d+)")
TITLE_SOURCE = re.compile(r'^title\s+"([^"]+)"')


def says_more(words):
    return any(x.lower() not in FORM_WORDS and re.search(r"[A-Za-z]{3}", x) for x in words)


def trimmed(words):
    """The words without the form words that lead or end them."""
    out = list(words)
    while len(out) > 1 and out[0].lower() in LEADING_FORM_WORDS:
        out = out[1:]
    while len(out) > 1 and out[-1].lower() in TRAILING_FORM_WORDS:
        out = out[:-1]
    return [out[0][:1].upper() + out[0][1:]] + out[1:] if out != list(words) and out else out


def page_title(widgets, deck, offset, written=False):
    """The words of card offset of a deck: the title a widget of it writes
    ('title "4 Signals"'), else (unless written) the card's own; [] for
    none."""
    cards = [w for w in widgets if w["parent"] == deck and w["class"] != "binding"]
    if not 0 <= offset < len(cards):
        return []
    inside = {cards[offset]["name"]}
    for w in widgets:
        if w["parent"] in inside:
            found = TITLE_SOURCE.match((w.get("source") or "").strip())
            if found:
                return found.group(1).split()
            inside.add(w["name"])
    return [] if written else source_words(cards[offset]["source"])


def opened_page(w, widgets, written=False):
    """The title of the page a widget's press opens (see page_title), []
    for none."""
    found = SELECT_ACTION.search(w.get("cells", {}).get("actions") or "")
    return page_title(widgets, found.group(1), int(found.group(2)), written) if found else []


PARAMETER_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables", "parameter_definitions.tsv")


def parameter_words(number_, cache={}):
    """The words of a parameter's name less its module ("SEW_ELONGATION_SIZE"
    gives elongation size), [] for an unknown one."""
    if not cache:
        cache.update({row["id"]: row["name"] for _, row in read_tsv(PARAMETER_TABLE, ["id", "name", "type", "flags"])})
    parts = cache.get(number_, "").lower().split("_")[1:]
    return [parts[0][:1].upper() + parts[0][1:]] + parts[1:] if parts else []


def widget_words(w, by_name, widgets=()):
    """The words that say what a widget does: its row's, else (where they
    only name its form) the title of the page it opens or the name of the
    parameter it shows, else those of the parent it is a face of (one of
    its size, or the clickable it lies in) that say more."""
    first = w
    own = trimmed(source_words(w.get("source")))
    while w is not None:
        if w is not first and w["class"] not in CLICKABLES and w["place"] != first["place"] \
                and (w["place"] or (0, 0, 0, 0))[2:] != (first["place"] or (0, 0, 0, 0))[2:]:
            return own
        said = source_words(w.get("source"))
        if says_more(said):
            return trimmed(said)
        opened = opened_page(w, widgets)
        if says_more(opened):
            return trimmed(opened)
        found = re.match(r"param:(\d+)$", (w.get("cells", {}).get("model") or "").strip())
        if found and parameter_words(found.group(1)):
            return parameter_words(found.group(1))
        w = by_name.get(w["parent"])
    return own


def labelled_faces(read, screen_paths):
    """{picture: words} of the bodies under a label of a number alone (a
    chapter's, "4") on a widget that opens a page with a title ("4
    Signals"): the title's words, less the number the label writes."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    out = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        for w in widgets:
            rest = [f for f in by_look.get(w["look"], []) if f["state"] == 0]
            label = next((f["label"][0] for f in rest if f["label"]), None)
            if label is None or not re.fullmatch(r"\d+", label):
                continue
            title = opened_page(w, widgets, written=True)
            said = title[1:] if title and title[0] == label else title
            if says_more(said):
                out.update({f["background"][0]: said for f in rest if f["background"] and f["background"][0]})
    return out


def bare_faces(read, screen_paths):
    """{(window, widget): words} of the clickables whose look shows nothing
    but its fill (no picture, label or text in any state), with no widgets
    inside, and whose press opens a page: the page's title, written on the
    fill as a face of their own."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        parents = {w["parent"] for w in widgets}
        for w in widgets:
            rest = [f for f in by_look.get(w["look"], []) if f["state"] == 0]
            # Only a body of its own colour: none that other widgets draw on.
            if w["class"] not in CLICKABLES or w.get("inline") is not None or w["name"] in parents or not rest \
                    or not any(f["fill"] and f["fill"][0] and not f["fill"][1] for f in rest) \
                    or any(f["background"] or f["icon"] or f["label"] or f["text"]
                           for f in by_look.get(w["look"], [])):
                continue
            said = trimmed(opened_page(w, widgets))
            if says_more(said) and w["place"]:
                out[(window, w["name"])] = said
    return out


def bare_face_entries(read, screen_paths):
    """[(name, width, height, keys)] and {name: words} of the bare faces:
    each the widget's size, keyed white so that its fill shows."""
    looks, faces, members = read
    sizes = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        sizes.update({(window, w["name"]): w["place"][2:] for w in widgets if w["place"]})
    found = bare_faces(read, screen_paths)
    return ([(own_face_suffix(*key), *sizes[key], [BARE_KEY]) for key in sorted(found)],
            {own_face_suffix(*key): said for key, said in found.items()})


# The colour a bare face's field is keyed out by.
BARE_KEY = (255, 255, 255)


def own_face_suffix(window, widget):
    return f"{OWN_FACE}{window}.{widget}"


def above_faces(read, screen_paths, usage):
    """{(window, widget): {picture: None}} of the widgets whose shared
    symbol face (a sibling writes on its lower half) may say its words just
    above its middle: every sibling that writes on it starts at or below
    its middle, no sibling's picture lies over it and nothing inside it
    writes on it (the side bar's clock, whose time lies under its word);
    not a clickable. Each gets a face of its own that does."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    inks = look_inks(faces)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            # A clickable's symbol says what it does where a word cannot; a
            # part its control moves (id=, a slider's handle) meets others.
            if not w["place"] or w.get("inline") is not None or w["class"] in CLICKABLES or "id" in w["settings"]:
                continue
            names = [n for n in widget_faces(w, by_look, inline) if usage.get(n, "button").split()[-1] == "symbol"]
            if not names or any(inks.get(c["look"]) for c in widgets if c["parent"] == w["name"]):
                continue
            x, y, width, height = w["place"]
            near = [o for o in widgets if o is not w and o["parent"] == w["parent"] and o["place"]
                    and o["place"][0] < x + width and x < o["place"][0] + o["place"][2]
                    and o["place"][1] < y + height and y < o["place"][1] + o["place"][3]]
            on = [o for o in near if inks.get(o["look"])]
            # A sibling's picture over it (a slider's handle over its marker)
            # would meet the words anywhere.
            if any(widget_faces(o, by_look, inline) for o in near):
                continue
            if on and all(o["place"][1] >= y + height // 2 for o in on):
                out.setdefault((window, w["name"]), {}).update({n: None for n in names})
    return out


def own_faces(read, screen_paths, usage, shared):
    """{(window, widget): {picture: words}} of the widgets that wear a
    picture whose name says nothing (numbers and codes, a bar's segments)
    and which widgets of different words wear: each such widget gets a face
    of its own with its words, where they are not those the shared face
    writes (shared: {picture: words}). A face that writes nothing (plain,
    decor) has no words to differ in."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    silent = says_nothing(read, usage)
    worn = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            said = widget_words(w, by_name, widgets)
            if not says_more(said):
                continue
            for name in widget_faces(w, by_look, inline):
                if not silent(name) or usage.get(name, "button").split()[-1] in ("plain", "decor"):
                    continue
                worn.setdefault(name, []).append(((window, w["name"]), said))
    out = {}
    for name, wearers in sorted(worn.items()):
        if len({tuple(x.lower() for x in said) for _, said in wearers}) < 2:
            continue
        common = [x.lower() for x in shared.get(name, [])]
        for key, said in wearers:
            if [x.lower() for x in said] != common:
                out.setdefault(key, {})[name] = said
    return out


def toned_looks(read, screen_paths, usage):
    """{(look, state): (picture, usage)} of the look states whose text does
    not stand out on the shared face under it (one its other wearers need
    in another tone: the sewing screen writes white on the needle
    position's face, the stitch regulator black) and which a tone of that
    face serves: the tone its wearers' own face takes in that state. An
    inline look is "inline <path> <index>", as inline_faces names it."""
    looks, faces, members = read
    words = vocabulary()
    # A bar graph draws no text of the face that lays its fill (bar_inks).
    bars = bar_inks(read, screen_paths)
    out = {}
    for face in faces + inline_faces(looks, faces, members, screen_paths):
        part = face["background"] or face["icon"]
        name = part[0] if part else None
        inks = [tuple(c[2:5]) for c in ([face["text"][1]] if face["text"] else [])
                + ([face["label"][2]] if face["label"] else []) if c[0] and not c[1]]
        if not name or not inks or name in bars:
            continue
        shared = usage.get(name, "button")
        if min(uifaces.contrast(c, uifaces.face_style(words, name, shared)[2][0]) for c in inks) \
                >= uifaces.MIN_CONTRAST:
            continue
        form = " ".join(x for x in shared.split() if x not in uifaces.TONES)

        def least(tone):
            fill = uifaces.face_style(words, name, (tone + " " if tone else "") + form)[2][0]
            return min(uifaces.contrast(c, fill) for c in inks)

        best = max((None,) + uifaces.TONES, key=least)
        if least(best) >= uifaces.MIN_CONTRAST:
            out[(face["look"], face["state"])] = (name, (best + " " if best else "") + form)
    return out


def toned_faces(read, screen_paths, usage):
    """{(window, widget): {(picture, state): usage}} of the widgets that
    wear a look state of toned_looks: each gets its own face of that
    picture for that state, "<picture>@<window>.<widget>.<state>"."""
    looks, faces, members = read
    toned = toned_looks(read, screen_paths, usage)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        for w in widgets:
            look = f"inline {path} {w['inline']}" if w.get("inline") is not None else w["look"]
            for (toned_look, state), (name, tone) in toned.items():
                if toned_look == look:
                    out.setdefault((window, w["name"]), {})[(name, state)] = tone
    return out


# The kit's widget states.
STATE_COUNT = 10


def state_face_name(name, key, state):
    return f"{name}{own_face_suffix(*key)}.{state}"


def own_face_entries(entries, own):
    """[(name, width, height, keys)] of the own faces: each the size and
    keys of the picture it stands for."""
    by_name = {e[0]: e for e in entries}
    return sorted((name + own_face_suffix(*key), *by_name[name][1:]) for key, pictures in own.items()
                  for name in pictures if name in by_name)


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


def png(rows, text=()):
    """The PNG file of RGB rows (8 bits a channel), with text chunks of
    (key, value)."""
    height, width = len(rows), len(rows[0])
    # Faces repeat their rows: each distinct row is encoded once.
    lines = {}
    for row in rows:
        key = tuple(row)
        if key not in lines:
            lines[key] = b"\x00" + b"".join(bytes(px) for px in row)
    raw = b"".join(lines[tuple(row)] for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + b"".join(chunk(b"tEXt", k.encode("latin-1") + b"\0" + v.encode("latin-1")) for k, v in text)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


IMAGES_SUFFIX = "_images.tsv"


def run_images(paths):
    """[(name, width, height, keys)] of image tables (image, width, height,
    source, and optionally the words its face writes): pictures found by
    name at run time, no look's."""
    out = []
    for path in paths:
        for number_, row in read_tsv(path, ["image", "width", "height", "source"], ["words"]):
            if not re.fullmatch(r"[A-Za-z0-9_]+", row["image"]) or not row["width"].isdigit() \
                    or not row["height"].isdigit():
                raise TableError(f"{path}:{number_}: image {row['image']!r} needs a plain name and a size")
            out.append((row["image"], int(row["width"]), int(row["height"]), []))
    return out


def run_image_words(paths):
    """{name: words} of the image tables' rows that give their face's words."""
    return {row["image"]: row["words"].split() for path in paths
            for _, row in read_tsv(path, ["image", "width", "height", "source"], ["words"]) if row["words"]}


def baked_faces(read, image_tables, screen_paths):
    """([(name, width, height, keys)] in name order, {name: usage}) of the
    bake: the manifest, sized by the screens where the looks give no size,
    and the pictures found by name at run time; a usage of a body under
    light text starts with "dark ", of one under light and dark text "mid ", of
    one under the mid blue (or dark text on a pressed or selected face) "light "."""
    looks, faces, members = read
    windows = [w for p in screen_paths for w in screen_windows_of(p)]
    sizes, inked, written, covered = screen_facts(faces, looks, members, windows)
    shown = faces + inline_faces(looks, faces, members, windows)
    entries = [(n, *sizes.get(n, (w, h)), k) for n, w, h, k in manifest(shown)]
    # A picture laid at a side with the cut flag ahead of its look's text
    # leaves that text the rest of the widget: it is an icon beside the
    # text, no wider than it is high.
    beside = beside_text(shown)
    entries = [(n, min(w, h) if n in beside else w, h, k) for n, w, h, k in entries]
    usage = face_usage(shown)
    # An icon beside its look's own text is not under it: it says its
    # name's words (the dealer lines' "First name"), where the name gives
    # any.
    words = vocabulary()
    icons = {name for name in beside if usage.get(name) == "text" and words.gives_words(name)}
    usage.update({name: "button" for name in icons})
    # A body that widgets inside it write on keeps its name small, out of
    # their way.
    usage.update({name: "text" for name in written if usage.get(name, "button") == "button" and name not in icons})
    # One whose words would meet a sibling's shows its symbol.
    usage.update({name: "symbol" for name in covered if usage.get(name, "button") in ("button", "icon")})
    # A background that no button wears only decorates; so does a picture
    # of the whole screen, under the widgets that say what it holds.
    usage.update({name: "decor" for name in decorations(read, windows)})
    usage.update({name: "decor" for name, w, h, _ in entries if w >= 800 and h >= 480})
    # A bar graph writes only its first face's texts, over its fill.
    inked.update(bar_inks(read, windows))
    # A body under light text is dark, one under light and dark text grey,
    # one under the mid blue light.
    tones = {name: body_tone(name, usage.get(name, "button"), colours) for name, colours in inked.items()}
    usage.update({name: tone + " " + usage.get(name, "button") for name, tone in tones.items() if tone})
    # A picture laid over the screen lets it show through.
    usage.update({name: "clear" for name in see_through(read, windows)})
    return sorted(entries + run_images(image_tables)), usage


def beside_text(faces):
    """The pictures a look lays at its left or right edge with the cut flag
    ahead of a label or text of its own."""
    return {face[part][0] for face in faces if face["label"] or face["text"] for part in ("background", "icon")
            if face[part] and face[part][0] and face[part][2][0] in (0, 2) and face[part][2][4]}


def see_through(read, screen_paths):
    """The pictures the panels marked seethrough wear."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    out = set()
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            if "seethrough" in w["settings"]:
                out.update(widget_faces(w, by_look, inline))
    return out


def _position(mode, offset, extent, size_):
    """Where the kit's alignment puts content of size_ in extent pixels."""
    return offset if mode == 0 else (extent - size_) // 2 + offset if mode == 1 else extent - offset - size_


# The line height of the UI's fonts by index (the kit's 13-pixel font, the
# small, default, medium and bold font files).
LINE_HEIGHTS = {0: 16, 1: 17, 3: 27}
LINE_HEIGHT = 22


def _beside_text(face, shown, height):
    """The part of shown (x, y, right, bottom in a widget of that height)
    above or below the line its look's own text or label is written on,
    the larger; shown itself where neither leaves 12 pixels."""
    aligns = ([(face["text"][0], face["text"][2])] if face["text"] and face["text"][1][0] else []) + \
        ([(face["label"][1], face["label"][3])] if face["label"] and face["label"][2][0] else [])
    for align, index in aligns:
        line = LINE_HEIGHTS.get(index, LINE_HEIGHT)
        top = _position(align[2], align[3], height, line)
        above = (shown[0], shown[1], shown[2], min(shown[3], top))
        below = (shown[0], max(shown[1], top + line), shown[2], shown[3])
        best = max(above, below, key=lambda b: b[3] - b[1])
        if best[3] - best[1] >= 12:
            shown = best
    return shown


def _beside(covers, shown):
    """The largest part of shown (x, y, right, bottom) beside each cover
    that lies over a quarter of it or more; shown itself where that leaves
    less than 12 pixels."""
    for c in covers:
        both = (max(shown[0], c[0]), max(shown[1], c[1]), min(shown[2], c[2]), min(shown[3], c[3]))
        area = (shown[2] - shown[0]) * (shown[3] - shown[1])
        if both[2] <= both[0] or both[3] <= both[1] or (both[2] - both[0]) * (both[3] - both[1]) * 4 < area:
            continue
        sides = [(shown[0], shown[1], both[0], shown[3]), (both[2], shown[1], shown[2], shown[3]),
                 (shown[0], shown[1], shown[2], both[1]), (shown[0], both[3], shown[2], shown[3])]
        best = max(sides, key=lambda b: max(0, b[2] - b[0]) * max(0, b[3] - b[1]))
        if best[2] - best[0] >= 12 and best[3] - best[1] >= 12:
            shown = best
    return shown


def _icon_place(face, width, height, sizes):
    """(x, y, width, height) of the face's icon in a widget of that size, or
    None: placed, as the kit does, in what a background whose alignment
    cuts leaves of the widget."""
    icon = face["icon"]
    if not icon or icon[0] not in sizes:
        return None
    iw, ih = sizes[icon[0]]
    left, top, right, bottom = 0, 0, width, height
    back = face["background"]
    if back and back[0] in sizes and back[2][4]:
        bw, bh = sizes[back[0]]
        across, _, down, _, _ = back[2]
        bx = _position(across, back[2][1], width, bw)
        by = _position(down, back[2][3], height, bh)
        if across == 0 or (across == 1 and down not in (0, 2)):
            left = bx + bw - 1
        if across == 2:
            right = bx
        if down in (0, 1) and across not in (0, 2):
            top = by + bh - 1
        if down == 2 and across not in (0, 2):
            bottom = by
    return (left + _position(icon[2][0], icon[2][1], right - left, iw),
            top + _position(icon[2][2], icon[2][3], bottom - top, ih), iw, ih)


def _texts_laid_on(w, boxes, children, by_look, inline):
    """The boxes (x, y, right, bottom in w) of the texts that the widgets
    inside w write on its face (buttons and widgets with pictures of their
    own aside): a widget's whole box, or the line its text is written on
    where its box covers nearly all of w."""
    ax, ay, width, height = boxes[w["name"]]
    out = []
    todo = list(children.get(w["name"], []))
    while todo:
        c = todo.pop()
        faces_ = inline[c["inline"]] if c.get("inline") is not None else by_look.get(c["look"], [])
        if c["class"] in CLICKABLES or c["name"] not in boxes or any(f["background"] or f["icon"] for f in faces_):
            continue
        todo += children.get(c["name"], [])
        cx, cy, cw, ch = boxes[c["name"]]
        x, y = cx - ax, cy - ay
        for face in faces_:
            if not ((face["text"] and face["text"][1][0]) or (face["label"] and face["label"][2][0])):
                continue
            box = (x, y, x + cw, y + ch)
            if cw * ch * 4 >= width * height * 3:
                line = _beside_text(face, (0, 0, cw, ch), ch)
                if line != (0, 0, cw, ch):
                    # What the text leaves of the widget's box: the text lies
                    # in the rest.
                    top, bottom = (line[3], ch) if line[1] == 0 else (0, line[1])
                    box = (x, y + top, x + cw, y + bottom)
            out.append(box)
    return out


def grid_cells(widgets):
    """{name: (width, height)} of the items of the grids that size their
    cells themselves (a cell width or height of 0), with every item shown:
    one row per item of a one-column grid sorted top to bottom, the usable
    height divided by the rows, a weighted item its weight of that unit
    (truncated), the others sharing the rest."""
    out = {}
    for grid in widgets:
        settings = grid["settings"]
        if grid["class"] != "grid" or "scrollable" in settings or not grid["place"] \
                or int(settings.get("columns", 1)) != 1 or "cells" not in settings:
            continue
        cell_w, cell_h = (int(v) for v in settings["cells"].split("x"))
        if cell_h != 0:
            continue
        left, right, top, bottom = (int(v) for v in settings.get("margins", "0,0,0,0").split(","))
        items = [w for w in widgets if w["parent"] == grid["name"] and w["class"] != "binding" and w["place"]]
        if not items:
            continue
        unit = (grid["place"][3] - top - bottom) // len(items)
        weighted = {w["name"]: int(float(w["settings"]["weight"]) * unit) for w in items if "weight" in w["settings"]}
        plain = len(items) - len(weighted)
        share = (grid["place"][3] - top - bottom - sum(weighted.values())) // plain if plain else 0
        width = cell_w or grid["place"][2] - left - right
        for w in items:
            out[w["name"]] = (width, weighted.get(w["name"], share))
    return out


def wearer_boxes(read, screen_paths, entries):
    """{name: [((window, widget), (x, y, right, bottom, widget width,
    widget height, state))]} of the pictures the screen tables show: for
    each widget wearing one, the part of the picture it shows in a look
    state (placed by its alignment) in the picture's own coordinates."""
    looks, faces, members = read
    sizes = {name: (w, h) for name, w, h, _ in entries}
    by_look = faces_by_look(faces)
    worn = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"] if widgets else {}
        boxes = absolute_places(widgets)
        by_name = {w["name"]: w for w in widgets}
        children = {}
        for w in widgets:
            children.setdefault(w["parent"], []).append(w)
        laid = grid_cells(widgets)
        for w in widgets:
            if not w["place"] or w["place"][2] <= 0 or w["place"][3] <= 0 or w["name"] not in boxes:
                continue
            # A grid's item is as large as its cell with all the grid's
            # items shown, whatever its row's rectangle says.
            width, height = laid.get(w["name"], w["place"][2:4])
            # What its parents let it show, in its own coordinates.
            ax, ay = boxes[w["name"]][:2]
            shown = (0, 0, width, height)
            up = by_name.get(w["parent"])
            # A scrolling grid shows each of its cells whole once scrolled
            # to it, wherever the table places it.
            while up is not None and up["name"] in boxes and not (up["class"] == "grid"
                                                                  and "scrollable" in up["settings"]):
                px, py, pw, ph = boxes[up["name"]]
                shown = (max(shown[0], px - ax), max(shown[1], py - ay), min(shown[2], px + pw - ax),
                         min(shown[3], py + ph - ay))
                up = by_name.get(up["parent"])
            looks_faces = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
            # The buttons inside it that wear pictures of their own cover it.
            covers = [(c["place"][0], c["place"][1], c["place"][0] + c["place"][2], c["place"][1] + c["place"][3])
                      for c in children.get(w["name"], []) if c["place"] and c["place"][2] > 0
                      and c["class"] in CLICKABLES and (c.get("inline") is not None or by_look.get(c["look"]))]
            covers += _texts_laid_on(w, boxes, children, by_look, inline)
            for face in looks_faces:
                for part in ("background", "icon"):
                    if not face[part] or face[part][0] not in sizes:
                        continue
                    name, _, align = face[part]
                    fw, fh = sizes[name]
                    if part == "icon":
                        x, y = _icon_place(face, width, height, sizes)[:2]
                    else:
                        x = _position(align[0], align[1], width, fw)
                        y = _position(align[2], align[3], height, fh)
                    room = _beside(covers, shown if align[4] else _beside_text(face, shown, height))
                    icon = _icon_place(face, width, height, sizes) if part == "background" else None
                    if icon:
                        # Its look's own icon lies on it.
                        room = _beside([(icon[0], icon[1], icon[0] + icon[2], icon[1] + icon[3])], room)
                    box = (max(0, room[0] - x), max(0, room[1] - y), min(fw, room[2] - x), min(fh, room[3] - y))
                    if box[2] > box[0] and box[3] > box[1]:
                        worn.setdefault(name, []).append(((window, w["name"]), box + (width, height, face["state"])))
    return worn


def face_wearers(read, screen_paths, entries):
    """{name: [(x, y, right, bottom, widget width, widget height)]} of the
    pictures the screen tables show (see wearer_boxes); a wearer's own face
    shows just the part its wearer shows of the picture it stands for (a
    state's own face the part of that state, which the widget's own face
    then leaves out), and that wearer's part counts for the picture too,
    which a folder without own faces shows it."""
    sizes = {e[0] for e in entries}
    worn = {}
    for name, boxes in wearer_boxes(read, screen_paths, entries).items():
        for key, box in boxes:
            worn.setdefault(name, []).append(box)
            own = name + own_face_suffix(*key)
            state = state_face_name(name, key, box[6])
            if state in sizes:
                worn.setdefault(state, []).append(box)
            elif own in sizes:
                worn.setdefault(own, []).append(box)
    return worn


# How much more of a shared picture a wearer must show than the part all
# its wearers show to get a face of its own that fills it.
ROOM_GAIN = 8


def sized_faces(read, screen_paths, entries, usage, fonts=None, said=None):
    """{(window, widget): {picture: None}} of the widgets that show a
    picture writing words with room to spare over the part that all its
    wearers show (the side bar's bobbin button, whose picture small
    fill-level cells wear too): each may get a face of its own, the
    picture's words laid in the part it shows. With fonts, only those whose
    part shows more of the words whole (said: {picture: words} of those
    whose names say nothing). Not the panels' pictures, which are drawn from
    their tables."""
    looks, faces, members = read
    words = vocabulary()
    panels = set()
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        if widgets and "screen" in widgets[0]["settings"]:
            panels.add(window)
    worn = wearer_boxes(read, screen_paths, entries)
    shared = face_rooms({name: [box for _, box in boxes] for name, boxes in worn.items()}, entries)
    sizes = {e[0]: e[1:3] for e in entries}
    out = {}
    for name, room in sorted(shared.items()):
        # A pictogram says what it does at any size; a symbol stands beside
        # its widget's own words.
        if usage.get(name, "button").split()[-1] in WORDLESS_USAGES or words.describe(name)[3]:
            continue
        mine = {}
        for key, box in worn[name]:
            mine.setdefault(key, []).append(box)
        for key, boxes in sorted(mine.items()):
            if key[0] in panels:
                continue
            # A state that shows a mere corner of it gets a face of its own
            # (cornered_states); the widget's face is for the others.
            corners = cornered_states(boxes)
            boxes = [b for b in boxes if b[6] not in corners]
            own = face_rooms({name: boxes}, entries).get(name, (0, 0, *sizes[name]))
            if own[2] < room[2] + ROOM_GAIN and own[3] < room[3] + ROOM_GAIN:
                continue
            written = (said or {}).get(name) or words.describe(name)[2]
            if fonts is None or uifaces.whole_words(fonts, written, own) > uifaces.whole_words(fonts, written, room):
                out.setdefault(key, {})[name] = None
    return out


def cornered_states(boxes):
    """The states in which a widget shows much less of a picture than in
    its others (a disabled face whose icon the kit centres on the button's
    corner, past a background laid with the cut flag): ROOM_GAIN less in
    width or height than the most it shows."""
    most = max(boxes, key=lambda b: (b[2] - b[0]) * (b[3] - b[1]))
    return {b[6] for b in boxes
            if b[2] - b[0] + ROOM_GAIN <= most[2] - most[0] or b[3] - b[1] + ROOM_GAIN <= most[3] - most[1]}


def cornered_faces(read, screen_paths, entries, sized):
    """{(window, widget): {(picture, state): None}} of the states that show
    a mere corner of a picture whose wearer has a face of its own sized to
    its room (sized: sized_faces): each a face of its own for that state,
    "<picture>@<window>.<widget>.<state>", with its words in that corner."""
    out = {}
    for name, boxes in wearer_boxes(read, screen_paths, entries).items():
        mine = {}
        for key, box in boxes:
            if name in sized.get(key, {}):
                mine.setdefault(key, []).append(box)
        for key, worn in mine.items():
            for state in cornered_states(worn):
                out.setdefault(key, {})[(name, state)] = None
    return out


# The usages whose faces write no words.
WORDLESS_USAGES = ("plain", "decor", "text", "clear", "bare", "symbol")


def face_rooms(worn, entries):
    """{name: (x, y, width, height)} of the part of a picture that the
    widgets wearing it show, for a picture some widget shows less of than
    the whole: its words and symbol go there, so that no widget cuts them.
    Where no part shows in all, the part that the most constrained wearers
    share (the smallest parts first, while at least 12 pixels square)."""
    sizes = {name: (w, h) for name, w, h, _ in entries}
    rooms = {}
    for name, boxes in worn.items():
        whole = (0, 0, *sizes[name])
        room = whole
        for box in sorted({b[:4] for b in boxes}, key=lambda b: (b[2] - b[0]) * (b[3] - b[1])):
            both = (max(room[0], box[0]), max(room[1], box[1]), min(room[2], box[2]), min(room[3], box[3]))
            if both[2] - both[0] >= 12 and both[3] - both[1] >= 12:
                room = both
        if room != whole:
            rooms[name] = (room[0], room[1], room[2] - room[0], room[3] - room[1])
    return rooms


# The widget classes whose pictures show only how far they are filled.
BARS = ("bargraph",)


def decorations(read, screen_paths):
    """The background pictures (their names' form) that the screen tables
    show on no clickable: bars, fades, dialog and popup bodies, a
    category's backdrop, whose widgets say what they hold; and the fills
    of bar graphs, under the value they write."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    classes = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            for name in widget_faces(w, by_look, inline):
                classes.setdefault(name, set()).add(w["class"])
    words = vocabulary()
    return {name for name, worn in classes.items()
            if not worn & set(CLICKABLES) and (words.describe(name)[0] == "background" or worn <= set(BARS))}


def bar_inks(read, screen_paths):
    """{name: [(r, g, b)]} of the text colours written over the fills that
    only bar graphs wear: those of their looks' first face (state 0) alone,
    the only texts a bar graph draws."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    classes, inks = {}, {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            worn = widget_faces(w, by_look, inline)
            first = [f for f in (inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], []))
                     if f["state"] == 0]
            for name in worn:
                classes.setdefault(name, set()).add(w["class"])
                inks.setdefault(name, []).extend(look_inks(first).get(first[0]["look"], []) if first else [])
    return {name: inks[name] for name, worn in classes.items() if worn <= set(BARS)}


def bake(entries, archive, fonts, usage=None, pictures=None, words=None, report=None, rooms=None):
    """One default face per name (a panel's picture where it has one);
    fixed dates, so that an unchanged table bakes the same archive. words:
    {name: words} of faces whose names say nothing; report: see paint;
    rooms: {name: the part that shows} (face_rooms)."""
    usage = usage or {}
    rooms = rooms or {}
    pictures = pictures or {}
    words = words or {}
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name, w, h, keys in entries:
            info = zipfile.ZipInfo(name + ".png", date_time=(2000, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            # A wearer's own face is drawn as the picture it stands for,
            # with the wearer's words.
            drawn = name.split(OWN_FACE, 1)[0] or "BUTTON"
            rows = pictures.get(name) or placeholder(drawn, w, h, keys, fonts, usage.get(name, "button"),
                                                     words.get(name), report, rooms.get(name))
            z.writestr(info, png(rows))


# The breadth of a bar of buttons, in pixels.
BAR_BREADTH = 120


def front_pictures(read, screen_paths, entries, usage, fonts, report=None):
    """{name: RGB rows} of the pictures a panel shows under clickables that
    have no picture of their own (the embroidery side bar's see-through
    buttons): the face drawn plain, each such clickable framed on it at
    its place with its words, below what the clickable holds. A picture
    with fewer than two of them keeps its default face."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    sizes = {e[0]: e for e in entries}
    words = vocabulary()
    out = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for holder in widgets:
            if holder["class"] != "panel" or not holder["place"]:
                continue
            shown = inline[holder["inline"]] if holder.get("inline") is not None else by_look.get(holder["look"], [])
            rest = [f for f in shown if f["state"] == 0]
            part = rest and (rest[0]["icon"] or rest[0]["background"])
            name = part[0] if part and part[0] else None
            if name is None or name in out or name not in sizes:
                continue
            children = [w for w in widgets if w["parent"] == holder["name"] and w["class"] != "binding"]
            buttons = [w for w in children if w["class"] in CLICKABLES and w["place"]
                       and not widget_faces(w, by_look, inline)]
            # Only a bar (a side or top strip) of buttons alone, side by
            # side, that covers most of it: on a larger body, or among other
            # widgets, the frames would meet what those draw.
            width, height = holder["place"][2], holder["place"][3]
            boxes = [tuple(w["place"][:4]) for w in children if w["place"]]
            if len(buttons) < 2 or any(w["class"] not in CLICKABLES for w in children) \
                    or min(width, height) > BAR_BREADTH \
                    or any(overlapping(a, b) for i, a in enumerate(boxes) for b in boxes[i + 1:]) \
                    or sum(b[2] * b[3] for b in boxes) < width * height // 2:
                continue
            _, width, height, keys = sizes[name]
            look = usage.get(name, "button")
            tone = look.split()[0] if look.split()[0] in uifaces.TONES else None
            plain = ((tone + " ") if tone else "") + "decor"
            canvas = uifaces.Canvas(width, height, (0, 0, 0))
            canvas.rows = placeholder(name, width, height, keys, fonts, plain)
            _, _, (_, frame, ink) = uifaces.face_style(words, name, plain, keys)
            for w in buttons:
                x, y, bw, bh = w["place"][:4]
                # Below what the clickable holds (the layers button's mode).
                inside = [c for c in widgets if c["parent"] == w["name"] and c["place"]]
                top = max([c["place"][1] + c["place"][3] for c in inside], default=0)
                canvas.frame(x + 2, y + 2, bw - 4, bh - 4, frame)
                said = trimmed(widget_words(w, by_name, widgets))
                uifaces.words_in(canvas, fonts, said, (x + 4, y + 4 + top, bw - 8, bh - 8 - top), ink, report, name)
            out[name] = canvas.rows
    return out


# ---- The panel's pictures: baked from the panel's own table. ----
#
# A window with screen= on its root has no artwork: each picture a panel of
# it shows as its background is baked from the table, a dark field with
# every clickable lying on it outlined and written with its legend (those
# on one spot share it, one above the other), a clickable whose own look
# covers its spot with a picture labelled just above or below it, and a
# panel with a legend (the machine screen's area) filled black. A picture
# shows the clickables of the panels inside the picture's panel that have
# no picture of their own; its caption names the picture. The highlights
# that a pressed or selected clickable shows are rings, clear inside, so
# that the legend under them stays readable. One table places both, so
# picture and hot spots cannot drift apart.
PANEL_FIELD = (64, 64, 64)
PANEL_OUTLINE = (250, 200, 40)
PANEL_INK = (235, 235, 235)
PANEL_SCREEN = (0, 0, 0)
PANEL_CLICKABLES = ("action", "value", "bargraph")
PANEL_HIGHLIGHT = "SIMULATORSCREENHIGHLIGHT"
PANEL_RING = 4


def overlapping(a, b):
    """Whether two boxes (x, y, w, h) share most of the smaller one."""
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return w > 0 and h > 0 and w * h * 2 > min(a[2] * a[3], b[2] * b[3])


def ring(width, height, colour, key):
    """RGB rows of a highlight ring: clear (the key colour) inside."""
    rows = [[key] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if min(x, y, width - 1 - x, height - 1 - y) < PANEL_RING:
                rows[y][x] = colour
    return rows


def panel_pictures(looks, faces, members, screen_paths, fonts, report=None):
    """{image name: RGB rows} of the panel windows' pictures."""
    out = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        if "screen" not in widgets[0]["settings"]:
            continue
        by_name = {w["name"]: w for w in widgets}
        inline = widgets[0]["inline looks"]

        def faces_of(w):
            return inline[w["inline"]] if w.get("inline") is not None else \
                [f for f in faces if f["look"] == w["look"]]

        def picture_of(w):
            state0 = [f for f in faces_of(w) if f["state"] == 0]
            bg = state0[0]["background"] if state0 else None
            return bg[0] if bg and bg[0] else None

        def origin(w):
            x, y = w["place"][0], w["place"][1]
            while w["parent"] is not None:
                w = by_name[w["parent"]]
                x, y = x + w["place"][0], y + w["place"][1]
            return x, y

        def ancestors(w):
            while w["parent"] is not None:
                w = by_name[w["parent"]]
                yield w

        def box_of(w):
            return (*origin(w), w["place"][2], w["place"][3])

        # Small pictures that lie on a clickable's spot (a slider's knob).
        knobs = [w for w in widgets if w["class"] == "panel" and picture_of(w) is not None
                 and "legend" not in w["settings"] and w["place"]]

        def knobs_on(w):
            box = box_of(w)
            return [k for k in knobs if k is not w and k["place"][2] * k["place"][3] < box[2] * box[3]
                    and overlapping(box_of(k), box)]

        # The highlights the clickables show when pressed or selected.
        for w in widgets:
            for face in faces_of(w):
                bg = face["background"]
                if face["state"] != 0 and bg and bg[0] and bg[0].startswith(PANEL_HIGHLIGHT) and bg[0] not in out:
                    key = tuple(bg[1][2:5]) if bg[1] and bg[1][0] else (255, 255, 255)
                    glow = (230, 40, 40) if "RED" in bg[0] else (40, 200, 60) if "GREEN" in bg[0] else PANEL_OUTLINE
                    size = face["size"] or w["place"][2:]
                    out[bg[0]] = ring(size[0], size[1], avoiding(glow, [key]), key)

        for holder in widgets:
            name = picture_of(holder) if holder["class"] == "panel" else None
            if name is None or name in out or "legend" in holder["settings"]:
                continue
            # The area the picture covers: up through the decks and panels of
            # its size (a card of the background covers the whole window).
            area = holder
            for up in ancestors(holder):
                if up["class"] not in ("deck", "panel") or up["place"][2:] != holder["place"][2:]:
                    break
                area = up
            chain = [holder] + list(ancestors(holder))
            hx, hy = origin(holder)
            width, height = holder["place"][2], holder["place"][3]
            # A picture of part of the window is clear (its key colour) but
            # for its own buttons, so the front's legends under it show;
            # one without buttons stays a body.
            state0 = [f for f in faces_of(holder) if f["state"] == 0][0]["background"]
            key = tuple(state0[1][2:5]) if state0[1] and state0[1][0] else None
            clear = area["parent"] is not None and key is not None
            canvas = uifaces.Canvas(width, height, key if clear else PANEL_FIELD)
            spots = []
            for w in widgets:
                if "legend" not in w["settings"] or w is holder:
                    continue
                above = []
                for up in ancestors(w):
                    if up is area:
                        break
                    above.append(up)
                else:
                    if w is not area:
                        continue
                # Another picture's widgets are that picture's.
                if any(up not in chain and up["class"] == "panel" and picture_of(up) is not None for up in above):
                    continue
                x, y = origin(w)
                box = (x - hx, y - hy, w["place"][2], w["place"][3])
                if w["class"] not in PANEL_CLICKABLES:
                    for j in range(max(0, box[1]), min(height, box[1] + box[3])):
                        for i in range(max(0, box[0]), min(width, box[0] + box[2])):
                            canvas.put(i, j, PANEL_SCREEN)
                    continue
                legend = w["settings"]["legend"]
                if picture_of(w) is not None or knobs_on(w):
                    # Its own picture, or a knob on it, covers the spot: the
                    # legend beside it.
                    font = fonts[0]
                    top = box[1] - font.height - 1 if box[1] - font.height - 1 >= 0 else box[1] + box[3] + 1
                    uifaces.words_in(canvas, [font], legend.split(), (box[0], top, box[2], font.height), PANEL_INK,
                                     report, name)
                    continue
                shared = next((spot for spot in spots if overlapping(spot[0], box)), None)
                if shared is None:
                    spots.append([box, [legend]])
                else:
                    shared[1].append(legend)
            for box, legends in spots:
                if clear:
                    for j in range(max(0, box[1]), min(height, box[1] + box[3])):
                        for i in range(max(0, box[0]), min(width, box[0] + box[2])):
                            canvas.put(i, j, PANEL_FIELD)
                canvas.frame(*box, PANEL_OUTLINE)
                inner = (box[0] + 2, box[1] + 2, box[2] - 4, box[3] - 4)
                if len(legends) == 1:
                    uifaces.words_in(canvas, fonts, legends[0].split(), inner, PANEL_INK, report, name)
                    continue
                # Several on one spot: each its own share of it.
                share = inner[3] // len(legends)
                for i, legend in enumerate(legends):
                    uifaces.words_in(canvas, fonts, legend.split(), (inner[0], inner[1] + i * share, inner[2], share),
                                     PANEL_INK, report, name)
            if clear and not spots:
                # A picture without buttons (the slider's knob) is a body.
                clear = False
                canvas.rows = [[PANEL_FIELD if px == key else px for px in row] for row in canvas.rows]
            if holder in knobs and any(holder in knobs_on(w) for w in widgets
                                       if w["class"] in PANEL_CLICKABLES and "legend" in w["settings"]):
                # A knob says nothing: a framed body with grip lines.
                canvas.frame(0, 0, width, height, PANEL_OUTLINE)
                for j in range(height // 2 - 6, height // 2 + 7, 6):
                    for i in range(width // 4, width - width // 4):
                        canvas.put(i, j, PANEL_INK)
                out[name] = canvas.rows
                continue
            # The caption where it covers no button: top left, else bottom
            # left, else none.
            caption = vocabulary().full_name(name)
            font, lines, _ = uifaces.layout(fonts, caption, max(1, width - 12), fonts[-1].height, 1)
            for top in (4, height - font.height - 4):
                text_box = (6, top, font.width(lines[0]), font.height)
                if top >= 0 and not any(overlapping(text_box, box) or
                                        max(text_box[0], box[0]) < min(text_box[0] + text_box[2], box[0] + box[2])
                                        and max(text_box[1], box[1]) < min(text_box[1] + text_box[3], box[1] + box[3])
                                        for box, _ in spots):
                    if clear:
                        for j in range(top - 1, top + font.height + 1):
                            for i in range(4, 8 + text_box[2]):
                                canvas.put(i, j, PANEL_FIELD)
                    canvas.text(font, 6, top, lines[0], PANEL_INK, (0, 0, width, height))
                    break
            out[name] = canvas.rows
    return out


# ---- The layout half: one builder per window from its screen table. ----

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
    if model[0] in ("registered", "debug"):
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
    if "cardrange" in s:
        # The card range, right after the deck is made: one value a card.
        cards = sum(1 for other in widgets if other["parent"] == w["name"])
        # A bound model may be none (its subsystem missing): the deck then
        # shows its first card.
        out.append(f"    if (UIF::CUIFValueModel* range = {n}->getValueModel()) "
                   f"range->setMax(range->getMin() + {max(cards - 1, 0)});")
    if "tag" in s:
        out.append(tag_line(n, s["tag"]))
    if "name" in s:
        out.append(f"    {n}->setName({c_string(s['name'])});")
    if "view" in s:
        out.append(f"    {n}->setName({c_string(s['view'])});")
    if w.get("inline") is not None:
        faces = widgets[0]["inline looks"][w["inline"]]
        out.append(f"    applyFaces({n}, {inline_name(window, w['inline'])}, {len(faces)});")
    elif w["look"] != "-" and w.get("label") is not None:
        out.append(f"    applyLook({n}, {look_ident(w['look'])}, {c_label(w['label'])});")
    elif w["look"] != "-":
        out.append(f"    applyLook({n}, {look_ident(w['look'])});")
    if w.get("own face"):
        out.append(f"    applyOwnFaces({n}, {c_string(own_face_suffix(window, w['name']))});")
    if w["help"] != "-":
        out.append(f"    {n}->setHelpId({c_string(w['help'])});")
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
    if "select" in s:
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
    if "repeat" in s:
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


# ---- Second names of looks: ui_look_aliases.tsv, one row per alias. ----
#
# An alias answers for one look of the looks tables, in a screen table's
# look cell and as a constant of ELook of the look's value; it is no look
# of its own, so it names no look's name and no family.
ALIAS_COLUMNS = ["alias", "look"]
ALIASES_OPTION = "--aliases"


class LookNames(list):
    """The looks in table order and the aliases {alias: look} they answer to."""

    def __init__(self, looks, aliases):
        super().__init__(looks)
        self.aliases = aliases


def read_aliases(path, looks, faces):
    """{alias: look} of an alias table over the looks read; raises LookError
    with the table's line number."""
    try:
        rows = read_tsv(path, ALIAS_COLUMNS)
    except (TableError, OSError) as error:
        raise LookError(str(error))
    known = set(looks)
    idents = {look_ident(look): look for look in looks}
    aliases = {}
    for number, row in rows:
        where = f"{path}:{number}"
        alias, look = row["alias"], row["look"]
        if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", alias) or look_ident(alias, where) != alias:
            raise LookError(f"{where}: alias {alias!r} is no C++ name")
        if alias in known or alias in idents:
            raise LookError(f"{where}: alias {alias!r} is the name of a look")
        if alias in aliases:
            raise LookError(f"{where}: alias {alias!r} given twice")
        if look not in known:
            raise LookError(f"{where}: alias {alias!r} names no look ({look!r})")
        if is_family(look, faces):
            raise LookError(f"{where}: alias {alias!r} names the family {look}, whose members need their labels")
        aliases[alias] = look
    return aliases


def with_aliases(read, path):
    """(looks, faces, members) of read_looks with the looks answering to the
    aliases of the table at path (none without one)."""
    looks, faces, members = read
    return LookNames(looks, read_aliases(path, looks, faces) if path else {}), faces, members


def look_of(cell, looks):
    """The look a screen cell names: an alias's look, else the cell."""
    return getattr(looks, "aliases", {}).get(cell, cell)


def take_aliases(argv):
    """argv without "--aliases <table>", and the table (or none)."""
    if ALIASES_OPTION not in argv:
        return argv, None
    i = argv.index(ALIASES_OPTION)
    if i + 1 >= len(argv):
        fail(f"{ALIASES_OPTION} needs the alias table")
    return argv[:i] + argv[i + 2:], argv[i + 1]


def shard_path(out_cpp, window, number_):
    """<source>_<window><n>.cpp: part n of a window of several files."""
    return f"{out_cpp[:-4] if out_cpp.endswith('.cpp') else out_cpp}_{window}{number_}.cpp"


# ---- The help pages: one a help id the screen tables name. ----

# A table's first comment that names its card by number ("View 6 of the view
# deck", "Screen 2", "Card 0 of the main service deck") gives the screen's
# own title after it: a quoted title, or the phrase that follows.
CARD_NUMBER = re.compile(r"^(?:[\w-]+\s+)?(?:view|screen|card|page|panel)s?\s+\d+(?:\s+to\s+\d+)?"
                         r"(?:\s+of\s+the\s+[\w' -]+?\s+deck)?"
                         r"(?:\s*,\s*a\s+second\s+card)?\s*(?:\([^)]*\))?\s*[,:]\s*", re.I)


def title_of(comment):
    """The screen title a table's first comment gives."""
    numbered = CARD_NUMBER.match(comment)
    if numbered:
        rest = comment[numbered.end():]
        quoted = re.match(r'"([^"]+)"', rest)
        if quoted:
            return quoted.group(1)
        comment = rest
    title = re.split(r"[:.;,(]\s|\s\(", comment + " ", 1)[0].strip()
    return re.sub(r"^(?:the|a|an)\s+", "", title, flags=re.I)


def screen_title(where, cache={}):
    """The screen a widget's row belongs to, by its table's first comment."""
    path = where.rsplit(":", 1)[0]
    if path not in cache:
        title = ""
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("#"):
                        title = title_of(line.lstrip("# ").strip())
                        break
        except OSError:
            pass
        cache[path] = title or os.path.splitext(os.path.basename(path))[0]
    return cache[path]


def in_sentence(words, cell):
    """A card's words as the object of a sentence: a quoted title as it
    stands, other words in lower case as its source cell writes them, after
    "the" where they have no article of their own."""
    cell = re.sub(r"^card \d+\s*:\s*", "", (cell or "").strip(), flags=re.IGNORECASE)
    if QUOTED.match(cell):
        return f'"{words}"'
    first, _, rest = words.partition(" ")
    if first in ("The", "A", "An") or re.search(r"\b" + re.escape(first[:1].lower() + first[1:]) + r"\b", cell):
        first = first[:1].lower() + first[1:]
    sentence = f"{first} {rest}".strip()
    # A numbered card ("page 3") names itself.
    return sentence if re.match(r"(the|a|an)\b|\w+'s\b|.*\d$", sentence) else "the " + sentence


def card_words(widgets, deck, offset):
    """The words of card offset of a deck as a sentence says them, or None."""
    cards = [w for w in widgets if w["parent"] == deck and w["class"] != "binding"]
    if not 0 <= offset < len(cards):
        return None
    words = " ".join(source_words(cards[offset]["source"]))
    return in_sentence(words, cards[offset]["source"]) if words else None


def what_it_does(w, widgets):
    """Sentences of what a widget's actions and model cells say it does."""
    out = []
    for part in (w.get("cells", {}).get("actions") or "-").split(";"):
        part = part.strip()
        if part in ("", "-"):
            continue
        event, _, rest = part.partition(":")
        when = {"click": "A press", "show": "Showing it", "hide": "Hiding it", "down": "Touching it",
                "touchdown": "Touching it", "touchup": "Letting it go"}.get(event, "It")
        lead = re.search(r"select:([A-Za-z0-9]+)\+(\d+)", rest)
        if lead:
            words = card_words(widgets, lead.group(1), int(lead.group(2)))
            out.append(f"{when} opens {words or 'card ' + lead.group(2)}.")
        elif rest.startswith("set:param:"):
            number_, _, value = rest[len("set:param:"):].partition("=")
            out.append(f"{when} sets parameter {number_} to {value}.")
        elif rest.startswith("command:"):
            out.append(f"{when} runs the script {rest[len('command:'):]}.")
        elif rest.startswith("previousRunMode"):
            out.append(f"{when} goes back to the previous mode.")
        elif rest.startswith("submode:") or rest.startswith("runmode:") or rest.startswith("mode:"):
            out.append(f"{when} changes the machine's mode ({rest}).")
    model = (w.get("cells", {}).get("model") or "-").strip()
    found = re.match(r"param:(\d+)", model)
    if found:
        out.append(f"It shows and sets parameter {found.group(1)}.")
    return out


def help_pages(read, screen_paths):
    """{help id: HTML page} for every help id a widget of the screen tables
    carries: the screen, the widget's words, what its row says it does."""
    looks, faces, members = read
    found = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        for w in widgets:
            if w["help"] in ("-", None):
                continue
            words = " ".join(source_words(w.get("source"))) or w["settings"].get("legend", "") or w["name"]
            entry = (screen_title(w["where"]), words, (w.get("source") or "").strip(), tuple(what_it_does(w, widgets)))
            found.setdefault(w["help"], [])
            if entry not in found[w["help"]]:
                found[w["help"]].append(entry)
    pages = {}
    for help_id, entries in sorted(found.items()):
        title = entries[0][1][:1].upper() + entries[0][1][1:]
        body = [f'<html><body>\n<p><b><font size="4">{html.escape(title, quote=False)}</font></b></p>']
        # Widgets that say and do the same on several screens share one
        # paragraph, so that a page fits the panel's help box.
        # A row's reference ("B14") tells the widgets apart, not what they
        # mean.
        meanings = {}
        for screen, words, source, does in entries:
            key = (words, REFERENCE.sub("", source).strip(), does)
            meanings.setdefault(key, [])
            if screen not in meanings[key]:
                meanings[key].append(screen)
        for (words, told, does), screens in meanings.items():
            said = f"On {screens_said(screens)}: {words}"
            if told and told != "-" and told.lower() != words.lower():
                said += f" ({told})"
            body.append(f"<p>{html.escape(said, quote=False)}.</p>")
            body.extend(f"<p>{html.escape(s, quote=False)}</p>" for s in does)
        pages[help_id] = "\n".join(body) + "\n</body></html>\n"
    return pages


# The most screens a help page names for one meaning; the others are counted.
NAMED_SCREENS = 3


def screens_said(screens):
    """'the screen "a"', 'the screens "a" and "b"', or the first few and a
    count of the others."""
    quoted = [f'"{s}"' for s in screens]
    if len(quoted) == 1:
        return f"the screen {quoted[0]}"
    if len(quoted) > NAMED_SCREENS:
        others = len(quoted) - NAMED_SCREENS
        return f"the screens {', '.join(quoted[:NAMED_SCREENS])} and {others} other{'s' if others > 1 else ''}"
    return f"the screens {', '.join(quoted[:-1])} and {quoted[-1]}"


def write_help(read, screen_paths, help_folder, out_folder):
    """Each language folder of the help folder into the out folder, with the
    generated page of every help id its own pages lack."""
    pages = help_pages(read, screen_paths)
    if os.path.isdir(out_folder):
        shutil.rmtree(out_folder)
    for language in sorted(os.listdir(help_folder)):
        source = os.path.join(help_folder, language)
        if not os.path.isdir(source):
            continue
        target = os.path.join(out_folder, language)
        shutil.copytree(source, target)
        for help_id, page in pages.items():
            path = os.path.join(target, help_id + ".htm")
            if not os.path.exists(path):
                with open(path, "w", encoding="latin-1", errors="xmlcharrefreplace", newline="\n") as f:
                    f.write(page)


def fail(message):
    sys.stderr.write("gen_screens: " + message + "\n")
    sys.exit(1)


def main(argv):
    argv, alias_table = take_aliases(argv)
    if len(argv) >= 6 and argv[1] == "screens" and "--" in argv:
        split = argv.index("--")
        look_tables, screen_tables, out_h, out_cpp = argv[2:split], argv[split + 1:-2], argv[-2], argv[-1]
        try:
            looks, faces, members = with_aliases(read_looks(look_tables), alias_table)
            screens = [read_screen(path, looks, faces, members) for path in screen_tables]
            # The widgets the bake gives faces of their own.
            read = (looks, faces, members)
            entries, usage = baked_faces(read, [], screen_tables)
            own = own_faces(read, screen_tables, usage, face_words(read, screen_tables))
            own.update(bare_faces(read, screen_tables))
            # Those the bake may give a face sized to their own room.
            for key, sized in sized_faces(read, screen_tables, entries, usage).items():
                own.setdefault(key, {}).update(sized)
            own.update({key: own.get(key, {}) for key in toned_faces(read, screen_tables, usage)})
            for key, above in above_faces(read, screen_tables, usage).items():
                own.setdefault(key, {}).update(above)
            for window, _, widgets in screens:
                for w in widgets:
                    w["own face"] = (window, w["name"]) in own
        except (LookError, ScreenError, TableError, uifaces.FaceError) as error:
            fail(str(error))
        include = out_h.replace("\\", "/")
        include = include[include.index("generated/") + len("generated/"):] if "generated/" in include else include
        header, source, shards = generate_screens(screens, include)
        write_if_changed(out_h, header)
        write_if_changed(out_cpp, source)
        # The parts of the windows of several files, beside the source.
        for path in screen_tables:
            if os.path.isdir(path):
                window = window_name(path.rstrip("/\\"))
                for i, part in enumerate(shards[window], 1):
                    write_if_changed(shard_path(out_cpp, window, i), part)
        return
    if len(argv) >= 6 and argv[1] == "help" and "--" in argv:
        split = argv.index("--")
        look_tables, screen_paths, help_folder, out_folder = argv[2:split], argv[split + 1:-2], argv[-2], argv[-1]
        try:
            read = with_aliases(read_looks(look_tables), alias_table)
            windows = [w for p in screen_paths for w in screen_windows_of(p)]
            write_help(read, windows, help_folder, out_folder)
        except (LookError, ScreenError, TableError, OSError) as error:
            fail(str(error))
        return
    if len(argv) >= 4 and argv[1] == "skin":
        images, font_files, archive = argv[2], argv[3:-1], argv[-1]
        try:
            fonts = uifaces.load_fonts(font_files) if font_files else default_fonts()
            entries = run_images([images])
            # A texture behind whole pages only decorates them.
            bake(entries, archive, fonts, {n: "decor" for n, w, h, _ in entries if w >= 800 and h >= 480})
        except (TableError, OSError, uifaces.FaceError) as error:
            fail(str(error))
        return
    if len(argv) >= 6 and argv[1] == "looks":
        tables, out_h, out_cpp, out_manifest = argv[2:-3], argv[-3], argv[-2], argv[-1]
    elif len(argv) >= 4 and argv[1] == "bake":
        tables, archive = argv[2:-1], argv[-1]
        # The screens after "--": the unsized faces take their widgets'
        # sizes, their inline looks are baked too.
        screen_paths = tables[tables.index("--") + 1:] if "--" in tables else []
        tables = tables[:tables.index("--")] if "--" in tables else tables
        # The UI's font files the words are written in.
        font_files = [t for t in tables if t.endswith(".bin")]
        tables = [t for t in tables if t not in font_files]
        # Images the program looks up by name at run time, beside the looks'.
        named = [t for t in tables if t.endswith(IMAGES_SUFFIX)]
        tables = [t for t in tables if not t.endswith(IMAGES_SUFFIX)]
    else:
        fail(__doc__.strip().split("\n\n")[-1])
    try:
        looks, faces, members = with_aliases(read_looks(tables), alias_table)
    except LookError as error:
        fail(str(error))
    entries = manifest(faces)
    if argv[1] == "bake":
        try:
            fonts = uifaces.load_fonts(font_files) if font_files else default_fonts()
            entries, usage = baked_faces((looks, faces, members), named, screen_paths)
            windows = [w for p in screen_paths for w in screen_windows_of(p)]
            pictures = panel_pictures(looks, faces, members, windows, fonts)
            for name, rows in front_pictures((looks, faces, members), windows, entries, usage, fonts).items():
                pictures.setdefault(name, rows)
            words = face_words((looks, faces, members), windows)
            words.update(run_image_words(named))
            # A wearer that shows more of a shared face than the others gets
            # its own where more of its words fit there.
            sized = sized_faces((looks, faces, members), windows, entries, usage, fonts, words)
            # A look state whose text needs the face in another tone than
            # its other wearers gets its own.
            toned = toned_faces((looks, faces, members), windows, usage)
            # A chapter's body says the title of its page beside its number.
            for name, said in labelled_faces((looks, faces, members), windows).items():
                words[name] = said
                usage[name] = " ".join(usage.get(name, "plain").split()[:-1] + ["beside"])
            # Each wearer of a shared face of codes gets its own, with its words.
            own = own_faces((looks, faces, members), windows, usage, words)
            for key, worn in sized.items():
                for name in worn:
                    own.setdefault(key, {}).setdefault(name, words.get(name))
            # A symbol whose sibling writes only below its middle says its
            # words above it, on its wearer's own face.
            above = above_faces((looks, faces, members), windows, usage)
            for key, worn in above.items():
                for name in worn:
                    own.setdefault(key, {}).setdefault(name, words.get(name))
            for key, worn in own.items():
                for name, said in worn.items():
                    words[name + own_face_suffix(*key)] = said
                    usage[name + own_face_suffix(*key)] = "above" if name in above.get(key, {}) else \
                        usage.get(name, "button")
            entries = entries + own_face_entries(entries, own)
            by_name = {e[0]: e for e in entries}
            for key, states in toned.items():
                for (name, state), tone in states.items():
                    face = state_face_name(name, key, state)
                    entries.append((face, *by_name[name][1:]))
                    words[face] = words.get(name + own_face_suffix(*key), words.get(name))
                    usage[face] = tone
            # A state that shows a mere corner of a widget's own face has
            # its own, its words in that corner.
            for key, states in cornered_faces((looks, faces, members), windows, entries, sized).items():
                for name, state in states:
                    face = state_face_name(name, key, state)
                    if face not in usage:
                        entries.append((face, *by_name[name][1:]))
                        words[face] = words.get(name + own_face_suffix(*key), words.get(name))
                        usage[face] = usage.get(name, "button")
            # A bare clickable that opens a page writes its title on its fill.
            bare, said = bare_face_entries((looks, faces, members), windows)
            entries = entries + bare
            words.update(said)
            usage.update({name: "bare" for name in said})
            rooms = face_rooms(face_wearers((looks, faces, members), windows, entries), entries)
        except (TableError, OSError, ScreenError, uifaces.FaceError) as error:
            fail(str(error))
        bake(entries, archive, fonts, usage, pictures, words, rooms=rooms)
        return
    names = ", ".join(t.replace("\\", "/").rsplit("/", 1)[-1] for t in tables)
    include = out_h.replace("\\", "/")
    include = include[include.index("generated/") + len("generated/"):] if "generated/" in include else include
    header, source = generate(looks, faces, names, include, members)
    write_if_changed(out_h, header)
    write_if_changed(out_cpp, source)
    write_if_changed(out_manifest, manifest_text(entries))


if __name__ == "__main__":
    main(sys.argv)
