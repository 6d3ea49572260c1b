"""A CUPS server that takes the connection and never answers does not freeze
the program: while the report waits for it, F9 ends the program and a
hang-up is served, each keeping typed work in a recovery file; left alone,
the wait ends as a printer off line, where Esc gives the report up."""

import glob
import os
import select
import shutil
import signal
import socket
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
MAIN_MENU = harness.MAIN_MENU
CHILDREN = harness.CHILDREN
CHECK_PRINTER = "Check if printer is on line"


class SilentServer:
    """Listens on a loopback port, takes every connection and reads all
    that comes, and never says a word."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.address = "127.0.0.1:%d" % self.listener.getsockname()[1]
        self.received = b""
        self._conns = []
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while not self._stop:
            ready, _, _ = select.select([self.listener] + self._conns, [], [],
                                        0.05)
            for sock in ready:
                if sock is self.listener:
                    self._conns.append(sock.accept()[0])
                    continue
                data = sock.recv(65536)
                if data:
                    self.received += data
                else:
                    self._conns.remove(sock)
                    sock.close()

    def close(self):
        self._stop = True
        self._thread.join()
        for sock in self._conns + [self.listener]:
            sock.close()


class SilentPrinterTest(unittest.TestCase):
    def setUp(self):
        self.server = SilentServer()
        self.addCleanup(self.server.close)
        self.state = tempfile.mkdtemp(prefix="halvero-state-")
        self.addCleanup(shutil.rmtree, self.state, True)
        self.env = {"CUPS_SERVER": self.server.address,
                    "HALVERO_PRINTER": "cups:Q",
                    "XDG_STATE_HOME": self.state}

    def recovery_files(self):
        return glob.glob(os.path.join(self.state, "halvero", "*.ATT"))

    def start_report_on_typed_case(self, s):
        """An amount typed (the case now differs from what was saved), then
        PRINT REPORT; returns once the server holds the request."""
        s.to_main_menu()
        s.press("c")
        s.wait_for(CHILDREN)
        s.press("1", "2", "3", "4", "Enter")
        s.wait_for("102.83")
        s.press("Esc")
        s.wait_for(MAIN_MENU)
        s.press("p")
        s.wait_for("PRINT-OUTS AVAILABLE")
        s.type("s")
        harness.wait_until(lambda: b"POST /" in self.server.received,
                           "the request at the server")

    def test_f9_and_hangup_end_the_program_while_the_report_waits(self):
        for how in ("F9", "SIGHUP"):
            with self.subTest(how=how):
                for f in self.recovery_files():
                    os.remove(f)
                with harness.TmuxSession(BINARY, env=self.env) as s:
                    self.start_report_on_typed_case(s)
                    if how == "F9":
                        s.press("F9")
                        self.assertEqual(s.wait_exit(), 0)
                    else:
                        os.kill(s.pid(), signal.SIGHUP)
                        self.assertEqual(s.wait_exit(),
                                         128 + signal.SIGHUP)
                self.assertEqual(len(self.recovery_files()), 1)

    def test_no_answer_is_a_printer_off_line_and_esc_gives_up(self):
        with harness.TmuxSession(BINARY, env=self.env) as s:
            self.start_report_on_typed_case(s)
            rows = s.wait_for(CHECK_PRINTER, timeout=30.0)
            self.assertIn(" or out of paper, then ...", rows[21])
            s.press("Esc")
            rows = s.wait_for(MAIN_MENU)
            self.assertEqual(
                rows[23].strip(),
                "Report not printed: CUPS queue Q: Connection timed out")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.main(globals())
