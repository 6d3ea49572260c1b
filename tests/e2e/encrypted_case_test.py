"""Encrypted cases against the real `age` tool, both ways: what `halvero
encrypt` writes opens with `age -d` as the case without codeword, and what
`age -p` (binary or armoured) writes opens in halvero's commands with the
same report as the clear file. `age` asks its passphrase on the terminal,
so it runs in a pseudo-terminal here."""

import os
import pty
import select
import shutil
import signal
import stat
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
SAMPLE = harness.SAMPLE
EXAMPLE = harness.EXAMPLE
PASSPHRASE = "correct horse battery"
AGE = shutil.which("age")


def age_on_a_terminal(args, passphrase, cwd, timeout=120):
    """Runs age with a pseudo-terminal as its controlling terminal and types
    `passphrase` at each passphrase prompt; returns (status, what it
    printed on the terminal)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvp(AGE, [AGE, *args])
    seen = b""
    answered = 0
    deadline = time.monotonic() + timeout
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            raise AssertionError("age did not finish: %r" % seen)
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            data = os.read(fd, 4096)
        except OSError:
            break
        if not data:
            break
        seen += data
        prompts = seen.count(b"Enter passphrase") + seen.count(
            b"Confirm passphrase")
        while answered < prompts:
            os.write(fd, passphrase.encode() + b"\r")
            answered += 1
    os.close(fd)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status), seen


@unittest.skipIf(AGE is None, "the age tool is not installed")
class EncryptedCaseTest(harness.CommandTest):
    case = None  # each test brings its own
    codeword = None
    passphrase = PASSPHRASE
    timeout = 120

    def report(self, name, **kw):
        r = self.run_cli("report", name, "--detailed", **kw)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout

    def test_encrypted_by_halvero_opens_with_age(self):
        shutil.copy(SAMPLE, self.path("CASE.ATT"))
        shutil.copy(SAMPLE, self.path("CASE.BAK"))
        clear_report = self.report("CASE.ATT", codeword="TuLiP")
        r = self.run_cli("encrypt", "CASE.ATT", codeword="TuLiP")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"", b""))
        for name in ("CASE.ATT", "CASE.BAK"):
            self.assertTrue(
                self.read(name).startswith(b"age-encryption.org/v1\n-> scrypt "))
            self.assertEqual(stat.S_IMODE(os.stat(self.path(name)).st_mode),
                             0o600)
        # Nothing clear is left beside it, temporaries included.
        self.assertEqual(sorted(os.listdir(self.dir)), ["CASE.ATT", "CASE.BAK"])

        status, shown = age_on_a_terminal(
            ["-d", "-o", "INSIDE.ATT", "CASE.ATT"], PASSPHRASE, self.dir)
        self.assertEqual(status, 0, shown)
        inside = self.read("INSIDE.ATT")
        # The case under the empty codeword: the same report, no codeword.
        self.assertEqual(self.report("INSIDE.ATT", codeword=""), clear_report)
        self.assertEqual(self.report("CASE.ATT"), clear_report)

        r = self.run_cli("decrypt", "CASE.ATT")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertEqual(self.read("CASE.ATT"), inside)
        self.assertEqual(self.read("CASE.BAK"), inside)

    def test_case_details_are_encrypted_with_the_case(self):
        shutil.copy(SAMPLE, self.path("CASE.ATT"))
        r = self.run_cli("details", "CASE.ATT", "--set",
                         "names.his=Bartholomew Quince", "--set", "state=NY",
                         codeword="TuLiP")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(b"Quince", self.read("CASE.ATX"))

        r = self.run_cli("encrypt", "CASE.ATT", codeword="TuLiP")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        details = self.read("CASE.ATX")
        self.assertTrue(details.startswith(b"age-encryption.org/v1\n"))
        self.assertNotIn(b"Quince", details)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("CASE.ATX")).st_mode),
                         0o600)
        # age opens it with the case's passphrase: the same details file.
        status, shown = age_on_a_terminal(
            ["-d", "-o", "INSIDE.ATX", "CASE.ATX"], PASSPHRASE, self.dir)
        self.assertEqual(status, 0, shown)
        self.assertIn(b'"his": "Bartholomew Quince"', self.read("INSIDE.ATX"))
        os.remove(self.path("INSIDE.ATX"))

        # Read, and changed, under the passphrase: still encrypted, and
        # nothing said of another version (the digest followed the case).
        r = self.run_cli("details", "CASE.ATT", "--set", "born.hers=1984")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertIn(b"names.his = Bartholomew Quince", r.stdout)
        self.assertNotIn(b"Quince", self.read("CASE.ATX"))
        r = self.run_cli("details", "CASE.ATT", passphrase="wrong one, surely")
        self.assertNotEqual(r.returncode, 0)

        r = self.run_cli("decrypt", "CASE.ATT")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertIn(b"Quince", self.read("CASE.ATX"))
        r = self.run_cli("details", "CASE.ATT", codeword="", passphrase=None)
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertIn(b"born.hers = 1984", r.stdout)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["CASE.ATT", "CASE.ATX"])

    def test_encrypted_by_age_opens_in_halvero(self):
        clear_report = self.report(EXAMPLE, codeword="")
        for name, armour in (("BINARY.ATT", []), ("ARMOUR.ATT", ["-a"])):
            status, shown = age_on_a_terminal(
                ["-p", *armour, "-o", name, EXAMPLE], PASSPHRASE, self.dir)
            self.assertEqual(status, 0, shown)
            self.assertEqual(self.report(name), clear_report, name)
            r = self.run_cli("export", name, "--format", "json")
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(b"is encrypted, its export is not", r.stderr)

    def test_refusals_are_one_line_and_write_nothing(self):
        shutil.copy(EXAMPLE, self.path("CASE.ATT"))
        r = self.run_cli("encrypt", "CASE.ATT", codeword="",
                         passphrase="too short")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(
            r.stderr,
            b"halvero: CASE.ATT: a passphrase has at least 10 characters\n")
        with open(EXAMPLE, "rb") as f:
            self.assertEqual(self.read("CASE.ATT"), f.read())

        r = self.run_cli("encrypt", "CASE.ATT", codeword="")
        self.assertEqual(r.returncode, 0, r.stderr)
        good = self.read("CASE.ATT")
        header_end = good.index(b"\n--- ") + 5 + 43 + 1
        costly = good.replace(b" 18\n", b" 30\n", 1)
        damaged = {
            "wrong passphrase": (good, "correct horse batterY"),
            "flipped in the header": (
                good[:40] + bytes([good[40] ^ 1]) + good[41:], PASSPHRASE),
            "flipped in the payload": (
                good[:-5] + bytes([good[-5] ^ 1]) + good[-4:], PASSPHRASE),
            "cut": (good[:header_end + 100], PASSPHRASE),
            "asks 2^30": (costly, PASSPHRASE),
        }
        for what, (content, passphrase) in damaged.items():
            with open(self.path("BAD.ATT"), "wb") as f:
                f.write(content)
            # Each opening costs a second of scrypt: decrypt (the command
            # that writes) is tried on the first case only.
            commands = [["report", "BAD.ATT"]]
            if what == "wrong passphrase":
                commands.append(["decrypt", "BAD.ATT"])
            for command in commands:
                r = self.run_cli(*command, passphrase=passphrase)
                self.assertEqual(r.returncode, 1, (what, command))
                self.assertEqual(r.stdout, b"", (what, command))
                self.assertEqual(r.stderr.count(b"\n"), 1, (what, r.stderr))
                self.assertTrue(r.stderr.startswith(b"halvero: BAD.ATT: "),
                                (what, r.stderr))
                self.assertEqual(self.read("BAD.ATT"), content, what)
            self.assertEqual(sorted(os.listdir(self.dir)),
                             ["BAD.ATT", "CASE.ATT"], what)


if __name__ == "__main__":
    harness.main(globals())
