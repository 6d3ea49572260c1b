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
SOURCE_DIR = os.environ.get(
    "HALVERO_SOURCE_DIR",
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def row_with(rows, text):
    for row in rows:
        if text in row:
            return row
    raise AssertionError("%r not on the screen:\n%s" % (text, "\n".join(rows)))


class SaveRetrieveTest(unittest.TestCase):
    def main_menu(self, s):
        s.wait_for("HALVERO.EXE")
        s.press("Enter")
        s.wait_for("This program may help sort out")
        s.press("Enter")
        s.wait_for("COUPLECASHPLAN - MAIN MENU")

    def first_file_cell(self, s, box_title):
        """Opens the box and puts the cursor on the first *.ATT cell."""
        s.wait_for(box_title)
        # Path field, codeword field, first file of the list.
        s.press("Down", "Down")

    def end_with_f9(self, s):
        s.press("F9")
        self.assertEqual(s.wait_exit(), 0)

    def test_case_saved_in_one_run_is_retrieved_in_the_next(self):
        keep = tempfile.mkdtemp(prefix="halvero-saved-")
        try:
            with harness.TmuxSession(BINARY) as s:
                self.main_menu(s)
                s.press("c")
                s.wait_for("CHILDREN'S EXPENSES DATA")
                s.type("1000")  # Food, Annual
                s.press("Enter")
                s.wait_for("83.33")
                s.press("Escape")
                s.wait_for("COUPLECASHPLAN - MAIN MENU")
                s.press("s")
                self.first_file_cell(s, "SAVE FILE:")
                s.type("mycase")
                s.press("Enter")
                s.wait_for("Codeword:")
                s.type("Se7en")
                s.press("Enter")
                s.wait_for("COUPLECASHPLAN - MAIN MENU")
                saved = os.path.join(s.directory, "MYCASE.ATT")
                self.assertTrue(os.path.isfile(saved), os.listdir(s.directory))
                shutil.copy(saved, keep)
                self.end_with_f9(s)

            with harness.TmuxSession(BINARY) as s:
                shutil.copy(os.path.join(keep, "MYCASE.ATT"), s.directory)
                self.main_menu(s)
                s.press("r")
                self.first_file_cell(s, "RETRIEVE:")
                s.wait_for("MYCASE")
                s.press("Enter")
                s.wait_for("Codeword:")
                s.type("Se7en")
                s.press("Enter")
                s.wait_for("COUPLECASHPLAN - MAIN MENU")
                s.press("c")
                rows = s.wait_for("CHILDREN'S EXPENSES DATA")
                # The Annual amount comes back as Monthly x 12.
                food = row_with(rows, "Food")
                self.assertIn("999.96", food)
                self.assertIn("83.33", food)
                total = row_with(rows, "Children's Expenses ")
                self.assertIn("999.96", total)
                self.end_with_f9(s)
        finally:
            shutil.rmtree(keep, ignore_errors=True)

    def retrieve_sample(self, s, codeword):
        shutil.copy(os.path.join(SOURCE_DIR, "data", "SAMPLE.ATT"), s.directory)
        self.main_menu(s)
        s.press("r")
        self.first_file_cell(s, "RETRIEVE:")
        s.wait_for("SAMPLE")
        s.press("Enter")
        s.wait_for("Codeword:")
        s.type(codeword)
        s.press("Enter")

    def test_sample_opens_with_its_codeword(self):
        with harness.TmuxSession(BINARY) as s:
            self.retrieve_sample(s, "TuLiP")
            s.wait_for("COUPLECASHPLAN - MAIN MENU")
            s.press("c")
            rows = s.wait_for("CHILDREN'S EXPENSES DATA")
            food = row_with(rows, "Food")
            self.assertIn("6,180.00", food)
            self.assertIn("515.00", food)
            self.assertIn("1,489.00", row_with(rows, "Children's Expenses "))
            self.end_with_f9(s)

    def test_sample_refused_with_another_codeword(self):
        with harness.TmuxSession(BINARY) as s:
            self.retrieve_sample(s, "tulip")
            s.wait_for("ACCESS DENIED")
            s.press("Enter")
            s.wait_for("COUPLECASHPLAN - MAIN MENU")
            s.press("c")
            rows = s.wait_for("CHILDREN'S EXPENSES DATA")
            self.assertNotIn("515.00", row_with(rows, "Food"))
            self.end_with_f9(s)


if __name__ == "__main__":
    harness.main(globals())
