"""The default faces of the UI's pictures, painted by the data bake.

The machine's artwork is not part of the project, so every picture name the
looks or the screens use gets a face of its own that says what it is: the
name split into its words (ui_face_words.tsv), its kind and state words
taken off, the rest written in the UI's own font (the DejaVu files the build
renders) at the largest size that fits on at most three lines, else as
many leading whole words as fit, else their initials: never a word cut. A
name of numbers and codes takes the words of the widgets that wear it (the
bake finds them in the screen tables). The state
words choose the colours (ui_face_styles.tsv), so that the normal, pressed,
selected and disabled faces of one family differ by their pixels; a few
words get a pictogram (ui_face_pictograms.tsv). An icon's face is a framed
symbol area with its words, a background's a flat field with its name small
in one corner, and a body that a widget writes its own label or icon on is
plain. No face holds a pixel of one of its name's transparent colours, but
for the field of a see-through face, which is its first transparent colour
so that the screen below shows through.
"""
import os
import re
import struct
import zlib

from tsvtable import TableError, read_tsv

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS_TABLE = os.path.join(HERE, "tables", "ui_face_words.tsv")
PICTOGRAMS_TABLE = os.path.join(HERE, "tables", "ui_face_pictograms.tsv")
STYLES_TABLE = os.path.join(HERE, "tables", "ui_face_styles.tsv")

FORMS = ("button", "icon", "background", "plain", "dark", "mid", "light")
# The tones a body takes under the looks' text (see paint).
TONES = ("dark", "mid", "light")
STATE_NAMES = ("normal", "pressed", "selected", "disabled", "alternate", "dimmed")
# The roles of the words a face writes: a place word says only where its
# picture lies in a bar, not what the widget on it does.
WRITTEN = ("word", "place")
# Of several state words in one name, the strongest holds.
STATE_RANK = {"disabled": 5, "pressed": 4, "selected": 3, "alternate": 2, "dimmed": 1, "normal": 0}
PICTOGRAMS = ("cross", "right", "left", "up", "down", "plus", "minus", "check", "cancel", "search", "home", "help",
              "scroll", "needle", "folder", "colon", "alarm", "upleft", "upright", "downleft", "downright",
              "grip", "foot", "target", "hourglass")
# The pictograms of a moving part of the machine: drawn alone over the
# whole face, tall or wide as it is, so that the part shows as itself.
PARTS = ("needle", "foot")
# The pictograms of a mark that only sets texts apart (a clock's colon):
# drawn alone, also where its wearer's words name it and its picture's
# name does not.
MARKS = ("colon",)
# The pictograms drawn as an outline round the whole face: their middle
# stays open, so a face that its widget writes its own text on still says
# what it is.
OUTLINES = ("folder",)
# The pictograms of a sign a whole page stands for (the hourglass of a page
# that waits): drawn in its middle, also on a face that only decorates.
SIGNS = ("hourglass",)
# At most this many lines of words; the corner name of a background takes one.
MAX_LINES = 3
# Inner margin between the frame and the words.
MARGIN = 2


class FaceError(Exception):
    pass


# ---- Fonts: the UI font files the build renders. ----

class Font:
    """The byte page (codes 0 to 255) of a UI font file: magic 0x34 0x12, a
    144-byte header, then pages of type 1 (ascent, descent, height, bytes a
    line, first, last, 14 reserved, the offsets, the data)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"\x34\x12" or len(data) < 146 + 26:
            raise FaceError(f"{path}: no UI font file")
        at = 146
        head = data[at:at + 26]
        if head[0] != 1:
            raise FaceError(f"{path}: the first page is no one-bit page")
        self.height = head[3]
        self.ascent = head[1]
        self.line_bytes = head[4] | head[5] << 8
        first, last = head[6] | head[7] << 8, head[8] | head[9] << 8
        count = head[24] | head[25] << 8
        at += 26
        offsets = [data[at + 2 * i] | data[at + 2 * i + 1] << 8 for i in range(count)]
        at += 2 * count
        length = int.from_bytes(data[at:at + 4], "little")
        self.bits = data[at + 4:at + 4 + length]
        if first != 0 or len(offsets) != last - first + 2 or length != self.line_bytes * self.height:
            raise FaceError(f"{path}: the byte page is not whole")
        self.offsets = offsets
        self.path = path
        self.bold = b"Bold" in data[2:146]

    def advance(self, code):
        return self.offsets[code + 1] - self.offsets[code] if 0 <= code < len(self.offsets) - 1 else 0

    def width(self, text):
        return sum(self.advance(c) for c in text.encode("latin-1", "replace"))

    def ink(self, text):
        """[(x, y)] of the inked pixels of a line of text, from its top left."""
        out = []
        x0 = 0
        for code in text.encode("latin-1", "replace"):
            start, width = self.offsets[code], self.advance(code)
            for y in range(self.height):
                row = y * self.line_bytes
                for x in range(width):
                    bit = start + x
                    if self.bits[row + bit // 8] & (0x80 >> (bit % 8)):
                        out.append((x0 + x, y))
            x0 += width
        return out


def load_fonts(paths):
    """The fonts by their line height, smallest first; one a height, the
    regular face before a bold one."""
    fonts = {}
    for path in paths:
        font = Font(path)
        # The regular face where a bold one has the same height.
        if font.height not in fonts or fonts[font.height].bold and not font.bold:
            fonts[font.height] = font
    if not fonts:
        raise FaceError("the bake needs the UI's font files")
    return [fonts[h] for h in sorted(fonts)]


# ---- The tables: words, pictograms, colours. ----

def _rgb(cell, where):
    parts = cell.split()
    if len(parts) != 3 or not all(p.isdigit() and int(p) < 256 for p in parts):
        raise FaceError(f"{where}: colour {cell!r} is not red green blue")
    return tuple(int(p) for p in parts)


class Vocabulary:
    """The three face tables, read once."""

    def __init__(self, words=WORDS_TABLE, pictograms=PICTOGRAMS_TABLE, styles=STYLES_TABLE):
        try:
            self.words = {}
            self.kind_texts = {}
            for number, row in read_tsv(words, ["word", "role", "value"], ["text"]):
                where = f"{words}:{number}"
                word, role, value = row["word"], row["role"], row["value"]
                if row["text"]:
                    if role != "kind":
                        raise FaceError(f"{where}: only a kind word has a text; a word's value says how it is written")
                    self.kind_texts[word] = row["text"]
                if not re.fullmatch(r"[A-Z0-9]+", word) or word in self.words:
                    raise FaceError(f"{where}: word {word!r} is not in capitals or given twice")
                if role == "kind" and value not in ("-",) + FORMS[:3]:
                    raise FaceError(f"{where}: a kind word's form is button, icon, background or -")
                if role == "state" and value not in STATE_NAMES:
                    raise FaceError(f"{where}: unknown state {value!r}")
                if role not in ("kind", "state", "word", "place"):
                    raise FaceError(f"{where}: role {role!r} is none of kind, state, word, place")
                self.words[word] = (role, value)
            self.pictograms = {}
            for number, row in read_tsv(pictograms, ["word", "pictogram"]):
                if row["pictogram"] not in PICTOGRAMS:
                    raise FaceError(f"{pictograms}:{number}: unknown pictogram {row['pictogram']!r}")
                self.pictograms[row["word"]] = row["pictogram"]
            self.styles = {}
            for number, row in read_tsv(styles, ["form", "state", "fill", "frame", "text"]):
                where = f"{styles}:{number}"
                if row["form"] not in FORMS or row["state"] not in STATE_NAMES:
                    raise FaceError(f"{where}: unknown form or state")
                self.styles[(row["form"], row["state"])] = tuple(_rgb(row[c], where) for c in ("fill", "frame", "text"))
        except TableError as error:
            raise FaceError(str(error))
        missing = [(f, s) for f in FORMS for s in STATE_NAMES if (f, s) not in self.styles]
        if missing:
            raise FaceError(f"{styles}: no colours for {missing[0][0]} {missing[0][1]}")
        self.longest = max(len(w) for w in self.words)
        self._gives = {}

    def split(self, name):
        """The name's words in capitals: digits and separators apart, letters
        in the fewest table words, a run no word matches as one word."""
        out = []
        # A number keeps a single letter after it ("1C").
        for token in re.findall(r"[0-9]+[A-Za-z](?![A-Za-z])|[A-Za-z]+|[0-9]+", name):
            token = token.upper()
            if token[0].isdigit():
                out.append(token)
                continue
            # best[i]: (cost, words) of the first i letters.
            best = [(0, [])] + [None] * len(token)
            for i in range(1, len(token) + 1):
                for j in range(max(0, i - self.longest), i):
                    if best[j] is not None and token[j:i] in self.words:
                        cand = (best[j][0] + 1, best[j][1] + [token[j:i]])
                        if best[i] is None or cand[0] < best[i][0]:
                            best[i] = cand
                for j in range(i):
                    if best[j] is None:
                        continue
                    words = best[j][1]
                    # An unmatched run joins the run before it.
                    if words and words[-1] not in self.words:
                        cand = (best[j][0] + (i - j) * 3, words[:-1] + [words[-1] + token[j:i]])
                    else:
                        cand = (best[j][0] + 4 + (i - j) * 3, words + [token[j:i]])
                    if best[i] is None or cand[0] < best[i][0]:
                        best[i] = cand
            out += best[-1][1]
        return out

    def describe(self, name):
        """(form or None, state, written words, pictogram or None) of a name."""
        words = self.split(name)
        form = None
        state = "normal"
        kept = []
        kinds = []
        for i, word in enumerate(words):
            role, value = self.words.get(word, ("word", "-"))
            if role == "kind":
                if value != "-" and (i == 0 or value == "background"):
                    form = value
                kinds.append(word)
            elif role == "state":
                if STATE_RANK[value] > STATE_RANK[state]:
                    state = value
            elif form == "button" and word.isdigit() and i and self.words.get(words[i - 1], ("word",))[0] == "state":
                # On a button a number after a state word only tells the
                # look's variants apart ("CANCELATIONALTERNATE03"); a status
                # icon's ("THREADTENSIONALTERNATE05") shows a level.
                continue
            else:
                kept.append(word)
        if not kept:
            # Nothing but kind words: the kind words after the first say it.
            kept = kinds[1:] or kinds
        pictogram = next((self.pictograms[w] for w in kept if w in self.pictograms), None)
        if pictogram is None and not any(w.isalpha() for w in kept):
            # A name of codes the table gives a pictogram says it alone:
            # its codes are no words.
            pictogram = self.pictograms.get(re.sub(r"[A-Z]+$", "", name))
            kept = [] if pictogram else kept
        return form, state, [self.written(w, i == 0) for i, w in enumerate(kept)], pictogram

    def gives_words(self, name):
        """Whether the name says something: one of its words other than its
        kind and state words is a word of the table or a run of four letters
        or more, or a keyboard key's one character. A name of numbers and
        codes ("ICON_12_048_01NORMAL", "AS0-1") does not."""
        if name not in self._gives:
            parts = self.split(name)
            key = [w for w in parts[parts.index("KEYBOARD") + 1:] if w not in self.words] if "KEYBOARD" in parts else []
            self._gives[name] = len(key) == 1 and len(key[0]) == 1 or any(
                self.words[w][0] in WRITTEN if w in self.words else w.isalpha() and len(w) >= 4 for w in parts)
        return self._gives[name]

    def capital_kinds(self):
        """The kind words the table writes in capitals (SAA): a name's
        prefix, no word of what its picture does."""
        return sorted({t for w, t in self.kind_texts.items() if re.fullmatch(r"[A-Z]{2,}", t)})

    def place_at(self, name):
        """The index in the name's words of its first place word (where the
        picture lies in its bar: TOP, BOTTOM), None for none."""
        parts = self.split(name)
        return next((i for i, w in enumerate(parts) if self.words.get(w, ("word",))[0] == "place"), None)

    def full_name(self, name):
        """The words of a background's corner name: all but its states and a
        leading kind word."""
        words = [w for w in self.split(name) if self.words.get(w, ("word",))[0] != "state"]
        if len(words) > 1 and self.words.get(words[0], ("word",))[0] == "kind":
            words = words[1:]
        return [self.written(w, i == 0) for i, w in enumerate(words)]

    def written(self, word, first):
        if word[:1].isdigit():
            return word
        role, text = self.words.get(word, ("word", "-"))
        text = text if role in WRITTEN else self.kind_texts.get(word, "-")
        if text == "-":
            text = word.lower()
        return text[0].upper() + text[1:] if first and text[:1].islower() else text


# ---- Painting. ----

def avoiding(colour, keys):
    """The colour, its red nudged until no transparent colour of the name
    keys it out."""
    while colour in keys:
        colour = (colour[0] ^ 1, colour[1], colour[2]) if (colour[0] ^ 1, colour[1], colour[2]) not in keys \
            else ((colour[0] + 2) % 256, colour[1], colour[2])
    return colour


class Canvas:
    # While a bake lists what its faces say (said_by_rows), the canvases
    # painted; else None.
    listening = None

    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.rows = [[fill] * width for _ in range(height)]
        # What it writes: (kind, (x, y, w, h) of the ink, text): kind
        # "words", "part" (the first of them), "initials" (a symbol of
        # words), "cut" (a word cut to the width) or "pictogram" (text its
        # name).
        self.said = []
        if Canvas.listening is not None:
            Canvas.listening.append(self)

    def put(self, x, y, colour, clip=None):
        left, top, right, bottom = clip or (0, 0, self.width, self.height)
        # Never past the canvas, whatever the clip: a negative index would
        # paint the far end of the row.
        if max(left, 0) <= x < min(right, self.width) and max(top, 0) <= y < min(bottom, self.height):
            self.rows[y][x] = colour

    def frame(self, left, top, width, height, colour):
        for x in range(left, left + width):
            self.put(x, top, colour)
            self.put(x, top + height - 1, colour)
        for y in range(top, top + height):
            self.put(left, y, colour)
            self.put(left + width - 1, y, colour)

    def text(self, font, x, y, line, colour, clip, kind="words"):
        c = clip or (0, 0, self.width, self.height)
        left, top, right, bottom = self.width, self.height, -1, -1
        for dx, dy in font.ink(line):
            px, py = x + dx, y + dy
            self.put(px, py, colour, clip)
            if max(c[0], 0) <= px < min(c[2], self.width) and max(c[1], 0) <= py < min(c[3], self.height):
                left, top, right, bottom = min(left, px), min(top, py), max(right, px), max(bottom, py)
        if right >= left:
            self.said.append((kind, (left, top, right - left + 1, bottom - top + 1), line))

    def drew(self, kind, box):
        """A pictogram drawn in the box (x, y, w, h)."""
        self.said.append(("pictogram", box, kind))

    def disc(self, cx, cy, r, colour, clip=None):
        for y in range(int(cy - r), int(cy + r) + 2):
            for x in range(int(cx - r), int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour, clip)

    def line(self, x0, y0, x1, y1, thick, colour, clip=None):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thick / 2, colour, clip)

    def polygon(self, points, colour, clip=None):
        """A filled convex polygon."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(p[0] for p in points)), int(max(p[0] for p in points)) + 1):
                px, py = x + 0.5, y + 0.5
                signs = set()
                for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                    cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
                    if cross:
                        signs.add(cross > 0)
                if len(signs) < 2:
                    self.put(x, y, colour, clip)


def said_by_rows(canvases, rows):
    """What the canvases that hold the rows wrote (see Canvas.said)."""
    return [s for c in canvases if c.rows is rows for s in c.said]


def pictogram(canvas, kind, left, top, side, ink, fill, fonts, height=None):
    """One pictogram in the square at left, top of the side given (a part's
    in the box of that width and height)."""
    height = height or side
    clip = (left, top, left + side, top + height)
    canvas.drew(kind, (left, top, side, height))
    s = side
    t = max(1.5, s / 9)

    def at(fx, fy):
        return (left + fx * s, top + fy * height)

    def stroke(*points):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            canvas.line(*at(ax, ay), *at(bx, by), t, ink, clip)

    if kind == "cross":
        stroke((0.22, 0.22), (0.78, 0.78))
        stroke((0.78, 0.22), (0.22, 0.78))
    elif kind in ("right", "left", "up", "down"):
        shapes = {"right": [(0.25, 0.18), (0.82, 0.5), (0.25, 0.82)], "left": [(0.75, 0.18), (0.18, 0.5), (0.75, 0.82)],
                  "up": [(0.18, 0.75), (0.5, 0.18), (0.82, 0.75)], "down": [(0.18, 0.25), (0.5, 0.82), (0.82, 0.25)]}
        canvas.polygon([at(*p) for p in shapes[kind]], ink, clip)
    elif kind in ("upleft", "upright", "downleft", "downright"):
        # An arrow to a corner: its head's point there, its shaft back along
        # the diagonal, so that the head alone cannot read as pointing away.
        sx, sy = (1 if "left" in kind else -1), (1 if kind.startswith("up") else -1)
        fx, fy = 0.5 - sx * 0.34, 0.5 - sy * 0.34
        bx, by = fx + sx * 0.26, fy + sy * 0.26
        canvas.polygon([at(fx, fy), at(bx + sx * 0.17, by - sy * 0.17), at(bx - sx * 0.17, by + sy * 0.17)], ink, clip)
        canvas.line(*at(bx - sx * 0.02, by - sy * 0.02), *at(fx + sx * 0.64, fy + sy * 0.64), t * 1.4, ink, clip)
    elif kind == "target":
        # A reference point: a ring round the middle with its cross, small
        # enough to show between the arrows laid round it.
        cx, cy = at(0.5, 0.5)
        thin = max(1.5, s / 80)
        canvas.disc(cx, cy, 0.09 * s, ink, clip)
        canvas.disc(cx, cy, 0.09 * s - thin, fill, clip)
        canvas.line(*at(0.38, 0.5), *at(0.62, 0.5), thin, ink, clip)
        canvas.line(*at(0.5, 0.38), *at(0.5, 0.62), thin, ink, clip)
    elif kind == "hourglass":
        # Its frame's two bars, the glass narrowing to its waist, and the
        # sand that has run into the lower half.
        for fy0 in (0.08, 0.86):
            canvas.polygon([at(0.24, fy0), at(0.76, fy0), at(0.76, fy0 + 0.06), at(0.24, fy0 + 0.06)], ink, clip)
        stroke((0.3, 0.14), (0.5, 0.5), (0.3, 0.86))
        stroke((0.7, 0.14), (0.5, 0.5), (0.7, 0.86))
        canvas.polygon([at(0.5, 0.6), at(0.66, 0.86), at(0.34, 0.86)], ink, clip)
        canvas.polygon([at(0.38, 0.3), at(0.62, 0.3), at(0.5, 0.46)], ink, clip)
    elif kind in ("plus", "minus"):
        stroke((0.18, 0.5), (0.82, 0.5))
        if kind == "plus":
            stroke((0.5, 0.18), (0.5, 0.82))
    elif kind == "check":
        stroke((0.16, 0.52), (0.4, 0.78), (0.86, 0.22))
    elif kind == "cancel":
        cx, cy = at(0.5, 0.5)
        canvas.disc(cx, cy, 0.36 * s, ink, clip)
        canvas.disc(cx, cy, 0.36 * s - t, fill, clip)
        stroke((0.26, 0.74), (0.74, 0.26))
    elif kind == "search":
        cx, cy = at(0.42, 0.42)
        canvas.disc(cx, cy, 0.26 * s, ink, clip)
        canvas.disc(cx, cy, 0.26 * s - t, fill, clip)
        stroke((0.6, 0.6), (0.84, 0.84))
    elif kind == "home":
        canvas.polygon([at(0.12, 0.5), at(0.5, 0.14), at(0.88, 0.5)], ink, clip)
        canvas.polygon([at(0.24, 0.48), at(0.76, 0.48), at(0.76, 0.86), at(0.24, 0.86)], ink, clip)
        canvas.polygon([at(0.42, 0.6), at(0.58, 0.6), at(0.58, 0.87), at(0.42, 0.87)], fill, clip)
    elif kind == "help":
        font = max((f for f in fonts if f.height <= s), key=lambda f: f.height, default=fonts[0])
        x = left + (s - font.width("?")) // 2
        canvas.text(font, x, top + (s - font.height) // 2, "?", ink, clip, "pictogram")
    elif kind == "needle":
        # The shank, the blade tapering to its point, and the eye near the
        # point, open in the field's colour.
        canvas.polygon([at(0.3, 0.02), at(0.7, 0.02), at(0.7, 0.3), at(0.3, 0.3)], ink, clip)
        canvas.polygon([at(0.4, 0.3), at(0.6, 0.3), at(0.6, 0.86), at(0.5, 0.98), at(0.4, 0.86)], ink, clip)
        canvas.polygon([at(0.46, 0.72), at(0.54, 0.72), at(0.54, 0.8), at(0.46, 0.8)], fill, clip)
    elif kind == "foot":
        # The presser foot: its shank down to the sole, the sole with the
        # needle's hole open in the field's colour.
        canvas.polygon([at(0.4, 0.0), at(0.6, 0.0), at(0.6, 0.8), at(0.4, 0.8)], ink, clip)
        canvas.polygon([at(0.05, 0.8), at(0.95, 0.8), at(0.95, 0.94), at(0.05, 0.94)], ink, clip)
        canvas.polygon([at(0.45, 0.83), at(0.55, 0.83), at(0.55, 0.91), at(0.45, 0.91)], fill, clip)
    elif kind == "folder":
        # A folder's tab and body, outlined thin, open in the middle.
        t = max(1.5, min(s, height) / 28)
        stroke((0.06, 0.24), (0.06, 0.1), (0.38, 0.1), (0.46, 0.24), (0.94, 0.24), (0.94, 0.9), (0.06, 0.9), (0.06, 0.24))
    elif kind == "grip":
        # The ridges of a part a finger slides.
        for fx in (0.3, 0.5, 0.7):
            stroke((fx, 0.22), (fx, 0.78))
    elif kind == "colon":
        for fy in (0.36, 0.64):
            canvas.disc(*at(0.5, fy), max(1.5, 0.12 * min(s, height)), ink, clip)
    elif kind == "alarm":
        # An alarm clock: its round face with two hands, a bell on each
        # shoulder.
        for fx in (0.24, 0.76):
            canvas.disc(*at(fx, 0.2), 0.13 * s, ink, clip)
        cx, cy = at(0.5, 0.57)
        canvas.disc(cx, cy, 0.37 * s, ink, clip)
        canvas.disc(cx, cy, 0.37 * s - t, fill, clip)
        stroke((0.5, 0.36), (0.5, 0.57), (0.66, 0.57))
    elif kind == "scroll":
        stroke((0.5, 0.3), (0.5, 0.7))
        canvas.polygon([at(0.26, 0.28), at(0.5, 0.06), at(0.74, 0.28)], ink, clip)
        canvas.polygon([at(0.26, 0.72), at(0.5, 0.94), at(0.74, 0.72)], ink, clip)
        canvas.polygon([at(0.36, 0.4), at(0.64, 0.4), at(0.64, 0.6), at(0.36, 0.6)], ink, clip)


def wrap(font, words, width):
    """The words in lines no wider than width, or None when a word alone is
    wider."""
    lines = []
    for word in words:
        if font.width(word) > width:
            return None
        if lines and font.width(lines[-1] + " " + word) <= width:
            lines[-1] += " " + word
        else:
            lines.append(word)
    return lines


def fit(fonts, words, width, height, max_lines=MAX_LINES):
    """(font, lines) of the largest font whose lines fit the box, or None."""
    for font in reversed(fonts):
        lines = wrap(font, words, width)
        if lines is not None and len(lines) <= max_lines and len(lines) * font.height <= height:
            return font, lines
    return None


# The fewest letters of a word each line of it keeps when it is broken, and
# of a word that may be broken.
LEAST_PART = 2
SHORTEST_BROKEN = 6
VOWELS = set("aeiouyAEIOUY")
# Letter pairs that say one sound or start a syllable together ("Un-group"): never broken.
KEPT_PAIRS = {"ch", "ck", "ph", "sh", "th", "qu", "bl", "br", "cl", "cr", "dr", "fl", "fr", "gl", "gr", "pl", "pr",
              "tr"}


def breaks(word):
    """Where a word may be broken, as a syllable starts: between two
    consonants ("Bob-bin", "Program-mable") or before a consonant that a
    vowel follows ("Ba-lance"), each part LEAST_PART letters or more; none
    in a short word ("Idle")."""
    out = []
    if len(word) < SHORTEST_BROKEN:
        return out
    for n in range(LEAST_PART, len(word) - LEAST_PART + 1):
        before, after = word[n - 1], word[n]
        if not (before.isalpha() and after.isalpha()) or (before + after).lower() in KEPT_PAIRS:
            continue
        consonants = before not in VOWELS and after not in VOWELS
        syllable = before in VOWELS and after not in VOWELS and word[n + 1:n + 2] in VOWELS
        if consonants or syllable:
            out.append(n)
    return out


def hyphenated(font, words, width):
    """The words in lines no wider than width, a word wider than that
    broken by a hyphen where a syllable starts, after as many letters as
    fit (see breaks); None where that leaves a part too wide."""
    parts = []
    for word in words:
        while font.width(word) > width:
            cut = max((n for n in breaks(word) if font.width(word[:n] + "-") <= width), default=None)
            if cut is None:
                return None
            parts.append(word[:cut] + "-")
            word = word[cut:]
        parts.append(word)
    lines = []
    for part in parts:
        if lines and not lines[-1].endswith("-") and font.width(lines[-1] + " " + part) <= width:
            lines[-1] += " " + part
        else:
            lines.append(part)
    return lines


def initials(words):
    """The symbol of words: the first letters of two of them, else the
    first number."""
    return "".join(w[0] for w in words if w[:1].isalpha())[:2].upper() or \
        next((w for w in words if w[:1].isdigit()), "?")[:2]


def layout(fonts, words, width, height, max_lines=MAX_LINES):
    """(font, lines, whole) of words in a box: all of them at the largest
    size that fits, else the most leading whole words that fit at any size,
    else all of them with a word too wide broken by a hyphen ("Custo-"
    "mization"), else their initials; only where not even those fit, the
    first word cut to the width (whole False)."""
    for count in range(len(words), 0, -1):
        found = fit(fonts, words[:count], width, height, max_lines)
        if found is not None:
            return found[0], found[1], True
    for font in reversed(fonts):
        lines = hyphenated(font, words, width)
        if lines is not None and len(lines) <= max_lines and len(lines) * font.height <= height:
            return font, lines, True
    found = fit(fonts, [initials(words)], width, height, 1)
    if found is not None:
        return found[0], found[1], True
    font = fonts[0]
    text = words[0] if words else ""
    while len(text) > 1 and font.width(text) > width:
        text = text[:-1].rstrip()
    return font, [text], False


def whole_words(fonts, words, room):
    """How many of the words a face writes whole in a room (x, y, w, h)
    inside its frame: 0 where only their initials fit."""
    width, height = room[2] - 2 * MARGIN, room[3] - 2 * MARGIN
    if width <= 0 or height <= 0 or not words:
        return 0
    for count in range(len(words), 0, -1):
        if fit(fonts, words[:count], width, height) is not None:
            return count
    return 0


def words_in(canvas, fonts, words, box, ink, report=None, name="", kind=None):
    """The words centred in the box (left, top, width, height), laid out as
    layout() does; a face whose words had to be cut inside a word is added
    to the report as (name, words). kind: what the canvas notes they are
    (Canvas.said), else as the layout gives them: all, their initials, the
    first of them (part) or cut."""
    left, top, width, height = box
    if width <= 0 or height <= 0 or not words:
        return None
    clip = (left, top, left + width, top + height)
    font, lines, whole = layout(fonts, words, width, height)
    if not whole and report is not None:
        report.append((name, " ".join(words)))
    shown = " ".join(lines).split()
    kind = "cut" if not whole else kind or ("initials" if lines == [initials(words)] and shown != words
                                            else "part" if len(shown) < len(words) else "words")
    y = top + (height - len(lines) * font.height) // 2
    for line in lines:
        canvas.text(font, left + (width - font.width(line)) // 2, max(top, y), line, ink, clip, kind)
        y += font.height
    return font, lines


def luminance(colour):
    """The relative luminance of an sRGB colour."""
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# A face beside its widget's own short label leaves the label this part
# (1/n) of its width at the left.
BESIDE_LABEL = 4
# The least contrast of a text against the face under it.
MIN_CONTRAST = 4.5
# The frame of a see-through face, thick enough to say that it lies over
# the screen.
CLEAR_FRAME = 3
# A see-through face lower than this is a strip laid over a row's own line
# of text, which a tab would meet.
CLEAR_TAB_MIN_HEIGHT = 100


def face_style(vocabulary, name, usage="button", keys=()):
    """(form, usage without its tone, (fill, frame, ink)) of the face of a
    name used as usage says (see paint)."""
    form, state, _, _ = vocabulary.describe(name)
    tone, _, rest = usage.partition(" ")
    tone, usage = (tone, rest) if rest and tone in TONES else (None, usage)
    if usage == "decor":
        # A picture that only decorates says nothing: its field and frame.
        form = "background"
    elif usage in ("plain", "beside", "thumb") and form != "background":
        form = "plain"
    elif form is None or usage in ("symbol", "above"):
        form = "icon" if usage in ("icon", "symbol", "above") else "button"
    # A body that light (light and dark; mid-blue or dark on a pressed or
    # selected face) text is written on takes the dark (mid-grey, light)
    # colours.
    tone = tone if form in ("background", "plain") or usage in ("text", "icon", "symbol", "above", "under") \
        or tone == "light" else None
    return form, usage, tuple(avoiding(c, keys) for c in vocabulary.styles[(tone or form, state)])


def paint(vocabulary, fonts, name, width, height, keys=(), usage="button", words=None, report=None, room=None):
    """RGB rows of the face of a name. usage: how the looks and screens use
    it when its words do not say (button, icon, symbol: an icon under its
    look's own words, above: one whose lower half a sibling writes on (its
    words above it where they fit, else its symbol), under: one the widgets
    inside write on at its top (its words in the third below), plain: under a widget's own label or icon, text: under
    a widget's own text, decor: a picture that only decorates, drawn without
    words, clear: laid over the screen, which shows through it, thumb: a
    switch's thumb, its grip alone), after
    "dark " (or "mid ", "light ") for a body that light text is written on.
    words: what the face says instead of its name's words (those of the
    widgets that wear a name of codes). report: a list that takes (name,
    words) of a face whose words had to be cut inside a word. room: (x, y,
    w, h), the part of the face that every widget wearing it shows; its
    words and symbol stay inside it."""
    form, state, own, picto = vocabulary.describe(name)
    if picto is None and words:
        picto = next((m for m in (vocabulary.pictograms.get(w.upper()) for w in words) if m in MARKS), None)
    words = words or own
    if usage == "clear" and keys:
        return clear(vocabulary, fonts, name, width, height, keys, state, report)
    form, usage, (fill, frame, ink) = face_style(vocabulary, name, usage, keys)
    canvas = Canvas(width, height, fill)
    canvas.frame(0, 0, width, height, frame)
    inner = (MARGIN, MARGIN, width - 2 * MARGIN, height - 2 * MARGIN)
    if room:
        left, top = max(MARGIN, room[0] + MARGIN), max(MARGIN, room[1] + MARGIN)
        right = min(width - MARGIN, room[0] + room[2] - MARGIN)
        bottom = min(height - MARGIN, room[1] + room[3] - MARGIN)
        inner = (left, top, max(0, right - left), max(0, bottom - top))
    if usage == "bare":
        # On a widget whose look shows only its fill: the words alone, the
        # field keyed out (white) so that the fill shows.
        bare = Canvas(width, height, (255, 255, 255))
        words_in(bare, fonts, words, inner, avoiding(vocabulary.styles[("plain", "normal")][2], keys), report, name)
        return bare.rows
    if usage == "beside" and form == "plain":
        # Beside the widget's own short label at its left: the words in the
        # rest of the face.
        strip = inner[2] // BESIDE_LABEL
        words_in(canvas, fonts, words, (inner[0] + strip, inner[1], inner[2] - strip, inner[3]), ink, report, name)
        return canvas.rows
    if usage == "under":
        # The widgets inside write at its top: its words in the third
        # below, which a wearer whose lower part a sibling covers shows.
        third = inner[3] // 3
        words_in(canvas, fonts, words, (inner[0], inner[1] + third, inner[2], third), ink, report, name)
        return canvas.rows
    if usage == "thumb" and form == "plain":
        # A switch's thumb: its grip alone, in the middle every wearer
        # shows; where the thumb lies says the state.
        side = min(inner[2], inner[3])
        if side > 0:
            pictogram(canvas, "grip", inner[0] + (inner[2] - side) // 2, inner[1] + (inner[3] - side) // 2, side, ink,
                      fill, fonts)
        return canvas.rows
    if picto in SIGNS and form != "plain" and usage in ("decor", "text"):
        # The sign a page stands for, small in its middle, where a wearer
        # that shows the page's face centred shows it whole (the system-mode
        # popup's 64 x 64 hourglass).
        side = min(width, height) // 8
        pictogram(canvas, picto, (width - side) // 2, (height - side) // 2, side, ink, fill, fonts)
        return canvas.rows
    if form == "plain" or usage in ("decor", "text"):
        # Under a widget's own text the face would only meet it: an outline
        # pictogram keeps round it, over the face's whole height.
        if picto in OUTLINES and usage != "decor" and form != "background":
            pictogram(canvas, picto, inner[0], MARGIN, inner[2], ink, fill, fonts, height - 2 * MARGIN)
        return canvas.rows
    if form == "background" or usage == "text":
        # The name small in the bottom-left corner (under a widget's text
        # at the top, centred, so that a smaller widget that shows the face
        # centred keeps it), one line of its leading whole words.
        font = fonts[0]
        text = vocabulary.full_name(name) if form == "background" and words is own else words
        if inner[2] > 0 and inner[3] > 0 and text:
            _, lines, whole = layout([font], text, inner[2] - 1, font.height, 1)
            if not whole and report is not None:
                report.append((name, " ".join(text)))
            top = inner[1] + max(0, inner[3] - font.height) if form == "background" else inner[1]
            left = inner[0] + 1 if form == "background" else inner[0] + max(0, (inner[2] - font.width(lines[0])) // 2)
            canvas.text(font, left, top, lines[0], ink, (inner[0], inner[1], inner[0] + inner[2], inner[1] + inner[3]))
        return canvas.rows
    left, top, w, h = inner
    if picto in MARKS:
        pictogram(canvas, picto, left, top, w, ink, fill, fonts, h)
        return canvas.rows
    if usage == "above":
        # A sibling writes on its lower half: its words whole on one line
        # just above its middle, which a smaller wearer showing it centred
        # shows too, where they fit (a pictogram says it alone), else the
        # symbol.
        band = (left, top + h // 4, w, h // 4)
        if picto and h // 2 >= 8:
            # The pictogram alone in the upper half of the part its wearers
            # show.
            side = min(w, h // 2)
            pictogram(canvas, picto, left + (w - side) // 2, top, side, ink, fill, fonts)
            return canvas.rows
        if not picto and fit(fonts, words, *band[2:], 1):
            words_in(canvas, fonts, words, band, ink, report, name)
            return canvas.rows
        usage = "symbol"
    if usage == "symbol":
        # Under its widget's own words: the symbol alone.
        side = min(w, h)
        if side > 0:
            symbol(canvas, picto, words, left + (w - side) // 2, top + (h - side) // 2, side, ink, fill, fonts,
                   report, name)
        return canvas.rows
    if form == "icon":
        # A framed pictogram above the words, when both fit; without a
        # pictogram the words alone, as large as they fit: initials in a
        # frame would only stand where the words belong.
        found = fit(fonts, words, w, h // 2, 2) if picto else None
        text_h = found[0].height * len(found[1]) if found else 0
        side = min(w, h - text_h - 1)
        if side >= 12 and found:
            sx = left + (w - side) // 2
            canvas.frame(sx, top, side, side, frame)
            symbol(canvas, picto, words, sx + 1, top + 1, side - 2, ink, fill, fonts, report, name)
            words_in(canvas, fonts, words, (left, top + side + 1, w, h - side - 1), ink, report, name)
        elif picto and not fit(fonts, words, w, h):
            pictogram(canvas, picto, left + (w - min(w, h)) // 2, top + (h - min(w, h)) // 2, min(w, h), ink, fill,
                      fonts)
        else:
            # A small icon whose words fit only up to its frame takes that
            # pixel of margin rather than their initials.
            box = inner
            if words and w > 0 and h > 0 and layout(fonts, words, w, h)[1] == [initials(words)] != words:
                box = (max(1, left - 1), max(1, top - 1), min(w + 2, width - 2), min(h + 2, height - 2))
            words_in(canvas, fonts, words, box, ink, report, name)
        return canvas.rows
    if picto in PARTS:
        pictogram(canvas, picto, left, top, w, ink, fill, fonts, h)
        return canvas.rows
    # A button: its pictogram beside (above) its words where both fit, the
    # pictogram alone where the words do not.
    if picto:
        found = fit(fonts, words, w, h // 3, 1)
        side = min(w, h - (found[0].height + 1 if found else 0))
        if found and side >= 16:
            pictogram(canvas, picto, left + (w - side) // 2, top, side, ink, fill, fonts)
            words_in(canvas, fonts, words, (left, top + side + 1, w, h - side - 1), ink, report, name)
        else:
            side = min(w, h)
            pictogram(canvas, picto, left + (w - side) // 2, top + (h - side) // 2, side, ink, fill, fonts)
        return canvas.rows
    words_in(canvas, fonts, words, inner, ink, report, name)
    return canvas.rows


def symbol(canvas, picto, words, left, top, side, ink, fill, fonts, report=None, name=""):
    """An icon's symbol: its pictogram, or the initials of its words."""
    if picto:
        pictogram(canvas, picto, left, top, side, ink, fill, fonts)
        return
    words_in(canvas, fonts, [initials(words)], (left, top, side, side), ink, report, name, "initials")


def level_gauge(canvas, step, steps, box, ink):
    """A level of steps in the box (x, y, w, h): as many bars rising from
    left to right, the first step of them filled, the others outlined, so
    that each level differs by how many are filled."""
    left, top, width, height = box
    if steps < 1 or width < steps or height < 3:
        return
    canvas.drew("level", box)
    pitch = width / steps
    for i in range(steps):
        x0, x1 = int(left + i * pitch), max(int(left + i * pitch) + 1, int(left + (i + 1) * pitch) - 1)
        bar = max(2, height * (i + 1) // steps)
        if i < step:
            for y in range(top + height - bar, top + height):
                for x in range(x0, x1):
                    canvas.put(x, y, ink)
        else:
            canvas.frame(x0, top + height - bar, x1 - x0, bar, ink)


def clear(vocabulary, fonts, name, width, height, keys, state, report=None):
    """A see-through face: its field the first transparent colour, a thick
    frame, and, where it is high enough, its name on a small tab at the
    bottom centre."""
    fill, frame, ink = (avoiding(c, keys) for c in vocabulary.styles[("background", state)])
    canvas = Canvas(width, height, keys[0])
    for inset in range(min(CLEAR_FRAME, width // 2, height // 2)):
        canvas.frame(inset, inset, width - 2 * inset, height - 2 * inset, frame)
    font = fonts[0]
    text = vocabulary.full_name(name)
    if not text or height < CLEAR_TAB_MIN_HEIGHT:
        return canvas.rows
    _, lines, whole = layout([font], text, max(1, width - 4 * CLEAR_FRAME), font.height, 1)
    if not whole and report is not None:
        report.append((name, " ".join(text)))
    tab_w = min(width - 2 * CLEAR_FRAME, font.width(lines[0]) + 2 * (MARGIN + 1))
    tab_h = min(height - 2 * CLEAR_FRAME, font.height + 2 * MARGIN)
    left, top = (width - tab_w) // 2, height - CLEAR_FRAME - tab_h
    for y in range(top, top + tab_h):
        for x in range(left, left + tab_w):
            canvas.put(x, y, fill)
    canvas.frame(left, top, tab_w, tab_h, frame)
    canvas.text(font, left + MARGIN + 1, top + MARGIN, lines[0], ink, (left, top, left + tab_w, top + tab_h))
    return canvas.rows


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
