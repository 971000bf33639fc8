#!/usr/bin/env python3
"""Self-test of the screens: the committed screen tables pass, a fixture
layout's builder makes its calls in the style pattern's order and broken
screen tables are refused with their line; decks, lists, key rows, the
windows' trees and forms, and the inline looks of a window.
"""
import collections
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import screen_builders  # noqa: E402
import screen_looks  # noqa: E402
import tsvtable  # noqa: E402
from screen_fixtures import (  # noqa: E402
    ALIASES, HERE, LOOK_TABLES, MENU_ICONS, SCREEN_HEADER, SETUP_WINDOW, ScreenTableTest, TABLE, binding, look_row,
    menu_look, png_size, widget)


class Screens(ScreenTableTest):
    """The layout half: one builder per window, widgets created in table
    order, each added to its parent once its children are in, and broken
    tables refused with the table's line."""

    def test_popup_cards_and_freed_bitmaps(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                + widget("page", "deck", "panel", "0,0 800x480", settings="card", actions="hide:free:1")
                + widget("pop", "deck", "popup", "0,0 800x480", settings="card")
                + widget("tip", "pop", "panel", "10,10 50x50"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "auto* wPop = new UIF::CUIFPopupPanel(0, 0, 800, 480);", "wPop->addChild(wTip, true);",
                "wDeck->addCard(wPop);", "wPage->addHideCB(wPage->createFreeResourcesAction(1));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "panel", "0,0 9x9", actions="show:free:x"), "unknown binding 'free:x'")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_list_ranges_self_clicks_and_cleared_status(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", status="status", settings="unstatus")
                + widget("ok", "card", "action", "0,0 50x50", settings="selfclick=300", actions="click:close")
                + widget("list", "root", "list", "0,9 90x9", model="own", settings="range=3")
                + widget("screens", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("saved", "screens", "action", "0,0 9x9", settings="card;selfclick=600;leaving=screens")
                + widget("strip", "root", "panel", "0,0 800x61", settings="notouch"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wCard->addStatus(0x8000);\n    applyLook(wCard, styleFrame1);\n    wCard->clearStatus(0x8000);",
                "wStrip->setTakesTouches(false);",
                # Started with each show, stopped with each hide, after the
                # button's own actions are in.
                "wOk->addActionCB(binder.getBoundCloseAction());\n"
                "    wOk->addShowCB(wOk->startTimedAction(300, 0, wOk->createClickAction()));\n"
                "    wOk->addHideCB(wOk->createStopTimedAction());",
                "if (UIF::CUIFValueModel* range = wList->getValueModel()) range->setMax(range->getMin() + 3);",
                "wSaved->addShowCB(wSaved->startTimedAction(600, 0, "
                "new CActionClickUnlessLeaving(wSaved->createClickAction(), wScreens->getValueModel())));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (root + widget("a", "root", "panel", "0,0 9x9", settings="selfclick=300"), "not one of a panel"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="selfclick"), "no whole number"),
                (root + widget("a", "root", "panel", "0,0 9x9", settings="unstatus=1"), "takes no value"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="notouch"), "not one of a action"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="selfclick=9;leaving=root"),
                 "leaving='root' names no deck above"),
                (root + widget("d", "root", "deck", "0,0 9x9", model="own")
                 + widget("a", "root", "action", "0,0 9x9", settings="leaving=d"), "has no selfclick")]:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_widget_gets_its_calls_in_the_order_of_the_style_pattern(self):
        rows = (binding("done", "action") + binding("mode", "value")
                + widget("root", "-", "panel", "0,0 800x480", status="status")
                + widget("deck", "root", "deck", "0,0 800x480", model="mode", settings="range=1;select=1")
                + widget("card", "deck", "panel", "0,0 800x480", settings="tag=1")
                + widget("ok", "card", "action", "10,20 30x40", settings="noframe;repeat",
                         actions="click:done;click:close")
                + widget("tail", "root", "panel", "1,2 3x4", model="mode"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("UIF::CUIFWidget* buildFixture(IScreenBinder& binder);", header)
        self.assertIn("eDone = 0,", header)
        body = source[source.index("buildFixture(IScreenBinder& binder)\n{"):]
        body = body[:body.index("return wRoot;") + len("return wRoot;")]
        calls = [line.strip() for line in body.splitlines()[2:] if line.strip()]
        self.assertEqual(calls, [
            "auto* wRoot = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wRoot->addStatus(0x8000);",
            "applyLook(wRoot, styleFrame1);",
            "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(fixture::eMode));",
            "applyLook(wDeck, styleFrame1);",
            "wDeck->setSelectionMode(1);",
            "if (UIF::CUIFValueModel* range = wDeck->getValueModel()) range->setMax(range->getMin() + 1);",
            "auto* wCard = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wCard->setTagFromInt(1);",
            "applyLook(wCard, styleFrame1);",
            "auto* wOk = new UIF::CUIFActionButton(10, 20, 30, 40);",
            "applyLook(wOk, styleFrame1);",
            "wOk->addActionCB(binder.getBoundAction(fixture::eDone));",
            "wOk->addActionCB(binder.getBoundCloseAction());",
            "wOk->setRepeatMode(UIF::CUIFClickable::eRepeatAuto);",
            "wOk->clearFrameStyleFlag();",
            "wCard->addChild(wOk, true);",
            "wDeck->addCard(wCard);",
            "wRoot->addChild(wDeck, true);",
            # A value binding on a panel is still asked as a value model.
            "auto* wTail = new UIF::CUIFPanel(1, 2, 3, 4, binder.getBoundValueModel(fixture::eMode));",
            "applyLook(wTail, styleFrame1);",
            "wRoot->addChild(wTail, true);",
            # The index of the built widgets, in table order.
            'binder.onBuilt("root", wRoot);',
            'binder.onBuilt("deck", wDeck);',
            'binder.onBuilt("card", wCard);',
            'binder.onBuilt("ok", wOk);',
            'binder.onBuilt("tail", wTail);',
            "return wRoot;",
        ])

    def test_the_service_window_sets_help_look_deck_set_up_and_repeat_before_the_actions_and_the_tag(self):
        page = "\t".join(["page", "card", "action", "10,20 30x40", "-", "w0326", "-", "repeat", "styleFrame1",
                          "click:done", "test"]) + "\n"
        rows = (binding("mode", "value") + binding("done", "action")
                + widget("root", "-", "panel", "0,0 800x480", status="status")
                + widget("deck", "root", "deck", "0,0 800x480", status="status", model="mode",
                         settings="select=1;cardrange")
                + widget("card", "deck", "panel", "0,0 800x480", status="status", settings="card;tag=24",
                         actions="show:done")
                + page)
        result, (_, source) = self.run_on(rows, name="service")
        self.assertEqual(result.returncode, 0, result.stderr)
        body = source[source.index("buildService(IScreenBinder& binder)\n{"):]
        calls = [line.strip() for line in body[:body.index("return wRoot;")].splitlines()[2:] if line.strip()]

        def of(name):
            return [c for c in calls if re.match(rf"(auto\* )?w{name}\b|applyLook\(w{name},|if .*w{name}->", c)]
        self.assertEqual(of("Deck"), [
            "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(service::eMode));",
            "wDeck->addStatus(0x8000);",
            "applyLook(wDeck, styleFrame1);",
            "wDeck->setSelectionMode(1);",
            "if (UIF::CUIFValueModel* range = wDeck->getValueModel()) range->setMax(range->getMin() + 0);",
            "wDeck->addCard(wCard);"])
        self.assertEqual(of("Card"), [
            "auto* wCard = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wCard->addStatus(0x8000);",
            "applyLook(wCard, styleFrame1);",
            "wCard->addShowCB(binder.getBoundAction(service::eDone));",
            "wCard->setTagFromInt(24);",
            "wCard->addChild(wPage, true);"])
        self.assertEqual(of("Page"), [
            "auto* wPage = new UIF::CUIFActionButton(10, 20, 30, 40);",
            'wPage->setHelpId("w0326");',
            "applyLook(wPage, styleFrame1);",
            "wPage->setRepeatMode(UIF::CUIFClickable::eRepeatAuto);",
            "wPage->addActionCB(binder.getBoundAction(service::eDone));"])

    def test_a_look_named_by_its_key_is_applied_by_its_identifier(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("key", "root", "action", "0,0 10x10", look="BUTTONIDIALOGREGULAR+ICON_06_002_01#2")
                + widget("label", "root", "panel", "0,0 10x10", look='"X: "'))
        result, (_, source) = self.run_on(rows, tables=(TABLE, HERE / "tables" / "ui_looks_25.tsv"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("applyLook(wKey, BUTTONIDIALOGREGULAR_with_ICON_06_002_01_no2);", source)
        self.assertIn("applyLook(wLabel, look_X_x3a_x20);", source)

    def test_a_card_installs_pattern_type_icons_as_it_shows(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 380x480", look="-", actions="show:typeicon:31;show:typeicon:44"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("wCard->addShowCB(binder.getBoundPatternTypeIconAction(31));\n"
                      "    wCard->addShowCB(binder.getBoundPatternTypeIconAction(44));", source)

    def test_broken_tables_are_refused_with_their_line(self):
        root = widget("root", "-", "panel", "0,0 800x480")
        cases = [
            (root + widget("a", "root", "panel", "0,0 10x10", look="styleNoSuch"), "fixture.tsv:3: unknown look"),
            (root + widget("a", "root", "panel", "790,0 20x10"), "fixture.tsv:3: place"),
            (root + widget("a", "root", "panel", "0 0 10 10"), "fixture.tsv:3: place"),
            (root + widget("a", "root", "panel", "0,0 10x10", model="nothing"), "unknown binding 'nothing'"),
            (root + widget("a", "root", "action", "0,0 10x10", actions="click:nothing"), "unknown binding"),
            (root + widget("a", "nowhere", "panel", "0,0 10x10"), "parent 'nowhere'"),
            (root + widget("a", "root", "value", "0,0 10x10"), "needs its value model"),
            (root + widget("a", "root", "panel", "0,0 10x10", settings="step=1"), "not one of a panel"),
            (binding("m", "presentation") + root + widget("a", "root", "deck", "0,0 10x10", model="m"),
             "a deck takes a value model"),
            (root + widget("a", "root", "list", "0,0 10x10", model="own", settings="back=root"),
             "is no button"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_the_committed_screen_tables_pass(self):
        # The build reads every looks table.
        looks, faces, members = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        tables = sorted((HERE / "tables" / "ui_screens").glob("*.tsv"))
        tables += sorted(p for p in (HERE / "tables" / "ui_screens").iterdir() if p.is_dir())
        self.assertTrue(tables)
        for path in tables:
            with self.subTest(table=path.name):
                name, bindings, widgets = screen_builders.read_screen(str(path), looks, faces, members)
                self.assertIsNone(widgets[0]["parent"])

    def test_decks_lists_and_key_rows(self):
        rows = (binding("type", "value") + binding("done", "action")
                + widget("root", "-", "panel", "0,0 800x480", status="status")
                + widget("deck", "root", "deck", "0,0 800x480", model="type", settings="select=1;cardrange",
                         status="status")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card;tag=5", status="status")
                + widget("pages", "card", "deck", "0,85 800x280", model="own", settings="cardrange;back=prev",
                         status="status")
                + widget("page", "pages", "panel", "0,0 800x280", settings="card", status="status")
                + "\t".join(["row", "page", "keys", "-", "-", "-", "-", "row=1;column=7", "styleKeyboardKey",
                              "-", "test", "A &#8364;"]) + "\n"
                + widget("prev", "card", "action", "-5,-5 70x60", settings="repeat",
                         actions="show:fader:0,-64,0,1,500;click:addtext:space")
                + widget("list", "card", "list", "0,0 561x316", model="own",
                         settings="left=126;top=88;gap=30;rowgap=1;clonefirst")
                + widget("item", "list", "action", "0,0 85x140", settings="item")
                + widget("pos", "card", "panel", "0,0 68x32", model="position:list"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # The range of a deck right after it is made, from its cards.
                "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(fixture::eType));\n"
                "    wDeck->addStatus(0x8000);\n"
                "    if (UIF::CUIFValueModel* range = wDeck->getValueModel()) range->setMax(range->getMin() + 0);",
                "wCard->setTagFromInt(5);",
                # Keys of a row from its column at 85 + 70 c, 70 r.
                "auto* wRow_7 = new UIF::CUIFActionButton(575, 70, 70, 70);\n"
                "    applyLook(wRow_7, styleKeyboardKey, \"A\");\n    bindKey(binder, wRow_7, true);",
                "auto* wRow_8 = new UIF::CUIFActionButton(645, 70, 70, 70);",
                'applyLook(wRow_8, styleKeyboardKey, "&#8364;");',
                "wPage->addChild(wRow_8, true);",
                "auto* wPrev = new UIF::CUIFActionButton(-5, -5, 70, 60);",
                "wPrev->addShowCB(new UIF::CUIFFader(wPrev, 0, -64, 0, 1, 500, nullptr));",
                'wPrev->addActionCB(binder.getBoundTextAction(" "));',
                "wList->setLeftMargin(126);\n    wList->setTopMargin(88);\n    wList->setColumnGap(30);\n"
                "    wList->setRowGap(1);\n    wList->setTemplateMode(true);",
                "wList->addItem(wItem);",
                "new UIF::CUIFPanel(0, 0, 68, 32, wList->getPositionTextModel());",
                "wPages->setPreviousButton(wPrev);",
                'binder.onBuilt("row_8", wRow_8);']:
            with self.subTest(call=call):
                self.assertIn(call, source)

    def test_broken_layouts_are_refused_with_their_message_and_line(self):
        root = widget("root", "-", "panel", "0,0 800x480", status="status")
        deck = binding("type", "value") + root + widget("deck", "root", "deck", "0,0 800x480", model="type",
                                                        settings="select=1")

        def keys(labels, look="styleKeyboardKey", settings="row=0"):
            return "\t".join(["keys", "root", "keys", "-", "-", "-", "-", settings, look, "-", "test", labels]) + "\n"

        def help_row(ident):
            return root + "\t".join(["a", "root", "panel", "0,0 10x10", "-", ident, "-", "-", "styleFrame1", "-",
                                     "test"]) + "\n"

        cases = [
            (deck + widget("a", "deck", "panel", "0,0 10x10", settings="card;tag=3")
             + widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=3"),
             "fixture.tsv:6: two cards of tag 3"),
            (help_row("x0315"), "fixture.tsv:3: help id 'x0315' is neither"),
            (help_row("t98"), "fixture.tsv:3: help id 't98'"),
            (root + keys("A", look="styleFrame1"), "fixture.tsv:3: the look 'styleFrame1' of a key has no text"),
            (root + widget("a", "root", "panel", "0,0 10x10", settings="card"), "fixture.tsv:3: a card under a non-deck"),
            (root + widget("a", "root", "action", "0,0 10x10", settings="item"),
             "fixture.tsv:3: an item under a non-list"),
            (root + keys("A B C D E F G H I J"), "fixture.tsv:3: a key row holds at most nine keys"),
            (root + keys("A B", settings="row=0;column=8"), "fixture.tsv:3: a key row holds at most nine keys"),
            (root + keys("Q&"), "fixture.tsv:3: key 'Q&' is no member of styleKeyboardKey"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        # The forms the help pages use pass.
        for ident in ("w0315", "W4687", "t098"):
            with self.subTest(ident=ident):
                result, _ = self.run_on(help_row(ident))
                self.assertEqual(result.returncode, 0, result.stderr)


    # A frame of ten widgets: an outer deck whose tutorial card holds a help
    # panel with its history buttons, a screen deck whose card holds a list
    # with its scroll buttons, and two buttons that select late, one on a
    # deck made after it.
    LATE = (binding("outer", "value")
            + widget("root", "-", "panel", "0,0 800x480")
            + widget("deck", "root", "deck", "0,0 800x480", model="outer", settings="cardrange")
            + widget("tour", "deck", "panel", "0,0 800x480", settings="card")
            + widget("close", "tour", "action", "0,0 10x10", actions="click:late:select:deck+1;click:close")
            + widget("help", "tour", "html", "0,0 400x400", settings="back=back;forward=fwd")
            + widget("back", "tour", "action", "0,0 10x10")
            + widget("fwd", "tour", "action", "0,0 10x10")
            + widget("sew", "deck", "panel", "0,0 800x480", settings="card")
            + widget("go", "sew", "action", "0,0 10x10", actions="click:late:select:screens+2")
            + widget("list", "sew", "list", "0,0 400x400", model="own", settings="back=up")
            + widget("up", "sew", "action", "0,0 10x10")
            + widget("screens", "sew", "deck", "0,0 400x400", model="own", settings="cardrange")
            + widget("s0", "screens", "panel", "0,0 10x10", settings="card")
            + widget("s1", "screens", "panel", "0,0 10x10", settings="card")
            + widget("s2", "screens", "panel", "0,0 10x10", settings="card"))

    def test_late_bindings_follow_the_complete_tree_in_construction_order(self):
        result, (header, source) = self.run_on(self.LATE)
        self.assertEqual(result.returncode, 0, result.stderr)
        body = source[source.index("buildFixture(IScreenBinder& binder)\n{"):]
        calls = [line.strip() for line in body[:body.index("binder.onBuilt")].splitlines()[2:] if line.strip()]
        # The close button's own actions stay at its construction.
        at = calls.index("auto* wClose = new UIF::CUIFActionButton(0, 0, 10, 10);")
        self.assertEqual(calls[at + 2], "wClose->addActionCB(binder.getBoundCloseAction());")
        last_add = calls.index("wRoot->addChild(wDeck, true);")
        self.assertEqual(calls[last_add + 1:], [
            "wClose->addActionCB(selectValue(wDeck->getValueModel(), 1));",
            "wHelp->setHistoryBackButton(wBack);",
            "wHelp->setHistoryForwardButton(wFwd);",
            "wGo->addActionCB(selectValue(wScreens->getValueModel(), 2));",
            "wList->setScrollBackButton(wUp);",
        ])
        self.assertIn('"close selects deck+1",\n        "help history back back",\n'
                      '        "help history forward fwd",\n        "go selects screens+2",\n'
                      '        "list scroll back up",', header)
        self.assertIn("std::array<const char*, 5> kLateBindings", header)

    def test_broken_late_selections_are_refused(self):
        cases = [
            ("late:select:nowhere+0", "fixture.tsv:11: late selection of 'nowhere', no widget of the window"),
            ("late:select:list+0", "fixture.tsv:11: late selection of 'list', a list and no deck"),
            ("late:select:screens+3", "fixture.tsv:11: late selection of card 3 of 'screens', which has 3 cards"),
        ]
        for action, message in cases:
            with self.subTest(action=action):
                result, _ = self.run_on(self.LATE.replace("click:late:select:screens+2", "click:" + action))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        result, _ = self.run_on(self.LATE.replace("click:late:select:screens+2", "show:late:select:screens+2"))
        self.assertIn("a late selection is a click action", result.stderr)

    def test_a_window_folder_reads_its_frame_and_the_files_it_includes(self):
        folder = self.root / "split"
        folder.mkdir()
        include = "\t".join(["card0", "-", "include", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        (folder / "frame.tsv").write_text(SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
                                          + widget("deck", "root", "deck", "0,0 800x480", model="own",
                                                   settings="cardrange")
                                          + include + widget("tail", "root", "panel", "0,0 10x10"), encoding="utf-8")
        (folder / "card0.tsv").write_text(SCREEN_HEADER + widget("screen", "deck", "panel", "0,0 800x480",
                                                                 settings="card"), encoding="utf-8")
        looks, faces, members = screen_looks.read_looks([str(TABLE)])
        name, _, widgets = screen_builders.read_screen(str(folder), looks, faces, members)
        self.assertEqual(name, "split")
        self.assertEqual([w["name"] for w in widgets], ["root", "deck", "screen", "tail"])
        self.assertTrue(widgets[2]["where"].endswith("card0.tsv:2"))
        # A fault in an included file names that file; a file including
        # itself is refused.
        (folder / "card0.tsv").write_text(SCREEN_HEADER + widget("screen", "nowhere", "panel", "0,0 800x480"),
                                          encoding="utf-8")
        with self.assertRaisesRegex(screen_builders.ScreenError, r"card0\.tsv:2: parent 'nowhere'"):
            screen_builders.read_screen(str(folder), looks, faces, members)
        (folder / "card0.tsv").write_text(SCREEN_HEADER + include, encoding="utf-8")
        with self.assertRaisesRegex(screen_builders.ScreenError, "includes itself"):
            screen_builders.read_screen(str(folder), looks, faces, members)

    def test_a_repeated_include_names_each_copy_by_its_prefix(self):
        folder = self.root / "repeated"
        folder.mkdir()

        def include(parent, settings):
            return "\t".join(["bar", parent, "include", "-", "-", "-", "-", settings, "-", "-", "test"]) + "\n"
        (folder / "frame.tsv").write_text(
            SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
            + widget("screens", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
            + widget("one", "screens", "panel", "0,0 800x480", settings="card") + include("one", "prefix=one")
            + widget("two", "screens", "panel", "0,0 800x480", settings="card") + include("two", "prefix=two"),
            encoding="utf-8")
        (folder / "bar.tsv").write_text(
            SCREEN_HEADER + binding("level", "value")
            + widget("bar", "^", "panel", "0,0 80x480")
            + widget("deck", "bar", "deck", "0,0 80x80", model="level", settings="cardrange;back=up")
            + widget("card", "deck", "panel", "0,0 80x80", settings="card")
            + widget("up", "bar", "action", "0,0 9x9", actions="click:select:deck+0;click:late:select:screens+1")
            + widget("shown", "bar", "panel", "0,0 9x9", model="of:deck",
                     actions="show:exitfader:deck:1,80,0,11,500;hide:exitfader:deck"), encoding="utf-8")
        looks, faces, members = screen_looks.read_looks([str(TABLE)])
        _, bindings, widgets = screen_builders.read_screen(str(folder), looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        # Its bindings once; every widget of each copy its own, under its
        # include row's parent; names outside the file (the screen deck) kept.
        self.assertEqual(list(bindings), ["level"])
        self.assertEqual([w["name"] for w in widgets],
                         ["root", "screens", "one", "oneBar", "oneDeck", "oneCard", "oneUp", "oneShown",
                          "two", "twoBar", "twoDeck", "twoCard", "twoUp", "twoShown"])
        self.assertEqual(by_name["twoBar"]["parent"], "two")
        self.assertEqual(by_name["twoCard"]["parent"], "twoDeck")
        self.assertEqual(by_name["twoShown"]["model"], ("of", "twoDeck"))
        self.assertEqual(by_name["twoDeck"]["settings"]["back"], "twoUp")
        self.assertEqual(by_name["twoUp"]["actions"],
                         [("click", ("select", "twoDeck", 0)), ("click", ("lateselect", "screens", 1))])
        self.assertEqual(by_name["twoShown"]["actions"],
                         [("show", ("exitfader", "twoDeck", 1, 80, 0, 11, 500, 2)), ("hide", ("noexitfader", "twoDeck"))])
        # A placeholder parent needs the include row's parent; an include
        # takes no other setting; two copies of one prefix clash.
        for frame_include, message in [(include("-", "prefix=two"), r"parent \^ without a parent"),
                                       (include("two", "prefix=Two"), "takes prefix=<name> and <key>=<value>"),
                                       (include("two", "tag=1"), r"has no \{tag\} for tag= to fill"),
                                       (include("two", "prefix=one"), "'oneBar' is no name or given twice")]:
            with self.subTest(message=message):
                text = (folder / "frame.tsv").read_text(encoding="utf-8")
                (folder / "frame.tsv").write_text(text.replace(include("two", "prefix=two"), frame_include),
                                                  encoding="utf-8")
                with self.assertRaisesRegex(screen_builders.ScreenError, message):
                    screen_builders.read_screen(str(folder), looks, faces, members)
                (folder / "frame.tsv").write_text(text, encoding="utf-8")

    def test_an_include_fills_its_files_placeholders(self):
        folder = self.root / "placeholders"
        folder.mkdir()

        def include(parent, settings):
            return "\t".join(["bar", parent, "include", "-", "-", "-", "-", settings, "-", "-", "test"]) + "\n"
        frame = (SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
                 + widget("screens", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                 + widget("one", "screens", "panel", "0,0 800x480", settings="card") + include("one", "prefix=one")
                 + widget("two", "screens", "panel", "0,0 800x480", settings="card")
                 + include("two", "prefix=two;hoophelp=w4724;tag=7"))
        (folder / "frame.tsv").write_text(frame, encoding="utf-8")
        helped = "\t".join(["card", "bar", "panel", "0,0 10x10", "-", "{hoophelp}", "-", "tag={tag}", "styleFrame1",
                            "-", "test"]) + "\n"
        items = "\t".join(["item", "bar", "panel", "0,10i 10x10", "-", "{hoophelp}", "-", "items=2;tag={i}",
                           "styleFrame1", "-", "test"]) + "\n"
        (folder / "bar.tsv").write_text(SCREEN_HEADER + widget("bar", "^", "panel", "0,0 80x480") + helped + items,
                                        encoding="utf-8")
        looks, faces, members = screen_looks.read_looks([str(TABLE)])
        _, _, widgets = screen_builders.read_screen(str(folder), looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        # The copy given the values takes them; the other reads "-" (no help,
        # no setting), and {i} stays the items' own.
        self.assertEqual((by_name["twoCard"]["help"], by_name["twoCard"]["settings"]), ("w4724", {"tag": "7"}))
        self.assertEqual((by_name["oneCard"]["help"], by_name["oneCard"]["settings"]), ("-", {}))
        self.assertEqual([(by_name[f"twoItem_{i}"]["help"], by_name[f"twoItem_{i}"]["settings"]["tag"])
                          for i in range(2)], [("w4724", "0"), ("w4724", "1")])
        self.assertEqual(by_name["oneItem_1"]["help"], "-")
        for settings, message in [("prefix=two;i=3", r"\{i\} belongs to items="),
                                  ("prefix=two;hoophelp", "not 'hoophelp'"),
                                  ("prefix=two;hoophelp=w1;hoophelp=w2", "not 'hoophelp=w2'"),
                                  ("prefix=two;colour=red", r"has no \{colour\} for colour= to fill")]:
            with self.subTest(settings=settings):
                (folder / "frame.tsv").write_text(frame.replace("prefix=two;hoophelp=w4724;tag=7", settings),
                                                  encoding="utf-8")
                with self.assertRaisesRegex(screen_builders.ScreenError, r"frame\.tsv:7: .*" + message):
                    screen_builders.read_screen(str(folder), looks, faces, members)

    def test_a_clipped_widget_may_reach_past_the_screen(self):
        rows = widget("root", "-", "panel", "0,0 800x480") + widget("low", "root", "panel", "0,400 10x100", settings="{}")
        result, _ = self.run_on(rows.format("-"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("leaves the 800 x 480 screen", result.stderr)
        result, (_, source) = self.run_on(rows.format("clipped"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("new UIF::CUIFPanel(0, 400, 10, 100)", source)

    def test_a_scroller_holds_its_content_inside_its_viewport(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("holder", "root", "panel", "530,70 173x391")
                + widget("scroller", "holder", "scroller", "0,0 173x391")
                + widget("content", "scroller", "panel", "0,0 173x391"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in ["auto* wScroller = new UIF::CUIFScrollablePanel(0, 0, 173, 391);",
                     "wHolder->addChild(wScroller, true);", "wScroller->addChild(wContent, true);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        self.assertIn('#include "ui/uif/cuifscrollablepanel.h"', header + source)

    def test_a_grid_lays_out_its_items_by_weight_and_a_button_takes_an_enabled_model(self):
        rows = (binding("ready", "presentation") + binding("level", "value")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("grid", "root", "grid", "0,0 80x480", settings="columns=1;cells=77x0;margins=3,0,3,3")
                + widget("a", "grid", "action", "0,313 70x35", settings="weight=0.8;enabled=ready")
                # A grid's item may sit outside the screen: the grid places it.
                + widget("b", "grid", "value", "4,492 77x59", model="level"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in ["auto* wGrid = new UIF::CUIFGridPanel(0, 0, 80, 480);\n    applyLook(wGrid, styleFrame1);\n"
                     "    wGrid->setColumns(1);\n    wGrid->setCellSize(77, 0);\n    wGrid->setMargins(3, 0, 3, 3);",
                     "wA->setTag(0.8F);\n    wA->setEnabledModel(binder.getBoundModel(fixture::eReady));",
                     "wGrid->addChild(wA, true);", "new UIF::CUIFValueButton(4, 492, 77, 59,"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("level", "value") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("g", "root", "grid", "0,0 80x480", settings="cells=77"), "cells '77' is not width x height"),
                (widget("g", "root", "grid", "0,0 80x480", settings="margins=3,0"), "is not left,right,top,bottom"),
                (widget("g", "root", "panel", "0,0 80x80", settings="columns=1"), "is not one of a panel"),
                (widget("g", "root", "panel", "4,492 77x59"), "leaves the 800 x 480 screen")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_an_exit_fader_without_a_slide_clears_the_registration(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:exitfader:deck:1,350,0,1,400;hide:exitfader:deck"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>(wDeck->getValueModel()))\n"
                      "        wCard->addHideCB(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader(exitModel, "
                      "nullptr));", source)
        result, _ = self.run_on(widget("root", "-", "panel", "0,0 800x480", actions="hide:exitfader:root"))
        self.assertIn("names no deck above", result.stderr)

    def test_gesture_callbacks_and_the_capture_mode_of_faders(self):
        rows = (binding("pinch", "gesture") + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:fader:0,96,0,1,500,1;show:exitfader:deck:1,96,0,1,500,1;"
                                 "hide:fader:0,-64,0,1,500,2")
                + widget("view", "card", "action", "0,0 400x480", actions="gesture:pinch"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wView->addGestureCB(binder.getBoundGestureAction(fixture::ePinch));",
                "wCard->addShowCB(new UIF::CUIFFader(wCard, 0, 96, 0, 1, 500, nullptr, 1));",
                "exitModel, new UIF::CUIFFader(wCard, 1, 96, 0, 1, 500, nullptr, 1)));",
                # Mode 2 is the fader's own default.
                "wCard->addHideCB(new UIF::CUIFFader(wCard, 0, -64, 0, 1, 500, nullptr));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("pinch", "gesture") + binding("act", "action") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", actions="gesture:act"), "takes a gesture binding"),
                (widget("a", "root", "action", "0,0 9x9", model="pinch"), "is a gesture binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:pinch"), "unknown binding"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:fader:0,1,0,1,500,12"), "unknown binding")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_knob_pop_of_a_widget_that_pushes_it_pops_that_push(self):
        rows = (binding("knob", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("a", "root", "panel", "0,0 9x9",
                         actions="show:push:1:knob;hide:pop:1;show:push:2:knob;hide:pop:2")
                + widget("b", "root", "panel", "0,0 9x9", actions="hide:pop:1"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("auto* wAPush1 = binder.getBoundEncoderPush(1, fixture::eKnob);\n"
                      "    auto* wAPush2 = binder.getBoundEncoderPush(2, fixture::eKnob);\n"
                      "    wA->addShowCB(wAPush1);\n    wA->addHideCB(binder.getBoundEncoderPopOf(1, wAPush1));\n"
                      "    wA->addShowCB(wAPush2);\n    wA->addHideCB(binder.getBoundEncoderPopOf(2, wAPush2));", source)
        # Every hide pop of a pushing widget is paired; another's stays plain.
        self.assertNotIn("wA->addHideCB(binder.getBoundEncoderPop(", source)
        self.assertIn("wB->addHideCB(binder.getBoundEncoderPop(1));", source)

    def test_a_repeated_tag_needs_its_mark(self):
        deck = (binding("mode", "value") + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="mode", settings="select=2")
                + widget("a", "deck", "panel", "0,0 10x10", settings="card;tag=6"))
        cases = [
            (widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=6"), "fixture.tsv:6: two cards of tag 6"),
            (widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=7;retag"),
             "fixture.tsv:6: retag on a card whose tag 7 no earlier card has"),
            (widget("b", "root", "panel", "0,0 10x10", settings="retag"), "retag on a widget that is no card"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(deck + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        result, (_, source) = self.run_on(deck + widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=6;retag"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("wDeck->setSelectionMode(2);", source)
        self.assertIn("wB->setTagFromInt(6);", source)
        self.assertIn("wDeck->addCard(wB);", source)

    def test_auto_advance_action_lists_and_item_rows(self):
        rows = (binding("scroll", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("spin", "root", "deck", "0,0 80x80", model="own", settings="advance=2")
                + widget("once", "root", "deck", "0,0 80x80", model="own", settings="advancenowrap=3")
                + widget("card", "root", "panel", "0,0 800x480", settings="id=322", actions=(
                    'show:send:CMsgUICInput=<Text>"Manual"</Text>;show:command:<CCmdReset/>;show:save:259,322;'
                    "show:push:1:scroll;show:push:2:scroll;hide:pop:1;hide:pop:2;hide:restore;"
                    "show:select:spin+1"))
                + widget("list", "root", "list", "0,0 784x400", model="own", settings="scroll=6")
                + widget("row", "list", "action", "0,64i 784x64", settings="item;items=6;tag={i}")
                + widget("col", "list", "action", "10+20i,-5 20x20", settings="item;items=2"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wSpin->setAutoAdvance(2);", "wOnce->setAutoAdvanceNoWrap(3);",
                "new UIF::CUIFPanel(0, 0, 800, 480, std::uint16_t { 322 });",
                # Several actions of one event, in table order.
                'wCard->addShowCB(new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\\"Manual\\"</Text>"));\n'
                '    wCard->addShowCB(new UICUtil::CUIActionExecuteCmd("<CCmdReset/>", false));\n'
                "    wCard->addShowCB(binder.getBoundSaveAction(259, 322));\n"
                "    wCard->addShowCB(wCardPush1);\n"
                "    wCard->addShowCB(wCardPush2);\n"
                "    wCard->addHideCB(binder.getBoundEncoderPopOf(1, wCardPush1));\n"
                "    wCard->addHideCB(binder.getBoundEncoderPopOf(2, wCardPush2));\n"
                "    wCard->addHideCB(binder.getBoundRestoreAction());\n"
                "    wCard->addShowCB(selectValue(wSpin->getValueModel(), 1));",
                # Item rows by their formula, each its own widget.
                "auto* wRow_0 = new UIF::CUIFActionButton(0, 0, 784, 64);",
                "auto* wRow_5 = new UIF::CUIFActionButton(0, 320, 784, 64);\n"
                "    wRow_5->setTagFromInt(5);",
                "wList->addItem(wRow_5);", 'binder.onBuilt("row_5", wRow_5);',
                "auto* wCol_1 = new UIF::CUIFActionButton(30, -5, 20, 20);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        self.assertNotIn("wRow_6", source)
        root = widget("root", "-", "panel", "0,0 800x480") + widget("list", "root", "list", "0,0 784x400", model="own")
        for rows, message in [
                (widget("row", "list", "action", "0,64i 784x64", settings="item;items=8"), "place '0,448 784x64'"),
                (widget("row", "list", "action", "0,64j 784x64", settings="item;items=2"), "coordinate '64j'"),
                (widget("row", "list", "action", "0,0 784x64", settings="item;items=0"), "items=0"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:push:1:nothing"), "pushes no action binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:command:"), "runs no command")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_fader_decks_pointer_callbacks_fixed_values_and_clickable_settings(self):
        rows = (binding("pick", "position") + binding("zoom", "value") + binding("type", "value")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange;toggle=0")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:exitfader:deck:1,200,0,1,400;show:set:zoom=0.8;hide:set:param:81=0")
                + widget("stage", "card", "action", "0,0 400x480", settings="style=0x20A0;press=2;option=1;enabled=type",
                         actions="touchdown:pick;touchup:pick;touchmove:pick;show:clickself;click:set:deck=0")
                + widget("list", "card", "list", "0,0 62x344", model="own", settings="style=16384;option=2"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "auto* wDeckModel = new UIF::CUIFFader::CModel();\n"
                "    wDeckModel->setExitValue(0.0F);\n"
                "    auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, wDeckModel);",
                "if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>(wDeck->getValueModel()))\n"
                "        wCard->addShowCB(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader(exitModel, "
                "new UIF::CUIFFader(wCard, 1, 200, 0, 1, 400, nullptr)));",
                "wCard->addShowCB(new UIF::CUIFActionSelectValue(binder.getBoundValueModel(fixture::eZoom), 0.8F));",
                "wCard->addHideCB(new UIF::CUIFActionSelectValue(binder.getBoundParamAdapter(81), 0.0F));",
                "wStage->addPointerDownCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addPointerUpCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addPointerMoveCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addShowCB(wStage->createClickAction());",
                "wStage->addActionCB(new UIF::CUIFActionSelectValue(wDeck->getValueModel(), 0.0F));",
                # A clickable keeps its fire-on-press bit, a list takes the word.
                "wStage->setStyle(static_cast<std::uint16_t>(0x20A0 | "
                "(wStage->getStyle() & UIF::CUIFClickable::kStyleFireOnPress)));", "wStage->setRepeatMode(2);", "wStage->setOptionFlags(1, true);",
                "wStage->setEnabledModel(binder.getBoundValueModel(fixture::eType));",
                "wList->setStyle(0x4000);", "wList->setOption(2, true);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("pick", "position") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", actions="touchdown:nothing"), "takes a position binding"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:clickself"), "no click of its own"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:set:nothing=1"), "sets no parameter"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:exitfader:root:1,0,0,1,400"), "names no deck"),
                (widget("a", "root", "panel", "0,0 9x9", model="pick"), "is a position binding"),
                (widget("a", "root", "action", "0,0 9x9", settings="style=0x10000"), "no 16-bit word"),
                (widget("a", "root", "panel", "0,0 9x9", settings="press=1"), "not one of a panel"),
                (widget("a", "root", "deck", "0,0 9x9", model="own", settings="toggle=0"), "needs the deck's fader"),
                (widget("a", "root", "panel", "0,0 9x9", settings="toggle=0"), "not one of a panel")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_click_of_a_clickable_above(self):
        # A row's button fires the row's click first (the list's item action),
        # then its own next action.
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="own")
                + widget("list", "root", "list", "0,0 400x200", model="own", settings="option=4;scroll=5")
                + widget("row", "list", "action", "0,0 400x66", settings="item")
                + widget("switch", "row", "action", "340,3 60x60", actions="click:clickof:row;click:select:deck+1"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("    wSwitch->addActionCB(wRow->createClickAction());\n"
                      "    wSwitch->addActionCB(selectValue(wDeck->getValueModel(), 1));", source)
        root = widget("root", "-", "panel", "0,0 800x480") + widget("plain", "root", "panel", "0,0 9x9")
        for actions, message in [("click:clickof:plain", "names no clickable above"),
                                 ("click:clickof:later", "names no clickable above")]:
            with self.subTest(actions=actions):
                result, _ = self.run_on(root + widget("a", "root", "action", "0,0 9x9", actions=actions)
                                        + widget("later", "root", "action", "0,0 9x9"))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def write_window(self, files):
        folder = self.root / "win"
        folder.mkdir(exist_ok=True)
        for name, text in files.items():
            (folder / name).write_text(text if name.endswith(".views") else SCREEN_HEADER + text, encoding="utf-8")
        return folder

    VIEW_HEADER = "view\tsnapshot\tlineColour\thighlightColour\tmappingMode\tscale\tzoom\tgridColour\tbalanced\n"

    def run_window(self, files, views=None):
        folder = self.write_window(files)
        if views is not None:
            (folder / "views.tsv").write_text(views, encoding="utf-8")
        out = [str(self.root / "s.h"), str(self.root / "s.cpp")]
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", str(TABLE), "--",
                                 str(folder), *out], capture_output=True, text=True)
        source = pathlib.Path(out[1]).read_text(encoding="utf-8") if result.returncode == 0 else ""
        # The window's parts beside the source.
        self.parts = [pathlib.Path(str(self.root / f"s_win{i}.cpp")) for i in range(1, screen_builders.SHARDS + 1)]
        self.parts = [p.read_text(encoding="utf-8") if p.exists() else None for p in self.parts]
        return result, source

    def test_the_prologue_makes_the_root_then_the_shared_models_then_the_views(self):
        frame = (binding("open", "value").replace("\tvalue\t-\t", "\tvalue\tshared\t")
                 + binding("twin", "value").replace("\tvalue\t-\t", "\tvalue\tshared;disabled\t")
                 + binding("plain", "value")
                 + widget("root", "-", "panel", "0,0 800x480", status="status")
                 + "\t".join(["views", "-", "views", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
                 + widget("deck", "root", "deck", "0,0 800x480", model="plain", settings="cardrange")
                 + widget("card", "deck", "panel", "0,0 800x480", settings="card;view=Plain"))
        views = (self.VIEW_HEADER
                 + "Plain\tcombination\t240 240 240\t20 20 255 50\t5\t54/9000\t-\t-\t1\n"
                 + "Edit\tnone\t0 0 0 200\t-\t-\t-\t0.8\t255 255 255 220\t0\n")
        result, source = self.run_window({"frame.tsv": frame}, views)
        self.assertEqual(result.returncode, 0, result.stderr)
        body = source[source.index("buildWin(IScreenBinder& binder)\n{"):]
        calls = [line.strip() for line in body.splitlines()[2:] if line.strip()]
        self.assertEqual(calls[:10], [
            "auto* wRoot = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wRoot->addStatus(0x8000);",
            "applyLook(wRoot, styleFrame1);",
            "auto* sOpen = new UIF::CUIFDefaultValueModel();",
            "binder.onSharedModel(win::eOpen, sOpen);",
            "auto* sTwin = new UIF::CUIFDefaultValueModel();",
            "sTwin->setEnabled(false);",
            "binder.onSharedModel(win::eTwin, sTwin);",
            "buildWinViews(binder);",
            "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(win::ePlain));",
        ])
        self.assertIn('wCard->setName("Plain");', source)
        # Each set cell once, in column order; a dash leaves the member.
        views_body = source[source.index("void buildWinViews(IScreenBinder& binder)\n{"):]
        views_body = views_body[:views_body.index("\n}\n")]
        self.assertEqual([line.strip() for line in views_body.splitlines()[4:]], [
            'v = UICSew::CUICSewStitchView::getOrCreateView("Plain");',
            "v->snapshot = source;",
            "v->lineColour = UICSew::rgb(240, 240, 240);",
            "v->highlightColour = UICSew::rgb(20, 20, 255, 50);",
            "v->mappingMode = 5;",
            "v->mapping.setScale(54, 9000);",
            "v->balanced = true;",
            'v = UICSew::CUICSewStitchView::getOrCreateView("Edit");',
            "v->snapshot = nullptr;",
            "v->lineColour = UICSew::rgb(0, 0, 0, 200);",
            "v->mapping.setZoom(0.8F);",
            "v->gridColour = UICSew::rgb(255, 255, 255, 220);",
            "v->balanced = false;",
        ])

    def test_broken_view_tables_and_prologues_are_refused(self):
        views_row = "\t".join(["views", "-", "views", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        root = widget("root", "-", "panel", "0,0 800x480")
        good = self.VIEW_HEADER + "Plain\tcombination\t1 2 3\t-\t0\t-\t-\t-\t-\n"
        cases = [
            (root + views_row, "view\tsnapshot\tzoomFactor\n", "views.tsv:1: unknown view column 'zoomFactor'"),
            (root + views_row, "snapshot\tview\n", "starts with its view column"),
            (root + views_row, good + "Plain\tnone\t-\t-\t-\t-\t-\t-\t-\n", "views.tsv:3: view 'Plain' is given twice"),
            (root + views_row, self.VIEW_HEADER + "A\tpreview\t-\t-\t-\t-\t-\t-\t-\n", "snapshot 'preview' is no"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t1 2 300\t-\t-\t-\t-\t-\t-\n", "lineColour '1 2 300'"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t-\t-\t-\t54/0\t-\t-\t-\n", "scale '54/0'"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t-\t-\t-\t-\t-\t-\tset\n", "balanced 'set'"),
            (root + views_row + widget("a", "root", "panel", "0,0 10x10", settings="view=Nothing"), good,
             "frame.tsv:4: view 'Nothing' is none of the window's view table"),
            (root + widget("a", "root", "panel", "0,0 10x10") + views_row, good, "their row follows the root"),
            (binding("m", "action").replace("\taction\t-\t", "\taction\tshared\t") + root, good,
             "a shared model is a value binding"),
            (binding("m", "value").replace("\tvalue\t-\t", "\tvalue\tdisabled\t") + root, good,
             "takes shared or shared;disabled"),
        ]
        for frame, views, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_window({"frame.tsv": frame}, views)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_each_file_of_a_window_gets_its_builder_function(self):
        include = lambda name: "\t".join([name, "-", "include", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        frame = (widget("root", "-", "panel", "0,0 800x480")
                 + widget("deck", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                 + include("one") + include("two")
                 + widget("tail", "root", "action", "0,0 10x10", actions="click:late:select:inner+1"))
        one = (widget("first", "deck", "panel", "0,0 800x480", settings="card")
               + widget("inner", "first", "deck", "0,0 10x10", model="own", settings="cardrange")
               + include("leaf")
               + widget("after", "first", "panel", "0,0 10x10"))
        leaf = widget("l0", "inner", "panel", "0,0 10x10", settings="card") + widget(
            "l1", "inner", "panel", "0,0 10x10", settings="card")
        two = widget("second", "deck", "panel", "0,0 800x480", settings="card")
        result, main = self.run_window({"frame.tsv": frame, "one.tsv": one, "leaf.tsv": leaf, "two.tsv": two})
        self.assertEqual(result.returncode, 0, result.stderr)
        # The public builder asks the frame's function; the functions are
        # spread over the window's parts, each of which declares them all.
        self.assertIn("UIF::CUIFWidget* buildWin(IScreenBinder& binder)\n{\n    return win::buildWinFrame(binder);\n}",
                      main)
        self.assertNotIn("buildWinOne(IScreenBinder& binder, SWinTree& t)\n{", main)
        self.assertTrue(all(part is not None and "void buildWinLeaf(IScreenBinder& binder, SWinTree& t);" in part
                            for part in self.parts))
        source = "".join(self.parts)
        for name in ("buildWinOne", "buildWinTwo", "buildWinLeaf", "buildWinFrame"):
            self.assertEqual(source.count(f"{name}(IScreenBinder& binder"), screen_builders.SHARDS + 1, name)

        def body(signature):
            text = source[source.index(signature + "\n{"):]
            return [line.strip() for line in text[:text.index("\n}\n")].splitlines()[2:] if line.strip()]

        tree = source[source.index("struct SWinTree {"):]
        self.assertEqual(tree[:tree.index("};")].splitlines()[1:],
                         ["    UIF::CUIFCardDeck* wDeck = nullptr;", "    UIF::CUIFCardDeck* wInner = nullptr;"])
        self.assertEqual(body("void buildWinOne(IScreenBinder& binder, SWinTree& t)"), [
            "auto* wFirst = new UIF::CUIFPanel(0, 0, 800, 480);",
            "applyLook(wFirst, styleFrame1);",
            "auto* wInnerModel = new UIF::CUIFDefaultValueModel();",
            "auto* wInner = new UIF::CUIFCardDeck(0, 0, 10, 10, wInnerModel);",
            "t.wInner = wInner;",
            "if (UIF::CUIFValueModel* range = wInner->getValueModel()) range->setMax(range->getMin() + 1);",
            "applyLook(wInner, styleFrame1);",
            "buildWinLeaf(binder, t);",
            "wFirst->addChild(wInner, true);",
            "auto* wAfter = new UIF::CUIFPanel(0, 0, 10, 10);",
            "applyLook(wAfter, styleFrame1);",
            "wFirst->addChild(wAfter, true);",
            "t.wDeck->addCard(wFirst);",
            'binder.onBuilt("first", wFirst);',
            'binder.onBuilt("inner", wInner);',
            'binder.onBuilt("after", wAfter);',
        ])
        # The deck of the includer gets its cards through the tree.
        leaf_calls = body("void buildWinLeaf(IScreenBinder& binder, SWinTree& t)")
        self.assertEqual([c for c in leaf_calls if "addCard" in c],
                         ["t.wInner->addCard(wL0);", "t.wInner->addCard(wL1);"])
        frame_calls = body("UIF::CUIFWidget* buildWinFrame(IScreenBinder& binder)")
        self.assertEqual(frame_calls[0], "SWinTree t;")
        at = frame_calls.index("buildWinOne(binder, t);")
        self.assertEqual(frame_calls[at + 1], "buildWinTwo(binder, t);")
        self.assertIn("wTail->addActionCB(selectValue(t.wInner->getValueModel(), 1));", frame_calls)
        self.assertEqual(frame_calls[-1], "return wRoot;")
        # A window of one file has empty parts.
        self.run_window({"frame.tsv": widget("root", "-", "panel", "0,0 800x480")})
        self.assertTrue(all(part is not None and "buildWin" not in part for part in self.parts))
        # A later row may not hang under a file that has ended.
        result, _ = self.run_window({"frame.tsv": frame + widget("late", "first", "panel", "0,0 10x10")})
        self.assertIn("frame.tsv:7: parent 'first' belongs to an included file whose rows have ended", result.stderr)

    def test_the_navigation_rows_hold_for_every_built_screen(self):
        folder = HERE / "tables" / "ui_screens" / "sewing"
        looks, faces, members = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        _, _, widgets = screen_builders.read_screen(str(folder), looks, faces, members)
        rows = tsvtable.read_tsv(str(folder / "navigation.tsv"), ["screen", "kind", "target", "count", "source"])
        self.assertEqual(sum(int(r["count"]) for _, r in rows if r["kind"] == "items"), 141)
        # Each status screen has the close buttons its own screen builds (one
        # on the bobbin screen), not the twelve of the navigation summary.
        self.assertEqual(sum(int(r["count"]) for _, r in rows if r["kind"] == "close" and r["screen"] != "overlay"), 11)
        checked = []
        for screen in sorted({r["screen"] for _, r in rows}):
            mine = screen_widgets(widgets, screen)
            wanted = {}
            for _, r in rows:
                if r["screen"] == screen:
                    wanted.setdefault((r["kind"], r["target"]), []).append(int(r["count"]))
            for (kind, target), counts in wanted.items():
                # A kind's rows hold once the screen makes a widget of it.
                if not any(of_kind(w, kind) for w in mine):
                    continue
                checked.append((screen, kind))
                with self.subTest(screen=screen, kind=kind):
                    found = navigation_counts(mine, widgets, kind, target)
                    if kind == "items":
                        # The rows count buttons by kind of pattern; the
                        # lists that hold them are cut otherwise.
                        found, counts = [sum(found)], [sum(counts)]
                    self.assertEqual(found, counts, f"{kind} {target}")
        self.assertIn(("overlay", "history"), checked)
        self.assertIn(("overlay", "close"), checked)
        self.assertIn(("card13", "close"), checked)


class EmbroideryTree(unittest.TestCase):
    """Facts of the whole embroidery tree as its tables make it: the
    navigation rows (each selection, each button that selects nothing and
    each list's and help panel's stepping buttons, as often as the rows
    count them, and no deferred selection or registration left out), its
    literal help ids and the embroidery looks it leaves unused."""

    FOLDER = HERE / "tables" / "ui_screens" / "embroidery"

    @classmethod
    def setUpClass(cls):
        looks, faces, members = screen_looks.read_looks(
            [str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        _, _, cls.widgets = screen_builders.read_screen(str(cls.FOLDER), looks, faces, members)
        cls.rows = tsvtable.read_tsv(str(cls.FOLDER / "navigation.tsv"),
                                     ["screen", "kind", "place", "look", "help", "target", "count", "source"])

    @staticmethod
    def own_file(w):
        return pathlib.Path(w["unit"][-1][0][-1]).stem

    @staticmethod
    def place(w):
        x, y, width, height = w["place"]
        return f"{x},{y} {width}x{height}"

    @staticmethod
    def selections(w):
        return [f"{t[1]}+{t[2]}" for _, t in w["actions"] if t[0] in ("select", "lateselect")]

    def test_every_row_holds_as_often_as_it_counts(self):
        by_name = {w["name"]: w for w in self.widgets}
        for line, r in self.rows:
            with self.subTest(line=line, source=r["source"]):
                buttons = [w for w in self.widgets if w["class"] != "deck" and self.own_file(w) == r["screen"]
                           and self.place(w) == r["place"] and w["look"] == r["look"] and w["help"] == r["help"]]
                if r["kind"] == "select":
                    found = [w for w in buttons if self.selections(w)[-1:] == [r["target"]]]
                elif r["kind"] == "none":
                    found = [w for w in buttons if not self.selections(w)]
                else:
                    self.assertIn(r["kind"], ("back", "forward"))
                    stepped = [w for w in self.widgets if w["class"] in ("list", "html") and r["kind"] in w["settings"]
                               and f"{w['class']}@{self.place(w)}" == r["target"]]
                    names = {w["settings"][r["kind"]] for w in stepped}
                    found = [w for w in buttons if w["name"] in names]
                    self.assertTrue(all(n in by_name for n in names))
                self.assertEqual(len(found), int(r["count"]))

    def test_the_rows_leave_out_no_deferred_selection_or_registration(self):
        listed = {(r["screen"], r["place"], r["look"], r["help"], r["target"]) for _, r in self.rows}
        # The status bar's buttons are the bar's own; its rows live with it.
        for w in self.widgets:
            late = [f"{t[1]}+{t[2]}" for _, t in w["actions"] if t[0] == "lateselect"]
            if late and self.own_file(w) != "statusbar":
                self.assertTrue((self.own_file(w), self.place(w), w["look"], w["help"], late[-1]) in listed, w["name"])
        by_name = {w["name"]: w for w in self.widgets}
        registered = 0
        for w in self.widgets:
            for key in ("back", "forward"):
                if w["class"] in ("list", "html") and key in w["settings"]:
                    registered += 1
                    b = by_name[w["settings"][key]]
                    row = (self.own_file(b), self.place(b), b["look"], b["help"], f"{w['class']}@{self.place(w)}")
                    self.assertTrue(row in listed, b["name"])
        # Ten lists and four help panels, each with both buttons.
        self.assertEqual(registered, 28)


    def test_the_literal_help_ids_are_the_committed_list(self):
        rows = tsvtable.read_tsv(str(self.FOLDER / "help_ids.tsv"), ["help", "screen"])
        listed = [r["help"] for _, r in rows]
        self.assertEqual(len(listed), len(set(listed)), "an id listed twice")
        self.assertEqual(sorted(i for i in listed if not re.fullmatch(r"w\d{4}", i)), ["W5035", "t098", "t129"])
        carried = {w["help"] for w in self.widgets if w["help"] != "-"}
        self.assertEqual(sorted(carried - set(listed)), [], "carried, not listed")
        self.assertEqual(sorted(set(listed) - carried), [], "listed, carried by no widget")
        for line, r in rows:
            with self.subTest(help=r["help"], line=line):
                self.assertTrue(any(w["help"] == r["help"] and r["screen"] in SewingTree.files(w) for w in self.widgets),
                                f"no widget of {r['screen']} carries it")

    def test_every_embroidery_look_is_used_or_listed_with_its_reason(self):
        looks, _, _ = screen_looks.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        used = {w["look"] for w in self.widgets}
        self.assertEqual(sorted(used - set(looks) - {"-"}), [], "used, in no look table")
        rows = tsvtable.read_tsv(str(self.FOLDER / "unused_looks.tsv"), ["look", "reason"])
        listed = {r["look"] for _, r in rows if r["reason"].strip()}
        self.assertEqual(len(listed), len(rows), "a look without its reason")
        unused = {n for n in looks if n.startswith("styleEby") and n not in used}
        self.assertEqual(sorted(unused), sorted(listed))


def screen_widgets(widgets, screen):
    """The widgets a screen's file makes, with those of the files it includes."""
    def file_of(w):
        unit = w.get("unit") or ()
        return pathlib.Path(unit[1][0][1]).stem if len(unit) > 1 else None
    return [w for w in widgets if file_of(w) == screen]


def of_kind(w, kind):
    """A widget of the kind a navigation row counts."""
    return {"items": w["class"] == "list", "scroll": w["class"] == "list", "history": w["class"] == "html",
            "close": is_close(w), "mode": w["help"] in ("w5026", "w5027")}[kind]


def is_close(w):
    """A close button: the close look, alone or with its alert icon."""
    return w["look"].split("+")[0] == "BUTTONPANELCLOSE"


def navigation_counts(mine, widgets, kind, target):
    def selects(w):
        return any(t[0] == "lateselect" and f"{t[1]}+{t[2]}" == target for _, t in w["actions"])
    if kind == "items":
        lists = [w for w in mine if w["class"] == "list"]
        counts = [sum(1 for w in widgets if w["parent"] == lst["name"] and "item" in w["settings"] and selects(w))
                  for lst in lists]
        return [c for c in counts if c]
    if kind == "close":
        return [sum(1 for w in mine if is_close(w) and selects(w))]
    if kind == "mode":
        return [sum(1 for w in mine if w["help"] in ("w5026", "w5027") and selects(w))]
    klass = "list" if kind == "scroll" else "html"
    return [sum(1 for w in mine if w["class"] == klass and ("back" in w["settings"] or "forward" in w["settings"]))]


class SettingsForms(unittest.TestCase):
    """Scrollable grids, bar graph ranges, knob maps given back on hide,
    parameter steps and text-model keys."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (binding("typed", "presentation")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("page", "root", "panel", "0,0 350x480", actions=(
                    "show:knob:1,null;show:knob:2,334,0,0.5;hide:knobpop:2;hide:knobpop:1"))
                + widget("grid", "page", "grid", "87,0 220x370", settings="columns=3;margins=0,8,0,0;scrollable")
                + widget("bar", "page", "bargraph", "0,0 200x200", model="param:167", settings="barrange=0,40;fromdefault")
                + widget("keys", "page", "action", "0,0 70x60", actions=(
                    "click:stepparam:303,5;click:text:typed:add:7;click:text:typed:back;click:text:typed:finish")))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # Each hide pop takes the mapping its own show pushed.
                "auto* wPageKnob1 = knobPushNull(1);\n"
                "    auto* wPageKnob2 = knobPushParam(2, binder.getBoundParamAdapter(334), 0.0F, 0.5F);",
                "wPage->addShowCB(wPageKnob1);\n    wPage->addShowCB(wPageKnob2);",
                "wPage->addHideCB(knobPopOf(2, wPageKnob2));\n    wPage->addHideCB(knobPopOf(1, wPageKnob1));",
                "wGrid->makeScrollable();",
                "wBar->setRange(0.0F, 40.0F);\n    wBar->setRangeFromDefault(true);",
                "wKeys->addActionCB(new UIF::CUIFActionSelectValueFromModel(binder.getBoundParamAdapter(303), "
                "new UIF::CUIFIncrementedValueModel(binder.getBoundParamAdapter(303), 5.0F)));",
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eAdd, "7"));',
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eBack, ""));',
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eFinish, ""));']:
            with self.subTest(call=call):
                self.assertIn(call, source)
        # A knob handed to an action binding with its value per full turn,
        # given back by the widget's own pop.
        rows = (binding("moveX", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", actions=(
                    "show:knob:1,moveX,100;hide:knobpop:1")))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("auto* wCardKnob1 = knobPushAction(1, binder.getBoundAction(fixture::eMoveX), 100.0F);", source)
        self.assertIn("wCard->addHideCB(knobPopOf(1, wCardKnob1));", source)
        base = binding("act", "action") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("g", "root", "panel", "0,0 9x9", settings="scrollable"), "not one of a panel"),
                (widget("a", "root", "action", "0,0 9x9", actions="show:knob:3,null"), "unknown binding"),
                (widget("b", "root", "bargraph", "0,0 9x9", model="param:1", settings="barrange=4"), "bar range '4'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:text:act:back"), "acts on no presentation"),
                # Every knob a widget maps when shown goes back when it hides.
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,12,0,0.01;show:knob:2,null;hide:knobpop:2"),
                 "maps knob 1 1 times when shown and gives it back 0 times"),
                (widget("a", "root", "action", "0,0 9x9", actions="show:knob:2,null;click:knobpop:2"),
                 "maps knob 2 1 times")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class SetupForms(unittest.TestCase):
    """Timed actions on show, and the parameter increment and change
    actions of the setup pages."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (binding("handOver", "action")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", settings="timed=10,handOver")
                + widget("arrow", "root", "action", "0,0 80x80", settings="repeat",
                         actions="click:increment:134,5,133,-5;click:increment:133,5,-1,0")
                + widget("centre", "root", "action", "0,0 60x60", actions="click:alter:134=0;click:alter:133=0.5"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # Started with each show, stopped with each hide; nothing
                # without the binding's action.
                "if (UIF::IUIFActionCB* timed = binder.getBoundAction(fixture::eHandOver)) {\n"
                "        wCard->addShowCB(wCard->startTimedAction(10, 0, timed));\n"
                "        wCard->addHideCB(wCard->createStopTimedAction());\n    }",
                "wArrow->addActionCB(binder.getBoundIncrementAction(134, 5.0F, 133, -5.0F));\n"
                "    wArrow->addActionCB(binder.getBoundIncrementAction(133, 5.0F, -1, 0.0F));",
                "wCentre->addActionCB(binder.getBoundChangeAction(134, 0.0F));\n"
                "    wCentre->addActionCB(binder.getBoundChangeAction(133, 0.5F));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = (binding("value", "value") + binding("act", "action")
                + widget("root", "-", "panel", "0,0 800x480"))
        for rows, message in [
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=10"), "is not <ms>,<action binding>"),
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=10,value"), "runs no action binding"),
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=x,act"), "is not <ms>,<action binding>"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:increment:134,5"), "unknown binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:increment:134,5,-2,0"), "unknown binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:alter:134"), "unknown binding")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class ServiceForms(unittest.TestCase):
    """Sub-mode requests, registered-component and debug models, parameter
    edits and the 803-wide cards of a deck."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="registered:ASL")
                + widget("card", "deck", "panel", "0,0 803x480", actions="show:submode:1;show:set:param:90=1")
                + widget("wfc", "card", "action", "280,271 240x94", model="registered:WFC")
                + widget("dbg", "card", "action", "530,369 240x94", model="debug", actions="click:submode:24")
                + widget("row", "card", "action", "10,74 778x49", actions="click:edit:458")
                + widget("page", "card", "panel", "0,0 9x9", actions="show:pagemode:110;hide:submode:1")
                + widget("shown", "card", "value", "0,0 9x9", model="debug"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # A deck takes the visibility as its value.
                "new UIF::CUIFCardDeck(0, 0, 800, 480, new UIF::CUIFPresentationToValueModel("
                'binder.getBoundRegisteredModel("ASL")));',
                "new UIF::CUIFPanel(0, 0, 803, 480);",
                "wCard->addShowCB(binder.getBoundServiceModeAction(1));\n"
                "    wCard->addShowCB(new UIF::CUIFActionSelectValue(binder.getBoundParamAdapter(90), 1.0F));",
                'new UIF::CUIFActionButton(280, 271, 240, 94, binder.getBoundRegisteredModel("WFC"));',
                "new UIF::CUIFActionButton(530, 369, 240, 94, binder.getBoundDebugVisibleModel());",
                "wDbg->addActionCB(binder.getBoundServiceModeAction(24));",
                "wRow->addActionCB(binder.getBoundEditParameterAction(458));",
                "wPage->addShowCB(binder.getBoundPageModeAction(110));\n"
                "    wPage->addHideCB(binder.getBoundServiceModeAction(1));",
                "new UIF::CUIFValueButton(0, 0, 9, 9, new UIF::CUIFPresentationToValueModel("
                "binder.getBoundDebugVisibleModel()));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", model="registered:wfc"), "unknown binding 'registered:wfc'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:submode:x"), "unknown binding 'submode:x'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:edit:"), "unknown binding 'edit:'"),
                (widget("a", "root", "panel", "0,0 9x9", actions="hide:pagemode:1"), "asked for on show, not 'hide'"),
                # Only a deck's card overhangs the edge, and by three pixels.
                (widget("p", "root", "panel", "0,0 803x480"), "leaves the 800 x 480 screen"),
                (widget("d", "root", "deck", "0,0 800x480", model="own")
                 + widget("c", "d", "panel", "0,0 804x480"), "leaves the 803 x 480 screen")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


    def test_key_lamps_sounds_and_a_bar_with_its_own_knob(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("lamp", "root", "panel", "0,0 88x72", model="keystate:30")
                + widget("start", "root", "action", "0,0 500x82", actions="click:sound:10;hide:sound:11")
                + widget("bar", "root", "bargraph", "120,191 63x283", model="own",
                         actions="hide:knobpop:2;show:set:bar=0;show:knob:2,bar,160,0"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "new UIF::CUIFPanel(0, 0, 88, 72, binder.getBoundKeyStateModel(30));",
                "wStart->addActionCB(binder.getBoundSoundAction(10));\n"
                "    wStart->addHideCB(binder.getBoundSoundAction(11));",
                # The push made once, popped by its own pop, after the value is 0.
                "auto* wBarKnob2 = knobPushValue(2, wBar->getValueModel(), 160.0F, 0.0F);\n"
                "    wBar->addHideCB(knobPopOf(2, wBarKnob2));\n"
                "    wBar->addShowCB(new UIF::CUIFActionSelectValue(wBar->getValueModel(), 0.0F));\n"
                "    wBar->addShowCB(wBarKnob2);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("v", "root", "value", "0,0 9x9", model="keystate:30"), "is a presentation model"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:sound:"), "unknown binding 'sound:'"),
                # A panel has no value model of its own to map or set.
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,p,160,0"), "maps the knob onto no"),
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,p,100"), "hands the knob to no action"),
                (widget("p", "root", "panel", "0,0 9x9", actions="show:set:p=0"), "sets no parameter")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class ServiceTree(unittest.TestCase):
    """The service window's closing bindings are the committed list: each
    button's target, the selections and list scrolls in their order."""

    FOLDER = HERE / "tables" / "ui_screens" / "service"

    def test_the_closing_bindings_are_the_committed_list(self):
        looks, faces, members = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        _, _, widgets = screen_builders.read_screen(str(self.FOLDER), looks, faces, members)
        made = []
        for binding in screen_builders.late_bindings(widgets):
            if binding[0] == "select":
                made.append((binding[1], f"{binding[2]}+{binding[3]}"))
            else:
                made.append((binding[3], f"{binding[2].lower()}:{binding[1]}"))
        for w in widgets:
            for key, kind in (("back", "previous"), ("forward", "next")):
                if w["class"] == "deck" and key in w["settings"]:
                    made.extend((b, f"{kind}:{w['name']}") for b in w["settings"][key].split(","))
        rows = tsvtable.read_tsv(str(self.FOLDER / "closing.tsv"), ["ordinal", "screen", "button", "target"])
        ordinals = [int(r["ordinal"]) for _, r in rows]
        self.assertEqual(ordinals, sorted(set(ordinals)), "ordinals rise, each once")
        listed = [(r["button"], r["target"]) for _, r in rows]
        self.assertEqual(sorted(made), sorted(listed), "made and listed alike")
        # The builder binds the decks' page buttons last; everything else in
        # the list's order.
        def paging(b):
            return b[1].startswith(("previous:", "next:"))
        self.assertEqual([b for b in made if not paging(b)], [b for b in listed if not paging(b)])


class SewingTree(unittest.TestCase):
    """Facts of the whole sewing tree as its tables make it (the side bar
    once per screen that carries it): its literal help ids, how often it
    uses each look it borrows from the other windows and the buttons whose
    frame bit the builder clears."""

    FOLDER = HERE / "tables" / "ui_screens" / "sewing"

    @classmethod
    def setUpClass(cls):
        looks, faces, members = screen_looks.read_looks(
            [str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        _, _, cls.widgets = screen_builders.read_screen(str(cls.FOLDER), looks, faces, members)

    @staticmethod
    def files(w):
        """The table files a widget's row stands in, outermost first."""
        return [pathlib.Path(f).stem for f in w["unit"][-1][0]]

    def test_the_literal_help_ids_are_the_committed_list(self):
        rows = tsvtable.read_tsv(str(self.FOLDER / "help_ids.tsv"), ["help", "screen"])
        listed = [r["help"] for _, r in rows]
        self.assertEqual(len(listed), len(set(listed)), "an id listed twice")
        self.assertEqual([i for i in listed if not re.fullmatch(r"[wW]\d{4}", i)], ["t098"])
        self.assertEqual(len(listed), 164)
        carried = {w["help"] for w in self.widgets if w["help"] != "-"}
        self.assertEqual(sorted(carried - set(listed)), [], "carried, not listed")
        self.assertEqual(sorted(set(listed) - carried), [], "listed, carried by no widget")
        for line, r in rows:
            with self.subTest(help=r["help"], line=line):
                self.assertTrue(any(w["help"] == r["help"] and r["screen"] in self.files(w) for w in self.widgets),
                                f"no widget of {r['screen']} carries it")

    def test_the_borrowed_looks_are_used_as_often_as_counted(self):
        # The looks of the message-box, embroidery, stitch-regulator and
        # service windows that the sewing screens use, with the number of
        # sewing widgets their owners count for each.
        counted = {
            "styleFrame1": 979, "styleFrame1States02": 135, "styleFrame2": 62, "styleFrame2TextBlackCentred": 37,
            "styleFrame1TextWhiteSmallCentred": 35, "styleFrame1TextBlackWhiteState4": 20,
            "styleFrame2WhiteFillState2": 16, "styleFrame1TextBlackCentredStates02": 14,
            "styleFrame1TextBlackCentredState4": 8,
            "styleFrame2GreyFillGreyBorder": 2, "styleFrame2LightGreyBorder": 4, "styleFrame1TextWhiteMediumCentred": 2,
            "styleFrame2TextWhiteCentred": 7,
            "styleFrame1TextGreySmallMargins": 8, "styleFrame1ModelIconShiftedStates02": 8, "styleFrame7GreyBorder": 2,
            "styleFrame1TextBlackLeftStates02": 2, "styleFrame1States024": 8, "styleFrame1ModelIconTop": 2,
            "styleFrame1DarkGreyBorder": 1, "styleFrame2TextGreySmallTopLeft": 8, "styleFrame1TextBlackMediumCentred": 2,
            "styleFrame1TextBlackMediumState2": 2, "styleFrame1TextBlackMediumCentredFlagged": 3,
            "styleFrame2TextBlackTopLeft": 15, "styleFrame1TextBlackCentred": 1,
        }
        # Where the screens describe a widget by its faces and give it no
        # look, a look of its own or another borrowed one, the tree's count
        # stands: those descriptions and these counts disagree.
        described = {
            "styleFrame1": 484, "styleFrame1States02": 114, "styleFrame2": 19, "styleFrame2TextBlackCentred": 0,
            "styleFrame1TextBlackWhiteState4": 10, "styleFrame2WhiteFillState2": 6,
            "styleFrame1TextBlackCentredStates02": 7, "styleFrame1TextBlackCentredState4": 3,
            "styleFrame1States024": 3, "styleFrame1ModelIconTop": 0, "styleFrame1DarkGreyBorder": 0,
            "styleFrame1TextBlackMediumCentred": 6, "styleFrame1TextBlackMediumState2": 0,
            "styleFrame1TextBlackMediumCentredFlagged": 0, "styleFrame2TextBlackTopLeft": 1,
            "styleFrame1TextBlackCentred": 17,
        }
        wanted = {**counted, **described}
        used = collections.Counter(w["look"] for w in self.widgets)
        self.assertEqual({look: used[look] for look in wanted}, wanted)

    def test_the_buttons_acting_on_release_by_a_cleared_frame_bit(self):
        # The close buttons (style word 0) are not among them.
        cleared = collections.Counter((self.files(w)[1], w["class"]) for w in self.widgets
                                      if "noframe" in w["settings"])
        self.assertEqual(dict(cleared), {("card00", "value"): 1, ("card00", "action"): 3, ("card03", "action"): 2,
                                         ("card15", "value"): 18, ("card15", "action"): 2})
        self.assertEqual(sum(cleared.values()), 26)


class InlineLooksOfAWindow(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def generate(self, rows):
        path = self.root / "win.tsv"
        path.write_text(SCREEN_HEADER + rows, encoding="utf-8")
        out = [str(self.root / "s.h"), str(self.root / "s.cpp")]
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens",
                                 *[str(t) for t in LOOK_TABLES], "--", str(path), *out], capture_output=True, text=True)
        source = pathlib.Path(out[1]).read_text(encoding="utf-8") if result.returncode == 0 else ""
        return result, source, path

    def test_equal_looks_share_one_array_and_the_bake_sizes_them(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + "".join(widget(f"menu{i}", "root", "action", f"{45 + 240 * (i % 3)},85 230x170",
                                 look=menu_look(icon))
                          for i, icon in enumerate(MENU_ICONS))
                + look_row("closeLook", SETUP_WINDOW[-1])
                + widget("close", "root", "action", "733,0 67x69", look="closeLook")
                + widget("close2", "root", "action", "0,400 74x70", look="closeLook")
                + widget("again", "root", "action", "300,300 240x180", look=menu_look(MENU_ICONS[0])))
        result, source, path = self.generate(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(source.count("inline constexpr SFace kWinLook"), 7, "six menu looks and the close look")
        self.assertIn("applyFaces(wMenu0, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wAgain, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wClose, kWinLook6, 4);", source)
        self.assertIn("applyFaces(wClose2, kWinLook6, 4);", source)
        looks, faces, members = screen_looks.read_looks([str(t) for t in LOOK_TABLES])
        sizes = {name: (w, h) for name, w, h, _ in
                 screen_looks.manifest(screen_builders.inline_faces(looks, faces, members, [str(path)]))}
        self.assertEqual(sizes["BUTTONPANELMORENORMAL"], (240, 180))
        self.assertEqual(sizes["ICON_12_002_01NORMAL"], (230, 170))
        self.assertEqual(sizes["BUTTONPANELCLOSENORMAL"], (74, 70))
        archive = self.root / "ui_graphics.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", *[str(t) for t in LOOK_TABLES],
                                 "--", str(path), str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            width, height = png_size(z.read("BUTTONPANELMORENORMAL.png"))
            self.assertGreaterEqual((width, height), (240, 180))
            self.assertGreaterEqual(height, 180)
            self.assertIn("SWGBACKGROUND.png", z.namelist(), "the looks tables' faces as before")

    def test_refused_rows_name_their_line(self):
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (look_row("a", "s0 empty") + look_row("a", "s0 frame 2"),
                 "named twice"),
                (look_row("styleFrame1", "s0 empty"), "named twice"),
                (look_row("a", "styleFrame1"), "state notation"),
                (widget("b", "root", "panel", "0,0 9x9", look="noSuchLook"), "unknown look"),
                (widget("b", "root", "panel", "0,0 9x9", look="s0 frame 9"), "no border style")]:
            with self.subTest(message):
                result, _, _ = self.generate(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("win.tsv:", result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
