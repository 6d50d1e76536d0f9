#!/usr/bin/env python3
"""Fails, naming each one, when a C++ source or header has more than 600 lines.

A file that long holds more than one concept; split it along its seams (a
subsystem's plumbing goes to its internal/ folder). Every tracked file and
every new one not ignored by git is checked, tests included.
"""
import subprocess
import sys
from pathlib import Path

MAX_LINES = 600
SUFFIXES = {".cpp", ".hpp", ".h", ".c", ".cc"}
# Top folders left out of the check.
SKIPPED = {"build", "third_party"}


def files(root):
    out = subprocess.run(
        ["git", "ls-files", "--cached", "--others", "--exclude-standard"],
        cwd=root, check=True, capture_output=True, text=True).stdout
    for name in out.splitlines():
        path = Path(name)
        if path.suffix in SUFFIXES and path.parts[0] not in SKIPPED and (root / path).is_file():
            yield path


def main():
    root = Path(__file__).resolve().parent.parent
    long_files = []
    for path in sorted(files(root)):
        with open(root / path, "rb") as f:
            lines = sum(1 for _ in f)
        if lines > MAX_LINES:
            long_files.append((path, lines))
    for path, lines in long_files:
        print(f"check-file-size: {path} has {lines} lines, more than {MAX_LINES}: split it along its seams",
              file=sys.stderr)
    return 1 if long_files else 0


if __name__ == "__main__":
    sys.exit(main())
