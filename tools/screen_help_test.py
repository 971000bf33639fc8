#!/usr/bin/env python3
"""Self-test of the help pages made from the screen tables.
"""
import pathlib
import re
import struct
import sys
import unittest
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import screen_builders  # noqa: E402
import screen_help  # noqa: E402
import screen_looks  # noqa: E402
from screen_fixtures import HEADER, TableTest, row  # noqa: E402


class HelpPages(TableTest):
    """A page for each help id a language lacks."""

    def test_every_help_id_gets_a_page_of_its_screen_words_and_doings_unless_the_language_has_one(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = screen_builders.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("# The test menu, a screen: two buttons\n" + "\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", h, "own" if k == "deck" else "-", "card" if p == "deck" else "-", look,
                       actions, source]) + "\n"
            for n, p, k, place, h, look, actions, source in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "root"),
                ("deck", "root", "deck", "0,0 800x480", "-", "-", "-", "the deck"),
                ("first", "deck", "panel", "0,0 800x480", "-", "-", "-", "card 0: the first page"),
                ("second", "deck", "panel", "0,0 800x480", "-", "-", "-", "card 1: sewing settings page"),
                ("go", "first", "action", "10,10 100x50", "w4608", "a", "click:late:select:deck+1",
                 "B15 sewing settings"),
                ("set", "first", "action", "10,70 100x50", "t013", "a", "click:set:param:90=1", '"Monitor": on'),
                ("keep", "first", "action", "10,130 100x50", "w0201", "a", "-", "kept")]), encoding="utf-8")
        help_in = self.root / "help"
        (help_in / "english").mkdir(parents=True)
        (help_in / "english" / "w0201.htm").write_text("<html>own</html>", encoding="latin-1")
        out = self.root / "out"
        read = screen_looks.read_looks([str(looks)])
        screen_help.write_help(read, [str(screens / "w.tsv")], str(help_in), str(out))
        self.assertEqual(sorted(p.name for p in (out / "english").glob("*.htm")), ["t013.htm", "w0201.htm", "w4608.htm"])
        self.assertEqual((out / "english" / "w0201.htm").read_text(encoding="latin-1"), "<html>own</html>",
                         "the language's own page holds")
        page = (out / "english" / "w4608.htm").read_text(encoding="latin-1")
        for said in ("Sewing settings</font>", "<p>On the test menu, a press opens the sewing settings"
                                                " page.</p>"):
            self.assertIn(said, page)
        self.assertIn('a press switches "upper thread monitor" on.',
                      (out / "english" / "t013.htm").read_text(encoding="latin-1"), "the setting by its name's words")

    def test_a_help_page_names_a_numbered_cards_own_title_and_says_a_meaning_shared_by_screens_once(self):
        for comment, title in [("View 6 of the view deck: the design edit view, where the designs", "design edit view"),
                               ('Card 0 of the main service deck, "Service - Program": twelve', "Service - Program"),
                               ("Screen 2, the personal pattern delete screen: the machine's", "personal pattern delete"
                                                                                               " screen"),
                               ("Card 5 of the sub-mode deck (sub mode 31): the whole screen black.",
                                "whole screen black"),
                               ("Side panel 1 of the side-panel deck: the hoop screen.", "hoop screen"),
                               ("The home menu: the folder list", "home menu")]:
            self.assertEqual(screen_help.title_of(comment), title, comment)
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL"), encoding="utf-8")
        cells = screen_builders.SCREEN_COLUMNS
        paths = []
        for i, (title, source) in enumerate([(f"Screen {n}, the {word} list" + ": a list", f"B1{n} next page")
                                             for n, word in enumerate(("first", "second", "third", "fourth", "fifth"))]
                                            + [("Screen 9, the trace page: a log", "page forward")]):
            path = self.root / f"s{i}.tsv"
            path.write_text(f"# {title}\n" + "\t".join(cells) + "\n" + "".join(
                "\t".join([n, p, k, "0,0 100x50", "-", h, "own" if k == "deck" else "-", "card" if p == "deck" else "-",
                           "a", actions, src]) + "\n"
                for n, p, k, h, actions, src in [
                    ("root", "-", "panel", "-", "-", "root"), ("deck", "root", "deck", "-", "-", "the deck"),
                    ("one", "deck", "panel", "-", "-", "card 0: The list"),
                    ("two", "deck", "panel", "-", "-", "card 1: The edit screen with the tool panel"),
                    ("next", "one", "action", "w5018", "click:late:select:deck+1", source)]), encoding="utf-8")
            paths.append(str(path))
        page = screen_help.help_pages(screen_looks.read_looks([str(looks)]), paths)["w5018"]
        self.assertIn('<p>On the first list, a press opens the edit screen with the tool panel.</p>\n'
                      '<p>Also on the screens "second list", "third list", "fourth list" and 1 other.</p>', page,
                      "five screens of one meaning, told apart only by their rows' references: one paragraph")
        self.assertIn('<p>On the screen "trace page": Page forward. A press opens', page)
        self.assertEqual(page.lower().count("a press opens the edit screen with the tool panel."), 2,
                         "once for each meaning, the card's article in lower case")

    def test_a_title_is_words_and_each_page_has_a_picture_that_hides_none_of_them(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL"), encoding="utf-8")
        cells = screen_builders.SCREEN_COLUMNS
        screen = self.root / "s.tsv"
        screen.write_text("# The advice window: fabrics\n" + "\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, k, "0,0 100x50", "-", h, "-", "-", "a", "-", src]) + "\n"
            for n, p, k, h, src in [
                ("root", "-", "panel", "-", "root"),
                ("fabricList", "root", "panel", "w4724", "-"),
                ("designGrid", "root", "panel", "w4724", "design grid, ten a page"),
                ("speedMinus", "root", "action", "w5173", "-"),
                ("kb5Backspace", "root", "action", "w5451", "-"),
                ("themeList", "root", "panel", "w4712", "-"),
                ("themeGrid", "root", "panel", "w4712", "the theme grid: entries 0 to 7")]), encoding="utf-8")
        help_in = self.root / "help"
        (help_in / "english").mkdir(parents=True)
        (help_in / "english" / "w0201.htm").write_text("<html>own</html>", encoding="latin-1")
        (help_in / "english" / "w0201.gif").write_bytes(b"GIF89a")
        out = self.root / "out"
        screen_help.write_help(screen_looks.read_looks([str(looks)]), [str(screen)], str(help_in), str(out))
        english = out / "english"

        def title(page):
            return (english / page).read_text(encoding="latin-1").split('<font size="4">')[1].split("<")[0]
        self.assertEqual(title("w4712.htm"), "The theme grid", "the first row that gives words titles the page")
        self.assertNotIn("Theme list", (english / "w4712.htm").read_text(),
                         "a widget only its name names says nothing where the grid shares its page")
        self.assertEqual(title("w5173.htm"), "Speed minus", "a name alone, in words")
        self.assertEqual(title("w5451.htm"), "Backspace", "less its numbered group")
        self.assertEqual(title("w4724.htm"), "Help", "the page of every widget without one of its own")
        default = (english / "w4724.htm").read_text()
        self.assertIn("has no help page of its own", default)
        self.assertNotIn("share", default, "the default page of every screen names no screen's parts")

        pictures = sorted(p.name for p in english.iterdir() if not p.name.endswith(".htm"))
        self.assertEqual(pictures, ["w0201.gif", "w4712.png", "w4724.htm.png", "w4724.png", "w5173.png",
                                    "w5451.png"],
                         "a clear picture by each page's name (and the default page's whole name) unless one is there")
        data = (english / "w5173.png").read_bytes()
        self.assertEqual(struct.unpack(">IIBB", data[16:26]), (1, 1, 8, 6), "one pixel with its transparency")
        idat = data.index(b"IDAT")
        self.assertEqual(zlib.decompress(data[idat + 4:idat + 4 + struct.unpack(">I", data[idat - 4:idat])[0]])[-1], 0,
                         "fully transparent")


TOOLS = pathlib.Path(__file__).resolve().parent
TABLES = TOOLS / "tables"
OWN_PAGES = TOOLS.parent / "data" / "help" / "english"
# What the tables write and a user does not read: a parameter, function or
# card by number, a side panel's number, a file name, a joined-up code name.
NOT_USERS = re.compile(r"(?i:\bparam(?:eter)?\s*:?\s*\d|\bfunction\s+\d|\bcard\s+\d|\bside panel\s+\d"
                       r"|\b\w+\.(?:xml|htm|zip)\b)|\b[a-z]+[A-Z]\w*|\b[A-Z]+_[A-Z_]+\b")


def lead_of(page):
    """A page's title and first sentence (its first paragraph after the
    title), as text."""
    paragraphs = [re.sub(r"<[^>]+>", "", p) for p in re.findall(r"<p>(.*?)</p>", page, re.S)]
    return paragraphs[0], paragraphs[1] if len(paragraphs) > 1 else ""


class RealPages(unittest.TestCase):
    """The pages the run folder gets: the tables' and the language's own."""

    @classmethod
    def setUpClass(cls):
        from gen_screens import with_aliases
        read = with_aliases(screen_looks.read_looks(sorted(str(p) for p in TABLES.glob("ui_looks_*.tsv"))),
                            str(TABLES / "ui_look_aliases.tsv"))
        cls.pages = screen_help.help_pages(read, screen_builders.screen_windows_of(str(TABLES / "ui_screens")))
        cls.pages.update({p.stem: p.read_text(encoding="latin-1") for p in OWN_PAGES.glob("*.htm")})

    def test_a_pages_title_and_first_sentence_are_a_users_words(self):
        for help_id, page in sorted(self.pages.items()):
            title, first = lead_of(page)
            with self.subTest(page=help_id):
                self.assertTrue(first, "no sentence")
                self.assertIsNone(NOT_USERS.search(title + " " + first), f"{title}: {first}")
                # The title gives the widget's words; the sentence goes on.
                self.assertFalse(first.lower().startswith(title.lower() + ","), f"{title}: {first}")
                # A key is named by what it does, never by its code.
                self.assertIsNone(re.search(r"(?i)^key \d|key code|key-code map", title + " " + page), title)
                # A setting by its user's words.
                self.assertIsNone(re.search(r'"(?:[^"]* )?(?:wipe|controller backwards?|tc|tta|pfp)(?: [^"]*)?"', page),
                                  page)

    def test_no_page_names_a_part_by_the_tables_own_word_for_it(self):
        # A crumb that slides in is its page's crumb, a list's entry the
        # design it shows: "Tail" and "Stack item 1" are the tables' words.
        for help_id, page in sorted(self.pages.items()):
            with self.subTest(page=help_id):
                self.assertIsNone(re.search(r"(?i)[:.] (?:tail|stack item \d)\.", re.sub(r"<[^>]+>", "", page)),
                                  page)

    def test_a_shared_page_leads_with_the_widget_of_the_screen_reached_first(self):
        # (page, what its first sentence says in this order: where the first
        # widget a user reaches is and what it does there, then what it does
        # in another window where it does something else)
        for help_id, said in [
                ("w4860", ["On the centre panel of the main sewing screen", "opens the stitch-settings dialog",
                           "In the stitch-regulator window", "Function. A press opens the function-button card",
                           "In the embroidery window, on the design edit view"]),
                ("w0230", ["On the side bar", "opens the thread-tension screen"]),
                ("w0143", ["On the status bar", "opens the hoop screen"]),
                ("w5039", ["On the thread-tension screen", 'sets "thread tension"']),
                ("w4608", ["On the setup main menu", "opens the sewing settings panel"]),
                ("w0207", ["lays the help over the screen", "touch a part of the screen"]),
                # The dials of every screen, the clock's hour among them, and
                # the Cancel of many: what they share leads.
                ("w4744", ["On many screens, it shows a value and sets it."]),
                ("w0266", ["It is on many screens.", "What it does on each screen:"])]:
            with self.subTest(page=help_id):
                title, first = lead_of(self.pages[help_id])
                places = [first.find(s) for s in said]
                self.assertNotIn(-1, places, first)
                self.assertEqual(places, sorted(places), first)


if __name__ == "__main__":
    unittest.main()
