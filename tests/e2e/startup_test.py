"""The program's way in and out: arguments, a missing terminal, and a
terminal that is given back however the run ends."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None


class ArgumentsTest(unittest.TestCase):
    def run_plain(self, *args, stdin=None):
        return subprocess.run([BINARY, *args], capture_output=True, text=True,
                              stdin=stdin if stdin is not None
                              else subprocess.DEVNULL, timeout=10)

    def test_help_and_version_exit_zero(self):
        for arg, text in (("--help", "Usage: halvero"), ("--version",
                                                         "halvero ")):
            with self.subTest(arg=arg):
                r = self.run_plain(arg)
                self.assertEqual(r.returncode, 0)
                self.assertIn(text, r.stdout)

    def test_other_arguments_are_refused_with_usage(self):
        for args in (("--bogus",), ("CASE.ATT",), ("export", "--bogus")):
            with self.subTest(args=args):
                r = self.run_plain(*args)
                self.assertEqual(r.returncode, 2)
                self.assertIn("halvero --help", r.stderr)
                self.assertEqual(r.stdout, "")

    def test_without_a_terminal_it_says_so(self):
        r = self.run_plain()
        self.assertEqual(r.returncode, 1)
        self.assertIn("needs a terminal", r.stderr)


class TerminalGivenBackTest(unittest.TestCase):
    def test_f9_at_the_opening_screen(self):
        with harness.PtySession(BINARY) as p:
            p.wait_output("ＨＡＬＶＥＲＯ．ＥＸＥ")
            p.press("F9")
            self.assertEqual(p.wait_exit(), 0)
            self.assertEqual(p.restore_problems(), [])

    def test_unknown_terminal_type_is_reported(self):
        with harness.PtySession(BINARY, term="no-such-terminal-type") as p:
            code = p.wait_exit()
            self.assertEqual(code, 1)
            self.assertIn(b"no-such-terminal-type", p.output())
            self.assertEqual(p.restore_problems(), [])


if __name__ == "__main__":
    harness.main(globals())
