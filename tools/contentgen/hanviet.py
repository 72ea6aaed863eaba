"""The main Han-Viet (Sino-Vietnamese) reading of a character, chosen among the Vietnamese readings
of KANJIDIC2 and Unihan, which mix Sino-Vietnamese readings with native (Nom) ones.

In short (README.md has the whole rule): the readings of the character and of its other shapes are
candidates; the m17n Han-Viet input table confirms the ones it lists a shape under; Unihan's reading
wins among the confirmed ones; else the source order holds unless another reading fits the
character's on and Mandarin readings clearly better, by sound correspondences learnt from the
characters whose Sino-Vietnamese reading needs no choice.
"""
import math
import re
import unicodedata

import kana
import sources

# 剝 and 𠮟 have no Vietnamese reading of their own in the sources: they take those of the forms
# they are variants of.
READINGS_FROM = {"剝": "剥", "\U00020B9F": "叱"}
# A candidate is taken on the sound fit only when it beats the source order by this much (natural
# log of the likelihood ratio): one stray correspondence must not overturn the dictionaries' order.
FIT_MARGIN = 3.0

_VI_INITIALS = ("ngh", "ng", "nh", "ch", "tr", "th", "kh", "ph", "gh", "gi", "qu",
                "b", "c", "d", "đ", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "v", "x")
_VI_SAME_INITIAL = {"ngh": "ng", "gh": "g", "k": "c"}
_VI_CODAS = ("ng", "nh", "ch", "c", "t", "p", "n", "m")
_MANDARIN_TONES = {"\u0304": "1", "\u0301": "2", "\u030c": "3", "\u0300": "4"}
_MANDARIN_INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q",
                      "x", "r", "z", "c", "s", "y", "w")


def vietnamese_sounds(reading):
    """(initial, coda, tone, rime) of a Vietnamese syllable, spelling variants merged (k/c, ngh/ng,
    final i/y)."""
    letters, tone = sources.vietnamese_key(reading)
    # Vowel quality marks (â, ơ, ư) do not matter for the consonants.
    plain = unicodedata.normalize("NFC", "".join(
        c for c in unicodedata.normalize("NFD", letters) if not unicodedata.combining(c)))
    initial = next((i for i in _VI_INITIALS if plain.startswith(i) and len(plain) > len(i)), "")
    if initial == "gi" and plain[2:3] not in "aeiouy":
        initial = "g"
    rest = plain[len(initial):]
    coda = next((c for c in _VI_CODAS if rest.endswith(c)), "")
    if not coda:
        coda = "i" if rest.endswith(("i", "y")) else "u" if rest.endswith(("o", "u")) else ""
    rime = letters[len(initial):]
    if rime.endswith("y") and not rime.endswith("uy"):
        rime = rime[:-1] + "i"
    return _VI_SAME_INITIAL.get(initial, initial), coda, tone, rime


def on_sounds(romaji):
    """(initial, ending, rime) of a Japanese on reading in romaji."""
    r = romaji.lower().strip("-")
    m = re.match(r"[^aeiou]*", r)
    initial = m.group(0) if m else ""
    if r.endswith(("ku", "ki")):
        ending = "k"
    elif r.endswith(("tsu", "chi")):
        ending = "t"
    elif r.endswith("n"):
        ending = "n"
    elif len(r) > 1 and r.endswith("u") and r[-2] in "ou":
        ending = "u"
    elif len(r) > 1 and r.endswith("i") and r[-2] in "aeu":
        ending = "i"
    else:
        ending = "-"
    return initial, ending, r[len(initial):]


def mandarin_sounds(pinyin):
    """(initial, final, tone) of a pinyin syllable with tone marks."""
    d = unicodedata.normalize("NFD", pinyin.lower())
    tone = next((t for mark, t in _MANDARIN_TONES.items() if mark in d), "5")
    plain = "".join(c for c in d if not unicodedata.combining(c) or c == "\u0308")
    plain = unicodedata.normalize("NFC", plain)
    initial = next((i for i in _MANDARIN_INITIALS if plain.startswith(i)), "")
    return initial, plain[len(initial):], tone


class SoundFit:
    """Counts of sound correspondences between Sino-Vietnamese readings and the Japanese on and
    Mandarin readings of the same character, and the log-likelihood of a reading under them."""

    # (source feature, Vietnamese feature) pairs: indices into on_sounds / mandarin_sounds and
    # vietnamese_sounds.
    ON_PAIRS = ((0, 0), (1, 1), (2, 3))
    MANDARIN_PAIRS = ((0, 0), (1, 1), (1, 3), (2, 2))

    def __init__(self):
        self.counts = {}
        self.totals = {}
        self.values = {}

    def _add(self, key, value):
        self.counts[key + (value,)] = self.counts.get(key + (value,), 0) + 1
        self.totals[key] = self.totals.get(key, 0) + 1
        self.values.setdefault(key[:3], set()).add(value)

    def learn(self, on_romaji, pinyin, reading):
        # Only the first on reading, the kanji's main one: the others are often later borrowings whose
        # sounds fit readings of another meaning (徴 チ, the musical note).
        v = vietnamese_sounds(reading)
        if on_romaji:
            o = on_sounds(on_romaji[0])
            for i, j in self.ON_PAIRS:
                self._add(("on", i, j, o[i]), v[j])
        if pinyin:
            m = mandarin_sounds(pinyin)
            for i, j in self.MANDARIN_PAIRS:
                self._add(("zh", i, j, m[i]), v[j])

    def _logp(self, key, value):
        n = len(self.values.get(key[:3], ())) + 1
        return math.log((self.counts.get(key + (value,), 0) + 1) / (self.totals.get(key, 0) + n))

    def score(self, on_romaji, pinyin, reading):
        v = vietnamese_sounds(reading)
        total = 0.0
        if on_romaji:
            o = on_sounds(on_romaji[0])
            total += sum(self._logp(("on", i, j, o[i]), v[j]) for i, j in self.ON_PAIRS)
        if pinyin:
            m = mandarin_sounds(pinyin)
            total += sum(self._logp(("zh", i, j, m[i]), v[j]) for i, j in self.MANDARIN_PAIRS)
        return total


class HanViet:
    def __init__(self, kanjidic, unihan, vi_han, vi_nom=None):
        self.kanjidic = kanjidic
        self.kviet = unihan["kVietnamese"]
        self.trad = unihan.get("kTraditionalVariant", {})
        self.zvar = unihan.get("kZVariant", {})
        self.semvar = unihan.get("kSemanticVariant", {})
        self.mandarin = unihan.get("kMandarin", {})
        self.jp_on = unihan.get("kJapaneseOn", {})
        self.variant_of = {}  # character -> the KANJIDIC entries that name it as their variant
        for e in kanjidic.values():
            for v in e.variants:
                self.variant_of.setdefault(v, []).append(e.literal)
        self.vi_han = vi_han
        self.vi_nom = vi_nom or {}
        self.han_keys = {}  # character -> the input-table keys (letters, tone) that list it
        for key, chars in vi_han.items():
            for c in chars:
                self.han_keys.setdefault(c, set()).add(key)
        self.nom_keys = {}
        for key, chars in self.vi_nom.items():
            for c in chars:
                self.nom_keys.setdefault(c, []).append(key)
        self.fit = SoundFit()
        # Learnt from the characters whose own readings include exactly one that the Han-Viet table
        # confirms: their Sino-Vietnamese reading is known without any choice.
        for ch in sorted(kanjidic):
            keys = {_same(k) for k in self.han_keys.get(ch, set())}
            confirmed = _unique(v for v in self._readings(ch) if _same(sources.vietnamese_key(v)) in keys)
            if len(confirmed) == 1:
                self.fit.learn(self._on(ch), self._pinyin(ch), confirmed[0])

    # ---- the sources ---------------------------------------------------------------------------
    def _readings(self, ch):
        e = self.kanjidic.get(ch)
        return [v.lower() for v in e.vietnam] if e else []

    def _kv(self, ch):
        return [sources.nfc(v).lower() for v in self.kviet.get(ch, "").split()]

    def _on(self, ch):
        e = self.kanjidic.get(ch)
        if e and e.on:
            return [kana.romanize(kana.to_hiragana(r.strip("-"))) for r in e.on]
        return [r.lower() for r in self.jp_on.get(ch, "").split()]

    def _pinyin(self, ch):
        return (self.mandarin.get(ch, "").split() or [""])[0]

    def shapes(self, ch):
        """The character and its other shapes that share its readings: Unihan's traditional forms and
        z-variants, KANJIDIC's variants (the old Japanese forms, 讀 for 読) and the entries naming it
        as theirs. A shape with on readings none of which is the character's is left out: it was
        named for its meaning, not as another way of writing it (仂 for 働)."""
        e = self.kanjidic.get(ch)
        own = set(self._on(ch))
        trad = sources.unihan_chars(self.trad.get(ch, ""))
        if ch in trad:
            # Itself a traditional form: the others are characters that simplified Chinese writes
            # the same way (麵 for 面), not old forms of it.
            trad = []
        return [s for s in _unique([ch] + trad
                                   + sources.unihan_chars(self.zvar.get(ch, ""))
                                   + (e.variants if e else []) + self.variant_of.get(ch, []))
                if s == ch or not own or not self._on(s) or own & set(self._on(s))]

    # ---- the choice ----------------------------------------------------------------------------
    def candidates(self, ch):
        """(source character, shapes, candidates): the Vietnamese readings of the character and its
        shapes in source order (KANJIDIC2, then Unihan), then the Han-Viet input table's keys for
        the shapes, each candidate as [spelling, confirmed (the table lists a shape under it),
        named by Unihan, from a dictionary]."""
        src = READINGS_FROM.get(ch, ch)
        shapes = self.shapes(src)
        dict_readings = _unique([v for s in shapes for v in self._readings(s)]
                                + [v for s in shapes for v in self._kv(s)])
        if not dict_readings:
            # No reading under any shape (radical forms such as 靑, 戶): the semantic variants' (青).
            alike = [s for s in sources.unihan_chars(self.semvar.get(src, "")) if s not in shapes]
            shapes = shapes + alike
            dict_readings = _unique([v for s in alike for v in self._readings(s) + self._kv(s)])
        keys = set()
        for s in shapes:
            keys |= {_same(k) for k in self.han_keys.get(s, set())}
        named = {_same(sources.vietnamese_key(v)) for s in shapes for v in self._kv(s)}
        table = sorted(_key_spelling(k) for k in keys)
        if not dict_readings and not table:
            # Only the Nom input table reads it.
            dict_readings = _unique(_key_spelling(k) for s in shapes for k in self.nom_keys.get(s, []))
        # Compared by letters and tone, not by spelling: the sources place the tone mark on different
        # vowels ("hoà" in Unihan, "hòa" in KANJIDIC). The first spelling is kept.
        out, seen = [], set()
        for c in dict_readings + table:
            k = _same(sources.vietnamese_key(c))
            if k not in seen:
                seen.add(k)
                out.append([c, k in keys, k in named, c in dict_readings])
        return src, shapes, out

    def main_reading(self, ch, old_forms_first=True):
        """old_forms_first=False for a radical: it is named by its own reading, not by the old form
        of the kanji written with it (糸 mịch, not 絲 ti)."""
        src, shapes, cands = self.candidates(ch)
        if not cands:
            return ""
        if src in self.kanjidic and not self._on(src) and not any(c[1] for c in cands):
            # No on reading in Japan (a kanji made there: 畑, 峠) and unknown to the Han-Viet table:
            # the dictionaries give only a native word for it. It is kept, as the first, because
            # every kanji needs a reading (the vocabulary's Vietnamese fallback is built from them).
            return cands[0][0]
        # The eligible readings, by the first tier that has any: (1) the character's own dictionary
        # readings under which the Han-Viet table lists the character itself, and those of its
        # KANJIDIC old forms under which it lists them (藝 nghệ for 芸, which is also the Chinese herb
        # 芸 vân); (2) the dictionaries'
        # readings of all its shapes that the table confirms for one of them; (3) the dictionaries'
        # readings and the table's keys for the shapes, the table's only where their sounds fit
        # clearly better (the table also lists characters under words for them, 丿 "dấu").
        e = self.kanjidic.get(src)
        old_forms = [s for s in shapes
                     if s != src and s in (e.variants if e and old_forms_first else [])]
        own = set()
        for s in [src] + old_forms:
            own |= ({_same(sources.vietnamese_key(v)) for v in self._readings(s) + self._kv(s)}
                    & {_same(k) for k in self.han_keys.get(s, set())})
        tiers = [[c for c in cands if c[3] and _same(sources.vietnamese_key(c[0])) in own],
                 [c for c in cands if c[1] and c[3]]]
        eligible = next((t for t in tiers if t), None)
        if eligible:
            # Unihan's reading where it is eligible: the character's own, then its shapes'.
            by_key = {_same(sources.vietnamese_key(c[0])): c for c in eligible}
            named = next((by_key[_same(k)] for s in shapes for k in map(sources.vietnamese_key, self._kv(s))
                          if _same(k) in by_key), None)
            if named:
                return named[0]
        else:
            eligible = cands
        base = 0
        on = next((r for r in map(self._on, shapes) if r), [])
        # The old forms' Mandarin first: a Japanese new form can be the code point of an unrelated
        # Chinese character (浜 bāng, for 濱 bīn).
        pinyin = next((p for p in map(self._pinyin, shapes[1:] + shapes[:1]) if p), "")
        if not on and not pinyin:
            return eligible[base][0]
        scores = [self.fit.score(on, pinyin, c[0]) for c in eligible]
        top = max(range(len(eligible)), key=lambda i: (scores[i], -i))
        return eligible[top][0] if scores[top] > scores[base] + FIT_MARGIN else eligible[base][0]


def _same(key):
    """Final "y" after a consonant is a spelling of "i" (hy, hi; tỷ, tỉ)."""
    letters, tone = key
    if len(letters) > 1 and letters.endswith("y") and letters[-2] not in "aeiouyâăêôơư":
        letters = letters[:-1] + "i"
    return letters, tone


def _unique(items):
    seen, out = set(), []
    for it in items:
        if it and it not in seen:
            seen.add(it)
            out.append(it)
    return out


def _key_spelling(key):
    """The written syllable of an input-table key: the tone mark on the vowel that carries a quality
    mark (the last one: ươ), else on the last vowel before a final consonant or of "oa"/"uy"-type
    glides after "q"/"gi", else on the first of two final vowels."""
    letters, tone = key
    if not tone:
        return letters
    mark = sources.TELEX_TONE_MARKS[tone]
    d = unicodedata.normalize("NFD", letters)
    base = [c for c in d if not unicodedata.combining(c)]
    vowels = [i for i, c in enumerate(base) if c in "aeiouy"]
    start = 2 if "".join(base[:2]) in ("qu", "gi") and len(vowels) > 1 else 0
    vowels = [i for i in vowels if i >= start]
    if not vowels:
        return letters
    qual = [i for i in vowels if _has_quality_mark(letters, i)]
    if qual:
        pos = qual[-1]
    elif vowels[-1] < len(base) - 1 or len(vowels) == 1:
        pos = vowels[-1]
    else:
        pos = vowels[-2]
    out = []
    for i, c in enumerate(unicodedata.normalize("NFC", letters)):
        out.append(c + mark if i == pos else c)
    return unicodedata.normalize("NFC", "".join(out))


def _has_quality_mark(letters, i):
    return unicodedata.normalize("NFC", letters)[i] in "âăêôơư"
