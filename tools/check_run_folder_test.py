#!/usr/bin/env python3
"""The run folder check's own test: each reader's names are found (a screen's
script action, a service card that starts its test, a source's literal and
its picture constant, a layer set the sources load, a stored help id, a catalogue entry, a script's
include, the class record of a stored object the run folder brings) and a missing one is reported where its reader looks; comments,
names built at run time and scripts written in the cell ask for nothing;
a gap is a note, and a gap no longer missing says its line can go."""
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_run_folder as check  # noqa: E402

HEAD = "widget\tparent\tclass\tplace\tstatus\thelp\tmodel\tsettings\tlook\tactions\tsource\n"


def row(widget, parent, model="-", settings="-", actions="-"):
    return f"{widget}\t{parent}\tpanel\t0,0 1x1\t-\t-\t{model}\t{settings}\t-\t{actions}\t-\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def archive(path, members):
    with zipfile.ZipFile(path, "w") as z:
        for name, text in members.items():
            z.writestr(name, text)


class RunFolderCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.run = os.path.join(self.root, "run")
        os.makedirs(self.run)

    def tearDown(self):
        self.tmp.cleanup()

    def missing(self, needs):
        run = check.RunFolder(self.run)
        return sorted(text for n in needs + check.included_needs(run, needs) for text in run.missing(n))

    def test_screens_ask_for_their_command_scripts_and_the_scripts_of_the_cards_that_start_tests(self):
        screens = os.path.join(self.root, "screens")
        write(os.path.join(screens, "service", "sub.tsv"), HEAD
              + row("card1", "subModeDeck", settings="card;tag=2", actions="show:set:startStop=1")
              + row("card2", "subModeDeck", settings="card;tag=1")
              + row("card3", "subModeDeck", settings="card;tag=0")
              + row("inner", "card3")
              + row("start", "inner", model="startStep")
              + row("other", "-", actions="click:command:servicescriptsstandard.zip|checkout.xml")
              + row("inline", "-", actions="click:command:<OBJECT><CCmdComposite/></OBJECT>"))
        needs = check.screen_needs(screens, ["Zero", "One", "Two"])
        self.assertEqual(sorted(n.name for n in needs), [("servicescriptsstandard.zip", "Two.xml"),
                                                         ("servicescriptsstandard.zip", "Zero.xml"),
                                                         ("servicescriptsstandard.zip", "checkout.xml")])
        archive(os.path.join(self.run, "servicescriptsstandard.zip"), {
            "Two.xml": '<Element TYPE="CCmdFromFile">\n<FileName>"servicescriptsstandard.zip|part.xml"</FileName>',
            "Zero.xml": "<OBJECT/>"})
        self.assertEqual(self.missing(needs), ["'checkout.xml' is not in servicescriptsstandard.zip",
                                               "'part.xml' is not in servicescriptsstandard.zip"])

    def test_sources_ask_for_their_literal_names_and_not_for_comments_or_built_names(self):
        src = os.path.join(self.root, "src")
        write(os.path.join(src, "a", "thing.h"), '// "x.zip|comment.xml"\n'
              'constexpr const char* kPicture = "face01";\n'
              'const char* s = "startupscripts.zip|run.xml";\n'
              'std::string t = mName + "scripts.zip|enter.xml";\n'
              '/* "htm://gone.htm" */ const char* p = "htm://w0001.htm";\n')
        write(os.path.join(src, "a", "thing.cpp"), 'auto* b = getByName(kPicture); getByName("face02");\n')
        write(os.path.join(src, "a", "thing_test.cpp"), '"test.zip|no.xml"\n')
        write(os.path.join(src, "b", "layers.cpp"), 'return "EBY_LAYER_SET_STANDARD"; return "EBY_LAYER_SET_LOOPING";\n'
              '// "EBY_LAYER_SET_OLD"\nreturn "EBY_LAYER_SET_CUTWORK";\n')
        needs = check.source_needs(src)
        self.assertEqual(sorted((n.kind, n.name) for n in needs),
                         [("help", "w0001.htm"), ("picture", "face01"), ("picture", "face02"),
                          ("script", ("startupscripts.zip", "run.xml")), ("stored", "EBY_LAYER_SET_CUTWORK"),
                          ("stored", "EBY_LAYER_SET_LOOPING"), ("stored", "EBY_LAYER_SET_STANDARD")])
        archive(os.path.join(self.run, "ui_graphics.zip"), {"face01.png": "p"})
        archive(os.path.join(self.run, "ui_skin_1.zip"), {"face02.png": "p"})
        archive(os.path.join(self.run, "ui_language_english.zip"), {})
        write(os.path.join(self.run, "Zel_1.xml"), "<ImportFileName>EBY_LAYER_SET_STANDARD</ImportFileName>"
              "<ImportFileName>EBY_LAYER_SET_LOOPING</ImportFileName>")
        write(os.path.join(self.run, "EBY_LAYER_SET_STANDARD1.xml"), "<root/>")
        write(os.path.join(self.run, "EBY_LAYER_SET_CUTWORK1.xml"), "<root/>")
        self.assertEqual(self.missing(needs), ["'run.xml' is not in startupscripts.zip",
                                               "class 'EBY_LAYER_SET_CUTWORK' is not in the class catalogue",
                                               "help page 'w0001.htm' is not in ui_language_english.zip",
                                               "stored object 'EBY_LAYER_SET_LOOPING1.xml' is missing"])

    def test_stored_objects_ask_for_their_help_pages_and_catalogue_entries(self):
        def folder(name, entries):
            return "".join(f'<Element v="CatalogFolder"><Name>{n}</Name><FolderId>{i} </FolderId></Element>'
                           for n, i in entries) if name == "f" else "".join(
                f'<Element v="CatalogEntry"><Name>{n}</Name><Properties><Content>{p}</Content></Properties></Element>'
                for n, p in entries)

        def stored(klass, number, body):
            write(os.path.join(self.run, f"{klass}{number}.xml"),
                  f"<root><{klass}><FolderEntries>{body}</FolderEntries></{klass}></root>")

        stored("INTERN_EBY_DESIGNS", 1, folder("f", [("INTERN_EBY_DESIGNS", 2)]))
        stored("INTERN_EBY_DESIGNS", 2, folder("f", [("Motifs", 3)]))
        stored("INTERN_EBY_DESIGNS", 3, folder("e", [("Rose.exp", ""), ("Lily.exp", "")]))
        stored("INTERN_SEW_STITCHES", 1, folder("f", [("Utility", 2)]))
        own = "<ID>45 </ID><Def>1 </Def><ID>201</ID><Def>Other</Def>"
        stored("INTERN_SEW_STITCHES", 2, folder("e", [("Tie", "<ID>45 </ID><Def>4 </Def>"), ("Own", own)]))
        write(os.path.join(self.run, "Hoop1.xml"), '<HelpText>"w4981"</HelpText>')
        write(os.path.join(self.run, "EBY_DATA", "INTERN_EBY_DESIGNS", "Motifs", "Rose.exp"), "")
        write(os.path.join(self.run, "Utility", "Tie"), "")
        archive(os.path.join(self.run, "ui_language_english.zip"), {})
        self.assertEqual(self.missing(check.catalogue_needs(self.run)), [
            "file 'EBY_DATA/INTERN_EBY_DESIGNS/Motifs/Lily.exp' is missing", "file 'Other/Own' is missing",
            "help page 'w4981.htm' is not in ui_language_english.zip"])

    def test_a_stored_object_the_run_folder_brings_asks_for_the_class_record_that_imports_it(self):
        write(os.path.join(self.run, "Zel_1.xml"), "<ImportFileName>MAC</ImportFileName>"
              "<ImportFileName>SWC_CSwcConfiguration</ImportFileName>")
        write(os.path.join(self.run, "MAC1.xml"), '<root>\n  <MAC ID="1" VERSION="0">')
        write(os.path.join(self.run, "SWC_CSwcConfiguration1.xml"), '<root><SWC::CSwcConfiguration ID="1 ">')
        write(os.path.join(self.run, "SewSolvaro1.xml"), '<root>\n<SewSolvaro ID="1 "  VERSION="0 ">')
        write(os.path.join(self.run, "HoopData21.xml"), '<root><HoopData ID="21">')
        # Named after no object of its own: the catalogue's own file, a list.
        write(os.path.join(self.run, "Other1.xml"), '<root><CLASS_CATALOG ID="1">')
        write(os.path.join(self.run, "List1.xml"), "<root><List>")
        self.assertEqual(self.missing(check.import_needs(self.run)),
                         ["no class record imports 'HoopData'", "no class record imports 'SewSolvaro'"])

    def test_a_gap_is_a_note_and_a_gap_filled_says_its_line_can_go(self):
        archive(os.path.join(self.run, "startupscripts.zip"), {"there.xml": ""})
        needs = [check.Need("script", ("startupscripts.zip", "gone.xml"), "a.h"),
                 check.Need("script", ("startupscripts.zip", "other.xml"), "b.h")]
        failures, notes = check.judged(check.RunFolder(self.run), needs, {
            "startupscripts.zip|gone.xml": "asked only when configured", "startupscripts.zip|there.xml": "old"})
        self.assertEqual(failures, ["b.h: 'other.xml' is not in startupscripts.zip"])
        self.assertEqual(notes, [
            "a.h: 'gone.xml' is not in startupscripts.zip (known gap: asked only when configured)",
            "startupscripts.zip|there.xml: listed as a gap but no longer missing; its line can go"])


if __name__ == "__main__":
    unittest.main()
