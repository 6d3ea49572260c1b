"""Amounts typed on the FINANCIAL DATA screen, read back from the terminal."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None


def open_financials(session):
    session.to_main_menu()
    session.press("F")
    return session.wait_for("Salary & Other Income")


def row_with(rows, label):
    for row in rows:
        if row.startswith(" " + label):
            return row
    raise AssertionError("%r not on the screen:\n%s" % (label, "\n".join(rows)))


class FinancialsTest(unittest.TestCase):
    def test_typed_salary_shows_annual_monthly_and_balance(self):
        with harness.TmuxSession(BINARY) as s:
            open_financials(s)
            s.type("1234")
            rows = s.wait_for("1,234.00")
            self.assertEqual(
                row_with(rows, "Salary & Other Income"),
                " Salary & Other Income       1,234.00        102.83"
                "          0.00          0.00")
            self.assertEqual(
                row_with(rows, "     Balance Remaining"),
                "      Balance Remaining      1,234.00        102.83"
                "          0.00          0.00")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_backspace_and_arrows_reach_the_screen(self):
        with harness.TmuxSession(BINARY) as s:
            open_financials(s)
            # Backspace (DEL from the terminal) takes back the last digit.
            s.type("125")
            s.wait_for("125.00")
            s.press("Backspace")
            rows = s.wait_for("12.00")
            self.assertIn("   12.00", row_with(rows, "Salary & Other Income"))
            # Right to HIS Monthly, then type there: Annual follows.
            s.press("Enter", "Right")
            s.type("10")
            rows = s.wait_for("120.00")
            self.assertEqual(
                row_with(rows, "Salary & Other Income"),
                " Salary & Other Income         120.00         10.00"
                "          0.00          0.00")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.main(globals())
