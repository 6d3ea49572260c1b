"""The tax estimate end to end in a real terminal: 50,000.00 a year of HIS
salary, HIS filing Single, the estimate carried back, and the taxes shown on
the FINANCIAL DATA screen as expenses."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None


class TaxEstimateTest(unittest.TestCase):
    def open_tax_tables(self, s):
        s.to_main_menu()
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
            harness.check_rows(self, rows, {
                "Federal Income Taxes": ("9,800.40", "816.70"),
                "State/Loc Income Taxes": ("1,519.68", "126.64")})

            s.press("Enter")  # not an answer: the question stays
            s.wait_for("back to DATA screen? (Yes/No)")
            s.type("Y")
            rows = s.wait_for("-9,800.40")
            harness.check_rows(self, rows, {
                "Federal Income Tax ": ("-9,800.40", "-816.70"),
                "State/Local Income Tax": ("-1,519.68", "-126.64")})

            self.end_with_f9(s)

    def test_no_leaves_the_tax_rows_alone(self):
        with harness.TmuxSession(BINARY) as s:
            self.open_tax_tables(s)
            s.press("F7")
            s.wait_for("ESTIMATED TAXES")
            s.type("n")
            rows = s.wait_for("Balance Remaining")
            federal = harness.row_with(rows, "Federal Income Tax ")
            self.assertNotIn("9,800.40", federal)
            self.assertEqual(federal.count("0.00"), 4)
            self.end_with_f9(s)


if __name__ == "__main__":
    harness.main(globals())
