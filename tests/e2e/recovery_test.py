"""Nothing lost, nothing stuck, in a real terminal: END, F9, a hang-up or a
kill keeps typed work in a recovery file that the next start names and
RETRIEVE reads back; a terminal
that cannot place the cursor is refused without a byte of escape sequence;
a larger window shows the screen centred, clicks and the wheel included."""

import glob
import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
MAIN_MENU = harness.MAIN_MENU
CHILDREN = harness.CHILDREN


class RecoveryFiles(unittest.TestCase):
    def setUp(self):
        self.state = tempfile.mkdtemp(prefix="halvero-state-")
        self.env = {"XDG_STATE_HOME": self.state}
        self.recovery_dir = os.path.join(self.state, "halvero")

    def tearDown(self):
        shutil.rmtree(self.state, ignore_errors=True)

    def recovery_files(self):
        return sorted(glob.glob(os.path.join(self.recovery_dir, "*.ATT")))

    def kept_once(self, p):
        """The one recovery file, once the run has ended; checks that the
        run named it once, after the terminal was given back."""
        files = self.recovery_files()
        self.assertEqual(len(files), 1, files)
        out = p.output()
        line = ("halvero: unsaved work kept in %s" % files[0]).encode()
        self.assertEqual(out.count(line), 1, out[-300:])
        self.assertGreater(out.rfind(line), out.rfind(b"\x1b[?1049l"))
        return files[0]

    def check_two_runs_ended_together(self):
        """A shutdown or a dropped connection ends every run at once: each
        claims a name of its own, so neither's work is lost."""
        sessions = [harness.PtySession(BINARY, env=self.env)
                    for _ in range(2)]
        try:
            # No Monthly shown on the way (0.42, 4.17, 41.67) ends as the
            # one awaited does.
            for (amount, monthly), p in zip(
                    (("1234", "102.83"), ("5001", "416.75")), sessions):
                p.type_food(amount, monthly, start=p.to_main_menu())
            for p in sessions:
                os.kill(p.proc.pid, signal.SIGTERM)
            kept = []
            for p in sessions:
                self.assertEqual(p.wait_exit(), 128 + signal.SIGTERM)
                out = p.output().decode("utf-8", "replace")
                marker = "halvero: unsaved work kept in "
                self.assertIn(marker, out)
                kept.append(out[out.rfind(marker) + len(marker):].split()[0])
        finally:
            for p in sessions:
                p.close()
        files = self.recovery_files()
        self.assertEqual(len(files), 2, files)
        self.assertEqual(sorted(kept), files)

    def retrieve_and_read_food(self, path, search_path=None, notice=None):
        """RETRIEVE the recovery file from its directory (no codeword),
        the directory typed as `search_path`; the Food row of the
        children's screen. `notice`: the main menu's bottom line at the
        start."""
        with harness.TmuxSession(BINARY, env=self.env) as s:
            s.to_main_menu()
            if notice is not None:
                rows = s.wait_for(notice)
                self.assertEqual(rows[23].strip(), notice)
            s.press("r")
            s.wait_for("RETRIEVE:")
            s.type(search_path or self.recovery_dir)
            s.press("Enter")
            name = os.path.basename(path)[:7]
            s.wait_for(name)
            s.press("Down", "Down", "Enter")
            s.wait_for("Codeword:")
            s.press("Enter")
            s.wait_for("Retrieved " + path)  # the status line
            s.press("c")
            rows = s.wait_for(CHILDREN)
            food = [r for r in rows if "Food" in r][0]
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)
            return food


class RecoveryTest(RecoveryFiles):
    def test_hangup_and_kill_keep_the_typed_amount(self):
        for sig in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal=sig):
                for f in self.recovery_files():
                    os.remove(f)
                with harness.PtySession(BINARY, env=self.env) as p:
                    p.type_food(start=p.to_main_menu())
                    os.kill(p.proc.pid, sig)
                    self.assertEqual(p.wait_exit(), 128 + sig)
                    self.assertEqual(p.restore_problems(), [])
                    kept = self.kept_once(p)
                food = self.retrieve_and_read_food(kept)
                # Monthly is kept; Annual comes back as Monthly x 12.
                self.assertIn("102.83", food)
                self.assertIn("1,233.96", food)

    def test_two_runs_ended_together_keep_two_files(self):
        self.check_two_runs_ended_together()

    def test_nothing_changed_leaves_no_recovery_file(self):
        with harness.PtySession(BINARY, env=self.env) as p:
            p.to_main_menu()
            os.kill(p.proc.pid, signal.SIGHUP)
            self.assertEqual(p.wait_exit(), 128 + signal.SIGHUP)
            self.assertEqual(p.restore_problems(), [])
            self.assertNotIn(b"unsaved work", p.output())
        self.assertEqual(self.recovery_files(), [])


class EndAndF9Test(RecoveryFiles):
    """END and F9 end at once, asking nothing; a case typed into and not
    saved is kept under the home directory."""

    def setUp(self):
        self.state = tempfile.mkdtemp(prefix="halvero-home-")
        # No state directory of its own: the one under the home is used.
        self.env = {"HOME": self.state, "XDG_STATE_HOME": ""}
        self.recovery_dir = os.path.join(self.state, ".local/state/halvero")

    def end(self, p, how, start):
        if how == "END":
            p.press("Esc")
            p.wait_output(MAIN_MENU, start=start)
            p.press("e")
        else:
            p.press("F9")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(p.restore_problems(), [])

    def test_end_and_f9_keep_the_typed_amount(self):
        for how in ("END", "F9"):
            with self.subTest(how=how):
                for f in self.recovery_files():
                    os.remove(f)
                with harness.PtySession(BINARY, env=self.env) as p:
                    start = p.type_food(start=p.to_main_menu())
                    self.end(p, how, start)
                    kept = self.kept_once(p)
                name = os.path.basename(kept)
                self.assertRegex(name, r"^[0-9]{8}\.ATT$")
                shown = "~/.local/state/halvero/" + name
                food = self.retrieve_and_read_food(
                    kept, search_path="~/.local/state/halvero",
                    notice="Unsaved case kept in %s: RETRIEVE it from there"
                    % shown)
                self.assertIn("102.83", food)
                self.assertIn("1,233.96", food)
                # Retrieved and left unchanged: nothing more is kept.
                self.assertEqual(self.recovery_files(), [kept])

    def test_two_runs_ended_together_keep_two_files(self):
        self.check_two_runs_ended_together()

    def test_nothing_changed_leaves_no_recovery_file(self):
        for how in ("END", "F9"):
            with self.subTest(how=how), \
                    harness.PtySession(BINARY, env=self.env) as p:
                start = p.to_main_menu()
                p.press("c")
                start = p.wait_output(CHILDREN, start=start)
                self.end(p, how, start)
                self.assertNotIn(b"unsaved work", p.output())
        self.assertEqual(self.recovery_files(), [])
        self.assertFalse(os.path.exists(self.recovery_dir))


class TerminalsTest(unittest.TestCase):
    def test_terminal_that_cannot_place_the_cursor_is_refused(self):
        for term in ("dumb", ""):
            with self.subTest(term=term), \
                    harness.PtySession(BINARY, term=term) as p:
                self.assertEqual(p.wait_exit(), 1)
                out = p.output()
                self.assertNotIn(b"\x1b", out)
                self.assertEqual(out.count(b"halvero:"), 1, out)
                self.assertEqual(p.restore_problems(), [])

    def test_larger_window_is_centred_with_clicks_and_wheel(self):
        with harness.TmuxSession(BINARY, width=100, height=30) as s:
            s.to_main_menu()
            # Ten columns and two rows in from the 80 x 25 layout.
            row = s.row_of(MAIN_MENU)
            self.assertEqual(row, 6 + 2)
            self.assertEqual(s.column_of(MAIN_MENU, row), 27 + 10)
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)
        with harness.PtySession(BINARY, width=100, height=30) as p:
            start = p.to_main_menu()
            # A click on CHILDREN'S DATA (row 9, column 40 of the screen).
            p.send(b"\x1b[<0;50;11M\x1b[<0;50;11m")
            start = p.wait_output(CHILDREN, start=start)
            p.press("Esc")
            start = p.wait_output(MAIN_MENU, start=start)
            # The wheel moves the highlight down one item, as Down does.
            p.send(b"\x1b[<65;50;11M")
            p.press("Enter")
            p.wait_output(CHILDREN, start=start)
            p.press("F9")
            self.assertEqual(p.wait_exit(), 0)


if __name__ == "__main__":
    harness.main(globals())
