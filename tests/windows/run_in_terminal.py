#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own and passes on its output and exit status.

wine gives a program a console only when it runs in a terminal. Nothing is ever typed
into this terminal, so the only console input the program sees is what it makes itself.

usage: run_in_terminal.py COMMAND [ARGUMENT...]
"""

import fcntl
import os
import pty
import struct
import sys
import termios


def main():
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[1], sys.argv[1:])
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 160, 0, 0))
    while True:
        try:
            output = os.read(terminal, 4096)
        except OSError:  # the terminal is gone once the command and its children have ended
            break
        if not output:
            break
        sys.stdout.buffer.write(output)
        sys.stdout.flush()
    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
