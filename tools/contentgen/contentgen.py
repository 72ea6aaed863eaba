#!/usr/bin/env python3
"""Builds the app's built-in content tables and the vocabulary file from the installed dictionary
packages (see README.md in this folder for the sources and every derivation rule).

Output is a pure function of the inputs (the packages, the committed word-id registry and the
Vietnamese meaning files): running it twice gives byte-identical files.
"""
import argparse
import json
import os
import re
import shutil
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kana  # noqa: E402
import hanviet  # noqa: E402
from hanviet import HanViet  # noqa: E402,F401
import record  # noqa: E402
import sources  # noqa: E402

CRLF = "\r\n"
JOYO_MAX_GRADE = 8
# 𠮟 lies outside the BMP; the tables hold every kanji as one UTF-16 unit, so it is written as its
# common form 叱.
CHAR_REPLACEMENTS = {"\U00020B9F": "叱"}
# EDICT is an EUC-JP file, which cannot hold three of the 2010 Joyo forms: it writes their common
# substitutes. Its words are read with the Joyo forms, so that these kanji have their words.
EDICT_JOYO_FORMS = {"剥": "剝", "頬": "頰", "填": "塡"}
PLAN_DAYS = {  # grade (1 = N1 .. 5 = N5) -> days
    "SoumatomeData": {1: 45, 2: 36, 3: 36, 4: 6, 5: 6},
    "KanjiMasterData": {1: 124, 2: 88, 3: 96, 4: 25, 5: 15},
}
OUTLINE_SCALE = 4     # drawing units per em unit of the stroke data (the popup scales by 0.1)
OUTLINE_TOP = 900     # the stroke data's y of the em box's top edge; our y grows downwards
# A part drawn inside a kanji may take a stroke less or more than alone (two strokes joined, a stroke
# that the composition tree names with neither part), so a stroke group may differ from its part's
# stroke count by this many strokes; more, and the outline is left out rather than drawing one
# part's strokes under another's name.
OUTLINE_STROKE_TOLERANCE = 1
SIMILAR_PARTS_MAX = 12


def bmp(ch):
    return len(ch) == 1 and ord(ch) <= 0xFFFF


def is_ideograph(ch):
    cp = ord(ch)
    return (0x4E00 <= cp <= 0x9FFF or 0x3400 <= cp <= 0x4DBF or 0xF900 <= cp <= 0xFAFF
            or 0x20000 <= cp <= 0x3FFFF)


def join_unique(items):
    seen, out = set(), []
    for it in items:
        if it and it not in seen:
            seen.add(it)
            out.append(it)
    return out


def clean_cell(text):
    """A cell never holds a tab or a line break."""
    return re.sub(r"[\t\r\n]+", " ", text).strip()


# --------------------------------------------------------------------------------------------
# Han-Viet readings


# --------------------------------------------------------------------------------------------
# Readings


def kun_reading(raw):
    """KANJIDIC kun reading to our form: "." -> "-" where the okurigana begin; the affix dashes
    (a leading or trailing "-" marking a prefix or suffix use) are dropped."""
    return raw.strip("-").replace(".", "-")


def kanji_readings(entry):
    # On readings lose their affix dashes too (応 -ノウ, a sound change after ん). Kun readings in
    # katakana are loan words written with the kanji (志 シリング, 粉 デシメートル), not readings.
    return join_unique([r.strip("-") for r in entry.on] + [
        kun_reading(k) for k in entry.kun if not kana.is_katakana_text(k.strip("-").replace(".", ""))])


# --------------------------------------------------------------------------------------------
# Components


MAX_PARTS = 6


def _tree_parts(nodes, unify, flatten):
    parts = []
    for child in nodes:
        el = child.get("element")
        if el is None:
            if flatten and child.get("g"):
                parts += _tree_parts(child["g"], unify, False)
            else:
                parts.append("?")
            continue
        uni = unify.get(el, el)
        el = uni if bmp(uni) else el
        parts.append(el if bmp(el) else "?")
    return parts


def tree_components(tree, unify):
    """Top-level parts of a composition tree. A group without a character of its own is replaced
    by its named children (the two halves 幺 夂 of 後's right side) unless that would give more
    parts than the breakdown can show; what stays unnamed is "?". A part that repeats a
    non-adjacent earlier part is the second half of a split part (囗 around 玉 in 国) and is
    dropped; adjacent repeats (木 木 in 林) are real."""
    out = []
    for flatten in (True, False):
        parts = _tree_parts(tree.get("g", []), unify, flatten)
        out = []
        for p in parts:
            if p != "?" and p in out and out[-1] != p:
                continue
            out.append(p)
        if len(out) <= MAX_PARTS:
            break
    # A single child is a form of that element, not a breakdown; nothing named is no breakdown.
    if len(out) < 2 or all(p == "?" for p in out):
        return []
    return out


# --------------------------------------------------------------------------------------------
# EDICT glosses

# EDICT's tags before a gloss: "(n,adj-no)", "(1)", "(P)", "{comp}", "(iK)". Capitalised or multi-word
# brackets ("(Buddhist)", "(being separated only by a)") are part of the gloss and stay.
_TAG_GROUP = re.compile(r"^\s*(?:\((?:\d+|P|iK|oK|uK|[a-z0-9\-]+(?:[,:][a-z0-9\-]+)*)\)|\{[^}]*\})\s*")
# Marks about the written form or the reading, and the idiom and kanji-origin marks: never part of a
# meaning, wherever they stand (EDICT puts "(yoji)" after field tags such as "(Buddh)", KANJIDIC gives
# "(kokuji)" as a meaning of its own).
FORM_MARKS = ("iK", "ik", "oK", "ok", "io", "uK", "uk", "ateji", "gikun", "yoji", "kokuji")
_FORM_MARK = re.compile(r"\s*\((?:" + "|".join(FORM_MARKS) + r")\)")
# Marks of irregular or old forms and readings: a line carrying one is no word of the vocabulary.
IRREGULAR_MARKS = frozenset(("iK", "ik", "oK", "ok", "io"))


def strip_tags(gloss):
    gloss = _FORM_MARK.sub("", gloss)
    prev = None
    while prev != gloss:
        prev = gloss
        gloss = _TAG_GROUP.sub("", gloss, count=1)
    return gloss.strip()


def marks(glosses):
    """The EDICT marks of a line: the comma-separated items of the bracketed tags that stand before
    the text of each gloss ("(oK) (n) (1) money" -> oK, n, 1)."""
    out = set()
    tag = re.compile(r"\s*\(([A-Za-z0-9\-]+(?:,[A-Za-z0-9\-]+)*)\)|\s*\{[^}]*\}")
    for g in glosses:
        pos = 0
        while (m := tag.match(g, pos)) and m.end() > pos:
            if m.group(1):
                out.update(m.group(1).split(","))
            pos = m.end()
    return out


def first_pos(glosses):
    for g in glosses:
        g = _FORM_MARK.sub("", g)
        m = re.match(r"^\s*\(([a-zA-Z0-9\-]+(?:,[a-zA-Z0-9\-]+)*)\)", g)
        if m and not m.group(1).isdigit():
            return m.group(1)
    return ""


def kanjidic_meanings(entry):
    """KANJIDIC's English meanings, without its "(kokuji)" origin mark."""
    return [t for t in (strip_form_marks(m) for m in entry.meanings) if t]


def strip_form_marks(text):
    return _FORM_MARK.sub("", text).strip()


def meaning_text(glosses):
    return clean_cell("; ".join(join_unique(strip_tags(g) for g in glosses)))


def priority_rank(tags, popular):
    """Popularity band, smaller = more common: the news-frequency band nf01..nf48 where there is
    one, then 49 for the other first-rank marks, 50 for second-rank marks, 51 for EDICT's common
    mark alone, 99 for unmarked words."""
    nf = [int(t[2:]) for t in tags if t.startswith("nf")]
    if nf:
        return min(nf)
    if any(t.endswith("1") for t in tags):
        return 49
    if any(t.endswith("2") for t in tags):
        return 50
    return 51 if popular else 99


# --------------------------------------------------------------------------------------------
# Reading alignment for the idiom table


def _variants(kana_text):
    out = {kana_text}
    voiced = {"か": "が", "き": "ぎ", "く": "ぐ", "け": "げ", "こ": "ご", "さ": "ざ", "し": "じ",
              "す": "ず", "せ": "ぜ", "そ": "ぞ", "た": "だ", "ち": "ぢ", "つ": "づ", "て": "で",
              "と": "ど", "は": "ば", "ひ": "び", "ふ": "ぶ", "へ": "べ", "ほ": "ぼ"}
    half = {"は": "ぱ", "ひ": "ぴ", "ふ": "ぷ", "へ": "ぺ", "ほ": "ぽ"}
    for v in list(out):
        if v and v[0] in voiced:
            out.add(voiced[v[0]] + v[1:])
        if v and v[0] in half:
            out.add(half[v[0]] + v[1:])
    for v in list(out):
        if len(v) >= 2 and v[-1] in "つくちき":
            out.add(v[:-1] + "っ")
    if "じ" in "".join(out):
        out |= {v.replace("じ", "ぢ") for v in out}
    return out


def split_reading(word, reading, kanjidic):
    """Reading cut into one piece per character, or None when no cut matches the readings."""
    options = []
    for i, ch in enumerate(word):
        if ch == "々" and i > 0:
            ch = word[i - 1]
        e = kanjidic.get(ch)
        if e is None:
            return None
        cand = set()
        for r in e.on:
            cand |= _variants(kana.to_hiragana(r))
        for r in e.kun:
            stem = r.strip("-").split(".")[0]
            cand |= _variants(stem)
            cand |= _variants(r.strip("-").replace(".", ""))
        options.append(cand)
    target = kana.to_hiragana(reading)
    memo = {}

    def walk(i, pos):
        if i == len(options):
            return [] if pos == len(target) else None
        key = (i, pos)
        if key in memo:
            return memo[key]
        res = None
        for c in sorted(options[i], key=lambda s: (-len(s), s)):
            if c and target.startswith(c, pos):
                rest = walk(i + 1, pos + len(c))
                if rest is not None:
                    res = [c] + rest
                    break
        memo[key] = res
        return res

    return walk(0, 0)


# --------------------------------------------------------------------------------------------
# Outlines


def group_misfit(groups, counts):
    """The largest difference between a stroke group's size and the nearest stroke count of its
    part (counts: the options of each part; a part no source counts fits any group)."""
    worst = 0
    for strokes, options in zip(groups, counts):
        if options:
            worst = max(worst, min(abs(len(strokes) - c) for c in options))
    return worst


def total_misfit(groups, counts):
    return sum(min(abs(len(strokes) - c) for c in options)
               for strokes, options in zip(groups, counts) if options)


def assign_marked_strokes(counts, ri, marked, n):
    """Stroke groups of a two-part kanji whose parts are not written one after the other: the
    marked strokes and the rest. The stroke data marks the radical of its own dictionary, which may
    be the other part (畑: 火 there, 田 here), so the marked strokes go to the part whose count they
    fit best (fewest strokes off in all); the kanji's radical part (index ri) when both fit
    equally."""
    rest = [i for i in range(n) if i not in marked]
    options = []
    for part in (ri, 1 - ri):
        groups = [None, None]
        groups[part], groups[1 - part] = list(marked), rest
        options.append(groups)
    return min(options, key=lambda g: total_misfit(g, counts))


def median_contour(points):
    """One stroke median as an outline line: a Catmull-Rom curve through its points, written as
    cubic segments ("C" marks each segment's start)."""
    pts = [(p[0] * OUTLINE_SCALE, (OUTLINE_TOP - p[1]) * OUTLINE_SCALE) for p in points]
    fmt = lambda p: f"{int(round(p[0]))},{int(round(p[1]))}"  # noqa: E731
    if len(pts) < 3:
        return " ".join(fmt(p) for p in pts)
    toks = []
    n = len(pts)

    def handle(vec, seg):
        # A tangent longer than a third of its segment makes the curve overshoot or loop where
        # the median's points are unevenly spaced (hooks, sharp turns): shorten it.
        length = (vec[0] ** 2 + vec[1] ** 2) ** 0.5
        limit = seg / 3
        f = 1 / 6 if length / 6 <= limit or length == 0 else limit / length
        return vec[0] * f, vec[1] * f

    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        seg = ((p2[0] - p1[0]) ** 2 + (p2[1] - p1[1]) ** 2) ** 0.5
        h1 = handle((p2[0] - p0[0], p2[1] - p0[1]), seg)
        h2 = handle((p3[0] - p1[0], p3[1] - p1[1]), seg)
        c1 = (p1[0] + h1[0], p1[1] + h1[1])
        c2 = (p2[0] - h2[0], p2[1] - h2[1])
        toks += ["C" + fmt(p1), fmt(c1), fmt(c2)]
    toks.append(fmt(pts[-1]))
    return " ".join(toks)


# --------------------------------------------------------------------------------------------


class Generator:
    def __init__(self, args):
        self.args = args
        self.repo = args.repo
        self.node = args.node_dir
        self.notes = []

    # ---- loading ---------------------------------------------------------------------------
    def load(self):
        self.kanjidic, self.kanjidic_header = sources.load_kanjidic()
        self.unihan = sources.load_unihan(["kVietnamese", "kTraditionalVariant", "kZVariant",
                                           "kSemanticVariant", "kTotalStrokes", "kMandarin", "kJapaneseOn",
                                           "kRSUnicode", "kDefinition", "kJoyoKanji"])
        self.unify = sources.load_equivalent_unified()
        self.vi_han = sources.load_vi_han()
        self.vi_nom = sources.load_vi_han(sources.VI_NOM)
        self.hanviet = HanViet(self.kanjidic, self.unihan, self.vi_han, self.vi_nom)
        self.edict, self.edict_header = sources.load_edict()
        if self.args.extra_edict:
            with open(self.args.extra_edict, encoding="utf-8") as f:
                self.edict += sources.parse_edict_lines(f.read().split("\n"), len(self.edict) + 1)
        self.prio_pair, self.prio_form = sources.load_freedict_priorities()
        self.trees = sources.load_kanji_trees(self.node)
        self.jlpt = sources.load_jlpt(self.node)
        self.lookalikes = sources.load_lookalikes(self.node)
        self.vi = {name: self._load_vi(name) for name in ("kanji", "radicals", "extra")}
        self.reviewed = self._load_reviewed_readings()
        self.words_vi = self._load_words_vi()

    def _load_vi(self, name):
        path = os.path.join(self.args.vi_dir, name + ".tsv")
        out = {}
        if not os.path.exists(path):
            return out
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if not line.strip() or line.startswith("#") or "\t" not in line:
                    continue
                ch, text = line.split("\t", 1)
                ch = CHAR_REPLACEMENTS.get(ch.strip(), ch.strip())
                text = clean_cell(unicodedata.normalize("NFC", text))
                if ch and text:
                    out[ch] = text
        return out

    def _load_words_vi(self):
        """vi/words.tsv: our Vietnamese meanings of vocabulary words, one line per word: word id,
        word, reading, meaning (the word and the reading are there for the reviewers and must be
        the ones the registry gives the id). A word without a line keeps the empty cell."""
        path = os.path.join(self.args.vi_dir, "words.tsv")
        out = {}
        if not os.path.exists(path):
            return out
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = unicodedata.normalize("NFC", line.rstrip("\r\n"))
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.split("\t")
                if len(cells) != 4 or not re.fullmatch(r"\d+", cells[0]) or not cells[3].strip():
                    sys.exit(f"contentgen: vi/words.tsv line {n}: expected id, word, reading, meaning")
                wid = cells[0]
                if wid in out:
                    sys.exit(f"contentgen: vi/words.tsv line {n}: word id {wid} twice")
                out[wid] = (cells[1].strip(), cells[2].strip(), clean_cell(cells[3]), n)
        return out

    def _load_reviewed_readings(self):
        """vi/hanviet.tsv: main readings chosen by a reviewer where the general rule picks a reading
        that is not the one Vietnamese readers know (未 vị, not the zodiac's mùi). Each must be a
        dictionary reading of the character or of the form named in the third column (姫 is 姬 in
        Chinese dictionaries), so the table stays drawn from the sources."""
        path = os.path.join(self.args.vi_dir, "hanviet.tsv")
        out = {}
        if not os.path.exists(path):
            return out
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = unicodedata.normalize("NFC", line.rstrip("\r\n"))
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.split("\t")
                if len(cells) < 2:
                    sys.exit(f"contentgen: vi/hanviet.tsv line {n}: expected character, reading[, form]")
                ch, reading = cells[0].strip(), cells[1].strip()
                form = cells[2].strip() if len(cells) > 2 and cells[2].strip() else ch
                known = [c[0] for c in self.hanviet.candidates(form)[2]]
                # The spelling may differ from the dictionary's in the final y/i and the place of
                # the tone mark (kỳ for kì, hòa for hoà); the letters and the tone must not.
                same = {hanviet._same(sources.vietnamese_key(r)) for r in known}
                if hanviet._same(sources.vietnamese_key(reading)) not in same:
                    sys.exit(f"contentgen: vi/hanviet.tsv line {n}: {reading} is not a dictionary "
                             f"reading of {form} ({', '.join(known) or 'none'})")
                out[ch] = reading
        return out

    def main_reading(self, ch, old_forms_first=True, source=None):
        if ch in self.reviewed:
            return self.reviewed[ch]
        # A kanji made in Japan (KANJIDIC's "(kokuji)") with no on reading has no Sino-Vietnamese
        # reading; the dictionaries' reading of it is a native word, often for something else (畑
        # "đèn", a lamp). It keeps that word only where a reviewer confirmed in vi/hanviet.tsv that
        # it names the same thing (峠 đèo, 枠 khung); otherwise the bracket stays empty.
        e = self.kanjidic.get(source or ch)
        if e is not None and not e.on and "(kokuji)" in e.meanings:
            return ""
        return self.hanviet.main_reading(source or ch, old_forms_first)

    # ---- radicals --------------------------------------------------------------------------
    def radical_word_name(self, ch):
        """A radical that is a kanji of its own is called by that kanji's word: its first kun
        reading without okurigana (山 やま), else with them (走 はしる), else its first on reading in
        hiragana (臣 しん). Affixes and loan words (頁 ぺえじ; no native word begins with a p sound)
        are no names."""
        e = self.kanjidic.get(ch)
        if e is None:
            return ""
        kun = [k for k in e.kun if not k.startswith("-") and not k.endswith("-")
               and not kana.is_katakana_text(k.replace(".", "")) and k[0] not in "ぱぴぷぺぽ"]
        kun.sort(key=lambda k: "." in k)
        if kun:
            return kun[0].replace(".", "")
        return kana.to_hiragana(e.on[0].strip("-")) if e.on else ""

    def load_edict_radical_names(self):
        """{radical number: reading} of the EDICT words glossed as the name of a Kangxi radical
        ("kanji "enter" radical at top (radical 11)"), the first such word of each number."""
        pat = re.compile(r"(?<!variant of )(?<!classified as )\bradical (\d+)\b")
        # "looks like "moon" radical (radical 74)" names the look-alike, not the word's radical.
        out = {}
        for line in self.edict:
            if marks(line.glosses) & IRREGULAR_MARKS:
                continue
            for g in line.glosses:
                if "looks like" in g:
                    continue
                for m in pat.finditer(g):
                    out.setdefault(int(m.group(1)), kana.to_hiragana(line.reading))
        return out

    def build_radicals(self):
        self.edict_radical_names = self.load_edict_radical_names()
        names = sources.load_unicode_names(0x2E80, 0x2FD5)
        kangxi = {names[chr(0x2F00 + n - 1)][len("KANGXI RADICAL "):]: n for n in range(1, 215)}
        rs = self.unihan["kRSUnicode"]
        variants = {n: [] for n in range(1, 215)}
        for cp in range(0x2E80, 0x2EF4):
            sup = chr(cp)
            name = names.get(sup, "")[len("CJK RADICAL "):]
            uni = self.unify.get(sup)
            # Chinese simplified forms are not variants a Japanese kanji is written with.
            if not uni or name.startswith("C-SIMPLIFIED"):
                continue
            base = re.sub(r" (ONE|TWO|THREE|FOUR)$", "", re.sub(r"^(J-)?SIMPLIFIED ", "", name))
            n = kangxi.get(base)
            if n is None:
                m = re.match(r"(\d+)\.", (rs.get(uni, "").split() or [""])[0])
                n = int(m.group(1)) if m else None
            if n is None:
                continue
            # A kanji of its own whose dictionary radical is another one is not this radical's form.
            e = self.kanjidic.get(uni)
            if e and e.radical and e.radical != n:
                continue
            # Where the unified form lies outside the BMP, the radical-supplement character itself
            # stands for it (the composition trees use it too, as in ⺮ for bamboo).
            variants[n].append(uni if bmp(uni) else sup)
        self.radicals = []
        self.radical_by_number = {}
        for n in range(1, 215):
            kx = chr(0x2F00 + n - 1)
            ch = self.unify[kx]
            var = [v for v in join_unique(variants[n]) if v != ch]
            strokes = int(self.unihan["kTotalStrokes"].get(ch, "0").split()[0])
            en = names[kx].replace("KANGXI RADICAL ", "").lower()
            # Japanese name: KANJIDIC's name of the radical, else the name of its first named variant
            # (亻 にんべん for 人).
            jp = ""
            for c in [ch] + var:
                e = self.kanjidic.get(c)
                if e and e.rad_names:
                    jp = e.rad_names[0]
                    break
            if not jp:
                # An old form (戶) is named like its Japanese form (戸), a Unihan variant of it.
                shapes = [ch] + var + [c for f in ("kZVariant", "kSemanticVariant")
                                       for c in sources.unihan_chars(self.unihan[f].get(ch, ""))]
                jp = self.edict_radical_names.get(n) or next(
                    (w for w in map(self.radical_word_name, shapes) if w), "")
            # A radical form that no source reads (靑) takes the reading of its first read variant (青).
            hv = next((r for r in (self.main_reading(c, old_forms_first=False)
                                  for c in [ch] + var) if r), "")
            row = {"radical": ch, "variants": "".join(var), "strokes": strokes, "en": en,
                   "hanviet": hv, "jp": jp}
            vi_text = self.vi["radicals"].get(ch)
            row["vi_source"] = "vi" if vi_text else "en"
            row["vi"] = "[" + row["hanviet"] + "] " + (vi_text or en)
            self.radicals.append(row)
            self.radical_by_number[n] = row
        self.radical_of = {}
        for row in self.radicals:
            self.radical_of[row["radical"]] = row
        for row in self.radicals:
            for v in row["variants"]:
                self.radical_of.setdefault(v, row)

    # ---- kanji -----------------------------------------------------------------------------
    def build_kanji(self):
        joyo = [e for e in self.kanjidic.values() if e.grade is not None and e.grade <= JOYO_MAX_GRADE]
        joyo.sort(key=lambda e: (e.freq is None, e.freq or 0, e.grade, e.strokes or 0, ord(e.literal[0])))
        self.kanji = []
        for e in joyo:
            ch = CHAR_REPLACEMENTS.get(e.literal, e.literal)
            readings = kanji_readings(e)
            tree = self.trees.get(e.literal) or self.trees.get(ch)
            parts = tree_components(tree, self.unify) if tree else []
            hv = self.main_reading(ch, source=e.literal)
            en = clean_cell(", ".join(kanjidic_meanings(e)))
            vi_text = self.vi["kanji"].get(ch)
            self.kanji.append({
                "kanji": ch, "source": e.literal, "entry": e,
                "radical": self.radical_by_number[e.radical]["radical"],
                "strokes": e.strokes, "grade": self.jlpt.get(ch, self.jlpt.get(e.literal, 1)),
                "en": en, "hanviet": hv, "vi": "[" + hv + "] " + (vi_text or en),
                "vi_source": "vi" if vi_text else "en",
                "readings": readings, "romaji": [kana.romanize(r) for r in readings],
                "parts": parts, "on": join_unique(r.strip("-") for r in e.on),
            })
        self.kanji_index = {k["kanji"]: i for i, k in enumerate(self.kanji)}

    def build_related(self):
        main = self.kanji_index
        with_part = {}
        for k in self.kanji:
            for p in k["parts"]:
                if p != "?":
                    with_part.setdefault(p, []).append(k["kanji"])
        on_of = {k["kanji"]: set(k["on"]) for k in self.kanji}
        for k in self.kanji:
            ch = k["kanji"]
            rad = self.radical_of.get(k["radical"])
            sound_parts = [p for p in k["parts"] if p != "?" and self.radical_of.get(p) is not rad]
            # Kanji linked by parts: this kanji's own parts, kanji built on this kanji, and kanji
            # sharing a part that is not this kanji's radical.
            linked = []
            linked += [p for p in k["parts"] if p in main]
            linked += with_part.get(ch, [])
            for p in sound_parts:
                linked += with_part.get(p, [])
            linked = [x for x in join_unique(linked) if x != ch]
            linked.sort(key=lambda x: main[x])
            groups = []
            for r in join_unique(k["on"]):
                members = [x for x in linked if r in on_of[x]]
                if members:
                    groups.append("[" + r + "]" + "".join(members))
            k["similar0"] = "".join(groups)
            looks = [x for x in self.lookalikes.get(ch, []) if x in main and x != ch]
            k["similar1"] = "".join(join_unique(looks))
            share = [p for p in sound_parts if p in main]
            for p in sound_parts:
                share += with_part.get(p, [])
            share = [x for x in join_unique(share) if x != ch]
            share.sort(key=lambda x: main[x])
            k["similar2"] = "".join(share[:SIMILAR_PARTS_MAX])

    def radical_part_index(self, k):
        """Index of the part that is the kanji's radical (its form or a variant), or None."""
        rad = self.radical_of[k["radical"]]
        hits = [i for i, p in enumerate(k["parts"]) if self.radical_of.get(p) is rad]
        return hits[0] if len(hits) == 1 else None

    def build_formation(self):
        """Phono-semantic compounds (type 4): two parts, one of them the radical, the other a kanji
        of the tables whose on reading is one of this kanji's. Every other kanji gets no type."""
        for k in self.kanji:
            k["form"] = ""
            if len(k["parts"]) != 2 or "?" in k["parts"]:
                continue
            ri = self.radical_part_index(k)
            if ri is None:
                continue
            sound = k["parts"][1 - ri]
            e = self.kanjidic.get(sound)
            sound_on = set(e.on) if e else set()
            if sound_on & set(k["on"]):
                k["form"] = "4"

    # ---- vocabulary ------------------------------------------------------------------------
    def build_vocabulary(self):
        joyo = set(self.kanji_index)
        repl = dict(CHAR_REPLACEMENTS, **EDICT_JOYO_FORMS)
        merged = {}
        self.vocab_dropped = {"edict_lines_irregular": 0, "not_common_as_a_pair": 0}
        for line in self.edict:
            # An irregular or old spelling or reading (白人 しろうと, 銀 かね) is not taught.
            if marks(line.glosses) & IRREGULAR_MARKS:
                self.vocab_dropped["edict_lines_irregular"] += 1
                continue
            word = "".join(repl.get(c, c) for c in line.word)
            reading = line.reading
            kanji_chars = [c for c in word if c in joyo]
            if not kanji_chars:
                continue
            ok = True
            for i, c in enumerate(word):
                if c in joyo or kana.is_kana(c):
                    continue
                if c == "々" and i > 0 and word[i - 1] in joyo:
                    continue
                ok = False
                break
            if not ok or not all(kana.is_kana(c) for c in reading):
                continue
            key = (word, reading)
            if key in merged:
                w = merged[key]
                w["glosses"] += line.glosses
                w["popular"] |= line.popular
                w["yoji"] |= line.yoji
                continue
            merged[key] = {"word": word, "reading": reading, "glosses": list(line.glosses),
                           "popular": line.popular, "yoji": line.yoji, "order": line.order}
        words = list(merged.values())
        for w in words:
            # Common only where the priority source marks the form and the reading together: a
            # form and a reading that are each common elsewhere (母 いろは: いろは is common as the
            # kana order) do not make a common word.
            tags = self.prio_pair.get((w["word"], w["reading"]), set())
            w["rank"] = priority_rank(tags, w["popular"])
            n_kanji = sum(1 for c in w["word"] if c in joyo or c == "々")
            w["idiom"] = w["yoji"] and len(w["word"]) == 4 and n_kanji == 4
        # The vocabulary keeps the words that the dictionaries mark as common, and every
        # four-character idiom (the card game builds on them); the rest of EDICT is left out.
        self.vocab_dropped["not_common_as_a_pair"] = sum(
            1 for w in words if w["rank"] == 99 and not w["idiom"] and self._fallback_common(w))
        words = [w for w in words if w["rank"] < 99 or w["idiom"]]
        for w in words:
            w["pairs"] = "".join(join_unique(c for c in w["word"] if c in joyo))
            n_kanji = sum(1 for c in w["word"] if c in joyo or c == "々")
            if w["idiom"]:
                w["type"] = "2"
            elif n_kanji >= 2:
                w["type"] = "1"
            else:
                w["type"] = "0"
            w["en"] = meaning_text(w["glosses"])
            w["romaji"] = kana.romanize(w["reading"])
        self.assign_ids(words)
        words.sort(key=lambda w: int(w["id"]))
        self.words = words
        for w in words:
            line = self.words_vi.get(w["id"])
            if line and (line[0], line[1]) != (w["word"], w["reading"]):
                sys.exit(f"contentgen: vi/words.tsv line {line[3]}: word id {w['id']} is "
                         f"{w['word']} {w['reading']}, not {line[0]} {line[1]}")
            w["vi"] = line[2] if line else ""

    def _fallback_common(self, w):
        """Whether the word passed the old rule that took a pair the priority source does not hold
        together as common when its form and its reading are each marked somewhere."""
        return (w["word"], w["reading"]) not in self.prio_pair and not w["popular"] and bool(
            self.prio_form.get(w["word"], set()) & self.prio_form.get(w["reading"], set()))

    def assign_ids(self, words):
        path = self.args.registry
        registry = {}
        max_id = 0
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("#") or not line.strip():
                        continue
                    wid, word, reading = line.rstrip("\n").split("\t")
                    registry[(word, reading)] = wid
                    max_id = max(max_id, int(wid))
        new = [w for w in words if (w["word"], w["reading"]) not in registry]
        new.sort(key=lambda w: (w["rank"], w["order"]))
        for w in new:
            max_id += 1
            registry[(w["word"], w["reading"])] = str(max_id)
        for w in words:
            w["id"] = registry[(w["word"], w["reading"])]
        self.new_ids = len(new)
        rows = sorted(((int(v), k) for k, v in registry.items()))
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("# Word ids of the vocabulary: id, word, reading. Append only: an id is never reused\n"
                    "# or renumbered, because users' progress is stored by word id.\n")
            for wid, (word, reading) in rows:
                f.write(f"{wid}\t{word}\t{reading}\n")

    def link_words(self):
        by_kanji = {}
        for w in self.words:
            for c in w["pairs"]:
                by_kanji.setdefault(c, []).append(w)
        for k in self.kanji:
            ws = sorted(by_kanji.get(k["kanji"], []), key=lambda w: (w["rank"], int(w["id"])))
            k["word_ids"] = [w["id"] for w in ws]

    # ---- extra kanji -----------------------------------------------------------------------
    def build_extra(self):
        seen = []
        for k in self.kanji:
            for p in k["parts"]:
                # Only ideographs: a katakana shape used as a part (マ) is no kanji to describe.
                if p == "?" or p in self.kanji_index or p in self.radical_of or not is_ideograph(p):
                    continue
                if p not in seen:
                    seen.append(p)
        self.extra = []
        rs = self.unihan["kRSUnicode"]
        for ch in seen:
            e = self.kanjidic.get(ch)
            strokes = e.strokes if e and e.strokes else None
            if strokes is None and ch in self.unihan["kTotalStrokes"]:
                strokes = int(self.unihan["kTotalStrokes"][ch].split()[0])
            rad_no = e.radical if e and e.radical else None
            if rad_no is None and ch in rs:
                m = re.match(r"(\d+)", rs[ch])
                rad_no = int(m.group(1)) if m else None
            if rad_no:
                row = self.radical_by_number[rad_no]
                radical = row["radical"]
                if row["variants"]:
                    radical += " (" + ", ".join(row["variants"]) + ")"
            else:
                radical = "?"
            en = ", ".join(kanjidic_meanings(e)) if e and e.meanings else self.unihan["kDefinition"].get(ch, "")
            en = clean_cell(en)
            vi_text = self.vi["extra"].get(ch)
            hv = self.main_reading(ch)
            self.extra.append({
                "kanji": ch, "strokes": strokes if strokes is not None else 0, "radical": radical,
                "en": en, "kun": "、".join(join_unique(r.strip("-") for r in (e.kun if e else []))),
                "on": "、".join(join_unique(e.on if e else [])),
                "vi": "[" + hv + "] " + (vi_text or en), "vi_source": "vi" if vi_text else "en",
                "strokes_known": strokes is not None,
            })

    # ---- outlines --------------------------------------------------------------------------
    def part_stroke_counts(self, part):
        """Possible stroke counts of a part: KANJIDIC's, else Unihan's (one per source region)."""
        e = self.kanjidic.get(part)
        if e and e.strokes:
            return [e.strokes]
        return [int(v) for v in join_unique(self.unihan["kTotalStrokes"].get(part, "").split())]

    def sequential_split(self, k, n):
        """Stroke index lists of the parts when they are written one after the other and their
        stroke counts add up to the kanji's; None when no combination of counts does."""
        options = [self.part_stroke_counts(p) for p in k["parts"]]
        if any(not o for o in options):
            return None

        def walk(i, start):
            if i == len(options):
                return [] if start == n else None
            for c in options[i]:
                rest = walk(i + 1, start + c)
                if rest is not None:
                    return [list(range(start, start + c))] + rest
            return None

        return walk(0, 0)

    def part_count_options(self, part):
        """Every stroke count the sources give a part: they differ for some component forms (艹 6
        in KANJIDIC, 3 in Unihan), and a stroke group only has to fit one of them."""
        e = self.kanjidic.get(part)
        return join_unique(([e.strokes] if e and e.strokes else []) + [
            int(v) for v in self.unihan["kTotalStrokes"].get(part, "").split()])

    def build_outlines(self):
        chars = [k["source"] for k in self.kanji] + [k["kanji"] for k in self.kanji]
        data = sources.load_stroke_data(self.node, join_unique(chars))
        self.outlines = []
        self.outline_skips = {"no parts": 0, "unnamed part": 0, "no radical part": 0,
                              "no stroke data": 0, "stroke count differs": 0, "no clean split": 0,
                              "stroke groups do not fit their parts": 0}
        self.outline_misfits = []
        for k in self.kanji:
            if not k["parts"]:
                self.outline_skips["no parts"] += 1
                continue
            if "?" in k["parts"]:
                self.outline_skips["unnamed part"] += 1
                continue
            ri = self.radical_part_index(k)
            if ri is None:
                self.outline_skips["no radical part"] += 1
                continue
            d = data.get(k["kanji"]) or data.get(k["source"])
            if not d:
                self.outline_skips["no stroke data"] += 1
                continue
            n = len(d["medians"])
            if n != k["strokes"]:
                self.outline_skips["stroke count differs"] += 1
                continue
            rad = sorted(set(d.get("radStrokes") or []))
            if not rad or len(rad) >= n or any(i < 0 or i >= n for i in rad):
                self.outline_skips["no clean split"] += 1
                continue
            # Parts written one after the other, checked against the strokes the data marks as the
            # radical's; two parts may also be the radical's strokes and the rest (an enclosure
            # such as 囗 around 玉 is written around the other part).
            counts = [self.part_count_options(p) for p in k["parts"]]
            split = self.sequential_split(k, n)
            if split is None or split[ri] != rad:
                if len(k["parts"]) != 2:
                    self.outline_skips["no clean split"] += 1
                    continue
                # The marks name the radical of the stroke data's own dictionary, which may be the
                # other part (畑: 火 there, 田 here): the marked strokes go to the part whose stroke
                # count they fit, the kanji's radical part when both fit as well.
                split = assign_marked_strokes(counts, ri, rad, n)
            if group_misfit(split, counts) > OUTLINE_STROKE_TOLERANCE:
                self.outline_skips["stroke groups do not fit their parts"] += 1
                self.outline_misfits.append(k["kanji"])
                continue
            blocks = [[median_contour(d["medians"][i]) for i in strokes] for strokes in split]
            self.outlines.append((k["kanji"], blocks))

    # ---- plans -----------------------------------------------------------------------------
    def build_plan(self, name):
        days = PLAN_DAYS[name]
        rows = []
        for grade in (5, 4, 3, 2, 1):
            ks = [k["kanji"] for k in self.kanji if k["grade"] == grade]
            d = days[grade]
            if len(ks) < d:
                raise SystemExit(f"{name}: grade {grade} has {len(ks)} kanji for {d} days")
            prev_day = None
            for i, ch in enumerate(ks):
                day = i * d // len(ks) + 1
                day_cell = str(day) if day != prev_day else ""
                grade_cell = str(grade) if i == 0 else ""
                rows.append(f"{ch}\t{day_cell}\t{grade_cell}")
                prev_day = day
        return CRLF + "".join(r + CRLF for r in rows)

    # ---- writing ---------------------------------------------------------------------------
    def kanji_text(self):
        lines = []
        for k in self.kanji:
            cells = [k["kanji"], k["radical"], str(k["strokes"]), str(k["grade"]), k["en"], k["vi"],
                     "、".join(k["readings"]), ", ".join(k["romaji"]), " ".join(k["parts"]),
                     k["similar0"], k["similar1"], k["similar2"], str(len(k["word_ids"])),
                     ",".join(k["word_ids"]), k["form"], "", "", ""]
            assert len(cells) == 18
            lines.append("\t".join(clean_cell(c) for c in cells))
        return CRLF + "".join(l + CRLF for l in lines)

    def radical_text(self):
        return CRLF + "".join("\t".join(clean_cell(c) for c in (
            r["radical"], r["variants"], str(r["strokes"]), r["en"], r["vi"], r["jp"])) + CRLF
            for r in self.radicals)

    def extra_text(self):
        return CRLF + "".join("\t".join(clean_cell(c) for c in (
            e["kanji"], str(e["strokes"]), e["radical"], e["en"], e["kun"], e["on"], e["vi"])) + CRLF
            for e in self.extra)

    def outline_text(self):
        out = [CRLF]
        for ch, blocks in self.outlines:
            out.append("#" + ch + CRLF + (CRLF + CRLF).join(CRLF.join(b) for b in blocks) + CRLF)
        return "".join(out)

    def vocab_text(self):
        return "".join("\t".join(clean_cell(c) for c in (
            w["id"], w["word"], w["pairs"], w["reading"], w["romaji"], w["en"], w["vi"], w["type"],
            str(w["rank"]), "")) + CRLF for w in self.words)

    def idiom_text(self):
        rows = []
        seen = set()
        aligned = 0
        for line in self.edict:
            word = "".join(CHAR_REPLACEMENTS.get(c, c) for c in line.word)
            if not line.yoji or len(word) != 4 or word in seen:
                continue
            if marks(line.glosses) & IRREGULAR_MARKS:  # 五里夢中 for 五里霧中
                continue
            if not all((is_ideograph(c) and bmp(c)) or (c == "々" and i > 0) for i, c in enumerate(word)):
                continue
            if not all(kana.is_kana(c) for c in line.reading):
                continue
            seen.add(word)
            pieces = split_reading(word, line.reading, self.kanjidic)
            if pieces:
                aligned += 1
            else:
                pieces = [kana.to_hiragana(line.reading)]
            pos = first_pos(line.glosses)
            en = meaning_text(line.glosses)
            en = (f"({pos}) " if pos else "") + en
            rows.append("\t".join(clean_cell(c) for c in (word, "".join(p + ";" for p in pieces), en)))
        self.idiom_rows, self.idiom_aligned = len(rows), aligned
        return CRLF + "\t\t" + CRLF + "".join(r + CRLF for r in rows)

    def run(self):
        self.load()
        self.build_radicals()
        self.build_kanji()
        self.build_related()
        self.build_formation()
        self.build_vocabulary()
        self.link_words()
        self.build_extra()
        self.build_outlines()
        out = self.args.out
        tables = os.path.join(out, "tables")
        os.makedirs(tables, exist_ok=True)
        texts = {
            "KanjiData.txt": self.kanji_text(),
            "KanjiExtraData.txt": self.extra_text(),
            "RadicalData.txt": self.radical_text(),
            "KanjiComponentData.txt": self.outline_text(),
            "YojiJukuGoData.txt": self.idiom_text(),
            "SoumatomeData.txt": self.build_plan("SoumatomeData"),
            "KanjiMasterData.txt": self.build_plan("KanjiMasterData"),
            "VideoData.txt": CRLF,
        }
        for name, text in texts.items():
            write_text(os.path.join(tables, name), text)
        key = record.read_scramble_key(self.repo)
        vocab = self.vocab_text()
        with open(os.path.join(out, "VocabList.2.db"), "wb") as f:
            f.write(record.encode_record(record.scramble(vocab, key)))
        with open(os.path.join(out, "extra-kanji.txt"), "w", encoding="utf-8", newline="\n") as f:
            for e in self.extra:
                f.write(f"{e['kanji']}\t{e['en']}\n")
        self.write_licences(out)
        manifest = self.manifest(texts, vocab)
        write_text(os.path.join(out, "manifest.json"),
                   json.dumps(manifest, ensure_ascii=False, indent=2, sort_keys=False) + "\n")
        return manifest

    def write_licences(self, out):
        lic = os.path.join(out, "LICENSES")
        os.makedirs(lic, exist_ok=True)
        copies = {
            "KANJIDIC2-EDICT-copyright.txt": "/usr/share/doc/kanjidic-xml/copyright",
            "EDICT-copyright.txt": "/usr/share/doc/edict/copyright",
            "JMdict-FreeDict-copyright.txt": "/usr/share/doc/dict-freedict-jpn-eng/copyright",
            "Unicode-copyright.txt": "/usr/share/doc/unicode-data/copyright",
            "m17n-db-copyright.txt": "/usr/share/doc/m17n-db/copyright",
            "ARPHICPL.txt": os.path.join(self.node, "hanzi-writer-data", "ARPHICPL.TXT"),
            "kanji-npm-MPL-2.0.txt": os.path.join(self.node, "kanji", "LICENSE"),
        }
        for name, src in copies.items():
            with open(src, encoding="utf-8", errors="replace") as f:
                write_text(os.path.join(lic, name), f.read())
        cc = extract_dep5_licences("/usr/share/doc/adwaita-icon-theme/copyright",
                                   {"CC-BY-SA-3.0-Unported": "CC-BY-SA-3.0.txt",
                                    "CC-BY-SA-4.0": "CC-BY-SA-4.0.txt"})
        for name, text in cc.items():
            write_text(os.path.join(lic, name), text)
        shutil.copyfile(os.path.join(HERE, "ATTRIBUTION.md"), os.path.join(out, "ATTRIBUTION.md"))

    def manifest(self, texts, vocab):
        def filled(rows, key):
            return sum(1 for r in rows if r[key])

        ks = self.kanji
        grades = {str(g): sum(1 for k in ks if k["grade"] == g) for g in (5, 4, 3, 2, 1)}
        refs = sum(len(k["word_ids"]) for k in ks)
        distinct = len({i for k in ks for i in k["word_ids"]})
        types = {t: sum(1 for w in self.words if w["type"] == t) for t in ("0", "1", "2")}
        ranks = {}
        for w in self.words:
            band = ("nf01-24" if w["rank"] <= 24 else "nf25-48" if w["rank"] <= 48
                    else {49: "first-rank mark", 50: "second-rank mark", 51: "EDICT (P) only",
                          99: "unmarked"}[w["rank"]])
            ranks[band] = ranks.get(band, 0) + 1
            w["band"] = band
        vi_bands = {}
        for w in self.words:
            if w["vi"]:
                vi_bands[w["band"]] = vi_bands.get(w["band"], 0) + 1
        # The news-frequency bands (500 words each in the source) whose every word has a meaning:
        # 16 covers the 8,000 commonest words.
        complete_nf = 0
        while complete_nf < 48 and all(w["vi"] for w in self.words if w["rank"] == complete_nf + 1):
            complete_nf += 1
        inputs = {p: sources.debian_version(p) for p in sources.DEBIAN_PACKAGES}
        inputs.update({"npm:" + p: sources.npm_version(self.node, p) for p in sources.NPM_PACKAGES})
        inputs["KANJIDIC2 database_version"] = self.kanjidic_header.get("database_version", "")
        inputs["EDICT header"] = self.edict_header.split("/")[3] if self.edict_header.count("/") > 3 \
            else self.edict_header
        wc = [len(k["word_ids"]) for k in ks]
        return {
            "inputs": inputs,
            "tables": {name: {"bytes": len(text.encode("utf-8"))} for name, text in texts.items()},
            "kanji": {
                "rows": len(ks), "grades": grades,
                "first": "".join(k["kanji"] for k in ks[:10]),
                "strokes": [min(k["strokes"] for k in ks), max(k["strokes"] for k in ks)],
                "english": filled(ks, "en"),
                "hanviet": filled(ks, "hanviet"), "vietnamese_meaning_authored": sum(
                    1 for k in ks if k["vi_source"] == "vi"),
                "readings": filled(ks, "readings"),
                "with_kun": sum(1 for k in ks if any(not kana.is_katakana_text(r) for r in k["readings"])),
                "with_kun_by_grade": {str(g): sum(1 for k in ks if k["grade"] == g and any(
                    not kana.is_katakana_text(r) for r in k["readings"])) for g in (5, 4, 3, 2, 1)},
                "parts": filled(ks, "parts"), "parts_with_unnamed": sum(1 for k in ks if "?" in k["parts"]),
                "parts_max": max(len(k["parts"]) for k in ks),
                "col9_reading_groups": filled(ks, "similar0"), "col10_lookalikes": filled(ks, "similar1"),
                "col11_sharing_parts": filled(ks, "similar2"),
                "words_min_max": [min(wc), max(wc)], "without_words": sum(1 for c in wc if c == 0),
                "word_references": refs, "distinct_word_ids": distinct,
                "formation_type_4": sum(1 for k in ks if k["form"] == "4"),
            },
            "vocabulary": {
                "rows": len(self.words), "types": types, "rank_bands": dict(sorted(ranks.items())),
                "english": filled(self.words, "en"), "romaji": filled(self.words, "romaji"),
                "vietnamese": filled(self.words, "vi"),
                "vietnamese_rank_bands": {band: vi_bands.get(band, 0) for band in sorted(ranks)},
                "vietnamese_complete_through_nf": complete_nf,
                "dropped": self.vocab_dropped, "video_clips": 0,
                "ids": [min(int(w["id"]) for w in self.words), max(int(w["id"]) for w in self.words)],
                "text_bytes": len(vocab.encode("utf-8")),
            },
            "radicals": {"rows": len(self.radicals),
                         "with_variants": sum(1 for r in self.radicals if r["variants"]),
                         "variant_chars": sum(len(r["variants"]) for r in self.radicals),
                         "japanese_name": filled(self.radicals, "jp"),
                         "vietnamese_meaning_authored": sum(1 for r in self.radicals
                                                            if r["vi_source"] == "vi"),
                         "hanviet": filled(self.radicals, "hanviet")},
            "extra_kanji": {"rows": len(self.extra), "hanviet": sum(1 for e in self.extra
                                                                  if not e["vi"].startswith("[]")),
                            "english": filled(self.extra, "en"), "on": filled(self.extra, "on"),
                            "vietnamese_meaning_authored": sum(1 for e in self.extra
                                                               if e["vi_source"] == "vi"),
                            "kun": filled(self.extra, "kun"),
                            "strokes_unknown": sum(1 for e in self.extra if not e["strokes_known"])},
            "outlines": {"entries": len(self.outlines), "skipped": self.outline_skips},
            "idioms": {"rows": self.idiom_rows, "reading_cut_per_character": self.idiom_aligned},
            "plans": {name: {str(g): d for g, d in days.items()} for name, days in PLAN_DAYS.items()},
            "videos": 0,
        }


def extract_dep5_licences(path, wanted):
    """Full licence texts from a Debian machine-readable copyright file's stand-alone stanzas."""
    out = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        name = line[len("License:"):].strip() if line.startswith("License:") else None
        if name in wanted and (i == 0 or not lines[i - 1].strip()):
            body = []
            i += 1
            while i < len(lines) and lines[i].startswith(" "):
                t = lines[i][1:]
                body.append("" if t.strip() == "." else t)
                i += 1
            # Some stanzas put a note of their own before the licence's legal code.
            start = next((j for j, t in enumerate(body) if t.strip() == "Creative Commons Legal Code"), 0)
            out[wanted[name]] = "\n".join(body[start:]).rstrip() + "\n"
            continue
        i += 1
    missing = set(wanted.values()) - set(out)
    if missing:
        raise SystemExit(f"licence texts not found in {path}: {sorted(missing)}")
    return out


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main(argv=None):
    repo = os.path.abspath(os.path.join(HERE, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--repo", default=repo)
    ap.add_argument("--out", default=os.path.join(repo, "content"))
    ap.add_argument("--registry", default=os.path.join(HERE, "word_ids.tsv"))
    ap.add_argument("--vi-dir", default=os.path.join(HERE, "vi"))
    ap.add_argument("--node-dir", default=os.path.join(HERE, "node_modules"))
    ap.add_argument("--extra-edict", help="further EDICT-format lines (UTF-8) to include")
    args = ap.parse_args(argv)
    gen = Generator(args)
    manifest = gen.run()
    used = {"kanji": {k["kanji"] for k in gen.kanji}, "radicals": {r["radical"] for r in gen.radicals},
            "extra": {e["kanji"] for e in gen.extra}}
    for name, keys in used.items():
        unused = sorted(set(gen.vi[name]) - keys)
        if unused:
            print(f"contentgen: vi/{name}.tsv has {len(unused)} lines for characters that are not in "
                  f"that table: {''.join(unused[:20])}", file=sys.stderr)
    gone = sorted(set(gen.words_vi) - {w["id"] for w in gen.words}, key=int)
    if gone:
        print(f"contentgen: vi/words.tsv has {len(gone)} lines for words that are not in the vocabulary: "
              f"{', '.join(gone[:20])}", file=sys.stderr)
    k, v = manifest["kanji"], manifest["vocabulary"]
    print(f"contentgen: {k['rows']} kanji, {v['rows']} words ({gen.new_ids} new ids), "
          f"{manifest['radicals']['rows']} radicals, {manifest['extra_kanji']['rows']} extra kanji, "
          f"{manifest['outlines']['entries']} outlines, {manifest['idioms']['rows']} idioms -> {args.out}")


if __name__ == "__main__":
    main()
