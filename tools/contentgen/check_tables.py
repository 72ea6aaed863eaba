#!/usr/bin/env python3
"""Checks the committed content (content/tables/*, content/VocabList.2.db) for the rules the app's
parsers and screens rely on. Needs nothing but the repository. Exit status 1 lists every broken rule.

usage: check_tables.py [REPO_ROOT]
"""
import json
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kana  # noqa: E402
import record  # noqa: E402

KANJI_ROWS = 2136
PLAN_DAYS = {
    "SoumatomeData.txt": {1: 45, 2: 36, 3: 36, 4: 6, 5: 6},
    "KanjiMasterData.txt": {1: 124, 2: 88, 3: 96, 4: 25, 5: 15},
}
MIN_KUN_PER_GRADE = 30
# The Vietnamese word meanings only grow: the committed figures (words with a meaning, and the
# news-frequency bands nf01..nfNN whose every word has one). Raise them with the content.
VIETNAMESE_WORDS_MIN = 25454
VIETNAMESE_COMPLETE_NF_MIN = 17
VIETNAMESE_ITEMS_MAX = 3
# EDICT's and KANJIDIC's marks about a form, a reading or a kanji's origin: never part of a meaning.
# A Vietnamese syllable spelled without any mark (con, quay, bi, quan, ngon): a meaning written only
# in ASCII letters must consist of these, or it is English or romaji (sashimi, money, tokyo).
_VI_PLAIN_SYLLABLE = re.compile(
    r"(?:ngh|ng|nh|ch|gh|gi|kh|ph|qu|th|tr|[bcdghklmnprstvx])?"
    r"(?:a|ai|ao|au|ay|am|an|ang|anh|ap|at|ac|ach|e|eo|em|en|ep|et|i|ia|iu|im|in|inh|ip|it|ich|"
    r"o|oa|oai|oay|oan|oang|oanh|oat|oac|oach|oe|oeo|oen|oet|oi|om|on|ong|op|ot|oc|"
    r"u|ua|ui|um|un|ung|up|ut|uc|uy|uya|uyn|uynh|uyt|uych|y)")


def latin_only(text):
    """Whether a meaning is written in ASCII letters that are not all Vietnamese syllables."""
    if not text.isascii():
        return False
    words = re.findall(r"[A-Za-z]+", text)
    return not words or not all(_VI_PLAIN_SYLLABLE.fullmatch(w.lower()) for w in words)


JAPANESE_RE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff]")
FORM_MARK_RE = re.compile(r"\((?:iK|ik|oK|ok|io|uK|uk|ateji|gikun|yoji|kokuji)\)")
POINT_RE = re.compile(r"C?-?\d+,-?\d+")
MAX_DRAWN_PARTS = 7       # the breakdown popup has seven part colours
OUTLINE_EXTENT = 4096     # the drawing box of the outlines, in drawing units


class Checker:
    def __init__(self, repo):
        self.repo = repo
        self.content = os.path.join(repo, "content")
        self.errors = []

    def fail(self, where, msg):
        if len(self.errors) < 200:
            self.errors.append(f"{where}: {msg}")

    def table(self, name):
        with open(os.path.join(self.content, "tables", name), "rb") as f:
            raw = f.read()
        text = raw.decode("utf-8")
        if "\r\n" in text and re.search(r"(?<!\r)\n", text):
            self.fail(name, "a line ends with a lone \\n")
        if not text.startswith("\r\n"):
            self.fail(name, "does not begin with a line break")
        if not text.endswith("\r\n"):
            self.fail(name, "last row has no line break")
        self.check_text(name, text)
        return text

    def check_text(self, name, text):
        # Screens compare user input in NFC; a decomposed Vietnamese meaning would never match.
        if unicodedata.normalize("NFC", text) != text:
            self.fail(name, "text is not in NFC")
        if "\ufffd" in text:
            self.fail(name, "text holds U+FFFD (a character lost in decoding a source)")

    @staticmethod
    def rows(text):
        return [line for line in text.replace("\r\n", "\n").split("\n") if line.strip()]

    def cells(self, name, line, n):
        c = line.split("\t")
        if len(c) != n:
            self.fail(name, f"row {line[:20]!r} has {len(c)} cells, not {n}")
        return [x.strip() for x in c]

    def one_unit(self, name, ch, what):
        if len(ch) != 1 or ord(ch) > 0xFFFF:
            self.fail(name, f"{what} {ch!r} is not one UTF-16 unit")

    def decimal(self, name, cell, what):
        if not re.fullmatch(r"\d+", cell):
            self.fail(name, f"{what} {cell!r} is not a decimal number")
            return None
        return int(cell)

    # ------------------------------------------------------------------------------------------
    def check_radicals(self):
        name = "RadicalData.txt"
        keys = {}
        rows = self.rows(self.table(name))
        if len(rows) != 214:
            self.fail(name, f"{len(rows)} rows, not 214")
        for line in rows:
            c = self.cells(name, line, 6)
            if len(c) != 6:
                continue
            self.one_unit(name, c[0], "radical")
            if c[0] in keys:
                self.fail(name, f"radical {c[0]} twice")
            keys[c[0]] = c
            self.decimal(name, c[2], f"stroke count of {c[0]}")
            if not c[5]:
                self.fail(name, f"radical {c[0]} has no Japanese name")
            if not c[4].startswith("[") or "]" not in c[4]:
                self.fail(name, f"Vietnamese cell of {c[0]} does not begin with a bracketed reading")
            for v in c[1]:
                self.one_unit(name, v, f"variant of {c[0]}")
        self.radical_keys = set(keys)
        for c in keys.values():
            self.radical_keys.update(c[1])

    def check_kanji(self):
        name = "KanjiData.txt"
        rows = self.rows(self.table(name))
        self.kanji = {}
        for line in rows:
            c = self.cells(name, line, 18)
            if len(c) != 18:
                continue
            k = c[0]
            self.one_unit(name, k, "kanji")
            if k in self.kanji:
                self.fail(name, f"kanji {k} twice")
            self.kanji[k] = c
            if c[1] not in self.radical_keys:
                self.fail(name, f"radical {c[1]!r} of {k} is not a key of the radical table")
            self.decimal(name, c[2], f"stroke count of {k}")
            g = self.decimal(name, c[3], f"grade of {k}")
            if g is not None and not 1 <= g <= 5:
                self.fail(name, f"grade {g} of {k} outside 1..5")
            if not c[5].startswith("[") or "]" not in c[5]:
                self.fail(name, f"Vietnamese meaning of {k} does not begin with a bracketed reading")
            readings = c[6].split("、") if c[6] else []
            romaji = c[7].split(", ") if c[7] else []
            if len(readings) != len(romaji):
                self.fail(name, f"{k}: {len(readings)} kana readings but {len(romaji)} romaji readings")
            if any(not r for r in readings):
                self.fail(name, f"{k}: empty reading piece")
            if any(ch.isupper() or not ch.isascii() for r in romaji for ch in r):
                self.fail(name, f"{k}: romaji {c[7]!r} is not lower-case ASCII")
            elif len(readings) == len(romaji) and [kana.romanize(r) for r in readings] != romaji:
                self.fail(name, f"{k}: romaji {c[7]!r} does not spell the readings {c[6]!r}")
            if FORM_MARK_RE.search(c[4]):
                self.fail(name, f"{k}: English meaning {c[4]!r} holds a dictionary mark")
            for p in c[8].split():
                self.one_unit(name, p, f"part of {k}")
            ids = [i for i in c[13].split(",") if i]
            n = self.decimal(name, c[12], f"word count of {k}")
            if n is not None and n != len(ids):
                self.fail(name, f"{k}: word count {n} but {len(ids)} ids")
            if len(set(ids)) != len(ids):
                self.fail(name, f"{k}: a word id is listed twice")
            if c[14] and not re.fullmatch(r"\d+", c[14]):
                self.fail(name, f"{k}: formation type {c[14]!r} is not decimal")
        if len(self.kanji) != KANJI_ROWS:
            self.fail(name, f"{len(self.kanji)} distinct kanji, not {KANJI_ROWS}")
        grades = {g: [k for k, c in self.kanji.items() if c[3] == str(g)] for g in range(1, 6)}
        for g, ks in grades.items():
            kun = sum(1 for k in ks if any(p and not all(0x30A0 <= ord(ch) <= 0x30FF for ch in p)
                                           for p in self.kanji[k][6].split("、")))
            if kun < MIN_KUN_PER_GRADE:
                self.fail(name, f"grade {g} has only {kun} kanji with a kun reading")

    def check_vocabulary(self):
        name = "VocabList.2.db"
        with open(os.path.join(self.content, name), "rb") as f:
            blob = f.read()
        key = record.read_scramble_key(self.repo)
        try:
            text = record.scramble(record.decode_record(blob), key)
        except (ValueError, UnicodeDecodeError) as e:
            self.fail(name, f"does not decode: {e}")
            self.words = {}
            return
        self.check_text(name, text)
        if record.encode_record(record.scramble(text, key)) != blob:
            self.fail(name, "re-encoding the decoded text does not give the file back")
        self.words = {}
        for line in self.rows(text):
            c = self.cells(name, line, 10)
            if len(c) != 10:
                continue
            wid = c[0]
            if self.decimal(name, wid, "word id") is None:
                continue
            if wid in self.words:
                self.fail(name, f"word id {wid} twice")
            self.words[wid] = c
            self.decimal(name, c[8], f"rank of word {wid}")
            pairs = c[2]
            if pairs != "".join(dict.fromkeys(ch for ch in c[1] if ch in self.kanji)):
                self.fail(name, f"word {wid} {c[1]}: kanji cell {pairs!r} is not its distinct table kanji")
            if not pairs:
                self.fail(name, f"word {wid} {c[1]} holds no table kanji")
            if c[7] == "2" and len(c[1]) != 4:
                self.fail(name, f"idiom {wid} {c[1]} is not four characters")
            if c[4] != kana.romanize(c[3]):
                self.fail(name, f"word {wid} {c[1]}: romaji {c[4]!r} does not spell {c[3]!r}")
            if FORM_MARK_RE.search(c[5]):
                self.fail(name, f"word {wid} {c[1]}: English {c[5][:40]!r} holds a dictionary mark")
            if c[6]:
                self.check_word_meaning(name, c)
        self.check_vietnamese_figures(name)
        for k, c in self.kanji.items():
            for wid in (i for i in c[13].split(",") if i):
                w = self.words.get(wid)
                if w is None:
                    self.fail("KanjiData.txt", f"{k}: word id {wid} is not a vocabulary row")
                elif k not in w[2]:
                    self.fail("KanjiData.txt", f"{k}: word {wid} {w[1]} does not hold the kanji")

    def check_word_meaning(self, name, c):
        """A Vietnamese word meaning: our own text, never the English gloss or the romaji."""
        wid, vi = c[0], c[6]
        where = f"word {wid} {c[1]}"
        items = vi.split(", ")
        if any(not it.strip() or it != it.strip() for it in items) or len(set(items)) != len(items):
            self.fail(name, f"{where}: Vietnamese {vi!r} has an empty or repeated item")
        if len(items) > VIETNAMESE_ITEMS_MAX:
            self.fail(name, f"{where}: Vietnamese {vi!r} has more than {VIETNAMESE_ITEMS_MAX} items")
        if ";" in vi or "[" in vi or "]" in vi:
            self.fail(name, f"{where}: Vietnamese {vi!r} holds a ';' or a square bracket")
        if JAPANESE_RE.search(vi):
            self.fail(name, f"{where}: Vietnamese {vi!r} holds kana or kanji")
        if latin_only(vi):
            self.fail(name, f"{where}: Vietnamese {vi!r} is Latin letters only, not Vietnamese")
        english = {g.strip().lower() for g in c[5].split("; ")} | {c[5].strip().lower(), c[4].lower()}
        leaked = [it for it in items if it.strip().lower() in english]
        if leaked:
            self.fail(name, f"{where}: Vietnamese item {leaked[0]!r} is the English gloss or the romaji")

    def check_vietnamese_figures(self, name):
        filled = sum(1 for c in self.words.values() if c[6])
        if filled < VIETNAMESE_WORDS_MIN:
            self.fail(name, f"{filled} words have a Vietnamese meaning, fewer than the committed "
                            f"{VIETNAMESE_WORDS_MIN}")
        complete = 0
        ranks = [(int(c[8]), bool(c[6])) for c in self.words.values() if c[8].isdigit()]
        while complete < 48 and all(vi for r, vi in ranks if r == complete + 1):
            complete += 1
        if complete < VIETNAMESE_COMPLETE_NF_MIN:
            self.fail(name, f"Vietnamese meanings cover the bands nf01..nf{complete:02d} only, not "
                            f"nf{VIETNAMESE_COMPLETE_NF_MIN:02d}")
        try:
            with open(os.path.join(self.content, "manifest.json"), encoding="utf-8") as f:
                manifest = json.load(f)["vocabulary"]
        except (OSError, ValueError, KeyError) as e:
            self.fail("manifest.json", f"no vocabulary figures: {e}")
            return
        if manifest.get("vietnamese") != filled or manifest.get("vietnamese_complete_through_nf") != complete:
            self.fail("manifest.json", f"Vietnamese figures {manifest.get('vietnamese')}/"
                                       f"{manifest.get('vietnamese_complete_through_nf')} are not the "
                                       f"vocabulary's {filled}/{complete}")

    def check_extra(self):
        name = "KanjiExtraData.txt"
        parts = {p for c in self.kanji.values() for p in c[8].split()}
        seen = set()
        for line in self.rows(self.table(name)):
            c = self.cells(name, line, 7)
            if len(c) != 7:
                continue
            k = c[0]
            self.one_unit(name, k, "kanji")
            if k in seen:
                self.fail(name, f"{k} twice")
            seen.add(k)
            if k in self.kanji:
                self.fail(name, f"{k} is also a main-table kanji")
            if k not in parts:
                self.fail(name, f"{k} is no part of any main-table kanji")
            self.decimal(name, c[1], f"stroke count of {k}")
            if FORM_MARK_RE.search(c[3]):
                self.fail(name, f"{k}: English meaning {c[3]!r} holds a dictionary mark")
            if not c[6].startswith("[") or "]" not in c[6]:
                self.fail(name, f"Vietnamese meaning of {k} does not begin with a bracketed reading")

    def check_outlines(self):
        name = "KanjiComponentData.txt"
        text = self.table(name)
        pieces = text.split("#")
        if pieces[0].strip():
            self.fail(name, "text before the first entry")
        seen = set()
        for piece in pieces[1:]:
            k, body = piece[:1], piece[1:].replace("\r", "")
            if k in seen:
                self.fail(name, f"{k} twice")
            seen.add(k)
            if k not in self.kanji:
                self.fail(name, f"{k} is not a main-table kanji")
                continue
            if not body.startswith("\n"):
                self.fail(name, f"{k}: outline does not start on a new line")
            blocks = [b for b in body.split("\n\n") if b]
            parts = self.kanji[k][8].split()
            if len(parts) > MAX_DRAWN_PARTS:
                self.fail(name, f"{k}: {len(parts)} parts, more than the breakdown has colours for")
            if len(blocks) != len(parts):
                self.fail(name, f"{k}: {len(blocks)} outlines for {len(parts)} parts")
            for b in blocks:
                contours = [ln for ln in b.split("\n") if ln]
                if not contours:
                    self.fail(name, f"{k}: empty outline")
                for ln in contours:
                    toks = ln.split()
                    if not toks or not all(POINT_RE.fullmatch(t) for t in toks):
                        self.fail(name, f"{k}: contour {ln[:30]!r} holds a token that is not a point")
                        continue
                    for t in toks:
                        x, y = (int(v) for v in t.lstrip("C").split(","))
                        if not (0 <= x <= OUTLINE_EXTENT and 0 <= y <= OUTLINE_EXTENT):
                            self.fail(name, f"{k}: point {t} outside the drawing box")

    def check_plans(self):
        for name, days in PLAN_DAYS.items():
            day, grade, last = 1, 5, {}
            rows = self.rows(self.table(name))
            for i, line in enumerate(rows):
                c = self.cells(name, line, 3)
                if len(c) != 3:
                    continue
                if i == 0 and (c[1] != "1" or c[2] != "5"):
                    self.fail(name, "first row does not give day 1 of grade 5")
                if c[2]:
                    g = self.decimal(name, c[2], "grade")
                    if g is not None:
                        if g != grade and c[1] != "1":
                            self.fail(name, f"grade {g} does not start on day 1")
                        grade = g
                if c[1]:
                    d = self.decimal(name, c[1], "day")
                    if d is not None:
                        if d not in (day, day + 1) and not c[2]:
                            self.fail(name, f"day {d} follows day {day} in grade {grade}")
                        day = d
                if c[0] not in self.kanji:
                    self.fail(name, f"{c[0]!r} is not a main-table kanji")
                elif self.kanji[c[0]][3] != str(grade):
                    self.fail(name, f"{c[0]} is listed under grade {grade}, its grade is "
                                    f"{self.kanji[c[0]][3]}")
                last[grade] = day
            for g, d in days.items():
                if last.get(g) != d:
                    self.fail(name, f"grade {g} ends on day {last.get(g)}, not {d}")

    def check_idioms(self):
        name = "YojiJukuGoData.txt"
        for line in self.rows(self.table(name)):
            c = self.cells(name, line, 3)
            if len(c) != 3:
                continue
            if len(c[0]) != 4:
                self.fail(name, f"{c[0]} is not four characters")
            if not c[1].endswith(";"):
                self.fail(name, f"{c[0]}: reading {c[1]!r} does not end with ';'")
            if FORM_MARK_RE.search(c[2]):
                self.fail(name, f"{c[0]}: English {c[2][:40]!r} holds a dictionary mark")

    def check_videos(self):
        name = "VideoData.txt"
        keys = set()
        for line in self.rows(self.table(name)):
            c = self.cells(name, line, 2)
            if len(c) == 2:
                if c[0] in keys:
                    self.fail(name, f"clip {c[0]} twice")
                keys.add(c[0])

    def run(self):
        self.check_radicals()
        self.check_kanji()
        self.check_vocabulary()
        self.check_extra()
        self.check_outlines()
        self.check_plans()
        self.check_idioms()
        self.check_videos()
        return self.errors


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.abspath(os.path.join(HERE, "..", ".."))
    errors = Checker(repo).run()
    for e in errors:
        print("FAIL", e)
    print(f"check_tables: {len(errors)} broken rules")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
