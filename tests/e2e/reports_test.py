"""PRINT REPORT end to end in a real terminal: the SAMPLE case's summary lands
as a text file and a PDF named after the case; a device that is not on line
brings the printer message and the report goes on after a key; a device that
fails otherwise can be given up with Esc; and a real CUPS server, started
here on a loopback port with a queue that stores each job's bytes, receives
both reports and holds the report back while it refuses jobs."""

import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
MAIN_MENU = harness.MAIN_MENU

CHECK_PRINTER = "Check if printer is on line"
NOT_PROGRAMMED = "This error not programmed"


def printer_bytes(name):
    """The golden text as the printer receives it (CR LF line ends)."""
    return harness.golden(name).replace(b"\n", b"\r\n")


def retrieve_sample(s):
    shutil.copy(harness.SAMPLE, s.directory)
    s.to_main_menu()
    s.retrieve("SAMPLE", harness.SAMPLE_CODEWORD)
    s.wait_for(MAIN_MENU)


def print_report(s, letter):
    s.press("p")
    s.wait_for("PRINT-OUTS AVAILABLE")
    s.type(letter)


def end_with_f9(test, s):
    s.press("F9")
    test.assertEqual(s.wait_exit(), 0)


class FifoPrinter:
    """A FIFO as the printer's device, in a directory of its own: on line
    while the test holds its reading end open, which it reads without
    waiting, keeping all that came in `got`."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="halvero-lp-")
        self.path = os.path.join(self._dir.name, "lp0")
        os.mkfifo(self.path)
        self.got = b""
        self._reader = None

    @contextlib.contextmanager
    def on_line(self):
        self._reader = os.open(self.path, os.O_RDONLY | os.O_NONBLOCK)
        try:
            yield
        finally:
            os.close(self._reader)
            self._reader = None

    def read(self, up_to=None):
        """Takes what is there, never past `up_to` bytes in all; returns
        how many have come."""
        want = 65536 if up_to is None else up_to - len(self.got)
        try:
            self.got += os.read(self._reader, want)
        except BlockingIOError:
            pass
        return len(self.got)

    def close(self):
        self._dir.cleanup()


class ReportsTest(unittest.TestCase):
    def test_summary_of_sample_lands_as_text_and_pdf(self):
        with harness.TmuxSession(BINARY, env={"HALVERO_PRINTER": ""}) as s:
            retrieve_sample(s)
            print_report(s, "s")
            rows = s.wait_for(MAIN_MENU)
            # Row 24 says where the report went, named from the current
            # directory so that the line fits.
            self.assertEqual(rows[23].strip(),
                             "Report in SAMPLE-summary.txt and .pdf")
            text = os.path.join(s.directory, "SAMPLE-summary.txt")
            pdf = os.path.join(s.directory, "SAMPLE-summary.pdf")
            harness.wait_until(lambda: os.path.exists(pdf), pdf)
            with open(text, "rb") as f:
                self.assertEqual(f.read(),
                                 harness.golden("sample-summary.txt"))
            with open(pdf, "rb") as f:
                self.assertEqual(f.read(5), b"%PDF-")
            # The one page's footer names the case it was printed from.
            pdf_text = subprocess.run(["pdftotext", "-q", "-layout", pdf, "-"],
                                      capture_output=True, text=True,
                                      check=True).stdout
            self.assertRegex(" ".join(pdf_text.split()),
                             r"SAMPLE printed \d\d/\d\d/\d{4} page 1 of 1$")
            # Nothing else: no temporary file left beside them.
            self.assertEqual(
                sorted(n for n in os.listdir(s.directory)
                       if n.startswith("SAMPLE-") or n.startswith(".SAMPLE")),
                ["SAMPLE-summary.pdf", "SAMPLE-summary.txt"])
            end_with_f9(self, s)

    def fifo_printer(self):
        printer = FifoPrinter()
        self.addCleanup(printer.close)
        return printer

    def key_sends_the_rest(self, s, printer, want):
        """A key on the printer message with the device on line: the rest
        of `want` comes. Returns the main menu's rows, once anything sent
        twice has had time to come too."""
        with printer.on_line():
            s.press("Enter")
            harness.wait_until(lambda: printer.read(len(want)) >= len(want),
                               "the report on the device")
            rows = s.wait_for(MAIN_MENU)
            time.sleep(0.2)
            printer.read()
        return rows

    def test_device_off_line_goes_on_after_a_key(self):
        printer = self.fifo_printer()
        want = printer_bytes("sample-detailed.txt")
        with harness.TmuxSession(BINARY,
                                 args=["--printer", printer.path]) as s:
            retrieve_sample(s)
            print_report(s, "d")
            rows = s.wait_for(CHECK_PRINTER)
            self.assertIn(" or out of paper, then ...", rows[21])
            self.assertIn(" Press any key to continue", rows[22])
            # The printer comes on line; then a key.
            rows = self.key_sends_the_rest(s, printer, want)
            self.assertIn("lp0", rows[23])
            self.assertEqual(printer.got, want)  # whole, and once
            self.assertNotIn(CHECK_PRINTER, "\n".join(s.screen()))
            end_with_f9(self, s)

    def test_device_whose_reader_leaves_gets_the_rest_after_a_key(self):
        printer = self.fifo_printer()
        want = printer_bytes("sample-detailed.txt")
        with harness.TmuxSession(BINARY,
                                 args=["--printer", printer.path]) as s:
            retrieve_sample(s)
            # The whole report fits in the FIFO; its reader takes a part and
            # goes away.
            with printer.on_line():
                print_report(s, "d")
                harness.wait_until(lambda: printer.read(4000) >= 4000,
                                   "the first part")
            s.wait_for(CHECK_PRINTER)
            rows = self.key_sends_the_rest(s, printer, want)
            self.assertIn("Report sent to", rows[23])
            self.assertEqual(printer.got, want)  # each byte once
            end_with_f9(self, s)

    def test_report_given_up_keeps_the_older_files(self):
        with harness.TmuxSession(BINARY, env={"HALVERO_PRINTER": ""}) as s:
            text = os.path.join(s.directory, "SAMPLE-summary.txt")
            with open(text, "wb") as f:
                f.write(b"the older summary\n")
            # The PDF cannot take its name.
            os.mkdir(os.path.join(s.directory, "SAMPLE-summary.pdf"))
            retrieve_sample(s)
            print_report(s, "s")
            s.wait_for(NOT_PROGRAMMED)
            s.press("Esc")
            rows = s.wait_for(MAIN_MENU)
            self.assertIn("SAMPLE-summary.pdf: Is a directory", rows[23])
            with open(text, "rb") as f:
                self.assertEqual(f.read(), b"the older summary\n")
            self.assertEqual(
                sorted(n for n in os.listdir(s.directory)
                       if n.startswith("SAMPLE-") or n.startswith(".")),
                ["SAMPLE-summary.pdf", "SAMPLE-summary.txt"])
            end_with_f9(self, s)

    def test_other_failure_given_up_with_esc(self):
        with harness.TmuxSession(BINARY,
                                 env={"HALVERO_PRINTER": "/dev/full"}) as s:
            s.to_main_menu()
            print_report(s, "s")
            s.wait_for(NOT_PROGRAMMED)
            s.wait_for(" You will have to start over")
            s.press("Enter")  # tried again: fails again
            s.wait_for(NOT_PROGRAMMED)
            s.press("Esc")
            rows = s.wait_for(MAIN_MENU)
            self.assertNotIn(NOT_PROGRAMMED, "\n".join(rows))
            # Why the report was not printed, in the system's words.
            self.assertIn("Report not printed: /dev/full: No space left on "
                          "device", rows[23])
            end_with_f9(self, s)


class ReportCommandTest(harness.CommandTest):
    """`halvero report` of a case whose WORK line labels hold terminal
    control sequences (as code-page-437 bytes, typed in JSON as the screen
    shows them)."""

    HOSTILE = ["←[2J", "←]0;x•", "←[?1049h"]

    def setUp(self):
        super().setUp()
        case = json.loads(self.run_ok("export", "CASE.ATT", "--format",
                                      "json"))
        lines = case["financials"][0]["work_lines"]
        for line, label in zip(lines, self.HOSTILE):
            line["label"] = label
        with open(self.path("hostile.json"), "w", encoding="utf-8") as f:
            json.dump(case, f, ensure_ascii=False)
        self.run_ok("import", "hostile.json", "-o", "HOSTILE.ATT")

    def run_ok(self, *args):
        r = self.run_cli(*args)
        self.assertEqual((r.returncode, r.stderr), (0, b""), args)
        return r.stdout

    def test_text_for_people_shows_control_codes_as_glyphs(self):
        shown = self.run_ok("report", "HOSTILE.ATT", "--detailed")
        self.run_ok("report", "HOSTILE.ATT", "--detailed", "-o", "r.txt")
        self.assertEqual(self.read("r.txt"), shown)
        text = shown.decode("utf-8")
        controls = sorted({c for c in text
                           if (ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0)
                           and c not in "\n\f"})
        self.assertEqual(controls, [])
        for label in self.HOSTILE:
            self.assertIn(label, text)

    def test_settlement_names_cases_in_their_own_letters(self):
        shutil.copy(self.path("CASE.ATT"), self.path("Müller.ATT"))
        text = self.run_ok("settle", "Müller.ATT").decode("utf-8")
        self.assertIn(" Müller\n", text)

    def test_only_a_printer_gets_the_bytes_as_they_are(self):
        device = self.path("lp0")
        open(device, "wb").close()
        self.run_ok("report", "HOSTILE.ATT", "--detailed", "--printer",
                    device)
        printed = self.read("lp0")
        for label in (b"\x1b[2J", b"\x1b]0;x\x07", b"\x1b[?1049h"):
            self.assertIn(label, printed)
        self.assertIn(b"\r\n", printed)


@unittest.skipUnless(os.path.exists(harness.CUPSD),
                     "%s is not installed (Debian's cups-daemon)"
                     % harness.CUPSD)
class CupsReportsTest(unittest.TestCase):
    def setUp(self):
        self.cups = harness.CupsServer()
        self.addCleanup(self.cups.close)
        self.env = {"CUPS_SERVER": self.cups.server,
                    "HALVERO_PRINTER": "cups:Q"}

    def wait_for_jobs(self, count):
        harness.wait_until(lambda: len(self.cups.jobs()) >= count,
                           "%d job(s) at the queue\n%s"
                           % (count, self.cups.log()))
        return self.cups.jobs()

    def test_both_reports_reach_the_queue_as_printer_bytes(self):
        with harness.TmuxSession(BINARY, env=self.env) as s:
            retrieve_sample(s)
            print_report(s, "s")
            s.wait_for(MAIN_MENU)
            jobs = self.wait_for_jobs(1)
            self.assertEqual(self.cups.job_bytes(jobs[0]),
                             printer_bytes("sample-summary.txt"))
            print_report(s, "d")
            s.wait_for(MAIN_MENU)
            jobs = self.wait_for_jobs(2)
            new = [j for j in jobs if j not in jobs[:1]]
            self.assertEqual(len(new), 1)
            self.assertEqual(self.cups.job_bytes(new[0]),
                             printer_bytes("sample-detailed.txt"))
            end_with_f9(self, s)

    def test_refusing_queue_holds_the_report_until_accepted(self):
        self.cups.run("cupsreject", "Q")
        with harness.TmuxSession(BINARY, env=self.env) as s:
            retrieve_sample(s)
            print_report(s, "s")
            s.wait_for(CHECK_PRINTER)
            self.cups.run("cupsaccept", "Q")
            s.press("Enter")
            s.wait_for(MAIN_MENU)
            jobs = self.wait_for_jobs(1)
            self.assertEqual(len(jobs), 1)
            self.assertEqual(self.cups.job_bytes(jobs[0]),
                             printer_bytes("sample-summary.txt"))
            end_with_f9(self, s)


if __name__ == "__main__":
    harness.main(globals())
