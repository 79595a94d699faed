"""The linguistic measures behind the tables: frequencies, keyness, rhymes, links.

Every ordering here ends in the word itself, so equal scores never leave the
order to the hash seed and the same input always gives the same table.
"""

import math
from collections import Counter

# Keyness below this is noise: 3.84 is the 5 % point of chi-square with one
# degree of freedom, the usual cut for log-likelihood.
KEYNESS_SIGNIFICANT = 3.84
VOWELS = set("aeiouyáäéíóôúýаеёиоуыэюяě")


def ngram_counts(texts, n):
    """Counts of word n-grams, never crossing a line of a text."""
    counts = Counter()
    for text in texts:
        for words in text.words:
            if n == 1:
                counts.update(words)
            else:
                counts.update(" ".join(words[i:i + n]) for i in range(len(words) - n + 1))
    return counts


def token_total(texts):
    return sum(len(words) for text in texts for words in text.words)


def per_million(count, total):
    return count * 1_000_000.0 / total if total else 0.0


def log_likelihood(a, b, sizeA, sizeB):
    """Dunning's G2 for a word seen a times in A (of sizeA) and b times in B (of sizeB)."""
    total = a + b
    expectedA = sizeA * total / (sizeA + sizeB)
    expectedB = sizeB * total / (sizeA + sizeB)
    g = 0.0
    if a:
        g += a * math.log(a / expectedA)
    if b:
        g += b * math.log(b / expectedB)
    return 2.0 * g


def ranked(counts):
    """(word, count) from the most frequent down, alphabetical among equals."""
    return sorted(counts.items(), key=lambda item: (-item[1], item[0]))


def keywords(target, reference, sizeTarget, sizeReference, minCount):
    """Words over-used in the target, strongest first: (word, a, b, G2)."""
    rows = []
    for word, a in target.items():
        if a < minCount:
            continue
        b = reference.get(word, 0)
        if a * sizeReference <= b * sizeTarget:
            continue
        rows.append((word, a, b, log_likelihood(a, b, sizeTarget, sizeReference)))
    rows.sort(key=lambda row: (-row[3], row[0]))
    return rows


def rhyme_key(word):
    """The ending that must agree for two words to rhyme: the last vowel with what
    follows it, and the letter before it, so 'night'/'light' agree and 'cat'/'dog' not."""
    letters = word.replace("'", "").replace("-", "")
    for i in range(len(letters) - 1, -1, -1):
        if letters[i] in VOWELS:
            start = i
            # A vowel ending ("сила"/"мила") needs one more vowel back to be a rhyme.
            if i == len(letters) - 1:
                for j in range(i - 1, -1, -1):
                    if letters[j] in VOWELS:
                        start = j
                        break
            return letters[max(0, start - 1):] if len(letters) - start >= 2 else None
    return None


def rhyme_pairs(texts):
    """Counts of unordered pairs of line-final words that rhyme, from couplets,
    cross and enclosing rhymes (lines i and i+1, i+2 or i+3)."""
    pairs = Counter()
    for text in texts:
        ends = [words[-1] for words in text.words if words]
        for i, first in enumerate(ends):
            for second in ends[i + 1:i + 4]:
                if first == second or len(first) < 2 or len(second) < 2:
                    continue
                key = rhyme_key(first)
                if key is None or key != rhyme_key(second):
                    continue
                # One word inside the other ("light"/"delight") is a weak rhyme; keep it.
                pairs[tuple(sorted((first, second)))] += 1
    return pairs


def links(texts, window):
    """For each word, the words that stand near it: within the same line when window
    is None, otherwise within window words on either side anywhere in the text."""
    near = {}
    for text in texts:
        if window is None:
            spans = text.words
        else:
            spans = [list(text.tokens())]
        for words in spans:
            for i, word in enumerate(words):
                lo, hi = (0, len(words)) if window is None else (max(0, i - window), i + window + 1)
                bucket = near.setdefault(word, Counter())
                for j in range(lo, min(hi, len(words))):
                    if j != i and words[j] != word:
                        bucket[words[j]] += 1
    return near
