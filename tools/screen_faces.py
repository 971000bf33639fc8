"""The default faces of "ui_graphics.zip" and the skin archives: which faces
the bake makes, in which order, and the archive it writes.

The looks' manifest names the pictures; a face its looks give no size takes
that of the largest widget of the screen tables that wears it, and the
image tables add the pictures the program finds by name at run time. The
stand-in artwork's rules (face_artwork.py) then decide each face's usage,
words, tone and room, and which wearers get a face of their own; make_faces
applies them in the order the faces are made. Each face is painted by
uifaces.py in the UI's fonts.
"""
import re
import zipfile

import face_artwork
import uifaces
from face_artwork import placeholder
from screen_builders import OWN_FACE, inline_faces, read_screen, screen_windows_of
from screen_looks import faces_by_look, manifest
from tsvtable import TableError, read_tsv


class Bake:
    """The faces the bake makes, as its rules make them: entries [(name,
    width, height, keys)], and by name each face's usage, words, drawn
    picture and room; beside them what a rule finds for the later ones (the
    faces shown, the colours written on a picture, the wearers' own faces
    sized, toned or above)."""

    def __init__(self, read, screen_paths, image_tables=(), fonts=None):
        self.read = read
        self.windows = [w for p in screen_paths for w in screen_windows_of(p)]
        self.image_tables = list(image_tables)
        self.fonts = fonts
        self.entries = []
        self.usage = {}
        self.words = {}
        self.pictures = {}
        self.rooms = {}
        self.named_words = {}
        self.named_rooms = {}


# ---- The faces the looks and the screens define. ----

def pictures_of_looks(bake):
    """The looks' pictures (inline ones too), each its looks' size, else its largest wearer's: most give none."""
    looks, faces, members = bake.read
    sizes = wearer_sizes(faces, looks, members, bake.windows)
    bake.shown = faces + inline_faces(looks, faces, members, bake.windows)
    bake.entries = [(n, *sizes.get(n, (w, h)), k) for n, w, h, k in manifest(bake.shown)]


def wearer_sizes(faces, looks, members, screen_paths):
    """{name: (width, height)} of the pictures whose looks give no face
    size: the size of the largest widget of the screen tables that wears
    it (an icon only where its look draws no background under it)."""
    unsized = {}
    for face in faces:
        for part in ("background", "icon"):
            if face[part] is None or face[part][0] is None:
                continue
            unsized.setdefault(face[part][0], True)
            if face["size"]:
                unsized[face[part][0]] = False
    by_look = faces_by_look(faces)
    sizes = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            if not w["place"] or w["place"][2] <= 0 or w["place"][3] <= 0:
                continue
            worn = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
            bodied = any(f["background"] for f in worn)
            for face in worn:
                for part in ("background", "icon"):
                    if face[part] is None or face[part][0] is None or not unsized.get(face[part][0]):
                        continue
                    if part == "icon" and bodied:
                        continue
                    old = sizes.get(face[part][0], (0, 0))
                    sizes[face[part][0]] = (max(old[0], w["place"][2]), max(old[1], w["place"][3]))
    return sizes


def pictures_found_by_name(bake):
    """The image tables' pictures, found by name at run time: no look names them."""
    bake.entries = sorted(bake.entries + run_images(bake.image_tables))
    bake.named_words = run_image_words(bake.image_tables)
    bake.named_rooms = run_image_rooms(bake.image_tables)


# The rules in the order the faces are made: the looks' pictures, the
# artwork's sizes and usages, the pictures found by name, then the artwork's
# pictures, words, the wearers' own faces and the rooms.
SIZES_AND_USAGES = [pictures_of_looks, *face_artwork.USAGE_RULES, pictures_found_by_name]
RULES = SIZES_AND_USAGES + face_artwork.FACE_RULES


def made(rules, read, screen_paths, image_tables=(), fonts=None):
    """The Bake that the rules make of the looks, screens and image tables."""
    bake = Bake(read, screen_paths, image_tables, fonts)
    for rule in rules:
        rule(bake)
    return bake


def baked_faces(read, image_tables, screen_paths):
    """([(name, width, height, keys)] in name order, {name: usage}) of the
    bake: the manifest, sized by the screens where the looks give no size,
    and the pictures found by name at run time; a usage of a body under
    light text starts with "dark ", of one under light and dark text "mid ", of
    one under the mid blue (or dark text on a pressed or selected face) "light "."""
    bake = made(SIZES_AND_USAGES, read, screen_paths, image_tables)
    return bake.entries, bake.usage


def own_face_wearers(read, screen_paths):
    """The (window, widget) keys of the widgets the bake gives faces of their own."""
    entries, usage = baked_faces(read, [], screen_paths)
    windows = [w for p in screen_paths for w in screen_windows_of(p)]
    return set(face_artwork.wearers_of_own_faces(read, windows, entries, usage))


def bake_archive(read, image_tables, screen_paths, fonts, archive, said_table=None):
    """The default faces of the looks, screens and image tables, in the fonts,
    into archive; with said_table, what each face writes into that table
    (write_said)."""
    said = [] if said_table else None
    uifaces.Canvas.listening = [] if said_table else None
    try:
        faces = made(RULES, read, screen_paths, image_tables, fonts)
        bake(faces.entries, archive, fonts, faces.usage, faces.pictures, faces.words,
             rooms={**faces.named_rooms, **faces.rooms}, said=said)
    finally:
        uifaces.Canvas.listening = None
    if said_table:
        write_said(said_table, said)


def write_said(path, said):
    """The table of what the faces write, for a check of what the screens
    show: a row per thing a face writes (face, x, y, width, height of its
    ink, kind: words, name (words of its picture's name), part (the first
    of them, the rest not fitting), initials, cut or pictogram, text; a face
    that writes nothing one row of kind none), and a row "-" of
    kind kind for each kind word the words table writes in capitals."""
    with open(path, "w", encoding="utf-8") as out:
        out.write("face\tx\ty\twidth\theight\tkind\ttext\n")
        for name, kind, (x, y, w, h), text in said:
            out.write(f"{name}\t{x}\t{y}\t{w}\t{h}\t{kind}\t{text}\n")
        for word in face_artwork.vocabulary().capital_kinds():
            out.write(f"-\t0\t0\t0\t0\tkind\t{word}\n")


def bake_skin(images, fonts, archive):
    """A skin archive: each image of the table as its labelled placeholder."""
    entries = run_images([images])
    # A texture behind whole pages only decorates them.
    bake(entries, archive, fonts, {n: "decor" for n, w, h, _ in entries if w >= 800 and h >= 480},
         words=run_image_words([images]), rooms=run_image_rooms([images]))


IMAGES_SUFFIX = "_images.tsv"


IMAGE_COLUMNS = ["image", "width", "height", "source"]
# Optional: the words its face writes ("-" for the name's), and the part of
# the face they keep to ("x,y WxH"), where widgets laid over its wearers
# at run time hide the rest.
IMAGE_OPTIONAL = ["words", "room"]
ROOM = re.compile(r"(\d+),(\d+) (\d+)x(\d+)\Z")


def run_images(paths):
    """[(name, width, height, keys)] of image tables (image, width, height,
    source, and optionally the words its face writes and their room):
    pictures found by name at run time, no look's."""
    out = []
    for path in paths:
        for number_, row in read_tsv(path, IMAGE_COLUMNS, IMAGE_OPTIONAL):
            if not re.fullmatch(r"[A-Za-z0-9_]+", row["image"]) or not row["width"].isdigit() \
                    or not row["height"].isdigit():
                raise TableError(f"{path}:{number_}: image {row['image']!r} needs a plain name and a size")
            room = ROOM.match(row["room"])
            if row["room"] and (not room or int(room[1]) + int(room[3]) > int(row["width"])
                                or int(room[2]) + int(room[4]) > int(row["height"])):
                raise TableError(f"{path}:{number_}: room {row['room']!r} is no part of the image")
            out.append((row["image"], int(row["width"]), int(row["height"]), []))
    return out


def run_image_words(paths):
    """{name: words} of the image tables' rows that give their face's words."""
    return {row["image"]: row["words"].split() for path in paths
            for _, row in read_tsv(path, IMAGE_COLUMNS, IMAGE_OPTIONAL) if row["words"] not in ("", "-")}


def run_image_rooms(paths):
    """{name: (x, y, width, height)} of the image tables' rows that give the
    part their face's words keep to."""
    return {row["image"]: tuple(int(n) for n in ROOM.match(row["room"]).groups()) for path in paths
            for _, row in read_tsv(path, IMAGE_COLUMNS, IMAGE_OPTIONAL) if row["room"]}


def bake(entries, archive, fonts, usage=None, pictures=None, words=None, report=None, rooms=None, said=None):
    """One default face per name (a panel's picture where it has one);
    fixed dates, so that an unchanged table bakes the same archive. words:
    {name: words} of faces whose names say nothing; report: see paint;
    rooms: {name: the part that shows} (face_rooms); said: a list that
    takes (name, kind, box, text) of what each face writes (uifaces.Canvas),
    of the pictures among the canvases uifaces.Canvas.listening holds."""
    before = uifaces.Canvas.listening
    earlier = before or []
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
            painted = [] if said is not None else None
            uifaces.Canvas.listening = painted
            rows = pictures.get(name) or placeholder(drawn, w, h, keys, fonts, usage.get(name, "button"),
                                                     words.get(name), report, rooms.get(name))
            uifaces.Canvas.listening = before
            if said is not None:
                # A face that writes nothing is listed too: a picture the
                # table does not name is no default face. The words of a
                # face drawn from its own name are its name's.
                own = name not in pictures and not words.get(name)
                said.extend([(name, "name" if own and kind == "words" else kind, *rest)
                             for kind, *rest in uifaces.said_by_rows(painted + earlier, rows)]
                            or [(name, "none", (0, 0, 0, 0), "")])
            z.writestr(info, uifaces.png(rows))
