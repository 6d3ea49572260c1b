"""F1 help and the introductory tutorial as a terminal shows them."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None


def wait_for_screen(session, rows, timeout=5.0):
    """Waits until the terminal shows exactly `rows`."""
    deadline = time.time() + timeout
    while True:
        now = session.screen()
        if now == rows:
            return
        if time.time() > deadline:
            raise AssertionError("screen not restored:\n%s\n---- expected:\n%s"
                                 % ("\n".join(now), "\n".join(rows)))
        time.sleep(0.05)


def backgrounds(session):
    """The SGR background code of every cell, row by row, as the terminal
    shows them (capture-pane -e carries the attributes across rows)."""
    rows, bg = [], None
    for line in session.screen_with_colours().split("\n")[:session.height]:
        cells, i = [], 0
        while i < len(line):
            m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
            if m:
                params = [int(p or 0) for p in m.group(1).split(";")]
                k = 0
                while k < len(params):
                    p = params[k]
                    if p in (38, 48):  # extended colour: skip its arguments
                        if p == 48:
                            bg = ("256", params[k + 2])
                        k += 3
                        continue
                    if p == 0 or p == 49:
                        bg = None
                    elif 40 <= p <= 47 or 100 <= p <= 107:
                        bg = p
                    k += 1
                i += m.end()
                continue
            cells.append(bg)
            i += 1
        rows.append(cells + [bg] * (session.width - len(cells)))
    return rows


class HelpTest(unittest.TestCase):
    def test_general_help_over_the_financials_screen(self):
        with harness.TmuxSession(BINARY) as s:
            s.to_main_menu()
            s.press("F")
            s.wait_for("Salary & Other Income")
            s.type("1234")
            before = s.wait_for("1,234.00")

            s.press("F1")
            rows = s.wait_for(" GENERAL HELP ")
            self.assertEqual(rows[1][2:46],
                             "              KEYS & BUTTONS                ")
            self.assertIn("Up[\u2191] & Down[\u2193] Arrows", rows[4])
            self.assertIn("INFORMATION & WORK SCREENS", rows[8])

            s.press("G")
            rows = s.wait_for("The following keys are used")
            # Upper panel rows 2-9, closed by the comma note; its shadow on
            # row 10; the white row 11; the lower panel from row 12.
            self.assertTrue(rows[1].startswith(
                "    The following keys are used to manipulate cursor, data,"))
            self.assertIn("Up[\u2191] & Down[\u2193]", rows[2])
            self.assertIn("WITHOUT commas", rows[8])
            self.assertEqual(rows[8][76:78], "\u2593\u2593")
            self.assertEqual(rows[9].rstrip(), " " * 77 + "\u2593")
            self.assertEqual(rows[10].strip(), "")
            self.assertIn("HOT keys", rows[11])
            self.assertEqual(rows[11][76:].strip(), "")
            self.assertIn("[F9]  IMMEDIATE EXIT", rows[16])
            self.assertIn("PRESS any key to return", rows[22])
            self.assertEqual(rows[23].rstrip(), "    " + "\u2593" * 74)
            # In colour: the two panels (yellow on magenta titles, blue
            # text), the black shadow row and the white row between them.
            bg = backgrounds(s)
            magenta, blue, black, white = 45, 44, 40, 47
            self.assertEqual(set(bg[1][2:76]), {magenta})
            self.assertEqual(set(bg[4][2:76]), {blue})
            self.assertEqual(set(bg[8][2:76]), {magenta})
            self.assertEqual(set(bg[9][4:78]), {black})
            self.assertEqual(set(bg[10]), {white})
            self.assertEqual(set(bg[11][2:76]), {magenta})
            self.assertEqual(set(bg[12][2:76]), {blue})

            s.type("x")
            wait_for_screen(s, before)
            # Typing goes on in the same cell.
            s.type("5")
            rows = s.wait_for("12,345.00")
            self.assertIn("12,345.00", rows[3])
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_tutorial_pages_in_turn(self):
        with harness.TmuxSession(BINARY) as s:
            s.to_main_menu()
            s.press("I")
            rows = s.wait_for("HALVERO.EXE----  TUTORIAL")
            self.assertIn("The attorney cost $175 per hour.", "\n".join(rows))

            s.type("x")
            rows = s.wait_for("Press  [PgDn]  for next page...")
            # The FINANCIAL DATA screen shows above and around the page.
            self.assertIn("Salary & Other Income", rows[3])
            self.assertIn("FINANCIAL DATA screen", "\n".join(rows))

            # Enter does not turn the page.
            s.press("Enter")
            time.sleep(0.3)
            self.assertIsNotNone(s.row_of("Press  [PgDn]  for next page..."))
            self.assertIsNone(s.row_of("Since you are here"))

            s.press("PgDn")
            rows = s.wait_for("Since you are here, you successfully pressed")
            self.assertIn("TAX YEAR", rows[1])

            s.press("Esc")
            s.wait_for("The remaining items to be discussed are help")
            s.press("PgDn")
            s.wait_for("GOOD LUCK !!")
            s.press("PgDn")
            s.wait_for("COUPLECASHPLAN - MAIN MENU")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.main(globals())
