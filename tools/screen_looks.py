"""The looks of the UI's widgets: the looks tables, their inline form and
their second names, and the C++ they become.

Reads the looks table (ui_looks_*.tsv, one row per visual state a look
writes, and one row per member of a family of looks) and writes the constant
face table, the member table, the look interpreter applyLook that gives a
widget its look through the widget framework, and the image manifest (name,
largest widget size that shows it, transparent colour).

A family is a look whose label cell reads <member>: its members differ only
in their label, each one a row with the state "member" and the label.
Labels are written as text and become bytes of ISO 8859-1; a character
beyond it stands as a numeric reference ("&#1040;"). A label in double
quotes is the text inside them (so that "-" can be one).

A screen table's look cell may be an inline look in the state notation
("s0 bg NAME align(...); s2 empty"), read here into faces like a table's.

A look may answer to second names, the aliases of one alias table (alias,
look): a screen table's look cell takes either, and each alias is a
constant of ELook with its look's value.
"""
import collections
import re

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


def faces_by_look(faces):
    """{look: [its faces]}."""
    by_look = {}
    for face in faces:
        by_look.setdefault(face["look"], []).append(face)
    return by_look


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


def generated_include(path):
    """How a generated file includes the header at path: below generated/ where it lies there."""
    include = path.replace("\\", "/")
    return include[include.index("generated/") + len("generated/"):] if "generated/" in include else include


def write_looks(read, tables, out_h, out_cpp, out_manifest):
    """The looks' header, source and image manifest, each written where it changed."""
    looks, faces, members = read
    names = ", ".join(t.replace("\\", "/").rsplit("/", 1)[-1] for t in tables)
    header, source = generate(looks, faces, names, generated_include(out_h), members)
    write_if_changed(out_h, header)
    write_if_changed(out_cpp, source)
    write_if_changed(out_manifest, manifest_text(manifest(faces)))


# ---- Second names of looks: ui_look_aliases.tsv, one row per alias. ----
#
# An alias answers for one look of the looks tables, in a screen table's
# look cell and as a constant of ELook of the look's value; it is no look
# of its own, so it names no look's name and no family.
ALIAS_COLUMNS = ["alias", "look"]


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
