#!/usr/bin/python3
"""Cuts the title's face down to the glyphs the title needs, for the page.

    subset_face.py SOURCE.ttf TEXT OUT.ttf

Keeps the outlines as they are (the program reads them unscaled and
unhinted), the .notdef glyph, and none of the hinting or layout tables.
The face is renamed, as the Bitstream Vera licence asks of a changed
DejaVu face; its copyright and licence notices stay in its name table."""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Quorvale Title"


def main(source, text, out):
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]
    face = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(face)
    names = face["name"]
    style = names.getDebugName(2) or "Bold"
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = f"{FAMILY} {style}: subset"
        elif record.nameID in (4, 18):
            record.string = f"{FAMILY} {style}"
        elif record.nameID == 6:
            record.string = f"{FAMILY.replace(' ', '')}-{style}"
    face.save(out)
    missing = [c for c in text if ord(c) not in face.getBestCmap()]
    if missing:
        sys.exit(f"subset_face.py: {source} has no glyph for {''.join(missing)!r}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: subset_face.py SOURCE.ttf TEXT OUT.ttf")
    main(*sys.argv[1:])
