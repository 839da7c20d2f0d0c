#!/usr/bin/env python3
"""Prints the longest functions of the toolkit (or of the folders given), in lines from the
line that names the function to its closing brace, the longest first.

    python3 scripts/function_sizes.py [--top N] [FOLDER...]

Functions are found by the project's layout: a definition starts at column 0 and its body's
braces stand at column 0 (clang-format with BreakBeforeBraces: Linux)."""
import argparse
import pathlib
import re

TOOLKIT = ["seam", "platform", "appdata", "ui", "dialog", "picker"]
NAME = re.compile(r"^[A-Za-z_][\w:<>,*& ]*?\b([A-Za-z_]\w*(?:::\w+)?)\s*\(")


def functions(path):
    lines = path.read_text(errors="replace").splitlines()
    for i, line in enumerate(lines):
        if line != "{" or i == 0:
            continue
        # The signature may span lines: walk back to the line at column 0 that names it.
        start = i - 1
        while start > 0 and lines[start].startswith((" ", "\t")):
            start -= 1
        match = NAME.match(lines[start])
        if not match or lines[start].startswith(("struct", "class", "namespace", "enum")):
            continue
        end = next((j for j in range(i + 1, len(lines)) if lines[j] == "}"), None)
        if end is not None:
            yield match.group(1), start + 1, end - start + 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("folders", nargs="*", default=TOOLKIT)
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent
    found = []
    for folder in args.folders:
        for path in sorted((root / folder).glob("*.cpp")):
            for name, line, length in functions(path):
                found.append((length, f"{path.relative_to(root)}:{line}", name))
    for length, where, name in sorted(found, reverse=True)[: args.top]:
        print(f"{length:5d}  {name:28s} {where}")


if __name__ == "__main__":
    main()
