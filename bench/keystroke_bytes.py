#!/usr/bin/env python3
"""Bytes the program sends to the terminal for one typed digit.

Goes to the FINANCIAL DATA screen (main menu key "F") and types one digit
into HIS Annual of "Salary & Other Income", twice over:

  * in a raw pseudo-terminal with TERM=xterm-256color, counting the bytes the
    program writes for that digit;
  * in tmux, capturing the screen with its colours before and after the
    digit, to find the cells that changed and the fewest bytes that repaint
    only them: for each run of changed cells on a row, one cursor move, one
    colour change per change of colours within the run, and the glyphs.

Prints both figures and their ratio (the goal is at most 2).

usage: bench/keystroke_bytes.py path/to/halvero [digit]
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "e2e"))
import harness  # noqa: E402

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def quiet_output(pty, quiet=0.5, limit=10.0):
    """Waits until the program has written nothing for `quiet` seconds."""
    deadline = time.time() + limit
    size = len(pty.output())
    last_change = time.time()
    while time.time() < deadline:
        time.sleep(0.05)
        now = len(pty.output())
        if now != size:
            size, last_change = now, time.time()
        elif time.time() - last_change >= quiet:
            return size
    return size


def apply_sgr(state, params):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    fg, bg, attrs = state
    attrs = set(attrs)
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg, attrs = None, None, set()
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            if c == 38:
                fg = codes[i + 2]
            else:
                bg = codes[i + 2]
            i += 2
        elif 30 <= c <= 37 or 90 <= c <= 97:
            fg = c
        elif 40 <= c <= 47 or 100 <= c <= 107:
            bg = c
        elif c == 39:
            fg = None
        elif c == 49:
            bg = None
        elif c in (1, 2, 3, 4, 5, 7):
            attrs.add(c)
        elif c in (22, 23, 24, 25, 27):
            attrs.discard({22: 1, 23: 3, 24: 4, 25: 5, 27: 7}[c])
        i += 1
    return (fg, bg, frozenset(attrs))


def cells(coloured_capture, width=80, height=25):
    """capture-pane -e text as rows of (glyph, colours) cells."""
    rows = []
    for line in coloured_capture.split("\n")[:height]:
        state = (None, None, frozenset())
        row = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                state = apply_sgr(state, m.group(1))
                pos = m.end()
                continue
            row.append((line[pos], state))
            if harness.display_width(line[pos]) == 2:
                row.append(("", state))
            pos += 1
        row += [(" ", (None, None, frozenset()))] * (width - len(row))
        rows.append(row[:width])
    while len(rows) < height:
        rows.append([(" ", (None, None, frozenset()))] * width)
    return rows


def repaint_bytes(before, after):
    """Changed cells, and the fewest bytes that repaint only them."""
    changed = 0
    needed = 0
    for r, (old, new) in enumerate(zip(before, after)):
        c = 0
        while c < len(new):
            if old[c] == new[c]:
                c += 1
                continue
            needed += len("\x1b[%d;%dH" % (r + 1, c + 1))
            colours = None
            while c < len(new) and old[c] != new[c]:
                changed += 1
                if new[c][1] != colours:
                    colours = new[c][1]
                    needed += len("\x1b[0;3x;4xm")  # one colour change
                needed += len(new[c][0].encode("utf-8"))
                c += 1
    return changed, needed


def to_financials(session, wait):
    wait("ＨＡＬＶＥＲＯ．ＥＸＥ")  # the 40-column opening screen
    session.press("Enter")
    wait("This program may help sort out")
    session.press("Enter")
    wait("COUPLECASHPLAN - MAIN MENU")
    session.press("F")
    wait("Salary & Other Income")


def main():
    binary = harness.binary_from_argv()
    digit = sys.argv[2] if len(sys.argv) > 2 else "1"

    with harness.PtySession(binary, term="xterm-256color") as p:
        to_financials(p, p.wait_output)
        start = quiet_output(p)
        p.send(digit.encode())
        end = quiet_output(p)
        sent = p.output()[start:end]
        p.press("F9")
        p.wait_exit()

    with harness.TmuxSession(binary) as s:
        to_financials(s, s.wait_for)
        time.sleep(0.5)
        before = cells(s.screen_with_colours())
        s.type(digit)
        s.wait_for(digit + ".00")
        time.sleep(0.5)
        after = cells(s.screen_with_colours())
        s.press("F9")
        s.wait_exit()

    changed, needed = repaint_bytes(before, after)
    print("digit %r on the FINANCIAL DATA screen:" % digit)
    print("  bytes sent by the program:      %d" % len(sent))
    print("  cells changed on the screen:    %d" % changed)
    print("  bytes to repaint only those:    %d" % needed)
    print("  ratio sent / needed:            %.2f" % (len(sent) / needed))
    if os.environ.get("SHOW_BYTES"):
        print(repr(sent))


if __name__ == "__main__":
    main()
