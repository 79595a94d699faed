"""The 25 chapters of the sample volume and the priming file.

Each chapter is a real table computed from the fortune collections: the
Russian collection stands for the Russian authors of the contents, the
English one for the English author, the Slovak one for the Slovak genres.
Every table row is one line of the chapter's text and starts with the word
it is about, so the reader's search for a word finds its row.

Each builder takes `rows`: None for the chapter's natural size, or a number
of rows to reach, for benchmarks. Past what single words give, a table goes
on with word pairs and then word triples, which are just as real.
"""

import itertools
import re
import sys
from collections import Counter

import corpus
import measures
from rtfwriter import Chapter

# Natural sizes: enough for a table to read like a real one, small enough
# that the whole volume is written in seconds.
GENRE_MARKERS_MAX = 400
PAIR_MARKERS_MAX = 2500
AUTHOR_MARKERS = 400
LINK_HEADWORDS_MIN_COUNT = 3
LINKS_SHOWN = 6
# The most frequent words link to everything; leaving them out shows real links.
LINK_STOPWORDS = 60
UNIT_LEVELS = (1, 2, 3)

TITLES = [
    ("I", "I Лексические маркеры словацких жанров"),
    ("II", "II Лексические маркеры американских жанров"),
    ("III", "III Сравнение частот в текстах для подростков и для взрослых"),
    ("IV", "IV Лексические маркеры предмета 'Домашнее хозяйство' (Home Economics)"),
    ("V", "V Лексические маркеры предмета 'Мастерская' (Shop)"),
    ("VI", "VI Лексические маркеры художественной литературы 1950-1969 гг."),
    ("VII", "VII Лексические маркеры художественной литературы 1970-1989 гг."),
    ("VIII", "VIII Лексические маркеры художественной литературы 1990-2007 гг."),
    ("IX", "IX Лексические маркеры прозы середины XIX века"),
    ("X", "X Лексические маркеры художественной литературы 1950-2007 гг."),
    ("XI", "XI Keywords of Tamberlow's genres"),
    ("XII", "XII Проза Мерванского: Лексические маркеры авторской речи"),
    ("XIII", "XIII Проза Мерванского: Лексические маркеры речи персонажей"),
    ("XIV", "XIV Проза Ларминта: Лексические маркеры авторской речи"),
    ("XV", "XV Проза Ларминта: Лексические маркеры речи персонажей"),
    ("XVI", "XVI Лексические маркеры поэзии Тольмиса"),
    ("XVII", "XVII Frequency dictionary to the works of Halvery"),
    ("XVIII", "XVIII Top thousand words in the works of Halvery"),
    ("XIX", "XIX Rhyming words in Halvery\u2019s poetry"),
    ("XX", "XX Textual links in Halvery's poetry"),
    ("XXI", "XXI Тысяча самых частых слов Корвенова"),
    ("XXII", "XXII Текстуальные связи слов в поэзии Корвенова"),
    ("XXIII", "XXIII Текстуальные связи слов в поэзии Корвенова (версия 2003 г.)"),
    ("XXIV", "XXIV Рифмующиеся пары слов"),
    ("XXV", "XXV Частотный словарь языка Корвенова"),
]
NUMERALS = [numeral for numeral, _ in TITLES]

# Collections of the English corpus grouped into genres.
EN_GENRES = [
    ("computers", ["computers", "linux", "linuxcookie", "perl"]),
    ("education", ["education", "kids"]),
    ("food", ["food"]),
    ("law", ["law"]),
    ("literature", ["literature", "humorists"]),
    ("love", ["love", "men-women"]),
    ("medicine", ["medicine", "drugs"]),
    ("politics", ["politics", "news"]),
    ("science", ["science", "goedel"]),
    ("songs", ["songs-poems"]),
    ("sports", ["sports"]),
    ("work", ["work"]),
]
# Collections of the Czech and Slovak corpus grouped into genres, named in Slovak.
SK_GENRES = [
    ("aforizmus", ["klasik-sk", "klasik-cz", "citace", "citat", "wikiquote", "rdvcitaty"]),
    ("príslovie", ["prislovi", "stoa1"]),
    ("humoreska", ["cimrman", "murphy", "parkinson", "mladik", "plihal", "vodnansky", "josef",
                   "ignac", "guth", "skala", "mikulas", "hornicek"]),
    ("fantastika", ["zemeplocha", "pratchett", "stopar", "wright"]),
    ("román", ["jerome", "wodehouse", "lodge", "chesterton", "valka"]),
    ("obchod", ["market"]),
    ("technika", ["lkml", "pocitace"]),
    ("film", ["filmy", "parafraze"]),
]
EN_GENRES_XI = [
    ("fantasy", ["pratchett", "magic"]),
    ("paradox", ["paradoxum", "goedel"]),
    ("riddle", ["riddles"]),
    ("science fiction", ["startrek"]),
    ("wisdom", ["wisdom", "tao", "platitudes"]),
    ("nonsense", ["zippy"]),
]
# Collections that are pictures or lists rather than prose.
EN_EXCLUDED = {"art", "ascii-art", "translate-me"}

RU_PERIODS = {
    "VI": ["b0", "b11", "b12", "b13", "b2", "d1", "d21", "d41", "e0", "e12", "e13"],
    "VII": ["amur", "love", "love_s", "lovers", "man_and_woman", "flirt", "fidelity",
            "treason", "sex", "relations", "friendship", "sympathy", "happy"],
    "VIII": None,  # the dated collections, filled in below
    "IX": ["citates", "book", "knowledge", "truth", "truth_and_lie", "conscience",
           "freewill", "genious", "life", "life_k", "human_being", "innocence", "religion"],
}
# Anecdotes and dialogues stand for one prose author, the other collections for the second.
RU_MERVANSKY = ["armenian", "computer", "programming", "adv", "M$", "murphy", "foolish",
                "just4fun", "fomenko", "eshe", "disa", "drink", "polit", "russia_today"]


class _Lines:
    """A bag of lines that measures can count like a text."""

    def __init__(self, words):
        self.words = words


def _count(value, language):
    """A count as the language writes it in prose: 243 494 (no-break space) or 243,494."""
    return format(value, ",").replace(",", "\u00a0" if language != "en" else ",")


def _fmt(value, language, digits=1):
    text = "%.*f" % (digits, value)
    return text.replace(".", ",") if language != "en" else text


def _fill(rows, wanted):
    """Cycles the rows when a benchmark asks for more than the text holds."""
    if wanted is None or not rows:
        return rows
    out = list(rows)
    while len(out) < wanted:
        out.extend(rows[:wanted - len(out)])
    return out[:wanted]


# ---- frequency dictionaries -------------------------------------------------

def frequency(language, texts, rows, limit):
    """The table, the running words and the distinct word forms of the texts."""
    total = measures.token_total(texts)
    words = measures.ngram_counts(texts, 1)

    def generate():
        rank = 0
        covered = 0
        for level in UNIT_LEVELS:
            if level > 1 and rows is None:
                return
            counts = words if level == 1 else measures.ngram_counts(texts, level)
            for word, count in measures.ranked(counts):
                rank += 1
                covered += count if level == 1 else 0
                yield (word, rank, count, _fmt(measures.per_million(count, total), language),
                       _fmt(100.0 * covered / total, language, 2))

    wanted = rows if rows is not None else limit
    return list(itertools.islice(generate(), wanted)), total, len(words)


# ---- keyword tables ---------------------------------------------------------

def _keyword_rows(target, reference, language, rows, minCount, cap, label=None, twoSided=False,
                  significantOnly=True):
    sizeT = measures.token_total(target)
    sizeR = measures.token_total(reference)
    out = []
    for level in UNIT_LEVELS:
        if level > 1 and rows is None:
            break
        countsT = measures.ngram_counts(target, level)
        countsR = measures.ngram_counts(reference, level)
        found = measures.keywords(countsT, countsR, sizeT, sizeR, minCount if level == 1 else 1)
        marks = [(w, a, b, g, label[0] if label else None) for w, a, b, g in found]
        if twoSided:
            other = measures.keywords(countsR, countsT, sizeR, sizeT, minCount if level == 1 else 1)
            marks += [(w, b, a, g, label[1]) for w, a, b, g in other]
            marks.sort(key=lambda m: (-m[3], m[0]))
        for word, a, b, g, side in marks:
            if rows is None and ((significantOnly and g < measures.KEYNESS_SIGNIFICANT) or len(out) >= cap):
                break
            row = [word]
            if side is not None:
                row.append(side)
            row += [a, _fmt(measures.per_million(a, sizeT), language), b,
                    _fmt(measures.per_million(b, sizeR), language), _fmt(g, language, 2)]
            out.append(tuple(row))
            if rows is not None and len(out) >= rows:
                return out, sizeT, sizeR
    return out, sizeT, sizeR


def genre_markers(language, genres, rows, minCount, cap):
    """Markers of each genre against all the others, genre by genre."""
    out = []
    sizes = []
    perGenre = None if rows is None else -(-rows // len(genres))
    for name, texts, rest in genres:
        found, sizeT, _ = _keyword_rows(texts, rest, language, perGenre, minCount, cap)
        out += [(row[0], name) + row[1:] for row in found]
        sizes.append((name, sizeT))
    if rows is not None:
        out = out[:rows]
    return out, sizes


# ---- rhymes and links -------------------------------------------------------

def rhyme_rows(texts):
    pairs = measures.rhyme_pairs(texts)
    table = []
    for (a, b), count in pairs.items():
        table.append((a, b, count, measures.rhyme_key(a)))
        table.append((b, a, count, measures.rhyme_key(b)))
    table.sort(key=lambda r: (r[0], -r[2], r[1]))
    return table, len(pairs)


def link_rows(texts, window, rows):
    counts = measures.ngram_counts(texts, 1)
    stop = {w for w, _ in measures.ranked(counts)[:LINK_STOPWORDS]}
    near = measures.links(texts, window)
    table = []
    minCount = LINK_HEADWORDS_MIN_COUNT if rows is None else 1
    for word, count in measures.ranked(counts):
        if count < minCount or word in stop:
            continue
        linked = [(w, c) for w, c in measures.ranked(near.get(word, Counter())) if w not in stop]
        if not linked:
            continue
        shown = ", ".join("%s (%d)" % (w, c) for w, c in linked[:LINKS_SHOWN])
        table.append((word, count, len(linked), shown))
    table.sort(key=lambda r: r[0])
    return table


# ---- the chapters -----------------------------------------------------------

QUOTED_RE = re.compile(r"\u00ab([^\u00bb]*)\u00bb|\u201e([^\u201c]*)\u201c|\"([^\"]*)\"")


def _split_speech(texts):
    """Words of narration and words of characters' speech: a line opening with a
    dash is a line of dialogue, and so is whatever stands in quotation marks."""
    narration, dialogue = [], []
    for text in texts:
        for line in text.lines:
            stripped = line.lstrip()
            if stripped[:1] in ("-", "\u2014", "\u2013"):
                dialogue.append(corpus.tokenize(stripped, corpus.SCRIPTS["ru"]))
                continue
            quoted = [next(g for g in m.groups() if g is not None) for m in QUOTED_RE.finditer(line)]
            dialogue.extend(corpus.tokenize(q, corpus.SCRIPTS["ru"]) for q in quoted)
            narration.append(corpus.tokenize(QUOTED_RE.sub(" ", line), corpus.SCRIPTS["ru"]))
    return _Lines([w for w in narration if w]), _Lines([w for w in dialogue if w])


def _ru_sources():
    ru = corpus.load("ru")
    return ru, ru.sources()


def _period_texts(numeral):
    ru, sources = _ru_sources()
    if numeral == "VIII":
        chosen = [s for s in sources if s[:2] == "20"]
    elif numeral == "X":
        chosen = RU_PERIODS["VI"] + RU_PERIODS["VII"] + [s for s in sources if s[:2] == "20"]
    else:
        chosen = RU_PERIODS[numeral]
    chosenSet = set(chosen)
    return ru.select(chosenSet), ru.select(predicate=lambda t: t.source not in chosenSet)


KEYWORD_HEADERS_RU = ["Слово", "Частота в подкорпусе", "ipm в подкорпусе",
                      "Частота в корпусе сравнения", "ipm в корпусе сравнения", "LL (G\u00b2)"]
GENRE_HEADERS_RU = ["Слово", "Жанр"] + KEYWORD_HEADERS_RU[1:]


def _keyword_text(what, sizeT, sizeR, count, significantOnly=True):
    selection = ("слова с LL \u2265 3,84 (p < 0,05), всего %d строк, по убыванию LL" % count
                 if significantOnly else "%d слов с наибольшим LL, по его убыванию" % count)
    return [
        "Лексические маркеры \u2014 слова, которые в подкорпусе (%s) встречаются %sчаще, "
        "чем в корпусе сравнения. Объём подкорпуса \u2014 %s словоупотреблений, корпуса сравнения "
        "\u2014 %s." % (what, "достоверно " if significantOnly else "", _count(sizeT, "ru"), _count(sizeR, "ru")),
        "Для каждого слова даны абсолютная частота и частота на миллион словоупотреблений (ipm) "
        "в обоих корпусах и мера логарифмического правдоподобия LL (G\u00b2); в таблицу вошли "
        "%s." % selection,
    ]


def build(numeral, rows=None):
    """The Chapter of the given Roman numeral."""
    title = dict(TITLES)[numeral]
    meta = {"author": "Кафедра прикладной лингвистики", "operator": "Tom3 volume writer",
            "company": "Том 3", "keywords": "корпус; частотность; лексические маркеры"}

    if numeral in ("I", "II", "XI"):
        if numeral == "I":
            genres = []
            if corpus.available("sk"):
                base = corpus.load("sk")
                for name, sources in SK_GENRES:
                    sset = set(sources)
                    genres.append((name, base.select(sset),
                                   base.select(predicate=lambda t, s=sset: t.source not in s)))
            else:
                # Without the Czech and Slovak collection the chapter still has a table:
                # the Russian texts by their length, as sayings, aphorisms and sketches.
                print("makevolume: fortunes-cs is not installed; chapter I is made of Russian texts",
                      file=sys.stderr)
                base = corpus.load("ru")
                for name, test in (("príslovie", lambda n: n == 1), ("aforizmus", lambda n: n == 2),
                                   ("úvaha", lambda n: n >= 3)):
                    def inside(t, test=test):
                        return test(len([line for line in t.lines if line.strip()]))
                    genres.append((name, base.select(predicate=inside),
                                   base.select(predicate=lambda t, inside=inside: not inside(t))))
            minCount = 2
        else:
            base = corpus.load("en")
            groups = EN_GENRES if numeral == "II" else EN_GENRES_XI
            genres = []
            for name, sources in groups:
                sset = set(sources)
                genres.append((name, base.select(sset),
                               base.select(predicate=lambda t, s=sset: t.source not in s
                                           and t.source not in EN_EXCLUDED)))
            minCount = 3
        table, sizes = genre_markers("en" if numeral != "I" else "ru", genres, rows, minCount, GENRE_MARKERS_MAX)
        sizesText = "; ".join("%s \u2014 %s" % (n, _count(size, "en" if numeral == "XI" else "ru")) for n, size in sizes)
        if numeral == "XI":
            explanation = [
                "Keywords of each genre against all the other genres of the collection "
                "(running words per genre: %s)." % sizesText,
                "For every word: its genre, its frequency and frequency per million (ipm) in the "
                "genre and in the rest, and the log-likelihood keyness G\u00b2; words with "
                "G\u00b2 \u2265 3.84 (p < 0.05), strongest first within each genre, %d rows." % len(table),
            ]
            headers = ["Word", "Genre", "Frequency in genre", "ipm in genre",
                       "Frequency in the rest", "ipm in the rest", "LL (G\u00b2)"]
            meta["keywords"] = "corpus; keywords; genres"
        else:
            explanation = [
                "Маркеры каждого жанра выделены сравнением с остальными жанрами того же собрания "
                "(объём жанров в словоупотреблениях: %s)." % sizesText,
                "Для каждого слова указаны жанр, частота и частота на миллион (ipm) в жанре и вне "
                "его и мера логарифмического правдоподобия LL (G\u00b2); слова с LL \u2265 3,84, "
                "по убыванию LL внутри жанра, всего %d строк." % len(table),
            ]
            headers = GENRE_HEADERS_RU
            if numeral == "I":
                explanation.insert(0, "Материал \u2014 собрание кратких словацких и чешских текстов "
                                      "(афоризмы, пословицы, юмор, проза); жанры названы по-словацки.")
        return Chapter(title, explanation, headers, table, meta)

    if numeral in ("III", "IV", "V"):
        en = corpus.load("en")
        if numeral == "III":
            target = en.select(["kids", "education"])
            reference = en.select(["men-women", "love", "drugs", "law", "work"])
            table, sizeT, sizeR = _keyword_rows(target, reference, "ru", rows, 3, PAIR_MARKERS_MAX,
                                                label=("подростки", "взрослые"), twoSided=True)
            explanation = [
                "Сравнение частот слов в текстах для подростков (%s словоупотреблений) и в текстах "
                "для взрослых (%s словоупотреблений)." % (_count(sizeT, "ru"), _count(sizeR, "ru")),
                "Для каждого слова указано, в какой группе текстов оно встречается чаще, его "
                "частота и частота на миллион (ipm) в текстах для подростков и для взрослых и мера "
                "LL (G\u00b2); слова с LL \u2265 3,84, по убыванию LL, всего %d строк." % len(table),
            ]
            headers = ["Слово", "Чаще в текстах", "Частота (подростки)", "ipm (подростки)",
                       "Частота (взрослые)", "ipm (взрослые)", "LL (G\u00b2)"]
            return Chapter(title, explanation, headers, table, meta)
        sources = {"IV": ["food"], "V": ["computers", "linux", "linuxcookie", "perl"]}[numeral]
        sset = set(sources)
        target = en.select(sset)
        reference = en.select(predicate=lambda t: t.source not in sset and t.source not in EN_EXCLUDED)
        table, sizeT, sizeR = _keyword_rows(target, reference, "ru", rows, 2, PAIR_MARKERS_MAX)
        what = "тексты учебного предмета '%s'" % ("Домашнее хозяйство" if numeral == "IV" else "Мастерская")
        return Chapter(title, _keyword_text(what, sizeT, sizeR, len(table)),
                       KEYWORD_HEADERS_RU, table, meta)

    if numeral in ("VI", "VII", "VIII", "IX", "X"):
        target, reference = _period_texts(numeral)
        table, sizeT, sizeR = _keyword_rows(target, reference, "ru", rows, 2, PAIR_MARKERS_MAX)
        what = {"VI": "художественная литература 1950-1969 гг.",
                "VII": "художественная литература 1970-1989 гг.",
                "VIII": "художественная литература 1990-2007 гг.",
                "IX": "проза середины XIX века",
                "X": "художественная литература 1950-2007 гг."}[numeral]
        return Chapter(title, _keyword_text(what, sizeT, sizeR, len(table)),
                       KEYWORD_HEADERS_RU, table, meta)

    if numeral in ("XII", "XIII", "XIV", "XV"):
        ru = corpus.load("ru")
        if numeral in ("XII", "XIII"):
            texts = ru.select(RU_MERVANSKY)
        else:
            mset = set(RU_MERVANSKY)
            texts = ru.select(predicate=lambda t: t.source not in mset)
        narration, dialogue = _split_speech(texts)
        author = numeral in ("XII", "XIV")
        target, reference = (narration, dialogue) if author else (dialogue, narration)
        # Dialogue is a small share of the prose, so few words of the narration reach
        # significance against it: the author's chapters list the strongest instead.
        table, sizeT, sizeR = _keyword_rows([target], [reference], "ru", rows, 2,
                                            AUTHOR_MARKERS if author else PAIR_MARKERS_MAX,
                                            significantOnly=not author)
        what = "авторская речь, сравнение с речью персонажей" if author else \
            "речь персонажей, сравнение с авторской речью"
        explanation = _keyword_text(what, sizeT, sizeR, len(table), significantOnly=not author)
        explanation.insert(1, "Речью персонажей считаются реплики диалога \u2014 строки, "
                              "начинающиеся с тире, \u2014 и слова в кавычках; остальное отнесено к авторской речи.")
        return Chapter(title, explanation, KEYWORD_HEADERS_RU, table, meta)

    if numeral == "XVI":
        ru = corpus.load("ru")
        verse = ru.select(predicate=lambda t: t.is_verse())
        prose = ru.select(predicate=lambda t: not t.is_verse())
        table, sizeT, sizeR = _keyword_rows(verse, prose, "ru", rows, 3, PAIR_MARKERS_MAX)
        return Chapter(title, _keyword_text("стихотворные тексты, сравнение с прозой", sizeT, sizeR,
                                            len(table)),
                       KEYWORD_HEADERS_RU, table, meta)

    if numeral in ("XVII", "XVIII", "XXI", "XXV"):
        english = numeral in ("XVII", "XVIII")
        language = "en" if english else "ru"
        base = corpus.load(language)
        texts = base.select(predicate=lambda t: t.source not in EN_EXCLUDED)
        limit = 1000 if numeral in ("XVIII", "XXI") else None
        table, total, distinct = frequency(language, texts, rows, limit)
        if english:
            meta["keywords"] = "corpus; frequency dictionary"
            explanation = [
                "%s of the collected works: %s running words, %s different word forms." % (
                    "The thousand most frequent words" if limit else "Frequency dictionary",
                    _count(total, "en"), _count(distinct, "en")),
                "Columns: the word form (lower case), its rank, its frequency, its frequency per "
                "million running words (ipm) and the share of the text covered by this word and all "
                "more frequent ones, in per cent. %d rows." % len(table),
            ]
            headers = ["Word", "Rank", "Frequency", "ipm", "Coverage, %"]
        else:
            explanation = [
                "%s: %s словоупотреблений, %s словоформ." % (
                    "Тысяча самых частых слов" if limit else "Частотный словарь словоформ",
                    _count(total, "ru"), _count(distinct, "ru")),
                "Графы: словоформа (строчными буквами), ранг, частота, частота на миллион "
                "словоупотреблений (ipm) и доля текста в процентах, которую покрывают эта словоформа "
                "и все более частые. Всего %d строк." % len(table),
            ]
            headers = ["Словоформа", "Ранг", "Частота", "ipm", "Покрытие, %"]
        return Chapter(title, explanation, headers, table, meta)

    if numeral in ("XIX", "XXIV"):
        english = numeral == "XIX"
        base = corpus.load("en" if english else "ru")
        verse = base.select(predicate=lambda t: t.is_verse() and t.source not in EN_EXCLUDED)
        table, pairCount = rhyme_rows(verse)
        table = _fill(table, rows)
        if english:
            explanation = [
                "Pairs of words that end lines rhyming with each other, in adjacent lines or up to "
                "two lines apart (%d poems, %d distinct pairs)." % (len(verse), pairCount),
                "Every pair is listed under both of its words: the word, its rhyme, how many times "
                "the pair occurs, and the rhyming ending. %d rows." % len(table),
            ]
            headers = ["Word", "Rhymes with", "Occurrences", "Ending"]
        else:
            explanation = [
                "Пары слов, рифмующихся в концах строк, соседних или разделённых одной-двумя строками "
                "(%d стихотворных текстов, %d различных пар)." % (len(verse), pairCount),
                "Каждая пара приведена дважды, под каждым из слов: слово, рифма к нему, число "
                "употреблений пары и общее окончание. Всего %d строк." % len(table),
            ]
            headers = ["Слово", "Рифма", "Число пар", "Окончание"]
        return Chapter(title, explanation, headers, table, meta)

    if numeral in ("XX", "XXII", "XXIII"):
        english = numeral == "XX"
        language = "en" if english else "ru"
        base = corpus.load(language)
        verse = base.select(predicate=lambda t: t.is_verse() and t.source not in EN_EXCLUDED)
        window = 3 if numeral == "XXIII" else None
        table = link_rows(verse, window, rows)
        table = _fill(table, rows)
        if english:
            explanation = [
                "Words of the poems and the words they are linked with, that is, that stand with "
                "them in the same line (%d poems; the %d most frequent words are left out as links)."
                % (len(verse), LINK_STOPWORDS),
                "Columns: the word, its frequency, the number of different words linked with it, "
                "and the strongest links with the number of lines they share. %d rows." % len(table),
            ]
            headers = ["Word", "Frequency", "Links", "Linked words"]
        else:
            how = ("стоящие с ним в одной строке" if window is None else
                   "стоящие от него не дальше чем через %d слова в пределах стихотворения" % window)
            explanation = [
                "Слова стихотворных текстов и связанные с ними слова, то есть %s "
                "(%d текстов; %d самых частых слов в связи не включены)." % (how, len(verse), LINK_STOPWORDS),
                "Графы: слово, его частота, число различных связанных слов и самые сильные связи с "
                "числом совместных употреблений. Всего %d строк." % len(table),
            ]
            headers = ["Слово", "Частота", "Число связей", "Связанные слова"]
        return Chapter(title, explanation, headers, table, meta)

    raise KeyError(numeral)


def priming():
    """The small document that is loaded before every chapter."""
    return Chapter("Том 3", ["Большие таблицы. Выберите главу в оглавлении."],
                   ["Том", "Глав"], [("3", "25")],
                   {"author": "Кафедра прикладной лингвистики", "company": "Том 3"})
