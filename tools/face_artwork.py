"""The stand-in artwork of the default faces: what each face writes, in which
tone, and where on it (uifaces.py draws them).

None of this is the looks' or the screens' own: the looks name a picture,
its size and transparent colours, the screens where it is worn; the rules
here choose its words (from the screen tables' sources where its name says
nothing), its usage (button, icon, symbol, text, plain, decor, clear), a
tone its wearers' text stands out on, the room its wearers leave it, and
which wearers get a face of their own. screen_faces.py applies them in the
order the faces are made.
"""
import os
import re

import uifaces
from screen_builders import CLICKABLES, SHOWING_MODELS, ScreenError, inline_faces, own_face_suffix, read_screen, \
    source_words, table_rows, FRAME_FILE
from screen_looks import faces_by_look, manifest
from tsvtable import read_tsv


# ---- The artwork's rules, in the order the faces are made. ----
#
# Each takes the Bake (screen_faces.py) the earlier rules made and adds
# what it decides. First the usages of the looks' pictures:


def inks_on_pictures(bake):
    """The colours written on each picture, and the pictures a sibling writes on: tones and symbols follow them."""
    looks, faces, members = bake.read
    bake.inked, bake.written, bake.covered = screen_facts(faces, looks, members, bake.windows)


def icons_beside_text(bake):
    """A picture cut at a side ahead of its look's text is an icon no wider than high: the text takes the rest."""
    bake.beside = beside_text(bake.shown)
    bake.entries = [(n, min(w, h) if n in bake.beside else w, h, k) for n, w, h, k in bake.entries]


def usage_by_looks(bake):
    """Each picture's usage follows what its looks write on it, which says where its own words may go."""
    bake.usage = face_usage(bake.shown)


def bodies_bare_where_worn(bake):
    """A body of a look that lays its label or icon only while held (the hourglass on a held confirm button's
    pressed face), worn in no held state, is bare where it is worn: it says its words, as a button or under text."""
    bake.usage.update({name: use for name, use in bare_where_worn(bake.shown).items()
                       if bake.usage.get(name) == "plain"})


def icons_say_their_names(bake):
    """An icon beside its look's own text is not under it: it says its name's words (the dealer lines' "First name")."""
    words = vocabulary()
    bake.icons = {name for name in bake.beside if bake.usage.get(name) == "text" and words.gives_words(name)}
    bake.usage.update({name: "button" for name in bake.icons})


def bodies_written_on(bake):
    """A body that widgets inside it write on keeps its name small, out of their way."""
    bake.usage.update({name: "text" for name in bake.written
                       if bake.usage.get(name, "button") == "button" and name not in bake.icons})


def symbols_beside_siblings(bake):
    """A face whose words would meet a sibling's shows its symbol alone, so that the sibling's stay readable."""
    bake.usage.update({name: "symbol" for name in bake.covered if bake.usage.get(name, "button") in ("button", "icon")})


def words_where_none_write(bake):
    """A body of clickables that neither their models (which only show or enable them) nor widgets inside write on
    says its words as a button: nothing meets them (the rewind button)."""
    for name in unwritten_bodies(bake.read, bake.windows):
        if bake.usage.get(name, "button").split()[-1] == "text":
            bake.usage[name] = "button"


def decorations_only(bake):
    """A background no button wears, or a picture of the whole screen, only decorates: its widgets say what it holds.
    So does a frame's embossed edge no button wears (the Pirelform drawing frame's right edge): words on an edge stand
    on the frame."""
    bake.usage.update({name: "decor" for name in decorations(bake.read, bake.windows)})
    bake.usage.update({name: "decor" for name in decorations(bake.read, bake.windows, EDGE_KINDS)
                       if bake.usage.get(name, "button") in ("button", "icon")})
    bake.usage.update({name: "decor" for name, w, h, _ in bake.entries if w >= 800 and h >= 480})


def stitches_drawn_over(bake):
    """A body a stitch view draws its pattern on says nothing, as under a text: the pattern would cross its words."""
    bake.usage.update({name: "text" for name in drawn_over(bake.read, bake.windows)})


def scales_under_moving_parts(bake):
    """A scale whose handle and default marker (parts its control moves) lie on it says nothing, as under a text:
    wherever its words stood, a part would come to lie on them."""
    bake.usage.update({name: "text" for name in moved_over(bake.read, bake.windows)})


def codes_as_marks(bake):
    """A picture of codes that only tells which code a card stands for draws as a mark: no code for a word."""
    bake.usage.update({name: "text" for name in tag_marks(bake.read, bake.windows)
                       if bake.usage.get(name, "button").split()[-1] not in WORDLESS_USAGES})


def banderoles_as_marks(bake):
    """A banderole is a tag at a side of its widget that marks a state: it draws its pictogram alone, else nothing."""
    words = vocabulary()
    for name in list(bake.usage):
        if any(k in MARK_KINDS for k in words.split(name)):
            rest = bake.usage[name].split()
            bake.usage[name] = " ".join(rest[:-1] + ["symbol" if words.describe(name)[3] else "text"])


# The kind words of the pictures that mark a state at a side of their widget.
MARK_KINDS = {"BANDEROLE"}


def tones_under_text(bake):
    """A body under light text is dark, under both grey, under the mid blue light, so that its text stands out."""
    # A bar graph writes only its first face's texts, over its fill.
    bake.inked.update(bar_inks(bake.read, bake.windows))
    tones = {name: body_tone(name, bake.usage.get(name, "button"), colours) for name, colours in bake.inked.items()}
    bake.usage.update({name: tone + " " + bake.usage.get(name, "button") for name, tone in tones.items() if tone})


def clear_over_the_screen(bake):
    """A picture laid over the screen is clear, so that the screen shows through it."""
    bake.usage.update({name: "clear" for name in see_through(bake.read, bake.windows)})


def parts_of_their_whole(bake):
    """A picture every wearer of which lies on its parent's picture with its words (an animation's moving foot) is clear: the parent says them."""
    bake.usage.update({name: "clear" for name in moving_parts(bake.read, bake.windows)})


def thumbs_of_switches(bake):
    """An icon a look lays at the left in one state and at the right in another is a switch's thumb: half as wide, dark,
    wordless but for its grip, where it lies says the state."""
    found = thumbs(bake.read[1])
    bake.entries = [(n, w // 2 if n in found else w, h, k) for n, w, h, k in bake.entries]
    bake.usage.update({name: "dark thumb" for name in found})


USAGE_RULES = [inks_on_pictures, icons_beside_text, usage_by_looks, bodies_bare_where_worn, icons_say_their_names,
               bodies_written_on,
               symbols_beside_siblings, words_where_none_write, decorations_only, stitches_drawn_over,
               scales_under_moving_parts, codes_as_marks, banderoles_as_marks, tones_under_text, clear_over_the_screen,
               parts_of_their_whole, thumbs_of_switches]

# Then, with every picture known, what the faces draw and say, and the
# wearers that get faces of their own:


def panel_pictures_drawn(bake):
    """The simulator panel's pictures are drawn from its own table, so that picture and hot spots cannot drift apart."""
    looks, faces, members = bake.read
    bake.pictures = panel_pictures(looks, faces, members, bake.windows, bake.fonts)


def fronts_framed(bake):
    """A panel's picture under buttons of no picture frames each at its place with its words: they draw none."""
    for name, rows in front_pictures(bake.read, bake.windows, bake.entries, bake.usage, bake.fonts).items():
        bake.pictures.setdefault(name, rows)


def levels_drawn(bake):
    """A picture a deck shows for a share of its value's range (the tension's ten steps) draws its level as a gauge:
    the number in its name is no word of it."""
    sizes = {e[0]: e for e in bake.entries}
    words = vocabulary()
    for name, (step, steps) in level_pictures(bake.read, bake.windows).items():
        if name not in sizes or name in bake.pictures:
            continue
        _, width, height, keys = sizes[name]
        canvas = uifaces.Canvas(width, height, (0, 0, 0))
        canvas.rows = placeholder(name, width, height, keys, bake.fonts, "decor")
        _, _, (_, _, ink) = uifaces.face_style(words, name, "decor", keys)
        m = uifaces.MARGIN + 1
        uifaces.level_gauge(canvas, step, steps, (m, m, width - 2 * m, height - 2 * m), ink)
        bake.pictures[name] = canvas.rows


def words_of_silent_names(bake):
    """A picture whose name says nothing writes its wearers' (or image table's) words: they say what it does."""
    bake.words = face_words(bake.read, bake.windows)
    bake.words.update(bake.named_words)


def codes_unsaid(bake):
    """A picture of codes that no clickable wears and no wearer gives words draws no word: its code is none."""
    for name in unsaid_pictures(bake.read, bake.windows, bake.words):
        rest = bake.usage.get(name, "button").split()
        bake.usage[name] = " ".join(rest[:-1] + ["text"])


def sized_to_their_room(bake):
    """A wearer that shows more of a shared face than the others gets its own where more of its words fit there."""
    bake.sized = sized_faces(bake.read, bake.windows, bake.entries, bake.usage, bake.fonts, bake.words)


def toned_states(bake):
    """A look state whose text needs another tone of its face than the other wearers gets its own, to stand out."""
    bake.toned = toned_faces(bake.read, bake.windows, bake.usage)


def chapter_titles(bake):
    """A chapter's body says its page's title beside its number: its label writes the number alone; a letter cell's,
    what it does (on a face of its own where cells of other words share the body)."""
    for name, said in labelled_faces(bake.read, bake.windows).items():
        bake.words[name] = said
        bake.usage[name] = " ".join(bake.usage.get(name, "plain").split()[:-1] + ["beside"])
    bake.lettered = lettered_faces(bake.read, bake.windows)


def wearers_of_shared_codes(bake):
    """Each wearer of a shared face of codes, of twins' named face, that asks something or a crumb whose picture
    names something else than where it leads gets its own face with its words."""
    bake.own = own_faces(bake.read, bake.windows, bake.usage, bake.words)
    for key, worn in list(twin_faces(bake.read, bake.windows, bake.usage).items()) \
            + list(asked_faces(bake.read, bake.windows, bake.usage).items()) \
            + list(crumb_faces(bake.read, bake.windows, bake.usage).items()):
        bake.own.setdefault(key, {}).update(worn)
    for key, worn in bake.lettered.items():
        bake.own.setdefault(key, {}).update(worn)
    for key, worn in bake.sized.items():
        for name in worn:
            bake.own.setdefault(key, {}).setdefault(name, bake.words.get(name))


def words_above(bake):
    """A symbol whose sibling writes only below its middle says its words above it, on its own face: none meet there."""
    bake.above = above_faces(bake.read, bake.windows, bake.usage)
    for key, worn in bake.above.items():
        for name in worn:
            bake.own.setdefault(key, {}).setdefault(name, bake.words.get(name))


def words_under_top_text(bake):
    """A clickable whose body only the widgets inside write on, at its top, says its words on its own face just below
    them, where it shows (the stitch-plate spot under its "9mm", which the feed-dog button below covers in part)."""
    bake.under = under_faces(bake.read, bake.windows, bake.usage)
    for key, worn in bake.under.items():
        for name in worn:
            bake.own.setdefault(key, {}).setdefault(name, bake.words.get(name))


def pictograms_where_seen(bake):
    """A wearer that shows none of the part of a pictogram's picture the others share shows the pictogram alone in
    its own part, on its own face (the saved entry's tick)."""
    bake.apart = apart_faces(bake.read, bake.windows, bake.entries, bake.usage)
    for key, worn in bake.apart.items():
        for name in worn:
            bake.own.setdefault(key, {}).setdefault(name, bake.words.get(name))


def parts_said(bake):
    """A clickable whose picture faceless clickables inside it lie on (the edit screen's mode switch and its
    combination part) gets its own face, each part's words at its place and its own beside them: its picture's
    words, where the other wearers show them, would lie under a part."""
    bake.parted = parted_faces(bake.read, bake.windows)
    for key, worn in bake.parted.items():
        for name, (said, _, _) in worn.items():
            bake.own.setdefault(key, {})[name] = said


def own_faces_named(bake):
    """Each own face is drawn as its picture, named "<picture>@<window>.<widget>" as the builders apply it."""
    for key, worn in bake.own.items():
        for name, said in worn.items():
            bake.words[name + own_face_suffix(*key)] = said
            beside = "under" if name in bake.under.get(key, {}) else "beside" if name in bake.lettered.get(key, {}) \
                else "symbol" if name in bake.apart.get(key, {}) else None
            bake.usage[name + own_face_suffix(*key)] = "above" if name in bake.above.get(key, {}) else \
                " ".join(bake.usage.get(name, "plain").split()[:-1] + [beside]) if beside \
                else bake.usage.get(name, "button")
    bake.entries = bake.entries + own_face_entries(bake.entries, bake.own)
    bake.by_name = {e[0]: e for e in bake.entries}


def parts_drawn(bake):
    """Each parted face the size of its wearer draws its parts' words at their places and its wearer's in the largest
    room beside them."""
    words = vocabulary()
    for key, worn in bake.parted.items():
        for name, (said, size, parts) in worn.items():
            face = name + own_face_suffix(*key)
            if face in bake.pictures or face not in bake.by_name or tuple(bake.by_name[face][1:3]) != size:
                continue
            _, width, height, keys = bake.by_name[face]
            look = bake.usage.get(face, "button")
            rest = _beside([(x, y, x + w, y + h) for (x, y, w, h), _ in parts], (0, 0, width, height), share=0)
            canvas = uifaces.Canvas(width, height, (0, 0, 0))
            canvas.rows = placeholder(name, width, height, keys, bake.fonts, look, said, None,
                                      (rest[0], rest[1], rest[2] - rest[0], rest[3] - rest[1]))
            _, _, (_, _, ink) = uifaces.face_style(words, name, look, keys)
            for (x, y, w, h), part in parts:
                uifaces.words_in(canvas, bake.fonts or default_fonts(), trimmed(part), (x + 4, y + 4, w - 8, h - 8),
                                 ink, None, face)
            bake.pictures[face] = canvas.rows


def toned_state_faces(bake):
    """Each toned look state's face is its picture in that tone, with its wearer's words: the state alone wears it."""
    for key, states in bake.toned.items():
        for (name, state), tone in states.items():
            face = state_face_name(name, key, state)
            bake.entries.append((face, *bake.by_name[name][1:]))
            bake.words[face] = bake.words.get(name + own_face_suffix(*key), bake.words.get(name))
            bake.usage[face] = tone


def cornered_state_faces(bake):
    """A state that shows a mere corner of a wearer's own face gets its own, its words in that corner."""
    for key, states in cornered_faces(bake.read, bake.windows, bake.entries, bake.sized).items():
        for name, state in states:
            face = state_face_name(name, key, state)
            if face not in bake.usage:
                bake.entries.append((face, *bake.by_name[name][1:]))
                bake.words[face] = bake.words.get(name + own_face_suffix(*key), bake.words.get(name))
                bake.usage[face] = bake.usage.get(name, "button")


def bare_clickables_titled(bake):
    """A bare clickable that opens a page writes its title on its fill; one of a strip that draws nothing, its words."""
    bare, said, usage = bare_face_entries(bake.read, bake.windows)
    bake.entries = bake.entries + bare
    bake.words.update(said)
    bake.usage.update(usage)


def rooms_of_wearers(bake):
    """A face's words and symbol go in the part its wearers show, so that no widget cuts them."""
    bake.rooms = face_rooms(face_wearers(bake.read, bake.windows, bake.entries), bake.entries)


def switch_tracks_say_states(bake):
    """A switch's track under its thumb writes "On" in the half the thumb leaves when on (it lies right then) and
    "Off" in the other: the half that shows says the state, not that it is a switch."""
    found = thumbs(bake.read[1])
    tracks = {f["background"][0] for f in bake.read[1] if f["icon"] and f["icon"][0] in found
              and f["background"] and f["background"][0]}
    words = vocabulary()
    fonts = bake.fonts or default_fonts()
    for name, width, height, keys in bake.entries:
        if name not in tracks or name in bake.pictures:
            continue
        usage = bake.usage.get(name, "button")
        _, top, _, rows = bake.rooms.get(name, (0, 0, width, height))
        canvas = uifaces.Canvas(width, height, (0, 0, 0))
        canvas.rows = placeholder(name, width, height, keys, fonts, usage, ["-"], None, (0, 0, 0, 0))
        _, _, (_, _, ink) = uifaces.face_style(words, name, usage, keys)
        half = width // 2
        for said, left, wide in (("On", 0, half), ("Off", half, width - half)):
            uifaces.words_in(canvas, fonts, [said], (left + 4, top + 4, wide - 8, rows - 8), ink, None, name)
        bake.pictures[name] = canvas.rows


FACE_RULES = [panel_pictures_drawn, fronts_framed, levels_drawn, words_of_silent_names, codes_unsaid, sized_to_their_room,
              toned_states, chapter_titles, wearers_of_shared_codes, words_above, words_under_top_text,
              pictograms_where_seen, parts_said, own_faces_named, parts_drawn,
              toned_state_faces, cornered_state_faces, bare_clickables_titled, rooms_of_wearers,
              switch_tracks_say_states]


def wearers_of_own_faces(read, windows, entries, usage):
    """{(window, widget): {picture: words}} of every wearer the bake may give
    a face of its own of the faces and usages of the usage rules (as the
    rules above, but without fonts: one whose room may fit more words)."""
    own = own_faces(read, windows, usage, face_words(read, windows))
    for key, worn in list(twin_faces(read, windows, usage).items()) + list(asked_faces(read, windows, usage).items()) \
            + list(crumb_faces(read, windows, usage).items()):
        own.setdefault(key, {}).update(worn)
    own.update(bare_faces(read, windows))
    own.update(strip_faces(read, windows))
    for key, sized in list(sized_faces(read, windows, entries, usage).items()) \
            + list(apart_faces(read, windows, entries, usage).items()):
        own.setdefault(key, {}).update(sized)
    own.update({key: own.get(key, {}) for key in toned_faces(read, windows, usage)})
    for key, worn in parted_faces(read, windows).items():
        own.setdefault(key, {}).update({name: said for name, (said, _, _) in worn.items()})
    for key, worn in list(above_faces(read, windows, usage).items()) + list(under_faces(read, windows, usage).items()) \
            + list(lettered_faces(read, windows).items()):
        own.setdefault(key, {}).update(worn)
    return own


# ---- What the rules read of the looks and the screens. ----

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


def bare_where_worn(faces):
    """{name: "text" or "button"} of every body of a look that lays a label or icon only while held (state 6, the
    hourglass of a confirm button) and not worn then: "text" where the look writes its widget's text on it."""
    held, worn, texted = {}, {}, set()
    for face in faces:
        dressed = bool(face["label"] or face["icon"])
        held[face["look"]] = held.get(face["look"], True) and (not dressed or face["state"] == HELD_STATE)
        if face["background"] is None or face["background"][0] is None:
            continue
        name = face["background"][0]
        worn.setdefault(name, set()).add((face["look"], face["state"] == HELD_STATE and dressed))
        if face["text"]:
            texted.add(name)
    return {name: "text" if name in texted else "button" for name, by in worn.items()
            if all(held[look] and not dressed for look, dressed in by)}


# The state of a button held down.
HELD_STATE = 6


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


def shows_only(w):
    """Whether w's model only shows or hides it (its component registered, the debug word)."""
    return bool(w["model"]) and w["model"][0] in SHOWING_MODELS


def worn_box(face, part, place):
    """(x, y, width, height) where a wearer at place shows the face's
    picture: the whole wearer, but where the look gives the picture a size
    of its own smaller than the wearer, the spot its alignment lays it at."""
    x, y, width, height = place
    size = face["size"]
    if not size or (size[0] >= width and size[1] >= height):
        return place
    h_mode, h_offset, v_mode, v_offset, _ = face[part][2]
    return (x + _position(h_mode, h_offset, width, size[0]), y + _position(v_mode, v_offset, height, size[1]),
            min(size[0], width), min(size[1], height))


def screen_facts(faces, looks, members, screen_paths):
    """({name: [colours written or drawn on it]}, {name written on}, {name
    whose lower half a sibling writes on}) of the pictures the screen tables
    show. A body is under light text when the labels and texts written on it
    (its own look's, and those of the widgets inside it down to the next
    body, inline looks too), and what its widget's model draws on it (the
    drawn setting); its tone follows them (see body_tone)."""
    by_look = faces_by_look(faces)
    inks = look_inks(faces)
    written, covered, below = {}, set(), {}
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
            for f in by_look.get(w["look"], []):
                for part in ("background", "icon"):
                    if not f[part] or not f[part][0]:
                        continue
                    x, y, width, height = worn_box(f, part, w["place"])
                    for other in widgets:
                        if other is w or other["parent"] != w["parent"] or not other["place"] or not inks_of(other):
                            continue
                        ox, oy, ow, oh = other["place"]
                        # A smaller sibling on its lower half: a whole page
                        # that writes text somewhere is no such sibling.
                        if ow * oh < width * height and ox < x + width and x < ox + ow and oy < y + height \
                                and y + height // 2 < oy + oh:
                            covered.add(f[part][0])
        for w in widgets:
            look_faces = faces_of(w)
            # A backdrop the look lays as its icon lies under the widgets
            # inside too.
            names = {f[part][0] for f in look_faces for part in ("background", "icon") if f[part] and f[part][0]
                     and (part == "background" or words.describe(f[part][0])[0] == "background")}
            drawn = drawn_colours(w["settings"].get("drawn"), w["where"])
            for name in names:
                # A model that only shows or hides its widget writes no text on it.
                own = inline_inks[w["inline"]] if w.get("inline") is not None and not shows_only(w) else []
                written.setdefault(name, []).extend(own + drawn)
                for child in inside(w):
                    written.setdefault(name, []).extend(inks_of(child))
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
    return {name: c for name, c in inked.items() if c}, {n for n, c in written.items() if c}, covered


# A binding's row that says it only shows, hides or enables its widget: it
# writes no text on it.
FLAG_MODEL = re.compile(r"^(visible|enabled|hidden|shown)\b")


def unwritten_wearers(read, screen_paths):
    """([(window, widget, pictures, written)], {picture}) of the clickables
    that wear bodies and write no text on them (no model and no text layer,
    or a model of flags alone; no label, nothing drawn): written is False
    where nothing inside writes on the body, True where the widgets inside
    write only at its top, None where they write elsewhere; and the
    pictures that a look no screen wears lays, which the program may write
    on."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    worn_looks, out = set(), []
    for path in screen_paths:
        frame = os.path.join(path, FRAME_FILE) if os.path.isdir(path) else path
        flags = {row["widget"] for _, _, row in table_rows(frame, []) if row["class"] == "binding"
                 and FLAG_MODEL.match(row["source"] or "")}
        window, _, widgets = read_screen(path, looks, faces, members)
        children = {}
        for w in widgets:
            children.setdefault(w["parent"], []).append(w)

        def faces_of(w):
            return [] if w.get("inline") is not None else by_look.get(w["look"], [])

        def inside(w):
            for child in children.get(w["name"], []):
                if not any(f["background"] for f in faces_of(child)):
                    yield child
                    yield from inside(child)

        for w in widgets:
            names = {f["background"][0] for f in faces_of(w) if f["background"] and f["background"][0]}
            if not names:
                continue
            worn_looks.add(w["look"])
            if w["class"] not in CLICKABLES:
                # A panel that shows the picture shows what its clickables do.
                continue
            model, own = w["model"], faces_of(w)
            silent = (model is None and not any(f["text"] for f in own)
                      or model is not None and model[0] == "binding" and model[1] in flags) \
                and not any(f["label"] for f in own) and not w["settings"].get("drawn")
            inner = [a for child in inside(w) for f in faces_of(child)
                     for a in ([f["label"][1]] if f["label"] else []) + ([f["text"][0]] if f["text"] else [])]
            written = (all(a[2] == 0 for a in inner) or None) if inner else False
            out.append((window, w["name"], names, written if silent else None))
    laid = {f["background"][0] for f in faces if f["background"] and f["background"][0]
            and f["look"] not in worn_looks}
    return out, laid


def unwritten_bodies(read, screen_paths):
    """{picture} of the bodies of clickables that no wearer writes on,
    neither by its model nor by the widgets inside (the rewind button,
    shown only away from the pattern's beginning): they may say their
    words. A background says what it holds in its corner already."""
    wearers, laid = unwritten_wearers(read, screen_paths)
    words = vocabulary()
    verdict = {}
    for _, _, names, written in wearers:
        for name in names:
            verdict.setdefault(name, set()).add(written)
    return {name for name, v in verdict.items() if v == {False} and name not in laid
            and words.describe(name)[0] != "background"}


def under_faces(read, screen_paths, usage):
    """{(window, widget): {picture: None}} of the clickables that write no
    text on a shared body under text whose widgets inside write only at its
    top (the stitch-plate spot's "9mm"): each gets a face of its own that
    says its words just below that text, in the part of it that shows."""
    wearers, _ = unwritten_wearers(read, screen_paths)
    words = vocabulary()
    out = {}
    for window, widget, names, written in wearers:
        said = {n: None for n in names if written and usage.get(n, "button").split()[-1] == "text"
                and words.describe(n)[0] != "background"}
        if said:
            out.setdefault((window, widget), {}).update(said)
    return out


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
    worn, illustrated = {}, {}
    words = vocabulary()
    silent = says_nothing(read)
    fields = edited_fields(read, screen_paths)
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            said = widget_words(w, by_name, widgets, fields)
            shown = illustrated_words(w, by_name, widgets) if w["class"] == "panel" and not says_more(said) else []
            if not said and not shown:
                continue
            for name, rest in widget_faces(w, by_look, inline).items():
                if silent(name):
                    worn.setdefault(name, []).append((rest, said))
                    if shown:
                        illustrated.setdefault(name, []).append(shown)
    out = {}
    for name, worn_ in sorted(worn.items()):
        # A wearer whose words only name its form ("step 1 picture") says
        # nothing against the others': where no wearer at rest says more
        # (a disabled cell that shows a button's greyed picture), the
        # wearers that show it in another state say what it means, else
        # what the pictures show.
        at_rest = [said for rest, said in worn_ if rest]
        lists = [said for said in at_rest if says_more(said)] \
            or [said for _, said in worn_ if says_more(said)] or illustrated.get(name) or at_rest \
            or [said for _, said in worn_]
        first = lists[0]
        if all([x.lower() for x in said] == [x.lower() for x in first] for said in lists):
            out[name] = first
            continue
        shared = [x for x in first if all(x.lower() in (y.lower() for y in said) for said in lists[1:])]
        shared = [x for x in shared if re.search(r"[A-Za-z]{3}", x)]
        if shared:
            out[name] = [shared[0][:1].upper() + shared[0][1:]] + shared[1:]
        elif words.describe(name)[3]:
            # Its pictogram says it: no kind word beside it.
            continue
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
TRAILING_FORM_WORDS = {"cell", "cells", "button", "picture", "icon", "face", "faces", "tile", "card", "page", "deck",
                       "greyed", "disabled", "inactive"}


SELECT_ACTION = re.compile(r"select:([A-Za-z0-9]+)\+(\d+)")
TITLE_SOURCE = re.compile(r'^title\s+"([^"]+)"')


def says_more(words):
    # A word of two letters alone says it too ("Up" on an arrow), not beside others ("Y up, then X down").
    return any(x.lower() not in FORM_WORDS and re.search(r"[A-Za-z]{3}", x) for x in words) \
        or len(words) == 1 and re.fullmatch(r"[A-Za-z]{2}", words[0]) is not None and words[0].lower() not in FORM_WORDS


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


def edited_fields(read, screen_paths):
    """{parameter: words} of the parameters that clickables show and edit
    under a picture that names the field, worn by no other widget (the
    service screen's dealer lines: "First name" for parameter 284)."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    words = vocabulary()
    named, others = {}, set()
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            model = w["model"]
            edits = model is not None and model[0] == "param" and ("click", ("edit", model[1])) in w["actions"]
            for name in widget_faces(w, by_look, inline):
                form, _, said, _ = words.describe(name)
                if edits and form is None and words.gives_words(name):
                    named.setdefault(name, set()).add((model[1], tuple(said)))
                else:
                    others.add(name)
    return {number_: list(said) for name, shown in named.items() if name not in others for number_, said in shown}


def widget_words(w, by_name, widgets=(), fields=None):
    """The words that say what a widget does: its row's, else (where they
    only name its form) the title of the page it opens or the name of the
    parameter it shows, else those of the parent it is a face of (one of
    its size, or the clickable it lies in) that say more. A widget that
    edits a field another screen names (fields: {parameter: words}) says
    that field's name."""
    edited = [t[1] for _, t in w["actions"] if t[0] == "edit" and t[1] in (fields or {})]
    if edited:
        return fields[edited[0]]
    return climbed_words(w, by_name, widgets)


# What a picture's row says it shows, in brackets after its form word
# ("T2 picture (tie-off)").
SHOWN_SOURCE = re.compile(r"\(([^()]+)\)")


def illustrated_words(w, by_name, widgets):
    """The words of a picture whose row only names its form or says
    nothing: its name's where the row says nothing, what its row says in
    brackets it shows, else those of the clickable beside it, in its row
    (the thread cutter's picture beside its switch), else its page's; []
    for none."""
    source = (w.get("source") or "").strip()
    if source.startswith('"'):
        # The system's own text ("AS3-D1") is its words.
        return []
    if named_words(w):
        return named_words(w)
    shown = SHOWN_SOURCE.search(source)
    if shown and says_more(shown.group(1).split()):
        return trimmed(source_words(shown.group(1)))
    if not w["place"]:
        return []
    top, bottom = w["place"][1], w["place"][1] + w["place"][3]
    beside = []
    for other in widgets:
        if other is w or other["parent"] != w["parent"] or other["class"] not in CLICKABLES + ("deck",) \
                or not other["place"]:
            continue
        overlap = min(bottom, other["place"][1] + other["place"][3]) - max(top, other["place"][1])
        said = climbed_words(other, by_name, widgets)
        if overlap > 0 and says_more(said):
            beside.append((overlap, said))
    if beside:
        return max(beside, key=lambda b: b[0])[1]
    # Alone on its page (a whole screen's), it shows what the page is for.
    # A picture of a page's steps ("step 2 picture") keeps its number.
    parent = by_name.get(w["parent"])
    if not parent or not parent["place"] or parent["place"][2:] != (800, 480) or re.search(r"\d", source) \
            or '"' in (parent.get("source") or ""):
        return []
    said = trimmed(source_words(parent.get("source")))
    return said if says_more(said) else []


def name_words(name):
    """A widget's name as the words it joins: "speedMinus" is "Speed minus",
    "fill25" "Fill 25"; a numbered group's prefix ("kb5Backspace") is no
    word of it."""
    name = re.sub(r"^[a-z]+\d+(?=[A-Z])", "", name)
    parts = re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)
    words = " ".join(p if p.isupper() and len(p) > 1 else p.lower() for p in parts) or name
    return words[:1].upper() + words[1:]


def named_words(w):
    """The words of a widget whose row says nothing: its name's, where they
    say what it shows ("automaticPicture"); [] for none."""
    if (w.get("source") or "-").strip() not in ("", "-"):
        return []
    said = trimmed(name_words(w["name"]).split())
    return said if says_more(said) else []


def climbed_words(w, by_name, widgets):
    """widget_words but for the fields: a widget's row's words, else its
    page's or parameter's, else its parent's it is a face of."""
    first = w
    own = trimmed(source_words(w.get("source")))
    while w is not None:
        if w is not first and w["class"] not in CLICKABLES and w["place"] != first["place"] \
                and (w["place"] or (0, 0, 0, 0))[2:] != (first["place"] or (0, 0, 0, 0))[2:]:
            return own
        said = source_words(w.get("source"))
        parent = by_name.get(w["parent"])
        # A deck under the clickable it is the face of only says which card
        # shows; the clickable says what a press does.
        stacked = w is not first and w["class"] == "deck" and parent is not None \
            and parent["class"] in CLICKABLES and parent["place"] and w["place"] \
            and parent["place"][2:] == w["place"][2:]
        if says_more(said) and not stacked:
            return trimmed(said)
        opened = opened_page(w, widgets)
        if says_more(opened):
            return trimmed(opened)
        found = re.match(r"param:(\d+)$", (w.get("cells", {}).get("model") or "").strip())
        if found and parameter_words(found.group(1)):
            return parameter_words(found.group(1))
        w = by_name.get(w["parent"])
    return own


# A letter cell's row: its letter, then what it does ('"a": touch-screen
# adjustment').
LETTER_SOURCE = re.compile(r'^"([a-z])"\s*:\s*([^,;:]+)')


def labelled_faces(read, screen_paths):
    """{picture: words} of the bodies under a label of a number alone (a
    chapter's, "4") on a widget that opens a page with a title ("4
    Signals"): the title's words, less the number the label writes; and of
    those under a letter alone (a service chapter's cell "a") whose row
    says what the cell does after its letter, where every wearer says the
    same."""
    out = {}
    for _, widgets, w, rest, label in labelled_widgets(read, screen_paths):
        if not re.fullmatch(r"\d+", label):
            continue
        title = opened_page(w, widgets, written=True)
        said = title[1:] if title and title[0] == label else title
        if says_more(said):
            out.update({f["background"][0]: said for f in rest if f["background"] and f["background"][0]})
    for name, wearers in letter_cells(read, screen_paths).items():
        if len({said for _, said in wearers}) == 1:
            out[name] = list(wearers[0][1])
    return out


def letter_cells(read, screen_paths):
    """{picture: [((window, widget), words)]} of the bodies under a label
    of a letter alone whose widget's row says what it does after that
    letter."""
    out = {}
    for window, _, w, rest, label in labelled_widgets(read, screen_paths):
        letter = LETTER_SOURCE.match((w.get("source") or "").strip())
        if not letter or letter.group(1) != label:
            continue
        said = trimmed(letter.group(2).split())
        said = tuple([said[0][:1].upper() + said[0][1:]] + said[1:])
        if says_more(list(said)):
            for f in rest:
                if f["background"] and f["background"][0]:
                    out.setdefault(f["background"][0], []).append(((window, w["name"]), said))
    return out


def labelled_widgets(read, screen_paths):
    """(window, widgets, widget, faces at rest, label) of each widget whose
    look at rest writes a label."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        for w in widgets:
            rest = [f for f in by_look.get(w["look"], []) if f["state"] == 0]
            label = next((f["label"][0] for f in rest if f["label"]), None)
            if label is not None:
                yield window, widgets, w, rest, label


def lettered_faces(read, screen_paths):
    """{(window, widget): {picture: words}} of the letter cells whose body
    cells of other words share: each says its own beside its letter."""
    out = {}
    for name, wearers in letter_cells(read, screen_paths).items():
        if len({said for _, said in wearers}) > 1:
            for key, said in wearers:
                out.setdefault(key, {})[name] = list(said)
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


def shows_nothing(w, by_look):
    """Whether a widget's look draws nothing in any state: no fill, picture, label or text."""
    shown = by_look.get(w["look"], [])
    return w.get("inline") is None and (w["look"] == "-" or bool(shown)) and not any(
        f["background"] or f["icon"] or f["label"] or f["text"] or (f["fill"] and f["fill"][0]) for f in shown)


def strip_faces(read, screen_paths):
    """{(window, widget): words} of the clickables of a strip that draws
    nothing (a panel of no picture holding only clickables whose looks
    draw nothing, two at least): each its words on a button face of its
    own, the only thing that shows where it lies."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        parents = {w["parent"] for w in widgets}
        for holder in widgets:
            if holder["class"] != "panel" or not holder["place"] or not shows_nothing(holder, by_look):
                continue
            children = [w for w in widgets if w["parent"] == holder["name"] and w["class"] != "binding"]
            if len(children) < 2 or any(w["class"] not in CLICKABLES or not w["place"] or w["name"] in parents
                                        or not shows_nothing(w, by_look) for w in children):
                continue
            for w in children:
                said = trimmed(widget_words(w, by_name, widgets))
                if says_more(said):
                    out[(window, w["name"])] = said
    return out


def bare_face_entries(read, screen_paths):
    """[(name, width, height, keys)], {name: words} and {name: usage} of the
    bare faces (each the widget's size, keyed white so that its fill
    shows) and the strips' button faces."""
    looks, faces, members = read
    sizes = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        sizes.update({(window, w["name"]): w["place"][2:] for w in widgets if w["place"]})
    found = bare_faces(read, screen_paths)
    strips = strip_faces(read, screen_paths)
    found.update(strips)
    return ([(own_face_suffix(*key), *sizes[key], [BARE_KEY]) for key in sorted(found)],
            {own_face_suffix(*key): said for key, said in found.items()},
            {own_face_suffix(*key): "button" if key in strips else "bare" for key in found})


# The colour a bare face's field is keyed out by.
BARE_KEY = (255, 255, 255)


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
    fields = edited_fields(read, screen_paths)
    worn = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            said = widget_words(w, by_name, widgets, fields)
            if not said and w["class"] == "panel":
                said = named_words(w)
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


# The least count and side of a menu's tiles of one size, which open the
# pages a crumb leads back to.
MENU_TILES = 3
MENU_TILE_SIDE = 100
# The least side of a menu's buttons in rows, which open the pages a trail
# ends on.
MENU_ROW_SIDE = 60


def trail_ends(widgets, crumbs_of, card_of, words):
    """The crumb panels that end their page's trail: of the crumbs a card
    always shows (no model shows or hides them), the rightmost, where it is
    not the first and its picture says more than that a press leads on."""
    by_name = {w["name"]: w for w in widgets}
    boxes = absolute_places(widgets)
    trails = {}
    for w in widgets:
        if w["class"] in CLICKABLES or w["name"] not in boxes or not crumbs_of(w):
            continue
        # Up to the card: a model there shows or hides the crumb on it.
        up, shown = w, True
        while up is not None and up["class"] != "deck" and shown:
            shown = up["model"] is None
            up = by_name.get(up["parent"])
        if shown:
            trails.setdefault(card_of(w), []).append(w)
    ends = set()
    for crumbs in trails.values():
        end = max(crumbs, key=lambda c: boxes[c["name"]][0])
        if len(crumbs) > 1 and any(boxes[c["name"]][0] < boxes[end["name"]][0] for c in crumbs) \
                and not any([x.lower() for x in words.describe(n)[2]] in LEADING_ON for n in crumbs_of(end)):
            ends.add(end["name"])
    return ends


def crumb_faces(read, screen_paths, usage):
    """{(window, widget): {picture: words}} of the crumbs whose picture
    names something other than the page they lead to (a clickable's) or
    stand on (a tail's): the words of the menu tiles (three or more of one
    size, 100 or more on a side) that open that page, where they agree and hold not
    all of the picture's (the embroidery
    settings' "Hoop" crumb says "Embroidery settings"). A page shown first
    in its deck takes the words of what opens the page that holds the deck.
    The crumb that ends its page's trail counts the file menus' rows of
    buttons as tiles too ("Load combination"); a crumb under a see-through
    button says where that button leads (covered_crumbs)."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    words = vocabulary()
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}

        def crumbs_of(w):
            # A crumb's picture lies on the crumb's body.
            shown = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
            return sorted({f["icon"][0] for f in shown if f["icon"] and f["icon"][0] and f["background"]
                           and f["background"][0] and "BREADCRUMB" in words.split(f["background"][0])
                           and "BREADCRUMB" in words.split(f["icon"][0])
                           and usage.get(f["icon"][0], "button").split()[-1] not in WORDLESS_USAGES})

        def card_of(w):
            # The card of a deck that w lies in: (deck, index), or None.
            while w is not None and w["parent"] is not None:
                parent = by_name.get(w["parent"])
                if parent is not None and parent["class"] == "deck":
                    cards = [c for c in widgets if c["parent"] == parent["name"] and c["class"] != "binding"]
                    return parent["name"], cards.index(w)
                w = parent
            return None

        sizes = {}
        for o in widgets:
            if o["class"] in CLICKABLES and o["place"]:
                sizes.setdefault((o["parent"], o["place"][2:]), []).append(o)
        tiles = [o for (_, size), group in sizes.items() if len(group) >= MENU_TILES and min(size) >= MENU_TILE_SIDE
                 for o in group]
        # The file-handling menus' buttons are tiles too, for the tail of
        # the pages they open ("Load combination").
        rows = [o for (_, size), group in sizes.items() if len(group) >= MENU_TILES and min(size) >= MENU_ROW_SIDE
                for o in group]
        tails = trail_ends(widgets, crumbs_of, card_of, words)

        def leading_to(card, tail=False):
            while card is not None:
                deck, index = card
                said = {tuple(trimmed(widget_words(o, by_name, widgets))) for o in (rows if tail else tiles)
                        if re.search(r"select:%s\+%d\b" % (re.escape(deck), index),
                                      o.get("cells", {}).get("actions") or "")}
                if said or index != 0:
                    return said
                card = card_of(by_name[deck])
            return set()

        covered = covered_crumbs(widgets, by_look, inline, crumbs_of)
        for w in widgets:
            names = crumbs_of(w)
            if not names or not w["place"]:
                continue
            found = SELECT_ACTION.search(w.get("cells", {}).get("actions") or "") if w["class"] in CLICKABLES else None
            card = (found.group(1), int(found.group(2))) if found else None if w["class"] in CLICKABLES else card_of(w)
            said = {covered[w["name"]]} if w["name"] in covered else leading_to(card, w["name"] in tails)
            if len(said) != 1 or not says_more(list(next(iter(said)))):
                continue
            said = list(next(iter(said)))
            mine = {x for x in re.split(r"[-\s]+", " ".join(said).lower()) if x}
            worn = {n: said for n in names if not {x.lower() for x in words.describe(n)[2]} <= mine}
            if worn:
                out.setdefault((window, w["name"]), {}).update(worn)
    return out


# The words of a press that only steps back, which name no page.
STEPPING_BACK = {"back", "leave", "escape", "return", "close", "cancel"}


def covered_crumbs(widgets, by_look, inline, crumbs_of):
    """{crumb: words} of the crumb panels that see-through clickables (no
    picture at rest) lie on, each covering that crumb alone (the embroidery
    browser's root crumb under its "design files" button): a press there
    leads where those clickables lead, so the crumb says their words, or
    where they differ (cards of a deck) the words of the widget that holds
    them all."""
    by_name = {w["name"]: w for w in widgets}
    boxes = absolute_places(widgets)

    def cards(w):
        # {deck: card} of the decks above a widget: it shows only on those cards.
        out = {}
        while w is not None and w["parent"] is not None:
            parent = by_name.get(w["parent"])
            if parent is not None and parent["class"] == "deck":
                out[parent["name"]] = [c for c in widgets if c["parent"] == parent["name"]
                                       and c["class"] != "binding"].index(w)
            w = parent
        return out

    def together(a, b):
        first, second = cards(a), cards(b)
        return all(second.get(deck, card) == card for deck, card in first.items())

    def ancestors(w):
        while w is not None:
            yield w["name"]
            w = by_name.get(w["parent"])

    def actions(w):
        return (w.get("cells", {}).get("actions") or "-").strip()

    def said_alike(a, b):
        return [x.lower() for x in widget_words(a, by_name, widgets)] == \
            [x.lower() for x in widget_words(b, by_name, widgets)]

    crumbs = [w for w in widgets if w["class"] not in CLICKABLES and w["name"] in boxes and crumbs_of(w)]
    clickables = [o for o in widgets if o["class"] in CLICKABLES and o["name"] in boxes]
    clear = [o for o in clickables if not any(widget_faces(o, by_look, inline).values())]
    out = {}
    for w in crumbs:
        over = [o for o in clear if together(o, w) and overlapping(boxes[w["name"]], boxes[o["name"]])
                and not any(c is not w and boxes[c["name"]] != boxes[w["name"]] and together(o, c)
                            and overlapping(boxes[c["name"]], boxes[o["name"]]) for c in crumbs)]
        # Only a press that a button off the crumbs gives under the same
        # words (the side bar's "design files", the device buttons) names
        # a place a user is shown the way to, not one that steps back.
        twins = [[t for t in clickables if t is not o and actions(t) == actions(o) != "-" and said_alike(t, o)
                  and not any(overlapping(boxes[c["name"]], boxes[t["name"]]) and together(t, c) for c in crumbs)]
                 for o in over]
        said = {tuple(trimmed(widget_words(o, by_name, widgets))) for o in over}
        if not over or not all(twins) or any({x.lower() for x in words} <= STEPPING_BACK for words in said):
            continue
        if len(said) > 1:
            shared = [a for a in ancestors(over[0]) if all(a in ancestors(o) for o in over[1:])]
            said = {tuple(trimmed(source_words(by_name[shared[0]].get("source"))))} if shared else set()
        if len(said) == 1:
            out[w["name"]] = next(iter(said))
    return out


def asked_faces(read, screen_paths, usage):
    """{(window, widget): {picture: words}} of the widgets whose row gives
    what they ask of the user ('asks "Raise the feed dog": ...') and wear a
    picture whose name says other words (a condition's card shows the
    status bar's feed-dog picture): each its quoted words on a face of its
    own, which says what to do where the name only says what it concerns."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    words = vocabulary()
    silent = says_nothing(read, usage)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for w in widgets:
            quoted = ASKED.match((w.get("source") or "").strip())
            if not quoted or not re.search(r"[A-Za-z]{3}", quoted.group(1)):
                continue
            said = quoted.group(1).split()
            for name in widget_faces(w, by_look, inline):
                if silent(name) or usage.get(name, "button").split()[-1] in WORDLESS_USAGES \
                        or [x.lower() for x in words.describe(name)[2]] == [x.lower() for x in said]:
                    continue
                out.setdefault((window, w["name"]), {})[name] = said
    return out


ASKED = re.compile(r'^asks\s+"([^"]+)"')


# The words of a picture that says only that a press leads on, not where.
LEADING_ON = [["more"]]


def twin_faces(read, screen_paths, usage):
    """{(window, widget): {picture: words}} of the clickables side by side
    on one panel that wear one picture that says only "More" and show
    nothing else (no icon, label or text in any state, nothing inside), but
    do different things (the Home page's sewing and embroidery cards, both
    "More"): each its own words, else a user cannot tell them apart."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    words = vocabulary()
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        parents = {w["parent"] for w in widgets}
        worn = {}
        for w in widgets:
            shown = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
            if w["class"] not in CLICKABLES or w["name"] in parents or not shown \
                    or any(f["icon"] or f["label"] or f["text"] for f in shown):
                continue
            said = trimmed(widget_words(w, by_name, widgets))
            if not says_more(said):
                continue
            for name in widget_faces(w, by_look, inline):
                if [x.lower() for x in words.describe(name)[2]] in LEADING_ON \
                        and usage.get(name, "button").split()[-1] == "button":
                    worn.setdefault((w["parent"], name), []).append((w["name"], said))
        for (_, name), wearers in worn.items():
            if len({tuple(x.lower() for x in said) for _, said in wearers}) == len(wearers) > 1:
                for widget, said in wearers:
                    out.setdefault((window, widget), {})[name] = said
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


def _beside(covers, shown, share=4):
    """The largest part of shown (x, y, right, bottom) beside each cover
    that lies over 1/share of it or more (share 0: any part); shown itself
    where that leaves less than 12 pixels."""
    for c in covers:
        both = (max(shown[0], c[0]), max(shown[1], c[1]), min(shown[2], c[2]), min(shown[3], c[3]))
        area = (shown[2] - shown[0]) * (shown[3] - shown[1])
        if both[2] <= both[0] or both[3] <= both[1] \
                or (share and (both[2] - both[0]) * (both[3] - both[1]) * share < area):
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
        pictured = [bool(f["background"] or f["icon"]) for f in faces_]
        if c["class"] in CLICKABLES or c["name"] not in boxes or (pictured and all(pictured)):
            continue
        if not any(pictured):
            todo += children.get(c["name"], [])
        cx, cy, cw, ch = boxes[c["name"]]
        x, y = cx - ax, cy - ay
        # A widget that lays a picture of its own only in some states (an
        # alert's banderole) writes on w's face in the others.
        for face, own in zip(faces_, pictured):
            if own or not ((face["text"] and face["text"][1][0]) or (face["label"] and face["label"][2][0])):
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


def _laid_over(w, boxes, by_name, children, by_look, inline):
    """The boxes (x, y, right, bottom in w) of the widgets the kit draws
    after w over part of its place (a later row of its parent, or of a
    parent of it, and those inside them, but for a deck's other cards and a
    grid's other cells) that show a picture or take touches: the
    loudspeaker's switch over its picture's right edge."""
    ax, ay, width, height = boxes[w["name"]]
    out = []
    node = w
    while node["parent"] in by_name:
        parent = by_name[node["parent"]]
        rows = children.get(parent["name"], [])
        # A grid lays out its cells itself, one beside the other.
        if parent["class"] not in ("deck", "grid") and node in rows:
            later = list(rows[rows.index(node) + 1:])
            while later:
                o = later.pop()
                faces_ = inline[o["inline"]] if o.get("inline") is not None else by_look.get(o["look"], [])
                if o["class"] != "deck":
                    later += children.get(o["name"], [])
                if o["name"] not in boxes or not (o["class"] in CLICKABLES
                                                  or any(f["background"] or f["icon"] for f in faces_)):
                    continue
                ox, oy, ow, oh = boxes[o["name"]]
                box = (ox - ax, oy - ay, ox - ax + ow, oy - ay + oh)
                if box[0] < width and box[2] > 0 and box[1] < height and box[3] > 0:
                    out.append(box)
        node = parent
    return out


def _drawn_inside(w, boxes, children):
    """The boxes (x, y, right, bottom in w) of the stitch views inside w,
    which draw over its face at run time (the saved combination's preview
    over its button)."""
    ax, ay = boxes[w["name"]][:2]
    out = []
    todo = list(children.get(w["name"], []))
    while todo:
        c = todo.pop()
        todo += children.get(c["name"], [])
        # A stitch view is named "...View" for the views table.
        if c["name"] not in boxes or not str(c["settings"].get("name", "")).endswith("View"):
            continue
        cx, cy, cw, ch = boxes[c["name"]]
        out.append((cx - ax, cy - ay, cx - ax + cw, cy - ay + ch))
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
            below = w
            # A scrolling grid shows each of its cells whole once scrolled
            # to it, wherever the table places it; one that sizes its cells
            # lays each item out in its own, whatever its row's place says.
            while up is not None and up["name"] in boxes and not (up["class"] == "grid" and (
                    "scrollable" in up["settings"] or below["name"] in laid)):
                px, py, pw, ph = boxes[up["name"]]
                shown = (max(shown[0], px - ax), max(shown[1], py - ay), min(shown[2], px + pw - ax),
                         min(shown[3], py + ph - ay))
                below, up = up, by_name.get(up["parent"])
            looks_faces = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
            # The buttons inside it that wear pictures of their own cover it.
            covers = [(c["place"][0], c["place"][1], c["place"][0] + c["place"][2], c["place"][1] + c["place"][3])
                      for c in children.get(w["name"], []) if c["place"] and c["place"][2] > 0
                      and c["class"] in CLICKABLES and any(widget_faces(c, by_look, inline))]
            covers += _texts_laid_on(w, boxes, children, by_look, inline)
            over = _laid_over(w, boxes, by_name, children, by_look, inline) \
                + _drawn_inside(w, boxes, children)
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
                    room = _beside(over, room, share=0)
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


def panel_windows(read, screen_paths):
    """The windows whose pictures are drawn from their tables (screen= on their root)."""
    looks, faces, members = read
    out = set()
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        if widgets and "screen" in widgets[0]["settings"]:
            out.add(window)
    return out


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
    words = vocabulary()
    panels = panel_windows(read, screen_paths)
    worn = wearer_boxes(read, screen_paths, entries)
    shared = face_rooms({name: [box for _, box in boxes] for name, boxes in worn.items()}, entries)
    sizes = {e[0]: e[1:3] for e in entries}
    out = {}
    for name, room in sorted(shared.items()):
        # A pictogram says what it does at any size (apart_faces gives one
        # to a wearer that shows none of it); a symbol stands beside its
        # widget's own words.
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


# The least side of a picture's part that a pictogram can be made out in.
LEAST_ROOM = 12


def apart(a, b):
    """Whether two parts (x, y, w, h) of a picture share less than LEAST_ROOM
    in width or height: what is drawn in one is not seen in the other."""
    width = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    height = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return width < LEAST_ROOM or height < LEAST_ROOM


def apart_faces(read, screen_paths, entries, usage):
    """{(window, widget): {picture: None}} of the widgets that show none of
    the part of a pictogram's picture its wearers share (the saved entry's
    centred confirm badge, where the list items' badges show the top right
    corner): each gets a face of its own, its pictogram alone in the part
    it shows, else it shows a blank."""
    words = vocabulary()
    panels = panel_windows(read, screen_paths)
    worn = wearer_boxes(read, screen_paths, entries)
    shared = face_rooms({name: [box for _, box in boxes] for name, boxes in worn.items()}, entries)
    out = {}
    for name, room in sorted(shared.items()):
        # A symbol draws its pictogram, so it counts; the other wordless usages draw none.
        if usage.get(name, "button").split()[-1] in set(WORDLESS_USAGES) - {"symbol"} or not words.describe(name)[3]:
            continue
        mine = {}
        for key, box in worn[name]:
            mine.setdefault(key, []).append(box)
        for key, boxes in sorted(mine.items()):
            own = face_rooms({name: boxes}, entries).get(name) if key[0] not in panels else None
            if own and apart(own, room):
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
WORDLESS_USAGES = ("plain", "decor", "text", "clear", "bare", "symbol", "thumb")


def face_rooms(worn, entries):
    """{name: (x, y, width, height)} of the part of a picture that the
    widgets wearing it show, for a picture some widget shows less of than
    the whole: its words and symbol go there, so that no widget cuts them.
    Where no part shows in all, the part that the most constrained wearers
    share (the smallest parts first, while at least LEAST_ROOM square)."""
    sizes = {name: (w, h) for name, w, h, _ in entries}
    rooms = {}
    for name, boxes in worn.items():
        whole = (0, 0, *sizes[name])
        room = whole
        for box in sorted({b[:4] for b in boxes}, key=lambda b: (b[2] - b[0]) * (b[3] - b[1])):
            both = (max(room[0], box[0]), max(room[1], box[1]), min(room[2], box[2]), min(room[3], box[3]))
            if both[2] - both[0] >= LEAST_ROOM and both[3] - both[1] >= LEAST_ROOM:
                room = both
        if room != whole:
            rooms[name] = (room[0], room[1], room[2] - room[0], room[3] - room[1])
    return rooms


# The widget classes whose pictures show only how far they are filled.
BARS = ("bargraph",)


def thumbs(faces):
    """The icons that one look lays at its left edge in one state and at
    its right edge in another: a switch's thumb."""
    sides = {}
    for face in faces:
        icon = face["icon"]
        if icon and icon[0] and icon[2][0] in (0, 2):
            sides.setdefault((face["look"], icon[0]), set()).add(icon[2][0])
    return {name for (_, name), found in sides.items() if found == {0, 2}}


def moving_parts(read, screen_paths):
    """The pictures whose every wearer lies inside a parent that wears a
    picture and gives the same words: parts of the parent's picture."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    words = vocabulary()
    parts, others = set(), set()
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            worn = widget_faces(w, by_look, inline)
            parent = by_name.get(w["parent"])
            under = widget_faces(parent, by_look, inline) if parent is not None else {}
            whole = parent is not None and w["class"] == parent["class"] == "panel" and under \
                and all(words.describe(name)[0] != "background" for name in under) and w["place"] and parent["place"] \
                and w["place"][0] + w["place"][2] <= parent["place"][2] \
                and w["place"][1] + w["place"][3] <= parent["place"][3] \
                and says_more(source_words(w.get("source"))) \
                and source_words(w.get("source")) == source_words(parent.get("source"))
            (parts if whole else others).update(worn)
    return parts - others


# The words of a picture that is a frame's edge.
EDGE_KINDS = {"EMBOSS"}


def decorations(read, screen_paths, edges=None):
    """The background pictures (their names' form) that the screen tables
    show on no clickable: bars, fades, dialog and popup bodies, a
    category's backdrop, whose widgets say what they hold; and the fills
    of bar graphs, under the value they write. With edges (words), the
    pictures of those words the tables show on no clickable instead."""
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
    if edges:
        return {name for name, worn in classes.items() if not worn & set(CLICKABLES) and edges & set(words.split(name))}
    return {name for name, worn in classes.items()
            if not worn & set(CLICKABLES) and (words.describe(name)[0] == "background" or worn <= set(BARS))}


def drawn_over(read, screen_paths):
    """The pictures every wearer of which draws a stitch view of its
    window over them (a combination's cells, each its pattern): the
    drawing is what they show, so their faces write nothing it crosses."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    drawn = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        views = {v[0] for v in widgets[0].get("views") or ()}
        for w in widgets:
            for name in widget_faces(w, by_look, inline):
                drawn.setdefault(name, set()).add(w["settings"].get("name") in views)
    return {name for name, flags in drawn.items() if flags == {True}}


def moved_over(read, screen_paths):
    """The pictures every wearer of which is a slider's scale: it holds the
    bars that move its parts (linked=, the handle and the default marker)."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    moved = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        parents = {w["parent"] for w in widgets if "linked" in w["settings"]}
        for w in widgets:
            for name in widget_faces(w, by_look, inline):
                moved.setdefault(name, set()).add(w["name"] in parents)
    return {name for name, flags in moved.items() if flags == {True}}


def unsaid_pictures(read, screen_paths, said):
    """The pictures whose names say nothing that only widgets no press
    reaches wear, none of which says what it shows, and that said
    ({picture: words}) gives no words (a popup's illustration whose row and
    name say nothing): their faces write none."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    silent = says_nothing(read)
    words = vocabulary()
    classes, spoken = {}, set()
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            names = widget_faces(w, by_look, inline)
            if names and (says_more(widget_words(w, by_name, widgets)) or named_words(w)):
                spoken.update(names)
            for name in names:
                classes.setdefault(name, set()).add(w["class"])
    return {name for name, worn in classes.items() if silent(name) and not said.get(name) and name not in spoken
            and not worn & set(CLICKABLES) and words.describe(name)[0] != "background"}


def tag_marks(read, screen_paths):
    """The pictures of codes worn only by cards a deck picks by a code
    whose words are a word and that code ("type 0", a stop layer's type
    beside its name): marks with nothing to say but the code."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    silent = says_nothing(read)
    coded = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        for w in widgets:
            names = [n for n in widget_faces(w, by_look, inline) if silent(n)]
            if not names:
                continue
            tag, said = w["settings"].get("tag"), widget_words(w, by_name, widgets)
            for name in names:
                coded.setdefault(name, set()).add(tag is not None and len(said) == 2 and said[1] == str(tag))
    return {name for name, flags in coded.items() if flags == {True}}


def level_pictures(read, screen_paths):
    """{name: (step, steps)} of the pictures worn by the cards of a deck
    that picks its card by the share of its value's range (selection mode
    3): card k of n shows step k + 1 of n, its range from the least up. A
    picture two decks show at different steps is left out."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    found = {}
    for path in screen_paths:
        _, _, widgets = read_screen(path, looks, faces, members)
        inline = widgets[0]["inline looks"]
        for deck in widgets:
            if deck["class"] != "deck" or deck["settings"].get("select") != "3":
                continue
            cards = [w for w in widgets if w["parent"] == deck["name"] and w["settings"].get("card")]
            for k, card in enumerate(cards):
                for name, rest in widget_faces(card, by_look, inline).items():
                    if rest:
                        found.setdefault(name, set()).add((k + 1, len(cards)))
    return {name: next(iter(steps)) for name, steps in found.items() if len(steps) == 1}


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


# The breadth of a bar of buttons, in pixels.
BAR_BREADTH = 120


def parted_faces(read, screen_paths):
    """{(window, widget): {picture: (words, (width, height), [((x, y, width, height), part's words)])}} of the
    clickables wearing a picture at rest that faceless clickables inside them lie on, reached through panels and
    decks (a deck's cards lie at one place), each part in its wearer's coordinates. A part that clicks itself once
    shown (a guard) is never seen; one covering the whole wearer leaves no room beside it."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    out = {}
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        # The panel's pictures are drawn from its own table.
        if not widgets or "screen" in widgets[0]["settings"]:
            continue
        inline = widgets[0]["inline looks"]
        by_name = {w["name"]: w for w in widgets}
        boxes = absolute_places(widgets)
        children = {}
        for w in widgets:
            children.setdefault(w["parent"], []).append(w)

        def inside(w):
            for c in children.get(w["name"], []):
                if c["class"] in CLICKABLES:
                    yield c
                elif c["class"] != "binding":
                    yield from inside(c)

        for w in widgets:
            if w["class"] not in CLICKABLES or w["name"] not in boxes:
                continue
            at_rest = [name for name, rest in widget_faces(w, by_look, inline).items() if rest]
            said = widget_words(w, by_name, widgets)
            if len(at_rest) != 1 or not says_more(said):
                continue
            ax, ay, width, height = boxes[w["name"]]
            parts = []
            for c in inside(w):
                if c["name"] not in boxes or any(widget_faces(c, by_look, inline).values()) \
                        or "show:clickself" in (c.get("cells", {}).get("actions") or "") \
                        or covers(c["place"], width, height):
                    continue
                words = widget_words(c, by_name, widgets)
                if says_more(words):
                    x, y, cw, ch = boxes[c["name"]]
                    parts.append(((x - ax, y - ay, cw, ch), words))
            # A deck's cards lie at one place: the part is said once.
            parts = list({box: (box, words) for box, words in parts}.values())
            if parts:
                out[(window, w["name"])] = {at_rest[0]: (said, (width, height), parts)}
    return out


def front_pictures(read, screen_paths, entries, usage, fonts, report=None):
    """{name: RGB rows} of the pictures a panel shows under clickables that
    have no picture of their own at rest (the embroidery side bar's
    see-through buttons): the face drawn plain, each such clickable framed on it at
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
            # A picture only a press or a selection shows (the stitch-out
            # button's hourglass) leaves the button bare at rest.
            buttons = [w for w in children if w["class"] in CLICKABLES and w["place"]
                       and not any(widget_faces(w, by_look, inline).values())]
            width, height = holder["place"][2], holder["place"][3]
            # A button of no picture in front of the others that covers the
            # whole bar (the personal screens' home column) takes its touches:
            # the bar shows the buttons beneath, and it is framed on none.
            if buttons and buttons[-1] is children[-1] and covers(buttons[-1]["place"], width, height):
                children, buttons = children[:-1], buttons[:-1]
            # Only a bar (a side or top strip) of buttons alone, side by
            # side, that covers most of it: on a larger body, or among other
            # widgets, the frames would meet what those draw.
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


def covers(place, width, height):
    """Whether a widget's place (x, y, w, h) covers nine tenths or more of
    a holder of the width and height."""
    return place[2] * place[3] * 10 >= width * height * 9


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
            # A moving part (the needle bar, the presser foot) shows as
            # itself, not as a caption cut to its initial, clear round it
            # so that the part under it shows.
            part = vocabulary().describe(name)[3]
            if part in uifaces.PARTS and not spots:
                m = uifaces.MARGIN
                uifaces.pictogram(canvas, part, m, m, width - 2 * m, PANEL_INK, key if clear else PANEL_FIELD, fonts,
                                  height - 2 * m)
                out[name] = canvas.rows
                continue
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
