"""The tax estimate end to end in a real terminal: 50,000.00 a year of HIS
salary, HIS filing Single, the estimate carried back, and the taxes shown on
the FINANCIAL DATA screen as expenses."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None


def row_with(rows, text):
    for row in rows:
        if text in row:
            return row
    raise AssertionError("%r not on the screen:\n%s" % (text, "\n".join(rows)))


class TaxEstimateTest(unittest.TestCase):
    def open_tax_tables(self, s):
        s.wait_for("HALVERO.EXE")
        s.press("Enter")
        s.wait_for("This program may help sort out")
        s.press("Enter")
        s.wait_for("COUPLECASHPLAN - MAIN MENU")
        s.press("f")
        s.wait_for("Salary & Other Income")
        s.type("50000")
        s.press("Enter")
        s.wait_for("50,000.00")
        s.press("Down", "Down", "Down", "F5")
        s.wait_for("TAX YEAR")
        s.press("Down")
        s.type("1")
        s.press("F5")
        s.wait_for("TAX TABLES")

    def end_with_f9(self, s):
        s.press("F9")
        self.assertEqual(s.wait_exit(), 0)

    def test_single_earner_estimate_carried_back(self):
        with harness.TmuxSession(BINARY) as s:
            self.open_tax_tables(s)
            s.press("F7")
            rows = s.wait_for("ESTIMATED TAXES")
            federal = row_with(rows, "Federal Income Taxes")
            self.assertIn("9,800.40", federal)
            self.assertIn("816.70", federal)
            state = row_with(rows, "State/Loc Income Taxes")
            self.assertIn("1,519.68", state)
            self.assertIn("126.64", state)

            s.press("Enter")  # not an answer: the question stays
            s.wait_for("back to DATA screen? (Yes/No)")
            s.type("Y")
            rows = s.wait_for("-9,800.40")
            federal = row_with(rows, "Federal Income Tax ")
            self.assertIn("-9,800.40", federal)
            self.assertIn("-816.70", federal)
            state = row_with(rows, "State/Local Income Tax")
            self.assertIn("-1,519.68", state)
            self.assertIn("-126.64", state)

            self.end_with_f9(s)

    def test_no_leaves_the_tax_rows_alone(self):
        with harness.TmuxSession(BINARY) as s:
            self.open_tax_tables(s)
            s.press("F7")
            s.wait_for("ESTIMATED TAXES")
            s.type("n")
            rows = s.wait_for("Balance Remaining")
            federal = row_with(rows, "Federal Income Tax ")
            self.assertNotIn("9,800.40", federal)
            self.assertEqual(federal.count("0.00"), 4)
            self.end_with_f9(s)


if __name__ == "__main__":
    harness.main(globals())
