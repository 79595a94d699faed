"""Writes a chapter the way a word processor saves a document in code page 1251.

The header carries what such files carry (font table with Cyrillic charsets,
colour table, style sheet, document information, a few ignorable
destinations); the body is a title, an explanation and a bordered table
whose first row is a bold header. Cyrillic goes out as \\'hh escapes, and a
character that code page 1251 cannot hold as \\uN with '?' as its fallback.
"""

# Twips of each column when a table does not say otherwise.
DEFAULT_CELL_WIDTH = 1900
# Row definitions start a little left of the margin, as word processors place them.
ROW_LEFT = -108
ROW_GAP = 108

_ESCAPES = {}


def _escape_char(ch):
    code = ord(ch)
    if ch in "\\{}":
        return "\\" + ch
    if ch == "\t":
        return "\\tab "
    if 0x20 <= code < 0x80:
        return ch
    if code < 0x20:
        return ""
    try:
        byte = ch.encode("cp1251")
    except UnicodeEncodeError:
        if code > 0xFFFF:
            # Outside the 16-bit range \u cannot name it; a fallback mark stands in.
            return "?"
        signed = code - 0x10000 if code > 0x7FFF else code
        return "\\u%d?" % signed
    return "\\'%02x" % byte[0]


def escape(text):
    out = []
    for ch in text:
        piece = _ESCAPES.get(ch)
        if piece is None:
            piece = _ESCAPES[ch] = _escape_char(ch)
        out.append(piece)
    return "".join(out)


def _info(meta):
    fields = []
    for key in ("title", "subject", "author", "operator", "keywords", "doccomm"):
        if meta.get(key):
            fields.append("{\\%s %s}" % (key, escape(meta[key])))
    # Fixed dates: the volume must come out byte for byte the same on every run.
    fields.append("{\\creatim\\yr2007\\mo3\\dy14\\hr10\\min12}")
    fields.append("{\\revtim\\yr2007\\mo3\\dy14\\hr11\\min40}")
    fields.append("{\\version3}{\\edmins28}{\\nofpages%d}{\\nofwords%d}{\\nofchars%d}"
                  % (meta.get("pages", 1), meta.get("words", 0), meta.get("chars", 0)))
    fields.append("{\\*\\company %s}" % escape(meta.get("company", "")))
    fields.append("{\\vern8247}")
    return "{\\info" + "".join(fields) + "}"


HEADER = (
    "{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0\\stshfbi0"
    "\\deflang1049\\deflangfe1049"
    "{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial;}"
    "{\\f2\\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604030504040204}Tahoma;}"
    "{\\f3\\froman\\fcharset2\\fprq2 Symbol;}"
    "{\\f39\\froman\\fcharset0\\fprq2 Times New Roman Western;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;"
    "\\red128\\green0\\blue0;\\red192\\green192\\blue192;\\red255\\green255\\blue255;\\red230\\green230\\blue230;}\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
    "\\fs24\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 \\snext0 Normal;}\r\n"
    "{\\s1\\qc \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\aspalpha\\aspnum\\faauto\\outlinelevel0"
    "\\adjustright\\rin0\\lin0\\itap0 \\b\\f1\\fs28\\lang1049\\langfe1049\\kerning28\\cgrid"
    "\\langnp1049\\langfenp1049 \\sbasedon0 \\snext0 heading 1;}\r\n"
    "{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}\r\n"
    "{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddft3\\trpaddfb3"
    "\\trpaddfr3\\tscellwidthfts0\\tsvertalt\\tsbrdrt\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl"
    "\\tsbrdrdgr\\tsbrdrh\\tsbrdrv \\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright"
    "\\rin0\\lin0\\itap0 \\fs20\\lang1024\\langfe1024\\cgrid\\langnp1024\\langfenp1024 "
    "\\snext11 \\ssemihidden Normal Table;}\r\n"
    "{\\s15\\ql \\li0\\ri0\\widctlpar\\intbl\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 "
    "\\fs20\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 \\sbasedon0 \\snext15 Table Text;}}\r\n"
)

DOCUMENT_FORMAT = (
    "{\\*\\generator Tom3 volume writer 1.0;}"
    "{\\*\\rsidtbl \\rsid1471823\\rsid6646139\\rsid9791837}"
    "\\paperw11906\\paperh16838\\margl1134\\margr850\\margt1134\\margb1134 "
    "\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb"
    "\\nospaceforul\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1134"
    "\\dgvorigin1134\\dghshow1\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot"
    "\\splytwnine\\ftnlytwnine\\htmautsp\\nolnhtadjtbl\\useltbefore\\alntblind\\lytcalctblwd"
    "\\lyttblrtgt\\lnbrkrule \\fet0\\sectd \\linex0\\headery709\\footery709\\colsx708\\endnhere"
    "\\sectlinegrid360\\sectdefaultcl "
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\r\n"
)


def _row_definition(widths, header):
    # The header row carries the full set of row and cell properties; body rows
    # only what they need, as long tables from a word processor do, since at
    # 200,000 rows every byte of a row definition counts many megabytes.
    parts = ["\\trowd \\trgaph%d\\trleft%d" % (ROW_GAP, ROW_LEFT)]
    if header:
        parts.append("\\trhdr\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 "
                     "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 "
                     "\\trbrdrh\\brdrs\\brdrw10 \\trbrdrv\\brdrs\\brdrw10 "
                     "\\trftsWidth1\\trautofit1\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3")
    edge = ROW_LEFT
    for width in widths:
        edge += width
        parts.append("\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
                     "\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 ")
        if header:
            parts.append("\\clcbpat7\\clvertalt\\cltxlrtb\\clftsWidth3\\clwWidth%d" % width)
        parts.append("\\cellx%d" % edge)
    return "".join(parts)


class Chapter:
    """Title, explanation, column headers, widths and the rows of one chapter."""

    def __init__(self, title, explanation, columns, rows, widths=None, meta=None):
        self.title = title
        self.explanation = explanation
        self.columns = columns
        self.rows = rows
        self.widths = widths or [DEFAULT_CELL_WIDTH] * len(columns)
        self.meta = meta or {}


def write_chapter(chapter, fileName):
    """Writes the chapter as RTF; rows is any iterable of tuples of cell texts."""
    with open(fileName, "wb") as out:
        write(chapter, out)


def write(chapter, out):
    meta = dict(chapter.meta)
    meta.setdefault("title", chapter.title)
    meta.setdefault("author", "")
    out.write(HEADER.encode("ascii"))
    out.write((_info(meta) + "\r\n").encode("ascii"))
    out.write(DOCUMENT_FORMAT.encode("ascii"))

    # Title paragraph, with a bookmark as a word processor leaves for its contents.
    out.write(("\\pard\\plain \\s1\\qc \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\outlinelevel0"
               "\\rin0\\lin0\\itap0 \\b\\f1\\fs28\\lang1049\\langfe1049\\kerning28 "
               "{\\*\\bkmkstart _Toc1}{%s}{\\*\\bkmkend _Toc1}\\par\r\n" % escape(chapter.title)).encode("ascii"))
    for paragraph in chapter.explanation:
        out.write(("\\pard\\plain \\qj \\fi709\\li0\\ri0\\sa120\\widctlpar\\rin0\\lin0\\itap0 "
                   "\\fs24\\lang1049\\langfe1049 {%s}\\par\r\n" % escape(paragraph)).encode("ascii"))

    headerDefinition = _row_definition(chapter.widths, True)
    bodyDefinition = _row_definition(chapter.widths, False)
    headerCells = "\\pard\\plain \\s15\\ql \\li0\\ri0\\widctlpar\\intbl\\rin0\\lin0 \\fs20\\lang1049\\langfe1049 "
    out.write(("%s\r\n%s{\\b %s}\\cell \\row\r\n" % (
        headerDefinition, headerCells,
        "}\\cell {\\b ".join(escape(c) for c in chapter.columns))).encode("ascii"))

    bodyPrefix = bodyDefinition + "\r\n\\pard\\plain \\s15\\intbl\\fs20 {"
    rowEnd = "\\cell }\\row\r\n"
    batch = []
    for row in chapter.rows:
        batch.append(bodyPrefix + "\\cell }{".join(escape(str(c)) for c in row) + rowEnd)
        if len(batch) >= 2000:
            out.write("".join(batch).encode("ascii"))
            batch = []
    out.write("".join(batch).encode("ascii"))
    out.write(b"\\pard \\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 {\\par }}\r\n")
