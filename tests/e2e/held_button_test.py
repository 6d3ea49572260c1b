"""Nothing stuck, in a real terminal: a mouse button held down, or one
whose release never comes, keeps no key waiting, and F9 ends the program
at once with the terminal given back; unsaved work that cannot be kept is
named with its reason in one line after the terminal is given back."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
MAIN_MENU = harness.MAIN_MENU
CHILDREN = harness.CHILDREN
# xterm's SGR reports of a button going down (no release follows).
RIGHT_DOWN = b"\x1b[<2;50;11M"
LEFT_DOWN = b"\x1b[<0;30;12M"


class HeldButtonTest(unittest.TestCase):
    def end_on_f9(self, p):
        p.press("F9")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(p.restore_problems(), [])

    def test_right_button_held_in_the_main_menu(self):
        with harness.PtySession(BINARY) as p:
            start = p.to_main_menu()
            p.send(RIGHT_DOWN)
            # A key still chooses while the button is down.
            p.press("c")
            start = p.wait_output(CHILDREN, start=start)
            p.press("Esc")
            p.wait_output(MAIN_MENU, start=start)
            self.end_on_f9(p)

    def test_right_button_held_on_a_help_page(self):
        with harness.PtySession(BINARY) as p:
            start = p.to_main_menu()
            p.press("h")
            start = p.wait_output(" GENERAL HELP ", start=start)
            p.press("g")
            p.wait_output("The following keys are used", start=start)
            p.send(RIGHT_DOWN)
            self.end_on_f9(p)

    def test_left_release_lost_on_a_data_screen(self):
        with harness.PtySession(BINARY) as p:
            start = p.to_main_menu()
            p.press("c")
            start = p.wait_output(CHILDREN, start=start)
            p.send(LEFT_DOWN)
            p.press("1", "2", "3", "4", "Enter")
            p.wait_output("102.83", start=start)  # its Monthly
            self.end_on_f9(p)


class UnkeptWorkTest(unittest.TestCase):
    def setUp(self):
        self.state = tempfile.mkdtemp(prefix="halvero-state-")
        # Where the recovery directory should be, a file.
        with open(os.path.join(self.state, "halvero"), "w") as f:
            f.write("not a directory")

    def tearDown(self):
        shutil.rmtree(self.state, ignore_errors=True)

    def test_state_directory_that_is_a_file_is_named(self):
        env = {"XDG_STATE_HOME": self.state}
        with harness.PtySession(BINARY, env=env) as p:
            p.type_food(start=p.to_main_menu())
            p.press("F9")
            self.assertEqual(p.wait_exit(), 0)
            self.assertEqual(p.restore_problems(), [])
            out = p.output()
            line = ("halvero: unsaved work could not be kept: %s/halvero "
                    "is not a directory" % self.state).encode()
            self.assertEqual(out.count(line), 1, out[-300:])
            self.assertGreater(out.rfind(line), out.rfind(b"\x1b[?1049l"))


if __name__ == "__main__":
    harness.main(globals())
