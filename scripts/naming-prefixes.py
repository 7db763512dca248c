#!/usr/bin/env python3
"""Mends clang-tidy's renames of names that carry an old prefix.

clang-tidy only changes a name's case: the constant "kMaxPiece" would become
"KMaxPiece" and the Delphi-style field "FArchive" would become "fArchive_".
For those two prefixes this rewrites the replacement texts of the exported
fixes (YAML files of clang-tidy's --export-fixes) in place, so that the
prefix goes: "MaxPiece" and "archive_". Every other fix is left as it is.

    naming-prefixes.py FIXES.yaml...
"""

import os
import re
import sys

import yaml

MESSAGE = re.compile(r"invalid case style for (?P<kind>[a-z ]+) '(?P<name>[A-Za-z0-9_]+)'")

# (kind of name, old prefix): the kinds come from clang-tidy's messages.
CONSTANT_KINDS = {"global constant", "class constant", "constexpr variable"}
MEMBER_KINDS = {"private member", "protected member"}


def without_prefix(kind, name, proposed):
    """The proposed name without the old prefix, or None to keep it."""
    if kind in CONSTANT_KINDS and re.match(r"k[A-Z]", name):
        # "KMaxPiece": the style's case is already right after the prefix.
        return proposed[1:]
    if kind in MEMBER_KINDS and re.match(r"F[A-Z]", name):
        # "fArchive_": the first word after the prefix opens in lower case.
        rest = proposed[1:]
        return rest[:1].lower() + rest[1:]
    return None


def mend(path):
    with open(path) as f:
        fixes = yaml.safe_load(f)
    if not fixes:
        # No finding: an empty file, which clang-apply-replacements cannot read.
        os.remove(path)
        return 0
    mended = 0
    for diagnostic in fixes.get("Diagnostics", []):
        if diagnostic.get("DiagnosticName") != "readability-identifier-naming":
            continue
        message = diagnostic["DiagnosticMessage"]
        found = MESSAGE.fullmatch(message["Message"])
        if not found:
            continue
        for replacement in message.get("Replacements", []):
            new = without_prefix(found["kind"], found["name"], replacement["ReplacementText"])
            if new:
                replacement["ReplacementText"] = new
                mended += 1
    with open(path, "w") as f:
        yaml.safe_dump(fixes, f)
    return mended


def main(paths):
    mended = sum(mend(path) for path in paths)
    print(f"naming-prefixes: {mended} replacements without their old prefix")


if __name__ == "__main__":
    main(sys.argv[1:])
