"""Writes a chapter the way a word processor saves a document in code page 1251.

The header carries what such files carry (font table with Cyrillic charsets,
colour table, style sheet, document information, a few ignorable
destinations); the body is a title, an explanation and a bordered table
whose first row is a shaded bold header row, marked as such. Figures stand
right-aligned in their columns, words left-aligned; each column is as wide
as its longest header word and its widest value need in Times metrics.
Cyrillic goes out as \\'hh escapes, and a character that code page 1251
cannot hold as \\uN with '?' as its fallback.
"""

import re

import widths

# Row definitions start a little left of the margin, as word processors place
# them, so that the text of the first cell lines up with the paragraphs.
ROW_GAP = 108
ROW_LEFT = -ROW_GAP
BORDER_WIDTH = 10
# Table cells are set in the default font (Times New Roman) at 10 points.
CELL_FONT_SIZE = 20
# A4 with the margins below; a table wider than the portrait text width turns
# its chapter's page to landscape.
PAPER_SHORT = 11906
PAPER_LONG = 16838
MARGIN_LEFT = 1134
MARGIN_RIGHT = 850
# What a cell spends beside its text: the gap on each side and its two borders.
CELL_PADDING = 2 * ROW_GAP + 2 * BORDER_WIDTH

# A cell of figures: integers, and counts or measures as the chapters write them.
NUMBER_RE = re.compile(r"^\d[\d\u00a0,.]*$")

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
    "{\\s15\\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 "
    "\\fs20\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 \\sbasedon0 \\snext15 Table Text;}}\r\n"
)

# Paper size and orientation are filled in per chapter.
DOCUMENT_FORMAT = (
    "{\\*\\generator Tom3 volume writer 1.0;}"
    "{\\*\\rsidtbl \\rsid1471823\\rsid6646139\\rsid9791837}"
    "\\paperw%(width)d\\paperh%(height)d\\margl%(left)d\\margr%(right)d\\margt1134\\margb1134 "
    "\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb"
    "\\nospaceforul\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1134"
    "\\dgvorigin1134\\dghshow1\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot"
    "\\splytwnine\\ftnlytwnine\\htmautsp\\nolnhtadjtbl\\useltbefore\\alntblind\\lytcalctblwd"
    "\\lyttblrtgt\\lnbrkrule %(landscape)s\\fet0\\sectd %(section)s\\linex0\\headery709\\footery709\\colsx708\\endnhere"
    "\\sectlinegrid360\\sectdefaultcl "
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\r\n"
)


def _document_format(landscape):
    width, height = (PAPER_LONG, PAPER_SHORT) if landscape else (PAPER_SHORT, PAPER_LONG)
    return DOCUMENT_FORMAT % {
        "width": width, "height": height, "left": MARGIN_LEFT, "right": MARGIN_RIGHT,
        "landscape": "\\landscape" if landscape else "",
        "section": "\\lndscpsxn\\pgwsxn%d\\pghsxn%d" % (width, height) if landscape else ""}


def _table_width(paperWidth):
    # The row starts a gap left of the margin; its last cell's text ends at the right margin.
    return paperWidth - MARGIN_LEFT - MARGIN_RIGHT + 2 * ROW_GAP


def _row_definition(cellWidths, header):
    # The header row carries the full set of row and cell properties; body rows
    # only what they need, as long tables from a word processor do, since at
    # 200,000 rows every byte of a row definition counts many megabytes. The
    # widths are fixed (no autofit): they were chosen for the text they hold.
    border = "\\brdrs\\brdrw%d " % BORDER_WIDTH
    parts = ["\\trowd \\trgaph%d\\trleft%d" % (ROW_GAP, ROW_LEFT)]
    if header:
        parts.append("\\trhdr" + "".join("\\trbrdr%s%s" % (side, border) for side in "tlbrhv")
                     + "\\trftsWidth1\\trpaddl%d\\trpaddr%d\\trpaddfl3\\trpaddfr3" % (ROW_GAP, ROW_GAP))
    edge = ROW_LEFT
    for width in cellWidths:
        edge += width
        parts.append("".join("\\clbrdr%s%s" % (side, border) for side in "tlbr"))
        if header:
            parts.append("\\clcbpat7\\clvertalt\\cltxlrtb\\clftsWidth3\\clwWidth%d" % width)
        parts.append("\\cellx%d" % edge)
    return "".join(parts)


class Chapter:
    """Title, explanation, column headers and the rows of one chapter."""

    def __init__(self, title, explanation, columns, rows, meta=None):
        self.title = title
        self.explanation = explanation
        self.columns = columns
        self.rows = rows
        self.meta = meta or {}


class Layout:
    """How the chapter's table is set: which columns hold figures, the cell
    widths, and whether the page turns to landscape to hold them."""

    def __init__(self, columns, rows):
        cells = [list(map(str, column)) for column in zip(*rows)] if rows else [[] for _ in columns]
        self.numeric = [bool(values) and all(map(NUMBER_RE.match, values)) for values in cells]
        portrait = _table_width(PAPER_SHORT)
        self.widths = widths.choose(columns, cells, CELL_FONT_SIZE, portrait, CELL_PADDING)
        self.landscape = sum(self.widths) > portrait
        if self.landscape:
            self.widths = widths.choose(columns, cells, CELL_FONT_SIZE, _table_width(PAPER_LONG),
                                        CELL_PADDING)


def _cells(numeric, texts):
    """The cells of a row: each opens with \\qr or \\ql where its alignment
    differs from the cell before it, starting from the style's left alignment."""
    out = []
    right = False
    for isNumber, text in zip(numeric, texts):
        if isNumber != right:
            out.append("\\qr " if isNumber else "\\ql ")
            right = isNumber
        out.append(text)
    return "".join(out)


def write_chapter(chapter, fileName):
    """Writes the chapter as RTF; rows is a sequence of tuples of cell texts."""
    with open(fileName, "wb") as out:
        write(chapter, out)


def write(chapter, out):
    meta = dict(chapter.meta)
    meta.setdefault("title", chapter.title)
    meta.setdefault("author", "")
    rows = chapter.rows if isinstance(chapter.rows, list) else list(chapter.rows)
    layout = Layout(chapter.columns, rows)
    out.write(HEADER.encode("ascii"))
    out.write((_info(meta) + "\r\n").encode("ascii"))
    out.write(_document_format(layout.landscape).encode("ascii"))

    # Title paragraph, with a bookmark as a word processor leaves for its contents.
    out.write(("\\pard\\plain \\s1\\qc \\li0\\ri0\\sb240\\sa120\\keepn\\widctlpar\\outlinelevel0"
               "\\rin0\\lin0\\itap0 \\b\\f1\\fs28\\lang1049\\langfe1049\\kerning28 "
               "{\\*\\bkmkstart _Toc1}{%s}{\\*\\bkmkend _Toc1}\\par\r\n" % escape(chapter.title)).encode("ascii"))
    for paragraph in chapter.explanation:
        out.write(("\\pard\\plain \\qj \\fi709\\li0\\ri0\\sa120\\widctlpar\\rin0\\lin0\\itap0 "
                   "\\fs24\\lang1049\\langfe1049 {%s}\\par\r\n" % escape(paragraph)).encode("ascii"))

    headerDefinition = _row_definition(layout.widths, True)
    bodyDefinition = _row_definition(layout.widths, False)
    headerCells = ("\\pard\\plain \\s15\\ql \\li0\\ri0\\widctlpar\\intbl\\rin0\\lin0 \\fs%d\\lang1049\\langfe1049 "
                   % CELL_FONT_SIZE)
    out.write(("%s\r\n%s%s\\row\r\n" % (
        headerDefinition, headerCells,
        _cells(layout.numeric, ["{\\b %s}\\cell " % escape(c) for c in chapter.columns]))).encode("ascii"))

    # One format string per chapter: a row is its cells' texts dropped into it.
    bodyRow = (bodyDefinition + "\r\n\\pard\\plain \\s15\\intbl\\fs%d " % CELL_FONT_SIZE
               + _cells(layout.numeric, ["{%s\\cell }"] * len(chapter.columns)) + "\\row\r\n")
    batch = []
    for row in rows:
        batch.append(bodyRow % tuple(escape(str(c)) for c in row))
        if len(batch) >= 2000:
            out.write("".join(batch).encode("ascii"))
            batch = []
    out.write("".join(batch).encode("ascii"))
    out.write(b"\\pard \\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 {\\par }}\r\n")
