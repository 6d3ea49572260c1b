"""SAVE and RETRIEVE end to end in a real terminal: a case saved in one run
comes back in the next; the shipped SAMPLE.ATT opens with its codeword and
is refused with another."""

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


class SaveRetrieveTest(unittest.TestCase):
    def children_rows(self, s):
        """From the main menu, the rows of CHILDREN'S DATA."""
        s.wait_for(MAIN_MENU)
        s.press("c")
        return s.wait_for(CHILDREN)

    def end_with_f9(self, s):
        s.press("F9")
        self.assertEqual(s.wait_exit(), 0)

    def test_case_saved_in_one_run_is_retrieved_in_the_next(self):
        keep = tempfile.mkdtemp(prefix="halvero-saved-")
        try:
            with harness.TmuxSession(BINARY) as s:
                s.to_main_menu()
                self.children_rows(s)
                s.type("1000")  # Food, Annual
                s.press("Enter")
                s.wait_for("83.33")
                s.press("Escape")
                s.wait_for(MAIN_MENU)
                s.save_as("mycase", "Se7en")
                s.wait_for(MAIN_MENU)
                saved = os.path.join(s.directory, "MYCASE.ATT")
                self.assertTrue(os.path.isfile(saved), os.listdir(s.directory))
                shutil.copy(saved, keep)
                self.end_with_f9(s)

            with harness.TmuxSession(BINARY) as s:
                shutil.copy(os.path.join(keep, "MYCASE.ATT"), s.directory)
                s.to_main_menu()
                s.retrieve("MYCASE", "Se7en")
                rows = self.children_rows(s)
                # The Annual amount comes back as Monthly x 12.
                harness.check_rows(self, rows, {
                    "Food": ("999.96", "83.33"),
                    "Children's Expenses ": ("999.96",)})
                self.end_with_f9(s)
        finally:
            shutil.rmtree(keep, ignore_errors=True)

    def retrieve_sample(self, s, codeword):
        shutil.copy(harness.SAMPLE, s.directory)
        s.to_main_menu()
        s.retrieve("SAMPLE", codeword)

    def test_sample_opens_with_its_codeword(self):
        with harness.TmuxSession(BINARY) as s:
            self.retrieve_sample(s, harness.SAMPLE_CODEWORD)
            rows = self.children_rows(s)
            harness.check_rows(self, rows, {
                "Food": ("6,180.00", "515.00"),
                "Children's Expenses ": ("1,489.00",)})
            self.end_with_f9(s)

    def test_sample_refused_with_another_codeword(self):
        with harness.TmuxSession(BINARY) as s:
            self.retrieve_sample(s, "tulip")
            s.wait_for("ACCESS DENIED")
            s.press("Enter")
            rows = self.children_rows(s)
            self.assertNotIn("515.00", harness.row_with(rows, "Food"))
            self.end_with_f9(s)


if __name__ == "__main__":
    harness.main(globals())
