"""From the opening screen to the main menu and out again, as a user sees it
in a real terminal."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None

TITLE = harness.TITLE
MESSAGE = harness.MESSAGE
MAIN_MENU = harness.MAIN_MENU


class MainMenuTest(unittest.TestCase):
    def test_opening_screen_fills_the_window_in_forty_columns(self):
        with harness.TmuxSession(BINARY) as s:
            rows = s.wait_for("Press any key to continue...")
            title_row = s.row_of(TITLE)
            self.assertEqual(title_row, 6)
            # Each of the 40 cells covers two terminal columns: the shaded
            # background reaches the last column of every row.
            self.assertEqual(rows[24], "░" * 80)
            self.assertEqual(rows[0], "░" * 80)
            # "HALVERO.EXE" at 40-column column 10 is terminal column 19.
            self.assertEqual(s.column_of(TITLE, 6), 19)
            self.assertEqual(s.column_of("Press any key to continue...", 22),
                             19)
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_opening_screens_lead_to_the_main_menu(self):
        with harness.TmuxSession(BINARY) as s:
            rows = s.to_main_menu()
            self.assertIn("END, FINISH, STOP, RETURN TO 'DOS'", "\n".join(rows))
            self.assertTrue(s.running())
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_end_and_f9_leave_with_code_zero_and_the_terminal_restored(self):
        for how in ("E", "F9"):
            with self.subTest(key=how), harness.PtySession(BINARY) as p:
                p.to_main_menu()
                p.press(how)
                self.assertEqual(p.wait_exit(), 0)
                self.assertEqual(p.restore_problems(), [])

    def test_left_click_on_end_ends_the_run(self):
        # xterm's SGR mouse reports: press and release of the left button on
        # the END line of the main menu.
        with harness.TmuxSession(BINARY) as s:
            s.to_main_menu()
            end_row = s.row_of("END, FINISH, STOP")
            s.press("F9")
        with harness.PtySession(BINARY) as p:
            p.to_main_menu()
            p.send(b"\x1b[<0;40;%dM" % end_row)
            p.send(b"\x1b[<0;40;%dm" % end_row)
            self.assertEqual(p.wait_exit(), 0)
            self.assertEqual(p.restore_problems(), [])

    def test_arrows_and_enter_under_each_terminal_type(self):
        # Down seven times from DATA SCREENS ALL to END, then Enter, with the
        # bytes each terminal sends for the Down key in keypad mode.
        downs = {"xterm": b"\x1bOB", "xterm-256color": b"\x1bOB",
                 "screen-256color": b"\x1bOB", "tmux-256color": b"\x1bOB",
                 "linux": b"\x1b[B"}
        for term, down in downs.items():
            with self.subTest(term=term), \
                    harness.PtySession(BINARY, term=term) as p:
                # The Linux console has no fullwidth glyphs: the 40-column
                # title is spread out with spaces there.
                p.wait_output("H A L V E R O . E X E" if term == "linux"
                              else harness.wide(TITLE))
                p.press("Enter")
                p.wait_output("marital finances")
                p.send(b"\n")  # Enter as LF counts as Enter too
                start = p.wait_output(MAIN_MENU)
                p.wait_output("Mouse operational only if", start=start)
                for _ in range(7):
                    p.send(down)
                p.send(b"\r")
                self.assertEqual(p.wait_exit(), 0)
                self.assertEqual(p.restore_problems(), [])

    def test_signals_restore_the_terminal(self):
        # A crash chains to the handler that was there before ours: the
        # default one dies by the signal, a sanitizer's reports and exits 1.
        crash_code = 1 if harness.sanitized(BINARY) else -signal.SIGSEGV
        for sig, code in ((signal.SIGTERM, 128 + signal.SIGTERM),
                          (signal.SIGHUP, 128 + signal.SIGHUP),
                          (signal.SIGSEGV, crash_code)):
            with self.subTest(signal=sig), harness.PtySession(BINARY) as p:
                p.to_main_menu()
                os.kill(p.proc.pid, sig)
                self.assertEqual(p.wait_exit(), code)
                self.assertEqual(p.restore_problems(), [])

    def test_ctrl_z_gives_the_shell_its_terminal_and_fg_redraws(self):
        with harness.TmuxSession(BINARY, shell=True) as s:
            s.to_main_menu()
            s.press("C-z")
            rows = s.wait_for("Stopped")
            # The shell's own screen is back: the alternate screen was left.
            self.assertNotIn(MAIN_MENU, "\n".join(rows))
            s.type("fg")
            s.press("Enter")
            s.wait_for(MAIN_MENU)
            s.press("E")
            s.wait_for(harness.SHELL_PROMPT)
            s.type("echo status=$?")
            s.press("Enter")
            s.wait_for("status=0")

    def test_ctrl_c_ends_the_run_like_sigint(self):
        with harness.PtySession(BINARY) as p:
            p.wait_output(harness.wide(TITLE))
            p.press("C-c")
            self.assertEqual(p.wait_exit(), 128 + signal.SIGINT)
            self.assertEqual(p.restore_problems(), [])

    def test_window_of_80_by_24_asks_for_a_larger_one(self):
        with harness.TmuxSession(BINARY, height=24) as s:
            s.wait_for("80 columns by 25 rows")
            self.assertIn("80 columns by 24 rows", s.text().replace("\n", " "))
            # Once the window is large enough the program's screen returns.
            s.resize(80, 25)
            s.wait_for(TITLE)
            s.press("Enter")
            s.wait_for(MESSAGE)
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_keys_still_reach_the_program_while_the_window_is_too_small(self):
        # F9 ends the run even while only the message is shown.
        with harness.TmuxSession(BINARY, height=24) as s:
            s.wait_for("80 columns by 25 rows")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_shrinking_and_growing_the_window_redraws_the_menu(self):
        with harness.TmuxSession(BINARY) as s:
            s.to_main_menu()
            s.resize(70, 25)
            s.wait_for("80 columns by 25 rows")
            s.resize(100, 30)
            rows = s.wait_for(MAIN_MENU)
            self.assertNotIn("80 columns by 25 rows", "\n".join(rows))
            s.press("E")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.main(globals())
