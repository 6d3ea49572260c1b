"""PRINT REPORT end to end in a real terminal: the SAMPLE case's summary lands
as a text file and a PDF named after the case; a device that is not on line
brings the printer message and the report goes on after a key; a device that
fails otherwise can be given up with Esc; and a real CUPS server, started
here on a loopback port with a queue that stores each job's bytes, receives
both reports and holds the report back while it refuses jobs."""

import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
SOURCE_DIR = os.environ.get(
    "HALVERO_SOURCE_DIR",
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

CHECK_PRINTER = "Check if printer is on line"
NOT_PROGRAMMED = "This error not programmed"
MAIN_MENU = "COUPLECASHPLAN - MAIN MENU"


def golden(name):
    with open(os.path.join(SOURCE_DIR, "tests", "golden", name), "rb") as f:
        return f.read()


def printer_bytes(name):
    """The golden text as the printer receives it (CR LF line ends)."""
    return golden(name).replace(b"\n", b"\r\n")


def wait_until(predicate, what, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def main_menu(s):
    s.wait_for("HALVERO.EXE")
    s.press("Enter")
    s.wait_for("This program may help sort out")
    s.press("Enter")
    s.wait_for(MAIN_MENU)


def retrieve_sample(s):
    shutil.copy(os.path.join(SOURCE_DIR, "data", "SAMPLE.ATT"), s.directory)
    main_menu(s)
    s.press("r")
    s.wait_for("RETRIEVE:")
    s.press("Down", "Down")
    s.wait_for("SAMPLE")
    s.press("Enter")
    s.wait_for("Codeword:")
    s.type("TuLiP")
    s.press("Enter")
    s.wait_for(MAIN_MENU)


def print_report(s, letter):
    s.press("p")
    s.wait_for("PRINT-OUTS AVAILABLE")
    s.type(letter)


def end_with_f9(test, s):
    s.press("F9")
    test.assertEqual(s.wait_exit(), 0)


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
            wait_until(lambda: os.path.exists(pdf), pdf)
            with open(text, "rb") as f:
                self.assertEqual(f.read(), golden("sample-summary.txt"))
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

    def test_device_off_line_goes_on_after_a_key(self):
        with tempfile.TemporaryDirectory(prefix="halvero-lp-") as d:
            fifo = os.path.join(d, "lp0")
            os.mkfifo(fifo)
            with harness.TmuxSession(BINARY, args=["--printer", fifo]) as s:
                retrieve_sample(s)
                print_report(s, "d")
                rows = s.wait_for(CHECK_PRINTER)
                self.assertIn(" or out of paper, then ...", rows[21])
                self.assertIn(" Press any key to continue", rows[22])
                # The printer comes on line; then a key.
                reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
                try:
                    s.press("Enter")
                    want = printer_bytes("sample-detailed.txt")
                    got = b""

                    def read_all():
                        nonlocal got
                        try:
                            got += os.read(reader, 65536)
                        except BlockingIOError:
                            pass
                        return len(got) >= len(want)
                    wait_until(read_all, "the report on the device")
                    rows = s.wait_for(MAIN_MENU)
                    self.assertIn("lp0", rows[23])
                    time.sleep(0.2)
                    try:
                        got += os.read(reader, 65536)
                    except BlockingIOError:
                        pass
                finally:
                    os.close(reader)
                self.assertEqual(got, want)  # whole, and once
                self.assertNotIn(CHECK_PRINTER, "\n".join(s.screen()))
                end_with_f9(self, s)

    def test_device_whose_reader_leaves_gets_the_rest_after_a_key(self):
        want = printer_bytes("sample-detailed.txt")
        with tempfile.TemporaryDirectory(prefix="halvero-lp-") as d:
            fifo = os.path.join(d, "lp0")
            os.mkfifo(fifo)
            with harness.TmuxSession(BINARY, args=["--printer", fifo]) as s:
                retrieve_sample(s)
                got = b""

                def read_up_to(reader, limit):
                    def read():
                        nonlocal got
                        try:
                            got += os.read(reader, limit - len(got))
                        except BlockingIOError:
                            pass
                        return len(got) >= limit
                    return read

                # The whole report fits in the FIFO; its reader takes a
                # part and goes away.
                reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
                try:
                    print_report(s, "d")
                    wait_until(read_up_to(reader, 4000), "the first part")
                finally:
                    os.close(reader)
                s.wait_for(CHECK_PRINTER)
                reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
                try:
                    s.press("Enter")
                    wait_until(read_up_to(reader, len(want)), "the rest")
                    rows = s.wait_for(MAIN_MENU)
                    self.assertIn("Report sent to", rows[23])
                    time.sleep(0.2)
                    try:
                        got += os.read(reader, 65536)
                    except BlockingIOError:
                        pass
                finally:
                    os.close(reader)
                self.assertEqual(got, want)  # each byte once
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
            main_menu(s)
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


class ReportCommandTest(unittest.TestCase):
    """`halvero report` of a case whose WORK line labels hold terminal
    control sequences (as code-page-437 bytes, typed in JSON as the screen
    shows them)."""

    HOSTILE = ["←[2J", "←]0;x•", "←[?1049h"]

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="halvero-report-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.env = dict(os.environ, HALVERO_CODEWORD="TuLiP",
                        XDG_STATE_HOME=os.path.join(self.dir, "state"))
        shutil.copy(os.path.join(SOURCE_DIR, "data", "SAMPLE.ATT"),
                    os.path.join(self.dir, "CASE.ATT"))
        case = json.loads(self.run_ok("export", "CASE.ATT", "--format",
                                      "json"))
        lines = case["financials"][0]["work_lines"]
        for line, label in zip(lines, self.HOSTILE):
            line["label"] = label
        with open(os.path.join(self.dir, "hostile.json"), "w",
                  encoding="utf-8") as f:
            json.dump(case, f, ensure_ascii=False)
        self.run_ok("import", "hostile.json", "-o", "HOSTILE.ATT")

    def run_ok(self, *args):
        r = subprocess.run([BINARY, *args], cwd=self.dir, env=self.env,
                           stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=60)
        self.assertEqual((r.returncode, r.stderr), (0, b""), args)
        return r.stdout

    def test_text_for_people_shows_control_codes_as_glyphs(self):
        shown = self.run_ok("report", "HOSTILE.ATT", "--detailed")
        self.run_ok("report", "HOSTILE.ATT", "--detailed", "-o", "r.txt")
        with open(os.path.join(self.dir, "r.txt"), "rb") as f:
            self.assertEqual(f.read(), shown)
        text = shown.decode("utf-8")
        controls = sorted({c for c in text
                           if (ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0)
                           and c not in "\n\f"})
        self.assertEqual(controls, [])
        for label in self.HOSTILE:
            self.assertIn(label, text)

    def test_settlement_names_cases_in_their_own_letters(self):
        shutil.copy(os.path.join(self.dir, "CASE.ATT"),
                    os.path.join(self.dir, "Müller.ATT"))
        text = self.run_ok("settle", "Müller.ATT").decode("utf-8")
        self.assertIn(" Müller\n", text)

    def test_only_a_printer_gets_the_bytes_as_they_are(self):
        device = os.path.join(self.dir, "lp0")
        open(device, "wb").close()
        self.run_ok("report", "HOSTILE.ATT", "--detailed", "--printer",
                    device)
        with open(device, "rb") as f:
            printed = f.read()
        for label in (b"\x1b[2J", b"\x1b]0;x\x07", b"\x1b[?1049h"):
            self.assertIn(label, printed)
        self.assertIn(b"\r\n", printed)


CAPTURE_BACKEND = """#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out="${DEVICE_URI#capture:}.job$1"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
"""


class CupsServer:
    """A private cupsd on a loopback port with one raw queue whose backend
    stores each job's bytes as OUT.jobN."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="halvero-cupsd-")
        os.chmod(self.dir, 0o755)
        d = self.dir
        for sub in ("bin/backend", "spool", "tmp", "cache", "state", "logs",
                    "out"):
            os.makedirs(os.path.join(d, sub))
        for sub in ("tmp", "out"):
            os.chmod(os.path.join(d, sub), 0o1777)
        for name in os.listdir("/usr/lib/cups"):
            if name != "backend":
                os.symlink(os.path.join("/usr/lib/cups", name),
                           os.path.join(d, "bin", name))
        backend = os.path.join(d, "bin/backend/capture")
        with open(backend, "w") as f:
            f.write(CAPTURE_BACKEND)
        os.chmod(backend, 0o755)
        with socket.socket() as sock:
            sock.bind(("127.0.0.1", 0))
            self.port = sock.getsockname()[1]
        with open(os.path.join(d, "cupsd.conf"), "w") as f:
            f.write("Listen 127.0.0.1:%d\nLogLevel info\nWebInterface No\n"
                    "Browsing Off\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Policy default>\n  <Limit All>\n"
                    "    Order deny,allow\n    Allow all\n  </Limit>\n"
                    "</Policy>\n" % self.port)
        with open(os.path.join(d, "cups-files.conf"), "w") as f:
            if os.geteuid() == 0:
                f.write("User lp\n")  # cupsd will not run jobs as root
            for key, sub in (("ServerRoot", ""), ("ServerBin", "bin"),
                             ("RequestRoot", "spool"), ("TempDir", "tmp"),
                             ("CacheDir", "cache"), ("StateDir", "state"),
                             ("ErrorLog", "logs/error_log"),
                             ("AccessLog", "logs/access_log"),
                             ("PageLog", "logs/page_log"),
                             ("Printcap", "state/printcap"),
                             ("ServerKeychain", "state/ssl")):
                f.write("%s %s\n" % (key, os.path.join(d, sub).rstrip("/")))
            # Nothing of the machine's own printing set-up is touched.
            f.write("CreateSelfSignedCerts no\n")
        self.server = "127.0.0.1:%d" % self.port
        self.env = dict(os.environ, CUPS_SERVER=self.server)
        self.proc = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", os.path.join(d, "cupsd.conf"),
             "-s", os.path.join(d, "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            wait_until(self._answers, "cupsd on port %d" % self.port)
            self.run("lpadmin", "-p", "Q", "-E", "-v",
                     "capture:" + os.path.join(d, "out", "q"), "-m", "raw")
        except BaseException:
            self.close()
            raise

    def _answers(self):
        if self.proc.poll() is not None:
            raise AssertionError("cupsd did not start: %s\n%s" % (
                self.proc.stderr.read().decode(errors="replace"),
                self.log()))
        with socket.socket() as sock:
            return sock.connect_ex(("127.0.0.1", self.port)) == 0

    def log(self):
        try:
            with open(os.path.join(self.dir, "logs/error_log")) as f:
                return f.read()
        except OSError:
            return ""

    def run(self, *argv):
        r = subprocess.run(list(argv), env=self.env, capture_output=True,
                           text=True)
        if r.returncode != 0:
            raise AssertionError("%s: %s%s" % (argv[0], r.stdout, r.stderr))

    def jobs(self):
        out = os.path.join(self.dir, "out")
        return sorted(n for n in os.listdir(out) if not n.endswith(".part"))

    def job_bytes(self, name):
        with open(os.path.join(self.dir, "out", name), "rb") as f:
            return f.read()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=30)
        shutil.rmtree(self.dir, ignore_errors=True)


@unittest.skipUnless(os.path.exists("/usr/sbin/cupsd"),
                     "/usr/sbin/cupsd is not installed (Debian's cups-daemon)")
class CupsReportsTest(unittest.TestCase):
    def setUp(self):
        self.cups = CupsServer()
        self.addCleanup(self.cups.close)
        self.env = {"CUPS_SERVER": self.cups.server,
                    "HALVERO_PRINTER": "cups:Q"}

    def wait_for_jobs(self, count):
        wait_until(lambda: len(self.cups.jobs()) >= count,
                   "%d job(s) at the queue\n%s" % (count, self.cups.log()))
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
