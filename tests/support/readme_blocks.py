#!/usr/bin/env python3
"""Prints the fenced code blocks of one kind from one section of the README, as the reader copies them.

Usage: readme_blocks.py README "SECTION TITLE" KIND
KIND is the block's tag (bat, sh, ini, json). Each block's lines as they stand, the blocks one after
the other. Exit 1 when the section or a block of that kind is missing, so that a test cannot pass on
a README that lost what it checks.
"""
import re
import sys

readme, title, kind = sys.argv[1:4]
text = open(readme, encoding="utf-8").read()
match = re.search(r"^## " + re.escape(title) + r"\n(.*?)(?=^## |\Z)", text, re.M | re.S)
if not match:
    sys.exit(f"readme_blocks.py: no section '{title}'")
blocks = re.findall(r"^```" + re.escape(kind) + r"\n(.*?)^```", match.group(1), re.M | re.S)
if not blocks:
    sys.exit(f"readme_blocks.py: no {kind} block in '{title}'")
sys.stdout.write("".join(blocks))
