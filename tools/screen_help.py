"""The help pages made from the screen tables: one page a help id that a
language's folder lacks, with its screen, its widget's words and what the
row says it does.
"""
import html
import os
import re
import shutil
import struct
import zlib

from screen_builders import QUOTED, REFERENCE, read_screen, source_words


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
        elif rest.startswith(("submode:", "pagemode:", "runmode:", "mode:")):
            out.append(f"{when} changes the machine's mode ({rest}).")
    model = (w.get("cells", {}).get("model") or "-").strip()
    found = re.match(r"param:(\d+)", model)
    if found:
        out.append(f"It shows and sets parameter {found.group(1)}.")
    return out


def name_words(name):
    """A widget's name as the words it joins: "speedMinus" is "Speed minus",
    "fill25" "Fill 25"; a numbered group's prefix ("kb5Backspace") is no
    word of it."""
    name = re.sub(r"^[a-z]+\d+(?=[A-Z])", "", name)
    parts = re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)
    words = " ".join(p if p.isupper() and len(p) > 1 else p.lower() for p in parts) or name
    return words[:1].upper() + words[1:]


# The page the help window shows for a touch where no widget has a help id:
# every part of a screen without a page of its own leads to it.
DEFAULT_PAGE = "w4724.htm"
DEFAULT_TITLE = "Help"
DEFAULT_LEAD = "This part of the screen has no page of its own. The parts that share this page:"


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
            said = " ".join(source_words(w.get("source"))) or w["settings"].get("legend", "")
            entry = (screen_title(w["where"]), said or name_words(w["name"]), (w.get("source") or "").strip(),
                     tuple(what_it_does(w, widgets)), bool(said))
            found.setdefault(w["help"], [])
            if entry not in found[w["help"]]:
                found[w["help"]].append(entry)
    pages = {}
    for help_id, entries in sorted(found.items()):
        # The first widget whose row gives it words titles the page; a name
        # is the title only where no row says more.
        title = next((e[1] for e in entries if e[4]), entries[0][1])
        title = title[:1].upper() + title[1:]
        if help_id + ".htm" == DEFAULT_PAGE:
            title = DEFAULT_TITLE
        body = [f'<html><body>\n<p><b><font size="4">{html.escape(title, quote=False)}</font></b></p>']
        # Widgets that say and do the same on several screens share one
        # paragraph, so that a page fits the panel's help box.
        # A row's reference ("B14") tells the widgets apart, not what they
        # mean.
        if help_id + ".htm" == DEFAULT_PAGE:
            body.append(f"<p>{html.escape(DEFAULT_LEAD, quote=False)}</p>")
        meanings = {}
        for screen, words, source, does, _ in entries:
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
