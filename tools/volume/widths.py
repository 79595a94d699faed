"""Column widths of a chapter's table, measured in Times metrics.

A column is as wide as the longest word of its bold header and the widest of its
values in one line, plus the cell's padding and borders. What the page has left
goes first to the columns whose headers make the header row tallest, so it takes
as few lines as the page allows, and the rest is shared out evenly.
"""

import timesmetrics


def _table(runs):
    widths = {}
    for first, run in runs:
        for i, width in enumerate(run):
            widths[chr(first + i)] = width
    return widths


# A character missing from the table is taken as wide as the widest glyph:
# a column may come out a little wide, never too narrow.
_FACES = {False: (_table(timesmetrics.REGULAR), timesmetrics.REGULAR_WIDEST),
          True: (_table(timesmetrics.BOLD), timesmetrics.BOLD_WIDEST)}

# Office suites round glyph positions and may set a cell's text a hair wider
# than the sum of its advances; this much spare room per cell absorbs that.
SLACK = 40


def text_width(text, size, bold=False):
    """Width of one line of text in twips at `size` half-points."""
    table, fallback = _FACES[bold]
    units = sum(table.get(ch, fallback) for ch in text)
    # Half-points to twips is ten to one.
    return -(-units * size * 10 // timesmetrics.UNITS_PER_EM)


def widest(values, size):
    """The widest of the values set in one line each."""
    table, fallback = _FACES[False]
    broadest = max(max(table.values()), fallback)
    best = 0
    # Longest first: once no glyph could make a value wider than the best, stop.
    for value in sorted(set(values), key=len, reverse=True):
        if len(value) * broadest * size * 10 < best * timesmetrics.UNITS_PER_EM:
            break
        best = max(best, text_width(value, size))
    return best


def header_lines(header, width, size):
    """How many lines the bold header takes in a text width, breaking only at spaces."""
    lines = 1
    used = 0
    space = text_width(" ", size, True)
    for word in header.split(" "):
        wordWidth = text_width(word, size, True)
        if used and used + space + wordWidth > width:
            lines += 1
            used = wordWidth
        else:
            used += (space if used else 0) + wordWidth
    return lines


def _fewer_lines(header, width, size):
    """The least text width at which the header takes fewer lines than at `width`."""
    words = header.split(" ")
    lines = header_lines(header, width, size)
    space = text_width(" ", size, True)
    # Every line break falls between words: the candidates are the runs of words.
    candidates = sorted({sum(text_width(w, size, True) for w in words[i:j]) + space * (j - i - 1)
                         for i in range(len(words)) for j in range(i + 1, len(words) + 1)})
    for candidate in candidates:
        if candidate > width and header_lines(header, candidate, size) < lines:
            return candidate
    return None


def choose(headers, columns, size, total, padding):
    """Cell widths (twips, padding included) for headers and columns of values.

    `columns` holds each column's values as the cells show them; `total` is the
    width the table may take; `padding` is what a cell spends beside its text.
    A table whose widest values need more than `total` is as wide as they need.
    """
    texts = []
    for header, values in zip(headers, columns):
        longestWord = max(text_width(w, size, True) for w in header.split(" "))
        texts.append(max(longestWord, widest(values, size)) + SLACK)
    spare = total - sum(texts) - padding * len(texts)
    while spare > 0:
        lines = [header_lines(h, w, size) for h, w in zip(headers, texts)]
        tallest = max(lines)
        if tallest == 1:
            break
        wanted = {}
        for i, header in enumerate(headers):
            if lines[i] == tallest:
                wider = _fewer_lines(header, texts[i] - SLACK, size)
                wanted[i] = None if wider is None else wider + SLACK - texts[i]
        if None in wanted.values() or sum(wanted.values()) > spare:
            break
        for i, more in wanted.items():
            texts[i] += more
            spare -= more
    if spare > 0:
        share, rest = divmod(spare, len(texts))
        texts = [w + share + (1 if i < rest else 0) for i, w in enumerate(texts)]
    return [w + padding for w in texts]
