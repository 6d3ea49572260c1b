"""Drives the built halvero in a real terminal for end-to-end tests.

Two ways in, both with the standard library only:

  TmuxSession  runs the program in a private tmux server (its own socket), so
               a test types keys by name and reads the screen back as 25
               strings of text, the way a user sees it.
  PtySession   runs the program in a raw pseudo-terminal, so a test sees every
               byte the program writes and can check that the terminal was
               given back (alternate screen left, mouse reports off, cursor
               shown, echo and line mode on again).

Typical use:

    import harness
    binary = harness.binary_from_argv()
    with harness.TmuxSession(binary) as s:
        s.to_main_menu()
        s.press("F9")
        assert s.wait_exit() == 0

Fullwidth text (the 40-column opening screen) is matched as plain ASCII:
wait_for("HALVERO.EXE") finds "ＨＡＬＶＥＲＯ．ＥＸＥ"; narrow() does the same
for text read with screen().

Besides the sessions, what the tests share: the source tree's cases and
golden reports, the command line run as a script runs it (run_command, and
CommandTest for a directory with a case in it), wait_until, and a private
cupsd (CupsServer).
"""

import fcntl
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unicodedata
import unittest

_sessions = 0

# Every wait's deadline is stretched by this much: a loaded machine running
# the suite two at a time, or a sanitized build, can take several times as
# long as a quiet one to draw a screen. Nothing here waits for something
# *not* to happen, so a longer deadline only slows a failing test.
_patience = 2.0

# The program under test, once main() has read it from the arguments.
BINARY = None

# Where the shipped cases, tax packs and golden reports are: the source tree
# ctest names, or else the one this file is in.
SOURCE_DIR = os.environ.get(
    "HALVERO_SOURCE_DIR",
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def data(*parts):
    """A path under the source tree's data directory."""
    return os.path.join(SOURCE_DIR, "data", *parts)


SAMPLE = data("SAMPLE.ATT")
SAMPLE_CODEWORD = "TuLiP"
EXAMPLE = data("EXAMPLE.ATT")  # saved without a codeword

# What the way in shows, screen by screen.
TITLE = "HALVERO.EXE"  # drawn fullwidth, as wide(TITLE)
MESSAGE = "This program may help sort out  the marital finances of divorce."
MAIN_MENU = "COUPLECASHPLAN - MAIN MENU"
CHILDREN = "CHILDREN'S EXPENSES DATA"


def golden(name):
    """The bytes of a golden report of tests/golden."""
    with open(os.path.join(SOURCE_DIR, "tests", "golden", name), "rb") as f:
        return f.read()


def binary_from_argv():
    """The path of the built halvero, given as the first argument."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s path/to/halvero" % sys.argv[0])
    return os.path.abspath(sys.argv[1])


def main(module_globals):
    """Runs the unittest cases of the calling test script; argv[1] is the
    binary, available to the tests as the script's global BINARY."""
    global _patience, BINARY
    BINARY = module_globals["BINARY"] = binary_from_argv()
    if sanitized(BINARY):
        _patience = 4.0
    unittest.main(module=module_globals["__name__"],
                  argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


def sanitized(binary):
    """True for a build under AddressSanitizer, whose own crash handler
    runs after the program's."""
    with open(binary, "rb") as f:
        return b"libasan" in f.read()


def narrow(text):
    """Fullwidth forms (U+FF01..U+FF5E, U+3000) as plain ASCII."""
    out = []
    for ch in text:
        code = ord(ch)
        if 0xFF01 <= code <= 0xFF5E:
            out.append(chr(code - 0xFF01 + 0x21))
        elif code == 0x3000:
            out.append(" ")
        else:
            out.append(ch)
    return "".join(out)


def wide(text):
    """Plain ASCII as the fullwidth forms the 40-column screens write."""
    return "".join("\u3000" if ch == " " else chr(ord(ch) - 0x21 + 0xFF01)
                   for ch in text)


def display_width(ch):
    """Terminal columns a character takes: 2 for fullwidth and wide ones."""
    return 2 if unicodedata.east_asian_width(ch) in ("F", "W") else 1


def wait_until(predicate, what, timeout=30.0):
    """Waits until predicate() is true, asking every 50 ms; fails naming
    `what`."""
    end = time.monotonic() + timeout * _patience
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def row_with(rows, text):
    """The first of the screen rows that holds `text`."""
    for row in rows:
        if text in row:
            return row
    raise AssertionError("%r not on the screen:\n%s" % (text, "\n".join(rows)))


def check_rows(test, rows, shown):
    """Asserts that the row of each label of `shown` holds each of the
    texts given for it."""
    for label, texts in shown.items():
        row = row_with(rows, label)
        for text in texts:
            test.assertIn(text, row, label)


# What the program reads from its environment: a run of a command sees only
# what its test gives it, never what the shell running the suite has set.
_PROGRAM_ENV = ("HALVERO_CODEWORD", "HALVERO_PASSPHRASE", "HALVERO_PRINTER",
                "HALVERO_TAX_DIR", "HALVERO_SUPPORT_DIR")


def run_command(*args, cwd=None, codeword=None, passphrase=None, env=None,
                timeout=60, **run):
    """Runs `halvero args` as a script would: no terminal, standard output
    and error captured unless `run` (keywords of subprocess.run) says
    otherwise, the codeword and passphrase in the environment only when
    given."""
    full = dict(os.environ)
    for name in _PROGRAM_ENV:
        full.pop(name, None)
    if codeword is not None:
        full["HALVERO_CODEWORD"] = codeword
    if passphrase is not None:
        full["HALVERO_PASSPHRASE"] = passphrase
    full.update(env or {})
    run.setdefault("stdin", subprocess.DEVNULL)
    run.setdefault("stdout", subprocess.PIPE)
    run.setdefault("stderr", subprocess.PIPE)
    return subprocess.run([BINARY, *args], cwd=cwd, env=full,
                          timeout=timeout, **run)


class CommandTest(unittest.TestCase):
    """Commands run in a fresh directory of the test's own, where `case`
    (None: no case) is CASE.ATT, with the class's codeword and passphrase
    unless a run gives its own, and a state directory kept out of the
    user's home."""

    case = SAMPLE
    codeword = SAMPLE_CODEWORD
    passphrase = None
    timeout = 60

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="halvero-cli-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.state = tempfile.mkdtemp(prefix="halvero-cli-state-")
        self.addCleanup(shutil.rmtree, self.state)
        if self.case is not None:
            shutil.copy(self.case, self.path("CASE.ATT"))

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_cli(self, *args, env=None, **kw):
        """run_command in the test's directory; codeword=None or
        passphrase=None leaves that one out of the environment."""
        kw.setdefault("codeword", self.codeword)
        kw.setdefault("passphrase", self.passphrase)
        kw.setdefault("timeout", self.timeout)
        return run_command(*args, cwd=self.dir,
                           env={"XDG_STATE_HOME": self.state, **(env or {})},
                           **kw)


def _private_state_home(env):
    """Gives the program a state directory of its own, so the recovery files
    and the last-run mark of one test neither reach the user's home nor show
    in another test (a test's own env still wins)."""
    state = tempfile.TemporaryDirectory(prefix="halvero-e2e-state-")
    env["XDG_STATE_HOME"] = state.name
    return state


def _unique_name(prefix):
    global _sessions
    _sessions += 1
    return "%s-%d-%d" % (prefix, os.getpid(), _sessions)


# tmux key names for the keys the program reads.
TMUX_KEYS = {
    **{"F%d" % n: "F%d" % n for n in range(1, 13)},
    "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
    "Esc": "Escape", "Escape": "Escape", "Enter": "Enter", "Tab": "Tab",
    "PgDn": "NPage", "PageDown": "NPage", "PgUp": "PPage", "PageUp": "PPage",
    "Home": "Home", "End": "End", "Ins": "IC", "Del": "DC",
    "Backspace": "BSpace", "BSpace": "BSpace", "C-c": "C-c", "C-z": "C-z",
}

# The bytes an xterm sends for the same keys (keypad in application mode,
# as curses asks for).
XTERM_KEYS = {
    "F1": b"\x1bOP", "F2": b"\x1bOQ", "F3": b"\x1bOR", "F4": b"\x1bOS",
    "F5": b"\x1b[15~", "F6": b"\x1b[17~", "F7": b"\x1b[18~",
    "F8": b"\x1b[19~", "F9": b"\x1b[20~", "F10": b"\x1b[21~",
    "Up": b"\x1bOA", "Down": b"\x1bOB", "Right": b"\x1bOC", "Left": b"\x1bOD",
    "Esc": b"\x1b", "Escape": b"\x1b", "Enter": b"\r", "Tab": b"\t",
    "PgDn": b"\x1b[6~", "PageDown": b"\x1b[6~", "PgUp": b"\x1b[5~",
    "PageUp": b"\x1b[5~", "Home": b"\x1bOH", "End": b"\x1bOF",
    "Ins": b"\x1b[2~", "Del": b"\x1b[3~", "Backspace": b"\x7f",
    "C-c": b"\x03", "C-z": b"\x1a",
}

# After an Esc the program waits a few milliseconds for the rest of a key
# sequence; the next key must come later or the two read as one sequence.
_AFTER_ESC = 0.08


class TimeoutError_(AssertionError):
    pass


# The prompt of the interactive shell of TmuxSession(shell=True).
SHELL_PROMPT = "halvero-shell>"

# Runs argv[2:] and writes its exit status (negative: the signal that ended
# it) to argv[1]. Ignores the terminal's signals itself, after the start, so
# the program sees them as it would under a shell.
_KEEPER = """
import signal, subprocess, sys
child = subprocess.Popen(sys.argv[2:])
for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
    signal.signal(s, signal.SIG_IGN)
code = child.wait()
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(code))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
"""


class _Session:
    """What both ways in share: a working and a state directory of their
    own, removed on close()."""

    def close(self):
        self._dir.cleanup()
        self._state.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class TmuxSession(_Session):
    """The program in a detached tmux window of width x height."""

    def __init__(self, binary, width=80, height=25, term="tmux-256color",
                 args=(), env=None, shell=False):
        """shell=True starts the program from an interactive bash in the
        window instead (then wait_exit() does not apply)."""
        self.binary = binary
        self.width = width
        self.height = height
        self.socket = _unique_name("halvero")
        self.target = "halvero"
        self._dir = tempfile.TemporaryDirectory(prefix="halvero-e2e-")
        conf = os.path.join(self._dir.name, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g default-terminal %s\n" % term)
            f.write("set -g remain-on-exit on\n")
            f.write("set -g status off\n")
            f.write("set -sg escape-time 0\n")
            f.write("set -g history-limit 0\n")
        self._env = dict(os.environ)
        self._env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        self._env.pop("TMUX", None)
        self._state = _private_state_home(self._env)
        if env:
            self._env.update(env)
        # tmux is slow (and not always sure) to learn a pane's exit status,
        # so a small keeper process runs the program and writes it down.
        self._status_file = os.path.join(self._dir.name, "exit-status")
        if shell:
            # An interactive shell with job control, as a user has it: the
            # program is started from its prompt (Ctrl-Z needs a shell).
            self._env["PS1"] = SHELL_PROMPT + " "
            command = ["bash", "--norc", "--noprofile", "-i"]
        else:
            command = [sys.executable, "-c", _KEEPER, self._status_file,
                       binary, *args]
        self._tmux("-f", conf, "new-session", "-d", "-x", str(width),
                   "-y", str(height), "-s", self.target, "-c",
                   self._dir.name, "--", *command)
        if shell:
            try:
                self.wait_for(SHELL_PROMPT)
            except BaseException:
                self.close()
                raise
            self.type(" ".join([binary, *args]))
            self.press("Enter")

    # -- plumbing --
    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-u", "-L", self.socket, *args],
                              env=self._env, check=check,
                              capture_output=True, text=True).stdout

    def close(self):
        self._tmux("kill-server", check=False)
        super().close()

    @property
    def directory(self):
        """The program's working directory (a fresh temporary one)."""
        return self._dir.name

    # -- keys --
    def press(self, *keys):
        """Presses keys by name (F1..F10, Up, Down, Left, Right, Esc, Enter,
        PgDn, PgUp, Home, End, Ins, Del, Backspace, Tab); any other string is
        typed as literal text."""
        for key in keys:
            if key in TMUX_KEYS:
                self._tmux("send-keys", "-t", self.target, TMUX_KEYS[key])
                if TMUX_KEYS[key] == "Escape":
                    time.sleep(_AFTER_ESC)
            else:
                self.type(key)

    def type(self, text):
        """Types text literally, character by character."""
        self._tmux("send-keys", "-t", self.target, "-l", text)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", self.target, "-x", str(width),
                   "-y", str(height))
        self.width, self.height = width, height

    # -- screen --
    def screen(self):
        """The window's rows as text, exactly `height` strings."""
        out = self._tmux("capture-pane", "-p", "-t", self.target)
        rows = out.split("\n")
        if rows and rows[-1] == "":
            rows.pop()
        rows = rows[:self.height]
        return rows + [""] * (self.height - len(rows))

    def screen_with_colours(self):
        """capture-pane -e: the rows with their colour escape sequences."""
        return self._tmux("capture-pane", "-e", "-p", "-t", self.target)

    def text(self):
        return "\n".join(self.screen())

    def wait_for(self, text, timeout=5.0):
        """Waits until `text` is on the screen (fullwidth text counts as its
        ASCII form); returns the screen rows once they stop changing, since
        the program draws a screen a piece at a time (a menu's title before
        its lines and status line). Fails with the screen shown."""
        deadline = time.time() + timeout * _patience
        while True:
            rows = self.screen()
            joined = "\n".join(rows)
            if text in joined or text in narrow(joined):
                return self._settled(rows, text)
            if time.time() > deadline:
                raise TimeoutError_("%r not shown within %.1f s; screen:\n%s"
                                    % (text, timeout, joined))
            time.sleep(0.05)

    def _settled(self, rows, text):
        """`rows` once two looks 80 ms apart agree (at most 2 s): the last
        look that still shows `text`."""
        end = time.time() + 2.0 * _patience
        while time.time() < end:
            time.sleep(0.08)
            again = self.screen()
            joined = "\n".join(again)
            if text not in joined and text not in narrow(joined):
                return rows
            if again == rows:
                return rows
            rows = again
        return rows

    def column_of(self, text, row):
        """The 1-based terminal column where `text` starts on `row` (1-based),
        counting a fullwidth character as two columns; None if not there."""
        line = self.screen()[row - 1]
        narrowed = narrow(line)
        index = narrowed.find(text)
        if index < 0:
            return None
        return 1 + sum(display_width(ch) for ch in line[:index])

    def row_of(self, text):
        """The 1-based row showing `text`, or None."""
        for i, row in enumerate(self.screen(), 1):
            if text in row or text in narrow(row):
                return i
        return None

    # -- process --
    def _pane(self, fmt):
        return self._tmux("display-message", "-p", "-t", self.target,
                          fmt).strip()

    def pid(self):
        """The program's process id (a child of the keeper in the pane)."""
        keeper = int(self._pane("#{pane_pid}"))
        deadline = time.time() + 5.0 * _patience
        while time.time() < deadline:
            path = "/proc/%d/task/%d/children" % (keeper, keeper)
            with open(path) as f:
                children = f.read().split()
            if children:
                return int(children[0])
            time.sleep(0.02)
        raise TimeoutError_("the program did not start")

    def running(self):
        return not os.path.exists(self._status_file)

    def wait_exit(self, timeout=5.0):
        """Waits for the program to end; returns its exit status (negative:
        ended by that signal)."""
        deadline = time.time() + timeout * _patience
        while self.running():
            if time.time() > deadline:
                raise TimeoutError_("still running after %.1f s; screen:\n%s"
                                    % (timeout, self.text()))
            time.sleep(0.05)
        with open(self._status_file) as f:
            return int(f.read())

    # -- the program's own ways --
    def to_main_menu(self):
        """Opening screen -> key -> message box -> key -> main menu; returns
        the menu's rows."""
        self.wait_for(TITLE)
        self.press("Enter")
        self.wait_for(MESSAGE)
        self.press("Enter")
        return self.wait_for(MAIN_MENU)

    def retrieve(self, shown, codeword):
        """From the main menu, RETRIEVE the first case of the file box (the
        box lists it as `shown`) and answer its codeword."""
        self.press("r")
        self.wait_for("RETRIEVE:")
        self.press("Down", "Down")  # past the path and codeword fields
        self.wait_for(shown)
        self.press("Enter")
        self.wait_for("Codeword:")
        if codeword:
            self.type(codeword)
        self.press("Enter")

    def save_as(self, name, codeword):
        """From the main menu, SAVE the case as `name` under `codeword`."""
        self.press("s")
        self.wait_for("SAVE FILE:")
        self.press("Down", "Down")  # the name goes in the first file's cell
        self.type(name)
        self.press("Enter")
        self.wait_for("Codeword:")
        if codeword:
            self.type(codeword)
        self.press("Enter")


class PtySession(_Session):
    """The program in a raw pseudo-terminal: every byte it writes is kept."""

    def __init__(self, binary, width=80, height=25, term="xterm-256color",
                 args=(), env=None, cwd=None):
        self._dir = tempfile.TemporaryDirectory(prefix="halvero-e2e-")
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", height, width, 0, 0))
        self.initial_termios = termios.tcgetattr(self.slave)
        full_env = dict(os.environ)
        full_env.update({"TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        full_env.pop("TMUX", None)
        self._state = _private_state_home(full_env)
        if env:
            full_env.update(env)

        def become_terminal_owner():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(
            [binary, *args], stdin=self.slave, stdout=self.slave,
            stderr=self.slave, env=full_env, cwd=cwd or self._dir.name,
            preexec_fn=become_terminal_owner, close_fds=True)
        self._out = bytearray()
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self._lock:
                self._out += data

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        super().close()

    def output(self):
        """Every byte the program has written so far."""
        with self._lock:
            return bytes(self._out)

    def send(self, data):
        os.write(self.master, data)

    def press(self, *keys):
        """Keys by name as an xterm sends them; other strings as text."""
        for key in keys:
            if key in XTERM_KEYS:
                self.send(XTERM_KEYS[key])
                if XTERM_KEYS[key] == b"\x1b":
                    time.sleep(_AFTER_ESC)
            else:
                self.send(key.encode("utf-8"))

    def wait_output(self, needle, timeout=5.0, start=0):
        """Waits until `needle` (bytes or text) appears in the output after
        position `start`; returns the position just after it."""
        if isinstance(needle, str):
            needle = needle.encode("utf-8")
        deadline = time.time() + timeout * _patience
        while True:
            out = self.output()
            i = out.find(needle, start)
            if i >= 0:
                return i + len(needle)
            if time.time() > deadline or self._drained_after_exit():
                raise TimeoutError_("%r not written within %.1f s; last "
                                    "bytes: %r" % (needle, timeout, out[-300:]))
            time.sleep(0.02)

    def _drained_after_exit(self):
        """True once the program has ended and its last bytes are read."""
        if self.proc.poll() is None:
            return False
        before = len(self.output())
        time.sleep(0.15)
        return len(self.output()) == before

    def wait_exit(self, timeout=5.0):
        """Waits for the program to end; returns its exit status (negative:
        killed by that signal)."""
        try:
            code = self.proc.wait(timeout * _patience)
        except subprocess.TimeoutExpired:
            raise TimeoutError_("still running after %.1f s; last bytes: %r"
                                % (timeout, self.output()[-300:]))
        while not self._drained_after_exit():
            pass
        return code

    def to_main_menu(self):
        """Opening screen -> key -> message box -> key -> main menu; returns
        the position after the menu's title, for waits on what follows."""
        start = self.wait_output(wide(TITLE))
        self.press("Enter")
        start = self.wait_output("marital finances", start=start)
        self.press("Enter")
        return self.wait_output(MAIN_MENU, start=start)

    def type_food(self, annual="1234", monthly="102.83", start=0):
        """From the main menu, CHILDREN'S DATA with `annual` typed as Food's
        Annual; returns once its `monthly` is written, with the position
        after the screen's title. ncurses writes only the cells that change:
        no Monthly shown on the way may end as `monthly` does, or its last
        digit is never written again."""
        self.press("c")
        start = self.wait_output(CHILDREN, start=start)
        self.press(*annual, "Enter")
        self.wait_output(monthly, start=start)
        return start

    def restore_problems(self):
        """What the program left wrong in the terminal after it ended: an
        empty list when the terminal was given back."""
        problems = []
        out = self.output()

        def switched_off(on_marks, off_marks, what):
            last_on = max(out.rfind(m) for m in on_marks)
            if last_on < 0:
                return
            last_off = max(out.rfind(m) for m in off_marks)
            if last_off < last_on:
                problems.append(what)

        switched_off([b"\x1b[?1049h"], [b"\x1b[?1049l"],
                     "alternate screen not left")
        switched_off([b"\x1b[?1000h", b"\x1b[?1006;1000h"],
                     [b"\x1b[?1000l", b"\x1b[?1006;1000l"],
                     "mouse reports left on")
        switched_off([b"\x1b[?1006h"], [b"\x1b[?1006l", b"\x1b[?1006;1000l"],
                     "SGR mouse mode left on")
        switched_off([b"\x1b[?25l"], [b"\x1b[?25h"], "cursor left hidden")
        lflag = termios.tcgetattr(self.slave)[3]
        for flag, name in ((termios.ECHO, "echo"), (termios.ICANON,
                                                     "line mode (icanon)"),
                           (termios.ISIG, "signal keys (isig)")):
            if not lflag & flag:
                problems.append(name + " not back on")
        return problems


# cupsd as Debian's cups-daemon installs it.
CUPSD = "/usr/sbin/cupsd"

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
            [CUPSD, "-f", "-c", os.path.join(d, "cupsd.conf"),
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
