#!/usr/bin/python3
"""fontname.py <source.ttf> <target.ttf> <family>

Copies a TrueType font under another family name: only the name table changes, every other
table (outlines, hinting, metrics) is written back byte for byte. The Wine prefix of the tests
gets the Liberation fonts this way under the names the stands ask Windows for.
"""
import sys

from fontTools.ttLib import TTFont


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    source, target, family = sys.argv[1:]
    font = TTFont(source, recalcTimestamp=False)
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    full = family if style == "Regular" else f"{family} {style}"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 3:
            record.string = f"{family}: {style}"
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
    font.save(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
