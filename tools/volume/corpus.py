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
VERSE_LINE_MAX = 48


class Text:
    """One fortune: its lines and the words of each line."""

    __slots__ = ("source", "lines", "words")

    def __init__(self, source, lines):
        self.source = source
        self.lines = lines
        self.words = [tokenize(line) for line in lines]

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


def tokenize(line):
    line = unicodedata.normalize("NFC", line)
    return [w.lower().replace("\u2019", "'") for w in WORD_RE.findall(line)]


def collection_files(folder):
    """The real collection files of a folder, sorted, without index files or links."""
    path = os.path.join(FORTUNE_ROOT, folder) if folder else FORTUNE_ROOT
    if not os.path.isdir(path):
        return []
    names = []
    for name in sorted(os.listdir(path)):
        full = os.path.join(path, name)
        if name.endswith(".dat") or name.endswith(".u8") or os.path.islink(full):
            continue
        if os.path.isfile(full):
            names.append(full)
    return names


def read_texts(fileName):
    with open(fileName, "rb") as f:
        raw = f.read()
    try:
        content = raw.decode("utf-8")
    except UnicodeDecodeError:
        # A few older collections are in a single-byte code page.
        content = raw.decode("koi8-r" if "/ru/" in fileName else "latin-1")
    source = os.path.basename(fileName)
    texts = []
    lines = []
    for line in content.replace("\r\n", "\n").split("\n"):
        if line.strip() == "%":
            if lines:
                texts.append(Text(source, lines))
            lines = []
        elif not ATTRIBUTION_RE.match(line):
            lines.append(line.rstrip())
    if any(line.strip() for line in lines):
        texts.append(Text(source, lines))
    return [t for t in texts if any(t.words)]


class Corpus:
    """All texts of one language, with the name of the collection each came from."""

    def __init__(self, name, files):
        self.name = name
        self.texts = []
        for fileName in files:
            self.texts.extend(read_texts(fileName))

    def select(self, sources=None, predicate=None):
        """Texts from the named collections (all when None) that pass the predicate."""
        wanted = set(sources) if sources is not None else None
        return [t for t in self.texts
                if (wanted is None or t.source in wanted) and (predicate is None or predicate(t))]

    def sources(self):
        return sorted({t.source for t in self.texts})


_cache = {}


def load(language):
    """The corpus of a language: 'en', 'ru' or 'sk' (falls back to 'ru' when absent)."""
    if language in _cache:
        return _cache[language]
    if language == "en":
        files = collection_files("")
    elif language == "ru":
        files = collection_files("ru")
    elif language == "sk":
        files = collection_files("sk")
    else:
        raise ValueError(language)
    if not files:
        raise SystemExit("makevolume: no fortune collections for '%s' under %s "
                         "(install the Debian packages fortunes, fortunes-ru, fortunes-cs)"
                         % (language, FORTUNE_ROOT))
    corpus = Corpus(language, files)
    _cache[language] = corpus
    return corpus


def available(language):
    folder = {"en": "", "ru": "ru", "sk": "sk"}[language]
    return bool(collection_files(folder))
