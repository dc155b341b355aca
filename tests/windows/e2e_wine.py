#!/usr/bin/env python3
"""Runs the Windows program under wine inside a tmux terminal and checks one dialogue.

wine gives a program a console only when it runs in a terminal, so the dialogue is typed
into a private tmux server and read back from its screen.

usage: e2e_wine.py CASE EXE SOURCE_DIR WINE_COMMAND...
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

STARTUP_TIMEOUT = 60  # a fresh wine prefix takes a while
DERIVATION_TIMEOUT = 60


def read_u16_constant(path, name):
    """The value of `inline constexpr std::u16string_view <name> = u"...";`."""
    with open(path, encoding="utf-8") as source:
        text = source.read()
    match = re.search(name + r'\s*=\s*u?"((?:[^"\\]|\\.)*)"', text)
    if not match:
        sys.exit(f"{name} not found in {path}")
    escapes = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r"\\(u[0-9a-fA-F]{4}|.)",
                  lambda escape: chr(int(escape.group(1)[1:], 16)) if len(escape.group(1)) == 5
                  else escapes[escape.group(1)], match.group(1))


def format_result(result_format, message):
    """The result line: the format with its item for argument 0 replaced by the message."""
    pieces = re.split(r"(\{\{|\}\}|\{0[^}]*\})", result_format)
    out = []
    for piece in pieces:
        if piece == "{{":
            out.append("{")
        elif piece == "}}":
            out.append("}")
        elif piece.startswith("{0"):
            width = re.match(r"\{0\s*(?:,\s*(-?\d+)\s*)?(?::[^}]*)?\}", piece)
            pad = int(width.group(1)) if width and width.group(1) else 0
            out.append(message.ljust(-pad) if pad < 0 else message.rjust(pad))
        else:
            out.append(piece)
    return "".join(out)


class Terminal:
    """A private tmux server with one window running one command."""

    def __init__(self, command):
        self.socket = f"codevault-e2e-{os.getpid()}"
        self.tmux(["new-session", "-d", "-x", "160", "-y", "40", command])

    def tmux(self, arguments):
        return subprocess.run(["tmux", "-L", self.socket] + arguments, check=True,
                              capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux(["capture-pane", "-p", "-J"]).splitlines()

    def wait_for(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            lines = self.screen()
            if predicate(lines):
                return lines
            time.sleep(0.1)
        sys.exit(f"timed out waiting for {what}; screen:\n" + "\n".join(self.screen()))

    def type(self, *keys):
        self.tmux(["send-keys"] + list(keys))

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def wait_for_file(path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            with open(path) as status:
                return status.read().strip()
        time.sleep(0.1)
    return None


def main():
    case, exe, source_dir, wine = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    texts = os.path.join(source_dir, "app", "display_texts.hpp")
    vault = os.path.join(source_dir, "tests", "support", "built_in_vault.hpp")
    intro = read_u16_constant(texts, "IntroText")
    prompt = read_u16_constant(texts, "PromptText").rstrip()  # tmux drops trailing blanks
    result_format = read_u16_constant(texts, "ResultFormat")
    failure = read_u16_constant(texts, "FailureText")
    closing = read_u16_constant(texts, "ClosingText")
    right_code = read_u16_constant(vault, "BuiltInCode")
    message = re.search(r'BuiltInMessage\s*=\s*"([^"]*)"', open(vault).read()).group(1)

    cases = {
        # code typed, arguments, expected line after the prompt, key that ends the run
        "right_code": (right_code, [], format_result(result_format, message), "x"),
        "wrong_code_with_arguments": ("123456", ["a", "b c", "", "Grüße"], failure, "Space"),
    }
    code, arguments, outcome, key = cases[case]

    with tempfile.TemporaryDirectory() as scratch:
        status_file = os.path.join(scratch, "status")
        command = " ".join(shlex.quote(part) for part in wine + [exe] + arguments)
        terminal = Terminal(f"{command}; echo $? > {shlex.quote(status_file)}")
        try:
            started = time.monotonic()
            # Type only once the prompt is up: keys sent earlier reach the terminal before
            # wine's console has taken it over.
            terminal.wait_for(lambda lines: any(line.startswith(prompt) for line in lines),
                              STARTUP_TIMEOUT, "the prompt")
            prompted = time.monotonic()
            terminal.type(code, "Enter")
            lines = terminal.wait_for(lambda lines: closing in lines, DERIVATION_TIMEOUT,
                                      "the closing line")
            answered = time.monotonic()

            dialogue = [line for line in lines if line.strip()]
            expected = [intro, f"{prompt} {code}".rstrip(), outcome, closing]
            if dialogue != expected:
                sys.exit("dialogue differs:\n  got      %r\n  expected %r" % (dialogue, expected))

            # It waits for the key: still running a moment later.
            if wait_for_file(status_file, 1.0) is not None:
                sys.exit("the program ended before a key was pressed")
            terminal.type(key)
            status = wait_for_file(status_file, 30)
            if status != "0":
                sys.exit(f"exit status {status!r} after the key press, expected '0'")
            print(f"{case}: start to prompt {prompted - started:.1f} s, "
                  f"code to answer {answered - prompted:.1f} s, exit status 0")
        finally:
            terminal.close()


if __name__ == "__main__":
    main()
