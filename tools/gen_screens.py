#!/usr/bin/env python3
"""Generates the looks of the UI's widgets and bakes their placeholder faces.

Reads the looks table (ui_looks_*.tsv, one row per visual state a look
writes, and one row per member of a family of looks) and writes the constant
face table, the member table, the look interpreter applyLook that gives a
widget its look through the widget framework, and the image manifest (name,
largest widget size that shows it, transparent colour). The bake writes one
labelled placeholder PNG per name of the manifest into a ZIP archive.

A family is a look whose label cell reads <member>: its members differ only
in their label, each one a row with the state "member" and the label.
Labels are written as text and become bytes of ISO 8859-1; a character
beyond it stands as a numeric reference ("&#1040;"). A label in double
quotes is the text inside them (so that "-" can be one).

usage: gen_screens.py looks <table.tsv>... <out.h> <out.cpp> <manifest.tsv>
       gen_screens.py bake <table.tsv>... <archive.zip>
"""
import re
import struct
import sys
import zipfile
import zlib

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
    for path in paths:
        try:
            rows = read_tsv(path, COLUMNS)
        except (TableError, OSError) as error:
            raise LookError(str(error))
        for number, row in rows:
            where = f"{path}:{number}"
            look = row["look"]
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", look):
                raise LookError(f"{where}: look name {look!r} is no C++ name")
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
                if not re.fullmatch(r"[A-Za-z0-9_.]+", name):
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
    """[(name, width, height, key)] in name order; the largest size that
    shows a name, the first transparent colour given for it."""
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
                names[name] = [width, height, key]
            else:
                old[0] = max(old[0], width)
                old[1] = max(old[1], height)
                if not old[2][0]:
                    old[2] = key
    return [(name, w, h, key) for name, (w, h, key) in sorted(names.items())]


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
    eLookCount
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

#include <cstring>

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


def generate(looks, faces, tables, header_include, members=()):
    enum = "\n".join(f"    {look} = {i}," for i, look in enumerate(looks))
    index = {look: i for i, look in enumerate(looks)}
    lines = []
    for face in faces:
        label = c_label(face["label"][0]) if face["label"] and face["label"][0] != MEMBER_LABEL else "nullptr"
        label_text = c_text((face["label"][1], face["label"][2], face["label"][3]) if face["label"] else None)
        lines.append("    {%d, %d, %d, %s, %s, %s, %s, %s, %s, %s}," % (
            index[face["look"]], face["state"], face["border"], c_colour(face["fill"]),
            c_colour(face["border colour"]), c_bitmap(face["background"]), c_bitmap(face["icon"]), label,
            label_text, c_text(face["text"])))
    ranges = []
    for look in looks:
        first = next(i for i, f in enumerate(faces) if f["look"] == look)
        count = sum(1 for f in faces if f["look"] == look)
        ranges.append("        {%s, %d, %d, %s}," % (c_string(look), first, count, cpp_bool(is_family(look, faces))))
    member_lines = ["    {%s, %s}," % (look, c_label(label)) for look, label, _ in members]
    header = HEADER.format(tables=tables, enum=enum, count=len(faces), member_count=len(members))
    source = SOURCE.format(tables=tables, header=header_include, faces="\n".join(lines), ranges="\n".join(ranges),
                           members="\n".join(member_lines))
    return header, source


def manifest_text(entries):
    out = ["name\twidth\theight\ttransparent"]
    for name, w, h, key in entries:
        out.append(f"{name}\t{w}\t{h}\t" + (f"{key[2]} {key[3]} {key[4]}" if key[0] else "-"))
    return "\n".join(out) + "\n"


# A 3 x 5 pixel font for the placeholder labels: rows top down, bit 2 left.
GLYPHS = {
    "A": (2, 5, 7, 5, 5), "B": (6, 5, 6, 5, 6), "C": (3, 4, 4, 4, 3), "D": (6, 5, 5, 5, 6),
    "E": (7, 4, 6, 4, 7), "F": (7, 4, 6, 4, 4), "G": (3, 4, 5, 5, 3), "H": (5, 5, 7, 5, 5),
    "I": (7, 2, 2, 2, 7), "J": (1, 1, 1, 5, 2), "K": (5, 5, 6, 5, 5), "L": (4, 4, 4, 4, 7),
    "M": (5, 7, 7, 5, 5), "N": (6, 5, 5, 5, 5), "O": (2, 5, 5, 5, 2), "P": (6, 5, 6, 4, 4),
    "Q": (2, 5, 5, 6, 3), "R": (6, 5, 6, 5, 5), "S": (3, 4, 2, 1, 6), "T": (7, 2, 2, 2, 2),
    "U": (5, 5, 5, 5, 7), "V": (5, 5, 5, 5, 2), "W": (5, 5, 7, 7, 5), "X": (5, 5, 2, 5, 5),
    "Y": (5, 5, 2, 2, 2), "Z": (7, 1, 2, 4, 7), "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7),
    "2": (6, 1, 2, 4, 7), "3": (6, 1, 2, 1, 6), "4": (5, 5, 7, 1, 1), "5": (7, 4, 6, 1, 6),
    "6": (3, 4, 7, 5, 7), "7": (7, 1, 1, 2, 2), "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 6),
    "_": (0, 0, 0, 0, 7), ".": (0, 0, 0, 0, 2),
}
PLACEHOLDER_FILL = (200, 200, 200)
PLACEHOLDER_FRAME = (64, 64, 64)
PLACEHOLDER_TEXT = (0, 0, 0)


def placeholder(name, width, height):
    """RGB rows of a face: a grey field with a dark frame and the name in
    lines of 3 x 5 letters, as far as they fit."""
    rows = [[PLACEHOLDER_FILL] * width for _ in range(height)]
    for x in range(width):
        rows[0][x] = rows[height - 1][x] = PLACEHOLDER_FRAME
    for y in range(height):
        rows[y][0] = rows[y][width - 1] = PLACEHOLDER_FRAME
    per_line = max(1, (width - 4) // 4)
    text = name.upper()
    for line, start in enumerate(range(0, len(text), per_line)):
        top = 2 + line * 6
        if top + 5 > height - 1:
            break
        for i, ch in enumerate(text[start:start + per_line]):
            glyph = GLYPHS.get(ch, (0, 0, 2, 0, 0))
            left = 2 + i * 4
            for gy, bits in enumerate(glyph):
                for gx in range(3):
                    if bits & (4 >> gx) and left + gx < width - 1:
                        rows[top + gy][left + gx] = PLACEHOLDER_TEXT
    return rows


def png(rows):
    """The PNG file of RGB rows (8 bits a channel)."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bake(entries, archive):
    """One placeholder PNG per name; fixed dates, so that an unchanged
    table bakes the same archive."""
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name, w, h, _ in entries:
            info = zipfile.ZipInfo(name + ".png", date_time=(2000, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, png(placeholder(name, w, h)))


def fail(message):
    sys.stderr.write("gen_screens: " + message + "\n")
    sys.exit(1)


def main(argv):
    if len(argv) >= 6 and argv[1] == "looks":
        tables, out_h, out_cpp, out_manifest = argv[2:-3], argv[-3], argv[-2], argv[-1]
    elif len(argv) >= 4 and argv[1] == "bake":
        tables, archive = argv[2:-1], argv[-1]
    else:
        fail(__doc__.strip().split("\n\n")[-1])
    try:
        looks, faces, members = read_looks(tables)
    except LookError as error:
        fail(str(error))
    entries = manifest(faces)
    if argv[1] == "bake":
        bake(entries, archive)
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
