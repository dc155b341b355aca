#!/usr/bin/env python3
"""Checks the Windows program's file: PE32+ for x86-64, windowed subsystem, and imports
from system DLLs only, so the .exe runs by itself.

usage: check_pe.py OBJDUMP EXE
"""

import re
import subprocess
import sys

# DLLs every Windows installation has; anything else would have to ship with the program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "bcrypt.dll",
               "msvcrt.dll", "ucrtbase.dll", "ntdll.dll"}
REQUIRED_DLLS = {"kernel32.dll", "shell32.dll", "bcrypt.dll"}


def main():
    objdump, exe = sys.argv[1], sys.argv[2]
    headers = subprocess.run([objdump, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    problems = []
    if "file format pei-x86-64" not in headers:
        problems.append("not a PE file for x86-64")
    if not re.search(r"^Magic\s+020b\s+\(PE32\+\)", headers, re.M):
        problems.append("not PE32+")
    subsystem = re.search(r"^Subsystem\s+([0-9a-f]+)", headers, re.M)
    if not subsystem or int(subsystem.group(1), 16) != 2:
        problems.append(f"subsystem is {subsystem.group(1) if subsystem else 'missing'}, "
                        "expected 2 (Windows GUI)")
    imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    foreign = sorted(name for name in imports
                     if name not in SYSTEM_DLLS and not name.startswith("api-ms-win-"))
    if foreign:
        problems.append("imports DLLs that are not part of Windows: " + ", ".join(foreign))
    missing = sorted(REQUIRED_DLLS - imports)
    if missing:
        problems.append("does not import " + ", ".join(missing))
    if problems:
        sys.exit("\n".join(problems))
    print("PE32+ x86-64, Windows GUI, imports: " + ", ".join(sorted(imports)))


if __name__ == "__main__":
    main()
