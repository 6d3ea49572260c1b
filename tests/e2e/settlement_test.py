"""Who pays whom, end to end: the main menu's WHO PAYS WHOM line, the
SETTLEMENT screen for SAMPLE with a proposal read beside it and a typed
target share, F7 printing it, a hang-up on it keeping the typed work, and
`halvero settle` with two proposals read back as JSON."""

import glob
import json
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
MENU_LINE = " WHO PAYS WHOM (settlement & proposals) "
SCREEN = "WHO PAYS WHOM"


class SettlementScreenTest(unittest.TestCase):
    def test_menu_line_after_the_ten_choices(self):
        with harness.TmuxSession(BINARY) as s:
            rows = s.to_main_menu()
            self.assertEqual(s.row_of("Introductory Tutorial"), 17)
            self.assertEqual(s.row_of(MENU_LINE.strip()), 18)
            self.assertIn(MENU_LINE, rows[17])
            # NAMES, STATES & CHILDREN and GUIDELINE SUPPORT follow; the box
            # grew a row for each.
            self.assertIn(" NAMES, STATES & CHILDREN (case details) ", rows[18])
            self.assertIn(" GUIDELINE SUPPORT (child support & maintenance) ",
                          rows[19])
            self.assertEqual(rows[20][11], "╚")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_sample_with_a_proposal_a_share_and_f7(self):
        with harness.TmuxSession(BINARY, env={"HALVERO_PRINTER": ""}) as s:
            shutil.copy(harness.SAMPLE, s.directory)
            shutil.copy(harness.EXAMPLE, s.directory)
            s.to_main_menu()
            s.press("r")
            s.wait_for("RETRIEVE:")
            s.press("Down", "Down", "Down")  # EXAMPLE, then SAMPLE
            s.press("Enter")
            s.wait_for("Codeword:")
            s.type(harness.SAMPLE_CODEWORD)
            s.press("Enter")
            s.wait_for(MAIN_MENU)

            s.press("w")
            rows = s.wait_for("HIS pays HERS")
            self.assertIn("SAMPLE", rows[0])
            self.assertIn("33,747.50", rows[9])
            self.assertIn("[F5]+ [F6]- [F7]PRINT", rows[24])

            s.press("F5")
            s.wait_for("RETRIEVE:")
            s.press("Down", "Down", "Enter")  # EXAMPLE, no codeword
            s.wait_for("Codeword:")
            s.press("Enter")
            # The file box lists EXAMPLE too: wait for the proposal's figure.
            rows = s.wait_for("6,010.00")
            self.assertIn("6,010.00", rows[9])
            self.assertIn("EXAMPLE", rows[0])

            # After F5 no share is chosen: each column's is chosen first.
            s.press("Left")
            s.type("60")
            s.press("Right")
            s.type("60")
            rows = s.wait_for("1,818.00")
            self.assertIn("23,261.00", rows[9])

            s.press("F7")
            # where it went, on row 1
            s.wait_for("SAMPLE-settlement.txt and .pdf")
            text = os.path.join(s.directory, "SAMPLE-settlement.txt")
            pdf = os.path.join(s.directory, "SAMPLE-settlement.pdf")
            harness.wait_until(lambda: os.path.exists(pdf), pdf)
            with open(text) as f:
                page = f.read()
            self.assertIn("  SAMPLE: HIS pays HERS 23,261.00\n", page)
            self.assertIn("  EXAMPLE: HIS pays HERS 1,818.00\n", page)
            with open(pdf, "rb") as f:
                self.assertEqual(f.read(5), b"%PDF-")

            s.press("Escape")
            s.wait_for(MAIN_MENU)
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_hangup_on_the_screen_keeps_the_typed_work(self):
        state = tempfile.mkdtemp(prefix="halvero-state-")
        work = tempfile.mkdtemp(prefix="halvero-work-")
        try:
            shutil.copy(harness.EXAMPLE, work)
            env = {"XDG_STATE_HOME": state}
            with harness.PtySession(BINARY, env=env, cwd=work) as p:
                start = p.type_food(start=p.to_main_menu())
                p.press("Escape")
                start = p.wait_output(MAIN_MENU, start=start)
                p.press("w")
                start = p.wait_output("Who pays whom", start=start)
                p.press("F5")  # a proposal read beside it
                start = p.wait_output("RETRIEVE:", start=start)
                p.press("Down", "Down", "Enter")
                start = p.wait_output("Codeword:", start=start)
                p.press("Enter")
                p.wait_output("EXAMPLE", start=start)
                os.kill(p.proc.pid, signal.SIGHUP)
                self.assertEqual(p.wait_exit(), 128 + signal.SIGHUP)
                self.assertEqual(p.restore_problems(), [])
                self.assertIn(b"unsaved work kept in", p.output())
            files = glob.glob(os.path.join(state, "halvero", "*.ATT"))
            self.assertEqual(len(files), 1, files)
            # The case in memory, not the proposal: settle reads it back.
            out = harness.run_command("settle", files[0], "--format", "json",
                                      codeword="", text=True,
                                      check=True).stdout
            proposal = json.loads(out)["proposals"][0]
            self.assertEqual(proposal["monthly"]["children"], 102.83)
            self.assertEqual(proposal["total"], 0)
        finally:
            shutil.rmtree(state, ignore_errors=True)
            shutil.rmtree(work, ignore_errors=True)


class SettleCommandTest(unittest.TestCase):
    def test_two_proposals_read_back_as_json(self):
        with tempfile.TemporaryDirectory(prefix="halvero-settle-") as d:
            for case in (harness.SAMPLE, harness.EXAMPLE):
                shutil.copy(case, d)
            with open(os.path.join(d, "tulip"), "w") as f:
                f.write("TuLiP\n")
            with open(os.path.join(d, "none"), "w") as f:
                f.write("\n")
            run = harness.run_command(
                "settle", "SAMPLE.ATT", "EXAMPLE.ATT",
                "--codeword-file", "tulip", "--codeword-file", "none",
                "-o", "both.json", cwd=d, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stdout, "")
            with open(os.path.join(d, "both.json")) as f:
                got = json.load(f)
            self.assertIsNone(got["target"])  # each case's own share
            sample, example = got["proposals"]
            self.assertEqual((sample["target"], example["target"]), (50, 50))
            self.assertEqual(sample["case"], "SAMPLE.ATT")
            self.assertEqual(
                (sample["common"], sample["his"], sample["hers"]),
                (64500, 86180, 18685))
            self.assertEqual(sample["payment"], 33747.5)
            self.assertEqual(sample["payer"], "HIS")
            self.assertEqual(example["case"], "EXAMPLE.ATT")
            self.assertEqual(example["payment"], 6010)
            self.assertEqual(example["payer"], "HIS")
            self.assertEqual(sample["monthly"]["hers"]["balance"], 944.22)
            self.assertEqual(sample["balancing_alimony"], 555.52)


if __name__ == "__main__":
    harness.main(globals())
