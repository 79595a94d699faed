#!/usr/bin/env python3
"""Writes the sample volume: OUTDIR/CHAPTERS/da.rtf and tableI.rtf ... tableXXV.rtf.

    makevolume.py OUTDIR                      the whole volume
    makevolume.py OUTDIR --chapter XXV        one chapter into OUTDIR/CHAPTERS
    makevolume.py --chapter XXV --rows 200000 --out FILE
                                              one chapter scaled to that many rows

The output depends only on the installed fortune collections: the same
machine gives the same bytes on every run.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import chapters  # noqa: E402
import rtfwriter  # noqa: E402

# A benchmark chapter beyond this would be gigabytes of RTF; nothing needs it.
MAX_ROWS = 5_000_000


def _write_atomically(chapter, fileName):
    # A build interrupted mid-write must not leave a half chapter that looks finished.
    partial = fileName + ".part"
    rtfwriter.write_chapter(chapter, partial)
    os.replace(partial, fileName)


def main(argv):
    parser = argparse.ArgumentParser(description="Write the sample volume of linguistic tables.")
    parser.add_argument("outdir", nargs="?", help="folder that receives CHAPTERS/")
    parser.add_argument("--chapter", choices=chapters.NUMERALS + ["da"],
                        help="write only this chapter (Roman numeral, or da for the priming file)")
    parser.add_argument("--rows", type=int, help="scale the chapter's table to this many rows")
    parser.add_argument("--out", help="file to write the one chapter to")
    parser.add_argument("--quiet", action="store_true", help="print nothing but errors")
    args = parser.parse_args(argv)

    if args.rows is not None and not (1 <= args.rows <= MAX_ROWS):
        parser.error("--rows must be between 1 and %d" % MAX_ROWS)
    if (args.rows is not None or args.out) and not args.chapter:
        parser.error("--rows and --out need --chapter")
    if not args.out and not args.outdir:
        parser.error("give OUTDIR or --out FILE")

    if args.out:
        targets = [(args.chapter, args.out)]
    else:
        folder = os.path.join(args.outdir, "CHAPTERS")
        os.makedirs(folder, exist_ok=True)
        numerals = [args.chapter] if args.chapter else ["da"] + chapters.NUMERALS
        targets = [(n, os.path.join(folder, "da.rtf" if n == "da" else "table%s.rtf" % n))
                   for n in numerals]

    for numeral, fileName in targets:
        started = time.monotonic()
        chapter = chapters.priming() if numeral == "da" else chapters.build(numeral, args.rows)
        _write_atomically(chapter, fileName)
        if not args.quiet:
            print("%-40s %8d rows %10d bytes %6.2f s" % (
                fileName, len(chapter.rows), os.path.getsize(fileName), time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
