#!/usr/bin/env python3
"""Writes a chapter in the shape a current word processor saves a long table:
every row defined in full twice (at its start and again before \\row), with
the row and cell properties, revision ids and bidirectional font words that
such files carry, and Cyrillic text as \\'hh escapes.

    python3 bench/rtf/wordchapter.py ROWS OUT
"""

import random
import sys

WIDTHS = [1700, 2600, 2600, 2400]

HEADER = (
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0"
    "\\stshfbi0\\deflang1049\\deflangfe1049\\themelang1049\\themelangfe0\\themelangcs0"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fbidi \\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial;}"
    "{\\flomajor\\f31500\\fbidi \\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red230\\green230\\blue230;}\r\n"
    "{\\*\\defchp \\f31506\\fs24\\lang1049\\langfe1033\\langfenp1033 }"
    "{\\*\\defpap \\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 }\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
    "\\rtlch\\fcs1 \\af0\\afs24\\alang1025 \\ltrch\\fcs0 \\fs24\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 "
    "\\snext0 \\sqformat \\spriority0 Normal;}"
    "{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddft3\\trpaddfb3\\trpaddfr3"
    "\\tblind0\\tblindtype3\\tsvertalt\\tsbrdrt\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl\\tsbrdrdgr\\tsbrdrh\\tsbrdrv "
    "\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
    "\\rtlch\\fcs1 \\af0\\afs20\\alang1025 \\ltrch\\fcs0 \\fs20\\lang1024\\langfe1024\\cgrid\\langnp1024\\langfenp1024 "
    "\\snext11 \\ssemihidden \\sunhideused Normal Table;}}\r\n"
    "{\\*\\rsidtbl \\rsid1471823\\rsid6646139\\rsid9791837}"
    "{\\mmathPr\\mmathFont34\\mbrkBin0\\mbrkBinSub0\\msmallFrac0\\mdispDef1\\mlMargin0\\mrMargin0}"
    "{\\info{\\title Word-style chapter}{\\author bench}}\r\n"
    "\\paperw11906\\paperh16838\\margl1134\\margr850\\margt1134\\margb1134\\gutter0\\ltrsect "
    "\\widowctrl\\ftnbj\\aenddoc\\trackmoves0\\trackformatting1\\donotembedsysfont1\\relyonvml0"
    "\\donotembedlingdata0\\grfdocevents0\\validatexml1\\showplaceholdtext0\\ignoremixedcontent0"
    "\\saveinvalidxml0\\showxmlerrors1\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul"
    "\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1134\\dgvorigin1134\\dghshow1"
    "\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine\\ftnlytwnine"
    "\\htmautsp\\nolnhtadjtbl\\useltbefore\\alntblind\\lytcalctblwd\\lyttblrtgt\\lnbrkrule\\nobrkwrptbl"
    "\\snaptogridincell\\allowfieldendsel\\wrppunct\\asianbrkrule\\rsidroot1471823\\newtblstyruls"
    "\\nogrowautofit\\usenormstyforlist\\noindnmbrts\\felnbrelev\\nocxsptable\\indrlsweleven\\noafcnsttbl"
    "\\afelev\\utinl\\hwelev\\spltpgpar\\notcvasp\\notbrkcnstfrctbl\\notvatxbx\\krnprsnet\\cachedcolbal "
    "\\nouicompat \\fet0{\\*\\wgrffmtfilter 2450}\\nofeaturethrottle1\\ilfomacatclnup0\\ltrpar \\sectd "
    "\\ltrsect\\linex0\\headery709\\footery709\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl"
    "\\sftnbj\r\n"
)

CYRILLIC = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


def escape(text):
    return "".join(ch if ord(ch) < 128 else "\\'%02x" % text_byte(ch) for ch in text)


def text_byte(ch):
    return ch.encode("cp1251")[0]


def row_definition(index, last):
    parts = ["\\trowd \\irow%d\\irowband%d%s\\ltrrow\\ts11\\trgaph108\\trleft-108"
             "\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
             "\\trbrdrr\\brdrs\\brdrw10 \\trbrdrh\\brdrs\\brdrw10 \\trbrdrv\\brdrs\\brdrw10 "
             "\\trftsWidth1\\trftsWidthB3\\trautofit1\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddft3"
             "\\trpaddfb3\\trpaddfr3\\tblrsid1471823\\tbllkhdrrows\\tbllklastrow\\tbllkhdrcols"
             "\\tbllklastcol\\tblind0\\tblindtype3 " % (index, index, "\\lastrow" if last else "")]
    edge = -108
    for width in WIDTHS:
        edge += width
        parts.append("\\clvertalt\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
                     "\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
                     "\\cltxlrtb\\clftsWidth3\\clwWidth%d\\clshdrawnil \\cellx%d" % (width, edge))
    return "".join(parts)


PARA = ("\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault\\aspalpha\\aspnum\\faauto"
        "\\adjustright\\rin0\\lin0\\pararsid1471823\\yts11 \\rtlch\\fcs1 \\af0\\afs24\\alang1025 "
        "\\ltrch\\fcs0 \\fs24\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 ")
ROW_PARA = ("\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault\\aspalpha\\aspnum\\faauto"
            "\\adjustright\\rin0\\lin0 \\rtlch\\fcs1 \\af0\\afs24\\alang1025 \\ltrch\\fcs0 "
            "\\fs24\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 ")
RUN = "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1471823 "


def main(argv):
    rows, out = int(argv[1]), argv[2]
    rnd = random.Random(rows)
    with open(out, "w", encoding="ascii", newline="") as f:
        f.write(HEADER)
        f.write(PARA.replace("\\intbl", "") + RUN + "Word-style chapter}" + RUN + "\\par }\r\n")
        batch = []
        for i in range(rows):
            last = i == rows - 1
            definition = row_definition(i, last)
            cells = []
            for _ in WIDTHS:
                word = "".join(rnd.choice(CYRILLIC) for _ in range(rnd.randint(3, 12)))
                cells.append(RUN + escape(word) + "}" + RUN + "\\cell }")
            batch.append(definition + "\r\n" + PARA + "".join(cells) + ROW_PARA + RUN + definition + "\\row }\r\n")
            if len(batch) >= 2000:
                f.write("".join(batch))
                batch = []
        f.write("".join(batch))
        f.write(PARA.replace("\\intbl", "") + RUN + "\\par }}\r\n")


if __name__ == "__main__":
    main(sys.argv)
