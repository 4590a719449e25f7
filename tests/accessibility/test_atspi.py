#!/usr/bin/python3
"""The real program as a screen reader sees it, through AT-SPI.

    test_atspi.py PROGRAM

Starts PROGRAM (the built program folder's verdalia) on its sample event, each test under an Xvfb
and a D-Bus session of its own, and reads its windows with pyatspi. Exits with 77 (skipped) when the
machine lacks what that needs.
"""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

SKIPPED = 77
INSIDE = "VERDALIA_ATSPI_SESSION"
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

HOTSPOTS = ["Trabalhos científicos", "Palavra do presidente", "Avaliadores", "Comissão", "Patrocinadores",
            "Sair"]
PAPERS_MENU = [
    "<-- Clique aqui para pesquisar um trabalho científico",
    "<-- Clique aqui para visualizar todos os trabalhos por título",
    "<-- Clique aqui para visualizar todos os trabalhos por autor",
    "<-- Clique aqui para visualizar as sessões técnicas",
    "<-- Clique aqui para ir ao menu principal",
]
BY_TITLE = PAPERS_MENU[1]
BY_AUTHOR = PAPERS_MENU[2]


def missing_requirement():
    for tool in ("dbus-run-session", "xvfb-run", "xdotool"):
        if not shutil.which(tool):
            return tool
    if not any(os.path.exists(path) for path in BUS_LAUNCHERS):
        return "at-spi-bus-launcher"
    if importlib.util.find_spec("pyatspi") is None:
        return "pyatspi"
    return None


def run_each_test_in_a_session_of_its_own():
    """One D-Bus session and X server per test: what one program leaves on the accessibility bus
    (a registry still busy with it, under load) cannot make the next tests fail."""
    reason = missing_requirement()
    if reason:
        print(f"skipped: no {reason}")
        return SKIPPED
    with open(__file__, encoding="utf-8") as source:
        names = re.findall(r"^    def (test_\w+)\(self\):", source.read(), re.MULTILINE)
    environment = dict(os.environ, **{INSIDE: "1"})
    failed = [name for name in names
              if subprocess.call(["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                  sys.executable, os.path.abspath(__file__), sys.argv[1], f"ProgramTest.{name}"],
                                 env=environment) != 0]
    print(f"{len(names) - len(failed)} of {len(names)} tests passed" + "".join(f"\nfailed: {name}" for name in failed))
    return 1 if failed or not names else 0


if __name__ == "__main__" and not os.environ.get(INSIDE):
    sys.exit(run_each_test_in_a_session_of_its_own())

import pyatspi  # noqa: E402  (only inside the session: it talks to the accessibility bus)
from gi.repository import GLib  # noqa: E402

PROGRAM = None


def wait_for(condition, what, timeout=20):
    """Runs the event loop until condition() gives a true value, and returns it."""
    end = time.monotonic() + timeout
    while True:
        GLib.MainContext.default().iteration(False)
        try:
            value = condition()
        except Exception:  # the tree changes under us while pages switch
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


def showing(accessible):
    return accessible is not None and accessible.getState().contains(pyatspi.STATE_SHOWING)


def states(accessible):
    state = accessible.getState()
    return {name for name, value in (("selected", pyatspi.STATE_SELECTED), ("focused", pyatspi.STATE_FOCUSED))
            if state.contains(value)}


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


class ProgramTest(unittest.TestCase):
    """Each test starts the program afresh and talks to it as a screen reader would."""

    def setUp(self):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.program = subprocess.Popen([PROGRAM], env=environment, cwd="/")
        self.addCleanup(self.stop_program)
        self.application = wait_for(self.find_application, "the program on the accessibility bus")
        self.events = []
        pyatspi.Registry.registerEventListener(self.record, "object:state-changed:selected", "focus:")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.record, "object:state-changed:selected",
                        "focus:")

    def stop_program(self):
        # As a visitor ends it, so that the engine removes its lock files.
        try:
            self.press("Sair")
            self.program.wait(timeout=20)
        finally:
            if self.program.poll() is None:
                self.program.kill()
                self.program.wait()

    def find_application(self):
        for application in pyatspi.Registry.getDesktop(0):
            # The registry may still list the previous test's program, gone: asking it anything
            # fails, and must not hide the programs listed after it.
            try:
                if application is not None and application.get_process_id() == self.program.pid:
                    return application
            except Exception:
                continue
        return None

    def record(self, event):
        self.events.append((event.type, event.source.name, event.detail1))

    def find(self, role, name=None):
        def matches(accessible):
            return (showing(accessible) and accessible.getRoleName() == role
                    and (name is None or accessible.name == name))
        return wait_for(lambda: pyatspi.findDescendant(self.application, matches), f"a showing {role} {name!r}")

    def press(self, name):
        button = self.find("push button", name)
        button.queryAction().doAction(0)

    def open_list_by_title(self):
        self.press("Trabalhos científicos")
        self.press(BY_TITLE)
        return wait_for(lambda: self.find("list").childCount == 5 and self.find("list"), "the five rows")

    def wait_for_event(self, event):
        wait_for(lambda: event in self.events, f"the event {event}")

    def test_start_window_names_its_hotspots_by_the_entries_printed_under_them(self):
        window = self.find("frame", "Verdalia")
        self.assertEqual([child.name for child in children(window) if child.getRoleName() == "push button"],
                         HOTSPOTS)

    def test_papers_menu_entries_are_found_by_their_captions(self):
        self.press("Trabalhos científicos")
        for caption in PAPERS_MENU:
            self.find("push button", caption)
        self.find("push button", "Fechar")

    def test_title_list_rows_are_list_items_with_their_texts(self):
        rows = children(self.open_list_by_title())
        titles = []
        for row in rows:
            self.assertEqual(row.getRoleName(), "list item")
            texts = [text.name for text in children(row)]
            self.assertEqual([text.getRoleName() for text in children(row)], ["label"] * 5)
            identifier, title, authors, paper_format, category = texts
            self.assertTrue(identifier.isdigit(), identifier)
            self.assertTrue(title and authors and paper_format and category, texts)
            self.assertEqual(row.name, " ".join(texts))
            titles.append(title)
        self.assertEqual(titles, sorted(titles))
        self.assertEqual([states(row) for row in rows], [{"selected"}] + [set()] * 4)

    def test_keys_move_the_selected_row_and_announce_it(self):
        rows_list = self.open_list_by_title()
        self.assertTrue(rows_list.queryComponent().grabFocus())
        first, second = children(rows_list)[:2]
        self.wait_for_event(("focus:", first.name, 0))

        subprocess.run(["xdotool", "key", "Down"], check=True)
        self.wait_for_event(("focus:", second.name, 0))
        self.assertIn(("object:state-changed:selected", second.name, 1), self.events)
        self.assertEqual(states(second), {"selected", "focused"})
        self.assertEqual(states(first), set())

        subprocess.run(["xdotool", "key", "End"], check=True)
        last = wait_for(lambda: "selected" in states(children(rows_list)[4]) and children(rows_list)[4],
                        "the last paper in the last slot")
        self.assertFalse(self.find("push button", "Próximo registro").getState().contains(pyatspi.STATE_ENABLED))
        self.assertEqual(states(last), {"selected", "focused"})

    def test_pressing_a_row_opens_its_abstract_whose_text_is_readable(self):
        row = children(self.open_list_by_title())[2]
        identifier, title = [text.name for text in children(row)][:2]
        row.queryAction().doAction(0)

        page = wait_for(lambda: pyatspi.findDescendant(
            self.application, lambda a: showing(a) and a.name.startswith(f"Trabalho {identifier} ")),
            "the abstract page")
        text = page.queryText()
        # The list shows titles as stored, in capitals; the page as the authors wrote them.
        self.assertIn(title.casefold(), text.getText(0, text.characterCount).casefold())
        self.find("push button", "Voltar para títulos")

    def find_named(self, name_matches, what):
        return wait_for(lambda: pyatspi.findDescendant(
            self.application, lambda a: showing(a) and name_matches(a.name or "")), what)

    def test_typing_moves_the_selected_row_and_announces_it(self):
        rows_list = self.open_list_by_title()
        self.assertTrue(rows_list.queryComponent().grabFocus())
        rows = children(rows_list)
        self.wait_for_event(("focus:", rows[0].name, 0))
        # The shortest start of the third title that no title before it shares.
        titles = [children(row)[1].name for row in rows]
        start = next(titles[2][:n] for n in range(1, len(titles[2]) + 1)
                     if not any(title.startswith(titles[2][:n]) for title in titles[:2]))
        if not start.isascii():
            self.skipTest(f"xdotool types ASCII only: {start!r}")

        subprocess.run(["xdotool", "type", "--delay", "40", start.lower()], check=True)
        self.wait_for_event(("focus:", rows[2].name, 0))
        self.assertIn(("object:state-changed:selected", rows[2].name, 1), self.events)
        self.assertEqual(states(rows[2]), {"selected", "focused"})

    def test_find_bar_is_named_and_says_what_it_found(self):
        row = children(self.open_list_by_title())[0]
        identifier = children(row)[0].name
        row.queryAction().doAction(0)
        self.find_named(lambda name: name.startswith(f"Trabalho {identifier} "), "the abstract page")

        subprocess.run(["xdotool", "key", "ctrl+f"], check=True)
        self.find_named(lambda name: name == "Texto a localizar", "the find bar's text field")
        subprocess.run(["xdotool", "type", "--delay", "40", "resumo"], check=True)
        self.find_named(lambda name: re.fullmatch(r"1 de \d+", name), "the count of matches")
        subprocess.run(["xdotool", "type", "--delay", "40", "xq"], check=True)
        self.find_named(lambda name: name == "Nenhuma ocorrência", "no match")
        self.find("push button", "Fechar a busca")

    def test_authors_grid_rows_are_table_cells_and_the_current_one_is_selected(self):
        self.press("Trabalhos científicos")
        self.press(BY_AUTHOR)
        table = self.find("table")
        cells = table.queryTable()
        self.assertEqual(cells.nColumns, 1)
        self.assertGreater(cells.nRows, 2)
        names = [cells.getAccessibleAt(row, 0).name for row in range(3)]
        self.assertTrue(all(names), names)
        self.assertEqual(names, sorted(names))
        self.assertIn("selected", states(cells.getAccessibleAt(0, 0)))

        # A click on the current author's cell gives the grid the keyboard; Tab moves to the next.
        extents = cells.getAccessibleAt(0, 0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        self.wait_for_event(("focus:", names[1], 0))
        self.assertIn(("object:state-changed:selected", names[1], 1), self.events)
        self.assertEqual(states(cells.getAccessibleAt(0, 0)) & {"selected"}, set())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
