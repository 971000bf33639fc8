"""The help pages made from the screen tables: one page a help id that a
language's folder lacks. It begins with its widget's words and what the
widget does on the screen a user reaches first, in the words of the pages it
opens and the settings it shows, then says what the widgets sharing the id
do on their screens.
"""
import html
import os
import re
import shutil
import struct
import zlib
from collections import Counter

from face_artwork import PARAMETER_TABLE, name_words, page_title, parameter_words, says_more, vocabulary, widget_words
from screen_looks import faces_by_look
from screen_builders import CLICKABLES, FRAME_FILE, QUOTED, REFERENCE, read_screen, source_words
from tsvtable import read_tsv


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
        # A window's top level is the window; "Pages 1 to 6 of the
        # stitch-settings dialog" are the dialog's.
        title = re.sub(r"'s top level$", "", title)
        title = re.sub(r"^(?:pages?|cards?|views?|screens?)\s+\d+(?:\s+to\s+\d+)?\s+of\s+(?:the\s+)?", "", title,
                       flags=re.I)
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
    sentence = sentence if re.match(r"(the|a|an)\b|\w+'s\b", sentence) else "the " + sentence
    # A card named by what it works on ("move", "lettering") is its page.
    if not re.search(r"\b(?:page|screen|menu|dialog|panel|list|card|view|keypad|chart|wheel|box|area"
                     r"|confirmation|search|hand-over)s?\b", sentence):
        sentence += " page"
    return sentence


# A card's words that only give its place in its deck ("side panel 3",
# "card 1", "page 8"): the table the card comes from names it instead.
NUMBERED = re.compile(r"\b(?:side panel|panel|card|page|view|screen|sum)s?\s+\d+\b", re.I)


def card_words(widgets, deck, offset):
    """The words of card offset of a deck as a sentence says them: its row's
    words, else the title a widget on it writes, else the title of the table
    the card comes from; None for none."""
    cards = [w for w in widgets if w["parent"] == deck and w["class"] != "binding"]
    if not 0 <= offset < len(cards):
        return None
    card = cards[offset]
    words = " ".join(source_words(card["source"]))
    if words and not NUMBERED.search(words) and not table_wording(words):
        return in_sentence(words, card["source"])
    written = " ".join(page_title(widgets, deck, offset, written=True))
    if written:
        return f'"{written}"'
    decks = [w for w in widgets if w["name"] == deck]
    path = card["where"].rsplit(":", 1)[0]
    if decks and decks[0]["where"].rsplit(":", 1)[0] != path:
        title = screen_title(card["where"])
        if not table_wording(title):
            return in_sentence(title, title.lower())
    return None


def parameter_type(number_, cache={}):
    """A parameter's value type by the parameter table ("bool", "int", ...)."""
    if not cache:
        cache.update({row["id"]: row["type"] for _, row in read_tsv(PARAMETER_TABLE, ["id", "name", "type", "flags"])})
    return cache.get(number_, "")


# Words of parameter names that are the code's, and what a user calls them
# ("on tc" is the thread cutter's, "foot controller backward" the pedal's
# back kick).
USERS_WORDS = ((r"\b(?:foot )?controller backwards?\b", "back kick"), (r"\bon tc\b", "on thread cutter"),
               (r"\btta ", ""), (r"\bpfp levitation offset mm\b", "presser foot lift in mm"),
               (r"\bpos\b", "position"), (r"^wipe$", "thread wiper"), (r"\bpresserfoot\b", "presser foot"),
               (r"\bxy\b", "x and y"), (r"\bmin\b", "minimum"), (r"\btie up\b", "tie-up"))


def users_words(words):
    """A parameter name's words as a user says them."""
    for code, users in USERS_WORDS:
        words = re.sub(code, users, words, flags=re.I)
    return words


def setting(number_):
    """A parameter as a user reads it: its name's words, quoted; a switch's
    without the state its name asks about ("upper thread monitor is on")."""
    words = " ".join(parameter_words(number_)).lower()
    if parameter_type(number_) == "bool":
        words = re.sub(r"(?:\s+is)?\s+(?:on|active|activated|enabled)$", "", words)
    words = users_words(words)
    return f'"{words}"' if words else "a setting"


def what_it_does(w, widgets):
    """Sentences of what a widget's actions and model cells say it does, in
    the words of the pages it opens and the settings it sets; the tables'
    numbers stay out."""
    out = []
    for part in (w.get("cells", {}).get("actions") or "-").split(";"):
        part = part.strip()
        if part in ("", "-"):
            continue
        event, _, rest = part.partition(":")
        when = {"click": "A press", "show": "Showing it", "hide": "Hiding it", "down": "Touching it",
                "touchdown": "Touching it", "touchup": "Letting it go", "up": "Letting it go"}.get(event, "It")
        lead = re.search(r"select:([A-Za-z0-9]+)\+(\d+)", rest)
        if lead:
            words = card_words(widgets, lead.group(1), int(lead.group(2)))
            # A page of the dialog the widget is on is its own page there.
            if words and words.strip('"').lower() in (f"the {screen_title(w['where'])}".lower(),
                                                      screen_title(w["where"]).lower()):
                words = "its page"
            said = f"{when} opens {words}." if words else f"{when} opens another page."
        elif rest.startswith("set:param:"):
            number_, _, value = rest[len("set:param:"):].partition("=")
            if parameter_type(number_) == "bool" and value in ("0", "1"):
                said = f"{when} switches {setting(number_)} {'on' if value == '1' else 'off'}."
            else:
                said = f"{when} sets {setting(number_)} to {value}."
        elif rest.startswith("command:"):
            said = f"{when} runs a service script."
        elif rest.startswith("previousRunMode"):
            said = f"{when} goes back to the previous mode."
        elif rest.startswith(("submode:", "pagemode:", "runmode:", "mode:")):
            said = f"{when} changes the machine's mode."
        else:
            continue
        if said not in out:
            out.append(said)
    model = (w.get("cells", {}).get("model") or "-").strip()
    found = re.match(r"param:(\d+)", model)
    if found:
        if parameter_type(found.group(1)) == "bool":
            out.append(f"It shows {setting(found.group(1))} and switches it on and off.")
        else:
            out.append(f"It shows and sets {setting(found.group(1))}.")
    return out


# The page the help window shows for a touch where no widget has a help id:
# every part of a screen without a page of its own leads to it, on every
# screen, so it says how to go on rather than which parts share it.
DEFAULT_PAGE = "w4724.htm"
DEFAULT_TITLE = "Help"
DEFAULT_WORDS = ("This part of the screen has no help page of its own.",
                 "Close this page, press the Help key again and touch a button, a field or a setting next to it:"
                 " its page says what it does on this screen.",
                 "The Close button or the Help key ends the help.")


# What a screen table's wording has and a user's has not: a parameter,
# function, action or kind by number, a card's or side panel's place, a file
# name, a joined-up code name, a value format, the tables' own terms.
TABLE_WORDING = re.compile(r"(?i:\b(?:param(?:eter)?|function|action|kind|card|side panel|sets|sum|tag)\s*:?\s*\d)"
                           r"|(?i:\b\w+\.(?:xml|htm|png|gif|bmp|zip)\b)|\b[a-z]+[A-Z]\w*|%[-\d.]*[a-z%]|\(\d+\)"
                           r"|(?i:\b(?:param|twin|placeholder|deck|flag|binding|model)\b)|^[xX] \d+\b"
                           r"|\b[A-Z][a-z]+(?:[A-Z][a-z]+){2,}|\b[A-Z]+_[A-Z_]+\b|(?i:^(?:value|item|entry|cell|tag|mode|type|style|sets)\s+\d+$|^(?:otherwise|else|none)$"
                           r"|^(?:its|the) value\b|\bon\s+\d+\b|\bpage\s+\d)")


def table_wording(text):
    """Whether text holds words of the tables rather than of the user."""
    return bool(TABLE_WORDING.search(text or ""))


# The words of a button body that give only its style ("Regular") or its
# form ("Dial top"), not what the widget does.
BODY_STYLES = ("regular", "dial")


def drawn_words(w, by_look, inline):
    """The words the default faces write on a widget's pictures: its icon's,
    else its background's, at rest first; "" for none."""
    words = vocabulary()
    faces_ = inline[w["inline"]] if w.get("inline") is not None else by_look.get(w["look"], [])
    names = [(part, f[part][0]) for f in sorted(faces_, key=lambda f: f["state"] != 0)
             for part in ("icon", "background") if f[part] and f[part][0]]
    for part, name in names:
        said = " ".join(words.describe(name)[2])
        if part == "background" and said.split()[:1] and said.split()[0].lower() in BODY_STYLES:
            continue
        if words.gives_words(name) and said and not table_wording(said):
            return said[:1].upper() + said[1:]
    return ""


# Words of a row that say the state of a widget's face or the table's form
# of it ("greyed stitch sound", "packing cell"), not what it is.
STATE_LEAD = {"disabled", "inactive", "greyed"}
FORM_END = {"cell", "cells", "tile", "face", "faces", "greyed", "disabled", "inactive"}


def without_form(words):
    """Words less the state and form words that lead or end them."""
    out = words.split()
    while len(out) > 1 and out[0].lower() in STATE_LEAD:
        out = out[1:]
    while 1 < len(out) <= 3 and out[-1].lower() in FORM_END:
        out = out[:-1]
    said = " ".join(out)
    return said[:1].upper() + said[1:] if said != words else words


def widget_said(w, by_name, widgets, by_look=None, faced_first=False):
    """The words a help page gives a widget, and whether its row gave them
    (None where only its name in words gives them):
    its row's (less their tables' terms), its legend, else the words the
    faces give it (the page it opens, the setting it shows, what its picture
    writes), else its name in words. A clickable inside a widget that holds
    the page for it says first what the faces say: its row tells its state
    ("dialog closed")."""
    if faced_first:
        faced = widget_words(w, by_name, widgets)
        if says_more(faced) and not table_wording(" ".join(faced)):
            return " ".join(faced), False
    # "Plus on 14": the number is the setting's, which the page names.
    said = without_form(re.sub(r"\s+(?:on|of)\s+\d+$", "", " ".join(source_words(w.get("source")))))
    if said and not table_wording(said):
        return said, True
    legend = w["settings"].get("legend", "")
    if legend and not table_wording(legend):
        return legend, True
    faced = " ".join(widget_words(w, by_name, widgets))
    # The root's words name the window, not a widget on it.
    if faced and not table_wording(faced) and faced != " ".join(source_words(widgets[0].get("source"))):
        return faced, False
    drawn = drawn_words(w, by_look or {}, widgets[0].get("inline looks", []))
    if drawn:
        return drawn, False
    # Where the row's words are the table's, the setting it shows or its
    # name says it.
    found = re.match(r"param:(\d+)", (w.get("cells", {}).get("model") or "").strip())
    shown = users_words(" ".join(parameter_words(found.group(1)))) if found else ""
    if shown:
        return shown, False
    # None: only the table's name for it says anything.
    named = name_words(w["name"])
    return (named if not table_wording(named) else said or named), None


TOUCH_NOTE = re.compile(r"(?i:a (?:press|drag|release|touch|delete gesture)|repeating|toggles|each (?:click|press)"
                        r"|set on press|steps and)\b")


def told_more(words, source):
    """What a widget's source cell says after its words, when a user reads
    it ("a drag turns it"), else ""."""
    told = REFERENCE.sub("", (source or "").strip())
    own = " ".join(source_words(source))
    for said in (own, words):
        if said and told.lower().startswith(said.lower()):
            told = told[len(said):]
            break
    else:
        return ""
    told = told.strip(" :;,.")
    # What a touch on it does the user reads ("repeating while held"); the
    # table's other notes ("the first picture", "then escape") are its own.
    if not TOUCH_NOTE.match(told) or len(told.split()) < 2 or re.search(r"\d", told) or table_wording(told):
        return ""
    return told[:1].upper() + told[1:] + "."


# The window a user reaches first comes first on a page shared by several:
# the machine starts on the sewing screens, the simulator's panel beside
# them; the setup and the popups open from there; the stitch regulator,
# embroidery and the service program are modes of their own.
WINDOW_ORDER = ("sewing", "simulationPanel", "setup", "advice", "vsr", "embroidery", "service")


def reach(w, by_name, selected=None):
    """How far a user goes to reach a widget: its window's place in
    WINDOW_ORDER, then the cards on its way that are not their deck's
    first, of the decks a press selects cards of (selected; all where None:
    a deck over a setting shows its state, not a way to go)."""
    parts = w["where"].replace(os.sep, "/").split("/")
    window = parts[parts.index("ui_screens") + 1] if "ui_screens" in parts else ""
    window = os.path.splitext(window)[0]
    rank = WINDOW_ORDER.index(window) if window in WINDOW_ORDER else len(WINDOW_ORDER)
    depth, seen, up = 0, set(), w
    while up is not None and up["name"] not in seen:
        seen.add(up["name"])
        parent = by_name.get(up["parent"])
        if parent is not None and parent["class"] == "deck" and up["settings"].get("card") \
                and (selected is None or parent["name"] in selected):
            cards = [c for c in by_name.values() if c["parent"] == parent["name"] and c["class"] != "binding"]
            depth += 1 if cards and cards[0] is not up else 0
        up = parent
    return rank, depth


def touched(w, by_name, widgets):
    """The widget a touch on w finds: w itself, or for a deck or panel that
    carries the id for the clickables on it that carry none, the first of
    those."""
    if w["class"] in CLICKABLES or w["class"] not in ("deck", "panel"):
        return w
    inside = [w["name"]]
    for child in widgets:
        if child["parent"] in inside:
            if child["help"] not in ("-", None):
                continue
            if child["class"] in CLICKABLES:
                return child
            inside.append(child["name"])
    return w


def screen_said(screen):
    """A screen's title after "on": a title in lower case as it stands, a
    quoted one named the screen."""
    return f"the {screen}" if screen[:1].islower() else f'the screen "{screen}"'


def window_title(path):
    """The window a folder of screen tables makes, by its frame's first
    comment ("stitch-regulator window"); "" for a window of one table, whose
    screen names it."""
    frame = os.path.join(path, FRAME_FILE)
    if not os.path.isfile(frame):
        return ""
    return screen_title(frame + ":1")


def screens_by_meaning(entries):
    """{(words, told, does): [screen]} of a page's entries, in their order."""
    meanings = {}
    for _, _, screen, words, told, does, _ in entries:
        screens = meanings.setdefault((words, told, does), [])
        if screen not in screens:
            screens.append(screen)
    return meanings


def help_pages(read, screen_paths):
    """{help id: HTML page} for every help id a widget of the screen tables
    carries: what the widget does on the screen a user reaches first, then
    on the others."""
    looks, faces, members = read
    by_look = faces_by_look(faces)
    found = {}
    order = 0
    for path in screen_paths:
        window, _, widgets = read_screen(path, looks, faces, members)
        in_window = window_title(path)
        by_name = {w["name"]: w for w in widgets}
        selected = {found.group(1) for w in widgets
                    for found in re.finditer(r"select:([A-Za-z0-9]+)\+", w.get("cells", {}).get("actions") or "")}
        for w in widgets:
            if w["help"] in ("-", None):
                continue
            said, own = widget_said(w, by_name, widgets, by_look)
            touch = touched(w, by_name, widgets)
            does = what_it_does(w, widgets) or (what_it_does(touch, widgets) if touch is not w else [])
            if touch is not w and not own:
                said, own = widget_said(touch, by_name, widgets, by_look, faced_first=True)
            told = told_more(said, w.get("source"))
            # "Opens the tool panel": what a press opens, the page says.
            if told.lower().startswith("opens ") and any(" opens " in d for d in does):
                told = ""
            entry = (reach(w, by_name, selected), order, (in_window, screen_title(w["where"])), said, told, tuple(does), own)
            order += 1
            found.setdefault(w["help"], [])
            if all(e[2:] != entry[2:] for e in found[w["help"]]):
                found[w["help"]].append(entry)
    pages = {DEFAULT_PAGE[:-len(".htm")]: default_page()} if DEFAULT_PAGE[:-len(".htm")] in found else {}
    for help_id, entries in sorted(found.items()):
        if help_id + ".htm" == DEFAULT_PAGE:
            continue
        # A widget that neither says nor does anything but its table's name
        # for it tells a user nothing where others share its page.
        entries = [e for e in entries if e[6] is not None] or entries
        if len({e[2] for e in entries}) > WIDELY_SHARED:
            pages[help_id] = shared_page(entries)
            continue
        # The widget a user reaches first leads and titles the page; of
        # those as near, one whose row gives it words, then one that does
        # something (not its greyed twin).
        entries.sort(key=lambda e: (e[0], not e[6], not e[5], e[1]))
        title = entries[0][3]
        title = title[:1].upper() + title[1:]
        body = [f'<html><body>\n<p><b><font size="4">{html.escape(title, quote=False)}</font></b></p>']
        # Widgets that say and do the same on several screens share one
        # paragraph, so that a page fits the panel's help box.
        meanings = screens_by_meaning(entries)
        lead_window = entries[0][2][0]
        items = list(meanings.items())
        # What the widget of the first screen does (the title gives its
        # words); then, where it does something else in another window,
        # what it does there first, so that a user of each window reads it
        # at once.
        (words, told, does), screens = items.pop(0)
        said = [where_first(f"on {screen_said(screens[0][1])}", [told, *does])]
        seen = {lead_window}
        for item in list(items):
            (other, other_told, other_does), where = item
            window = where[0][0]
            if window and window not in seen and other_does and set(other_does) != set(does):
                seen.add(window)
                items.remove(item)
                said += [f"In the {window}, on {screen_said(where[0][1])}: {other}.", other_told, *other_does]
        body.append(f"<p>{html.escape(' '.join(s for s in said if s), quote=False)}</p>")
        if len(screens) > 1:
            body.append(f"<p>{html.escape('Also ' + where_said(screens[1:], lead_window), quote=False)}.</p>")
        for (words, told, does), screens in items:
            where = where_said(screens, lead_window)
            said = " ".join([f"{where[:1].upper()}{where[1:]}: {words}.", told, *does]).replace("  ", " ")
            body.append(f"<p>{html.escape(said.strip(), quote=False)}</p>")
        pages[help_id] = "\n".join(body) + "\n</body></html>\n"
    return pages


def where_first(place, sentences):
    """The first sentences of a page under its widget's title: where the
    widget is, leading what it does there ("On the side bar, a press opens
    ..."), or where it is alone."""
    sentences = [s for s in sentences if s]
    if not sentences:
        return f"It is {place}."
    first = sentences[0]
    return " ".join([f"{place[:1].upper()}{place[1:]}, {first[:1].lower()}{first[1:]}", *sentences[1:]])


def default_page():
    """The page of every touch that finds no help id of its own."""
    paragraphs = "".join(f"<p>{html.escape(said, quote=False)}</p>\n" for said in DEFAULT_WORDS)
    return (f'<html><body>\n<p><b><font size="4">{html.escape(DEFAULT_TITLE, quote=False)}</font></b></p>\n'
            f"{paragraphs}</body></html>\n")


# A page whose widgets lie on more screens than this is no one screen's: it
# leads with what they share ("Cancel", a dial), then says each screen's.
WIDELY_SHARED = 10


def shared_words(said):
    """The words most widgets of a page give, where a quarter of them do;
    else the word most of their words end in ("Dial" of "Value dial",
    "Tension dial")."""
    counted = Counter(said)
    words, count = counted.most_common(1)[0]
    if 4 * count >= len(said):
        return words
    head = Counter(s.split()[-1].lower() for s in said if s.split()).most_common(1)[0][0]
    return head[:1].upper() + head[1:]


def shared_page(entries):
    """The page of widgets on many screens: what they share, then what each
    does on its screens, in the order a user reaches them."""
    entries = sorted(entries, key=lambda e: (e[0], e[1]))
    title = shared_words([e[3] for e in entries])
    # Most show a setting and set it: the dials and fields of a value.
    values = 5 * sum(1 for e in entries if any(d.startswith("It shows and s") for d in e[5])) >= len(entries)
    lead = where_first("on many screens", ["It shows a value and sets it." if values else ""])
    body = [f'<html><body>\n<p><b><font size="4">{html.escape(title, quote=False)}</font></b></p>',
            f"<p>{html.escape(lead + ' What it does on each screen:', quote=False)}</p>"]
    meanings = screens_by_meaning(entries)
    lead_window = entries[0][2][0]
    for (words, told, does), screens in meanings.items():
        where = where_said(screens, lead_window)
        said = " ".join([f"{where[:1].upper()}{where[1:]}: {words}.", told, *does]).replace("  ", " ")
        body.append(f"<p>{html.escape(said.strip(), quote=False)}</p>")
    return "\n".join(body) + "\n</body></html>\n"


def where_said(screens, lead_window):
    """'on the screen "a"', and where the screens lie in another window than
    the page's first widget, 'in the <window>, on ...'; screens are
    (window, screen) pairs of one window or several."""
    windows = []
    for window, _ in screens:
        if window not in windows:
            windows.append(window)
    parts = []
    for window in windows:
        said = "on " + screens_said([s for w, s in screens if w == window])
        parts.append(f"in the {window}, {said}" if window and window != lead_window else said)
    return "; ".join(parts)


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


# The help window draws the picture named like the page it shows over the
# page's middle; a page of words gets a clear one, which hides none of them.
PICTURE_TYPES = (".png", ".gif", ".bmp")


def clear_picture(width=1, height=1):
    """A PNG of fully transparent pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(height * (1 + 4 * width)), 9)) + chunk(b"IEND", b""))


def page_pictures(folder):
    """The picture names the help window asks for with the pages of a
    language folder: each page's stem, and the default page's whole name."""
    stems = {name[:-len(".htm")] for name in os.listdir(folder) if name.endswith(".htm")}
    if DEFAULT_PAGE[:-len(".htm")] in stems:
        stems.add(DEFAULT_PAGE)
    return sorted(stems)


def write_help(read, screen_paths, help_folder, out_folder):
    """Each language folder of the help folder into the out folder, with the
    generated page of every help id its own pages lack, and a clear picture
    for each page that has none of its own."""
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
        for stem in page_pictures(target):
            if not any(os.path.exists(os.path.join(target, stem + kind)) for kind in PICTURE_TYPES):
                with open(os.path.join(target, stem + ".png"), "wb") as f:
                    f.write(clear_picture())
