"""The command line without the full screen: export, import and their
codeword, run as a script or a user in a shell would run them."""

import csv
import fcntl
import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import termios
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
SAMPLE = harness.SAMPLE
CODEWORD = harness.SAMPLE_CODEWORD
AMOUNT = r"-?\d+\.\d\d"


def cents(x):
    return "%.2f" % x if round(x, 2) != 0 else "0.00"


class CliTest(harness.CommandTest):
    def export_json(self):
        r = self.run_cli("export", "CASE.ATT", "--format", "json")
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_csv_reads_back_as_the_tables(self):
        r = self.run_cli("export", "CASE.ATT", "-o", "case.csv")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"", b""))
        with open(self.path("case.csv"), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, strict=True))
        # One table a section: a header row, its rows, a blank line.
        tables = {}
        header = None
        for row in rows:
            if not row:
                header = None
                continue
            if row[0] == "section":
                header = row
                continue
            self.assertIsNotNone(header, row)
            self.assertEqual(len(row), len(header), row)
            for cell in row[2:]:
                if cell:
                    self.assertRegex(cell, "^%s$" % AMOUNT, row)
            tables.setdefault(row[0], []).append(
                dict(zip(header[1:], row[1:])))
        case = self.export_json()

        children = tables["children"]
        self.assertEqual(len(children), 9)
        for row, want in zip(children, case["children"]):
            self.assertEqual(row["label"], want["label"])
            self.assertEqual(row["monthly"], cents(want["monthly"]))
            self.assertEqual(row["annual"], cents(want["monthly"] * 12))
            if want["work_lines"]:
                work = tables["children work: %d %s" % (want["row"],
                                                        want["label"])]
                self.assertEqual(
                    [(w["label"], w["monthly"]) for w in work],
                    [(w["label"], cents(w["monthly"]))
                     for w in want["work_lines"]])
        self.assertEqual(children[8]["label"], "Children's Expenses")
        self.assertEqual(children[8]["monthly"],
                         cents(sum(c["monthly"] for c in case["children"])))

        assets = tables["assets"]
        self.assertEqual(len(assets), 12)
        for owner in ("common", "his", "hers"):
            debits = [r[owner] for r in assets[7:11]]
            self.assertTrue(all(not d.startswith(("1", "2", "3", "4", "5",
                                                  "6", "7", "8", "9"))
                                for d in debits), debits)
            net = sum(float(r[owner]) for r in assets[:11])
            self.assertEqual(assets[11][owner], cents(net))
            self.assertEqual(assets[11][owner],
                             cents(case["totals"]["net_worth"][owner]))

        financials = tables["financials"]
        self.assertEqual(len(financials), 21)
        self.assertEqual(financials[20]["label"], "Balance Remaining")
        for party in ("his", "hers"):
            balance = sum(f["%s_monthly" % party]
                          for f in case["financials"])
            self.assertEqual(financials[20]["%s monthly" % party],
                             cents(balance))
        self.assertIn("financials work: 1 Salary & Other Income", tables)

        deductions = {d["label"]: d for d in tables["deductions"]}
        self.assertEqual(deductions["Tax year"]["his"],
                         cents(case["deductions"]["tax_year"]))
        self.assertEqual(deductions["Tax year"]["hers"], "")
        self.assertEqual(deductions["Filing status"]["hers"],
                         cents(case["deductions"]["hers"]["filing_status"]))
        taxes = {t["label"]: t for t in tables["tax tables"]}
        self.assertEqual(len(taxes), 15)
        single = case["tax_tables"]["federal"]["single"]
        self.assertEqual(taxes["FEDERAL 1 Single"]["lowest limit"],
                         cents(single["lowest_limit"]))
        self.assertEqual(taxes["LOCAL Deduction per Dependent"]["lowest limit"],
                         cents(case["tax_tables"]["local"]["per_dependent"]))

    def test_export_then_import_gives_the_same_file(self):
        r = self.run_cli("export", "CASE.ATT", "-o", "case.json")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_cli("import", "case.json", "-o", "BACK.ATT")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        with open(SAMPLE, "rb") as a, open(self.path("BACK.ATT"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_report_is_the_golden_text(self):
        for args, golden in ((), "sample-summary.txt"), (("--detailed",),
                                                          "sample-detailed.txt"):
            with self.subTest(golden=golden):
                r = self.run_cli("report", "CASE.ATT", *args)
                self.assertEqual((r.returncode, r.stderr), (0, b""))
                self.assertEqual(r.stdout, harness.golden(golden))

    def test_report_as_pdf_holds_the_report(self):
        r = self.run_cli("report", "CASE.ATT", "--detailed", "-o", "r.pdf")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"", b""))
        text = subprocess.run(["pdftotext", "-layout", self.path("r.pdf"),
                               "-"], capture_output=True, text=True,
                              check=True).stdout
        golden = harness.golden("sample-detailed.txt").decode("utf-8")
        # Each page ends in its footer, below the report's own lines.
        pages = text.split("\f")[:-1]
        body = []
        for n, page in enumerate(pages, 1):
            lines = [l for l in page.splitlines() if l.strip()]
            self.assertRegex(" ".join(lines[-1].split()),
                             r"^CASE printed \d\d/\d\d/\d{4} page %d of %d$"
                             % (n, len(pages)))
            body.extend(lines[:-1])
        words = lambda t: " ".join(t.replace("\f", " ").split())
        self.assertEqual(words("\n".join(body)), words(golden))

    def test_failures(self):
        """Each failure: its exit status, one line naming the file, and no
        file left in the output directory."""
        os.mkdir(self.path("out"))
        with open(self.path("bad.json"), "w") as f:
            f.write('{"children": [}')
        with open(self.path("SHORT.ATT"), "wb") as f, open(SAMPLE, "rb") as s:
            f.write(s.read()[:500])
        cases = [
            (1, "halvero: CASE.ATT: wrong codeword",
             ("export", "CASE.ATT", "-o", "out/a.csv"), "tulip"),
            (1, "halvero: NONE.ATT: no such file",
             ("export", "NONE.ATT", "-o", "out/a.csv"), CODEWORD),
            (1, "halvero: SHORT.ATT: damaged or not a case file",
             ("export", "SHORT.ATT", "-o", "out/a.json"), CODEWORD),
            (1, "halvero: nodir/a.csv: cannot be written: its directory "
                "does not exist",
             ("export", "CASE.ATT", "-o", "nodir/a.csv"), CODEWORD),
            (1, "halvero: bad.json: not valid JSON at line 1, column 15",
             ("import", "bad.json", "-o", "out/B.ATT"), CODEWORD),
            (2, "halvero: CASE.ATT: a codeword is needed",
             ("export", "CASE.ATT", "--format", "csv"), None),
            (2, "halvero: The following arguments were not expected: x --codeword",
             ("export", "CASE.ATT", "--codeword", "x"), None),
            (2, "halvero: --output excludes --printer",
             ("report", "CASE.ATT", "-o", "out/r.txt", "--printer", "cups"),
             CODEWORD),
        ]
        # Hostile input: each ends in one line and status 1, never an abort.
        hostile = {
            "huge.json": '{"format": 1e400}',
            "totals.json": '{"totals": {"children": [1e400]}}',
            "key.json": '{"\\u001b[2J\\u001b]0;owned\\u0007": 1}',
        }
        for name, text in hostile.items():
            with open(self.path(name), "w") as f:
                f.write(text)
            cases.append((1, "halvero: ", ("import", name, "-o", "out/B.ATT"),
                          CODEWORD))
        os.mkfifo(self.path("codeword.fifo"))
        for name, reason in (("out", "is a directory, not a file"),
                             ("/dev/zero", "not a regular file"),
                             ("codeword.fifo", "not a regular file")):
            cases.append((1, "halvero: %s: %s" % (name, reason),
                          ("export", "CASE.ATT", "-o", "out/a.csv",
                           "--codeword-file", name), None))
        # A case that is no file is refused before a codeword is asked for.
        cases.append((1, "halvero: codeword.fifo: not a regular file",
                      ("export", "codeword.fifo", "-o", "out/a.csv"), None))
        shutil.copy(SAMPLE, self.path("CASE.BAK"))
        for name in ("CASE.ATT", "CASE.BAK"):
            cases.append((1, "halvero: %s: is " % name,
                          ("export", "CASE.ATT", "--format", "csv", "-o",
                           name), CODEWORD))
        for status, message, args, codeword in cases:
            with self.subTest(args=args):
                r = self.run_cli(*args, codeword=codeword)
                self.assertEqual(r.returncode, status, r.stderr)
                err = r.stderr.decode()
                self.assertTrue(err.startswith(message), err)
                if status == 1:
                    self.assertEqual(err.count("\n"), 1, err)
                self.assertEqual(r.stdout, b"")
                self.assertNotIn("\x1b", err)
                self.assertEqual(os.listdir(self.path("out")), [])
        # `>> CASE.ATT`: standard output is the case itself.
        for command in ("estimate", "report"):
            with open(self.path("CASE.ATT"), "ab") as into_case:
                r = self.run_cli(command, "CASE.ATT", stdout=into_case)
            self.assertEqual((r.returncode, r.stderr),
                             (1, b"halvero: standard output: is the case "
                                 b"file CASE.ATT itself; write the output "
                                 b"elsewhere\n"))
        with open(SAMPLE, "rb") as a, open(self.path("CASE.ATT"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        if os.geteuid() != 0:  # root writes into any directory
            os.chmod(self.path("out"), 0o555)
            r = self.run_cli("export", "CASE.ATT", "-o", "out/a.csv")
            self.assertEqual(r.returncode, 1)
            self.assertEqual(r.stderr, b"halvero: out/a.csv: cannot be "
                             b"written: permission denied\n")
            os.chmod(self.path("out"), 0o755)

    def test_codeword_typed_without_echo(self):
        with harness.PtySession(BINARY, args=(
                "export", SAMPLE, "-o", "case.csv")) as s:
            s.wait_output("Codeword for %s: " % SAMPLE)
            attrs = termios.tcgetattr(s.slave)
            self.assertFalse(attrs[3] & termios.ECHO)
            s.send(CODEWORD.encode() + b"\n")
            self.assertEqual(s.wait_exit(), 0, s.output())
            self.assertNotIn(CODEWORD.encode(), s.output())
            self.assertTrue(termios.tcgetattr(s.slave)[3] & termios.ECHO)

    def test_hostile_name_reaches_the_terminal_escaped(self):
        """A case named with a terminal's escapes is named in the prompt and
        the failure line as visible escapes, never as the escapes."""
        shutil.copy(SAMPLE, self.path("\x1b[2J\x1b]0;owned\x07.ATT"))
        with harness.PtySession(BINARY, cwd=self.dir, args=(
                "export", "\x1b[2J\x1b]0;owned\x07.ATT", "--format",
                "csv")) as s:
            s.wait_output("Codeword for \\x1b[2J\\x1b]0;owned\\x07.ATT: ")
            s.send(b"tulip\n")
            self.assertEqual(s.wait_exit(), 1, s.output())
            s.wait_output("halvero: \\x1b[2J\\x1b]0;owned\\x07.ATT: wrong "
                          "codeword")
            self.assertNotIn(b"\x1b", s.output())

    def test_import_asks_for_the_new_codeword_twice(self):
        r = self.run_cli("export", "CASE.ATT", "-o", "case.json")
        self.assertEqual(r.returncode, 0, r.stderr)
        case_json = self.path("case.json")
        for second, status in (("TuLiX", 1), (CODEWORD, 0)):
            with self.subTest(second=second):
                with harness.PtySession(BINARY, args=(
                        "import", case_json, "-o", self.path("NEW.ATT"))) as s:
                    s.wait_output("Codeword for")
                    s.send(CODEWORD.encode() + b"\n")
                    s.wait_output("The same codeword again: ")
                    s.send(second.encode() + b"\n")
                    self.assertEqual(s.wait_exit(), status, s.output())
                    self.assertNotIn(b"TuLi", s.output())
                if status:
                    self.assertFalse(os.path.exists(self.path("NEW.ATT")))
                    self.assertIn(b"the two codewords typed differ",
                                  s.output())
        with open(SAMPLE, "rb") as a, open(self.path("NEW.ATT"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_interrupted_prompt_gives_the_echo_back(self):
        with harness.PtySession(BINARY, args=("export", SAMPLE, "-o",
                                              "x.csv")) as s:
            s.wait_output("Codeword for")
            s.send(b"Tu\x03")
            self.assertEqual(s.wait_exit(), -2)
            self.assertTrue(termios.tcgetattr(s.slave)[3] & termios.ECHO)

    def test_codeword_never_in_ps_or_in_files(self):
        with open(self.path("codeword.txt"), "w") as f:
            f.write(CODEWORD + "\n")
        env = dict(os.environ, HALVERO_CODEWORD="Secret1")
        # Standard output is a pipe that holds one page: the program waits
        # in its write, past the codeword, until the test reads on.
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
        proc = subprocess.Popen(
            [BINARY, "export", "CASE.ATT", "--format", "json",
             "--codeword-file", "codeword.txt"], cwd=self.dir, env=env,
            stdin=subprocess.DEVNULL, stdout=write_end,
            stderr=subprocess.PIPE)
        os.close(write_end)
        exported = b""
        try:
            exported = os.read(read_end, 1)
            ps = subprocess.run(["ps", "-eww", "-o", "args"],
                                capture_output=True, text=True).stdout
            self.assertIn("--codeword-file", ps)
            ps_env = subprocess.run(["ps", "eww", "-p", str(proc.pid)],
                                    capture_output=True, text=True).stdout
            self.assertIn(BINARY, ps_env)
            with open("/proc/%d/environ" % proc.pid, "rb") as e:
                environ = e.read()
            for text in (ps, ps_env, environ.decode("latin-1")):
                self.assertNotIn("Secret1", text)
                self.assertNotIn(CODEWORD, text)
            while True:
                chunk = os.read(read_end, 65536)
                if not chunk:
                    break
                exported += chunk
            self.assertEqual(proc.wait(timeout=60), 0, proc.stderr.read())
        finally:
            proc.kill()
            proc.wait()
            proc.stderr.close()
            os.close(read_end)
        os.unlink(self.path("codeword.txt"))
        with open(self.path("case.json"), "wb") as f:
            f.write(exported)
        for args in (("export", "CASE.ATT", "-o", "case.csv"),
                     ("import", "case.json", "-o", "NEW.ATT")):
            r = self.run_cli(*args)
            self.assertEqual(r.returncode, 0, r.stderr)
        for name in os.listdir(self.dir):
            if name.upper().endswith(".ATT"):
                continue
            with open(self.path(name), "rb") as f:
                content = f.read()
            self.assertNotIn(CODEWORD.encode(), content, name)
            self.assertNotIn(CODEWORD.lower().encode(), content.lower(), name)

    def test_outputs_that_are_not_files(self):
        """-o writes into a FIFO or a device as it is, "-" and /dev/stdout
        are standard output; a directory or a socket is refused."""
        r = self.run_cli("export", "CASE.ATT", "--format", "csv")
        self.assertEqual(r.returncode, 0, r.stderr)
        expected = r.stdout
        for name in ("-", "/dev/stdout"):
            r = self.run_cli("export", "CASE.ATT", "--format", "csv", "-o",
                             name)
            self.assertEqual((r.returncode, r.stdout), (0, expected), name)
        self.assertFalse(os.path.exists(self.path("-")))

        os.mkfifo(self.path("pipe.csv"))
        got = []

        def read_fifo():
            with open(self.path("pipe.csv"), "rb") as f:
                got.append(f.read())

        reader = threading.Thread(target=read_fifo)
        reader.start()
        r = self.run_cli("export", "CASE.ATT", "-o", "pipe.csv")
        reader.join(timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(got, [expected])
        r = self.run_cli("export", "CASE.ATT", "-o", "pipe.csv")
        self.assertEqual((r.returncode, r.stderr),
                         (1, b"halvero: pipe.csv: cannot be written: nothing "
                             b"reads from it\n"))
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("pipe.csv")).st_mode))

        os.mkdir(self.path("dir.csv"))
        listening = socket.socket(socket.AF_UNIX)
        listening.bind(self.path("sock.csv"))
        for name in ("dir.csv", "sock.csv"):
            r = self.run_cli("export", "CASE.ATT", "-o", name)
            self.assertEqual(r.returncode, 1, name)
            self.assertTrue(r.stderr.startswith(b"halvero: " + name.encode()))
        self.assertTrue(stat.S_ISSOCK(os.lstat(self.path("sock.csv")).st_mode))
        listening.close()

        if os.geteuid() != 0:
            self.skipTest("making a device node needs root")
        os.mkdir(self.path("devs"))
        os.mknod(self.path("devs/null"), stat.S_IFCHR | 0o666,
                 os.makedev(1, 3))
        for args in (("export", "CASE.ATT", "-o", "devs/null", "--format",
                      "csv"),
                     ("export", "CASE.ATT", "-o", "/dev/null", "--format",
                      "json")):
            r = self.run_cli(*args)
            self.assertEqual(r.returncode, 0, r.stderr)
        for name in ("devs/null", "/dev/null"):
            self.assertTrue(stat.S_ISCHR(os.lstat(self.path(name)).st_mode))
        self.assertEqual(os.listdir(self.path("devs")), ["null"])


if __name__ == "__main__":
    harness.main(globals())
