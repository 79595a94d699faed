"""Reads the fortune collections that Debian ships and splits them into texts.

A collection file holds short texts separated by lines of a lone '%'. An
attribution line ("\t\t-- Author") names a source, not the text, so it is
dropped: the tables count the words of the texts themselves.
"""

import os
import re
import unicodedata

FORTUNE_ROOT = "/usr/share/games/fortunes"

# A word is a run of letters, optionally joined by an apostrophe or a hyphen
# ("don't", "по-немецки"); digits and underscores never belong to it.
WORD_RE = re.compile(r"[^\W\d_]+(?:['\u2019\-][^\W\d_]+)*")
ATTRIBUTION_RE = re.compile(r"^\s+--\s")
# Lines longer than this are prose, whatever their shape.
VERSE_LINE_MAX = 56
# The letters a language's words are written in: a Latin word inside Russian text
# (a web address, a quotation) or a word mixing the two scripts is not counted.
SCRIPTS = {
    "ru": re.compile(r"^[\u0400-\u04ff'\-]+$"),
    "en": re.compile(r"^[A-Za-z\u00c0-\u024f'\-]+$"),
    "sk": re.compile(r"^[A-Za-z\u00c0-\u024f'\-]+$"),
}


class Text:
    """One fortune: its lines and the words of each line."""

    __slots__ = ("source", "lines", "words")

    def __init__(self, source, lines, script=None):
        self.source = source
        self.lines = lines
        self.words = [tokenize(line, script) for line in lines]

    def tokens(self):
        for lineWords in self.words:
            yield from lineWords

    def is_verse(self):
        # Verse: several short lines, most of them starting with a capital.
        lines = [line for line in self.lines if line.strip()]
        if len(lines) < 3:
            return False
        if max(len(line.strip()) for line in lines) > VERSE_LINE_MAX:
            return False
        capitals = sum(1 for line in lines if line.strip()[0].isupper())
        return capitals * 3 >= len(lines) * 2


def tokenize(line, script=None):
    line = unicodedata.normalize("NFC", line)
    words = [w.lower().replace("\u2019", "'") for w in WORD_RE.findall(line)]
    return words if script is None else [w for w in words if script.match(w)]


def collection_files(folder):
    """The real collection files of a folder, sorted, without index files or links."""
    path = os.path.join(FORTUNE_ROOT, folder) if folder else FORTUNE_ROOT
    if not os.path.isdir(path):
        return []
    names = []
    seen = set()
    for name in sorted(os.listdir(path)):
        full = os.path.join(path, name)
        # A collection may be a link into another language's folder; each counts once.
        real = os.path.realpath(full)
        if name.endswith(".dat") or name.endswith(".u8") or real in seen:
            continue
        if os.path.isfile(real):
            seen.add(real)
            names.append(full)
    return names


def read_texts(fileName, script=None):
    with open(fileName, "rb") as f:
        raw = f.read()
    try:
        content = raw.decode("utf-8")
    except UnicodeDecodeError:
        # A few collections hold stray bytes in otherwise UTF-8 text: they become
        # U+FFFD, which is no letter, so no word takes them in.
        content = raw.decode("utf-8", "replace")
    source = os.path.basename(fileName)
    texts = []
    lines = []
    for line in content.replace("\r\n", "\n").split("\n"):
        if line.strip() == "%":
            if lines:
                texts.append(Text(source, lines, script))
            lines = []
        elif not ATTRIBUTION_RE.match(line):
            lines.append(line.rstrip())
    if any(line.strip() for line in lines):
        texts.append(Text(source, lines, script))
    return [t for t in texts if any(t.words)]


class Corpus:
    """All texts of one language, with the name of the collection each came from."""

    def __init__(self, name, files):
        self.name = name
        self.script = SCRIPTS[name]
        self.texts = []
        for fileName in files:
            self.texts.extend(read_texts(fileName, self.script))

    def select(self, sources=None, predicate=None):
        """Texts from the named collections (all when None) that pass the predicate."""
        wanted = set(sources) if sources is not None else None
        return [t for t in self.texts
                if (wanted is None or t.source in wanted) and (predicate is None or predicate(t))]

    def sources(self):
        return sorted({t.source for t in self.texts})


# The folder of each language's collections; the Slovak collection is small and
# ships inside the Czech and Slovak one.
FOLDERS = {"en": "", "ru": "ru", "sk": "cs"}

_cache = {}


def load(language):
    """The corpus of a language: 'en', 'ru' or 'sk' (Slovak with the Czech texts it ships with)."""
    if language in _cache:
        return _cache[language]
    files = collection_files(FOLDERS[language])
    if not files:
        raise SystemExit("makevolume: no fortune collections for '%s' under %s "
                         "(install the Debian packages fortunes, fortunes-ru, fortunes-cs)"
                         % (language, FORTUNE_ROOT))
    corpus = Corpus(language, files)
    _cache[language] = corpus
    return corpus


def available(language):
    return bool(collection_files(FOLDERS[language]))
