#!/usr/bin/env python3
"""Tests of the content tool: the romaniser, the record form, the table checker, and (where the
dictionary packages are installed) regeneration: determinism, agreement with the committed content
and stable word ids."""
import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import check_tables  # noqa: E402
import contentgen  # noqa: E402
import hanviet  # noqa: E402
import kana  # noqa: E402
import record  # noqa: E402
import sources  # noqa: E402


class RomanizeTest(unittest.TestCase):
    CASES = [
        ("ニチ", "nichi"), ("ひと-つ", "hito-tsu"), ("しゃしん", "shashin"), ("きょう", "kyou"),
        ("がっこう", "gakkou"), ("まっちゃ", "matcha"), ("いっしょ", "issho"), ("ふじ", "fuji"),
        ("ぢ", "ji"), ("づ", "zu"), ("を", "o"), ("コーヒー", "koohii"), ("ティー", "tii"),
        ("ファン", "fan"), ("ジェット", "jetto"), ("ヴァイオリン", "vaiorin"), ("しんや", "shinya"),
        ("あ-げる", "a-geru"), ("ちぢ-む", "chiji-mu"),
        # っ before the okurigana mark doubles the consonant after it; before a vowel or at the
        # end it adds nothing.
        ("みっ-つ", "mit-tsu"), ("よっ-つ", "yot-tsu"), ("むっ-つ", "mut-tsu"), ("あっ", "a"),
        ("っあ", "a"), ("いっ-ちょう", "it-chou"),
    ]

    def test_readings(self):
        for kana_text, want in self.CASES:
            with self.subTest(kana_text):
                self.assertEqual(kana.romanize(kana_text), want)


class RecordTest(unittest.TestCase):
    def test_round_trip_across_length_prefix_sizes(self):
        # 127/128 and 16383/16384 bytes are where the 7-bit length prefix grows by a byte.
        for n in (0, 1, 127, 128, 16383, 16384, 70000):
            text = "a" * n
            with self.subTest(n=n):
                blob = record.encode_record(text)
                self.assertEqual(record.decode_record(blob), text)
        self.assertEqual(record.encode_record("a" * 128)[22:24], bytes([0x80, 0x01]))

    def test_layout_read_by_the_app(self):
        blob = record.encode_record("国")
        header = bytes.fromhex("00 01000000 ffffffff 01000000 00000000 06 01000000")
        self.assertEqual(blob[:22], header)
        self.assertEqual(blob[22:], bytes([3]) + "国".encode("utf-8") + bytes([11]))

    def test_rejects_damaged_records(self):
        good = record.encode_record("日本\tにほん")
        for name, blob in [("cut short", good[:-3]), ("no end marker", good[:-1] + b"\x00"),
                           ("bad header", b"\x01" + good[1:]), ("empty", b"")]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    record.decode_record(blob)

    def test_scramble_is_its_own_inverse_and_keeps_utf8_length(self):
        key = record.read_scramble_key(REPO)
        text = "1\t日本\t日本\tにほん\tnihon\tJapan\t\t1\t1\t\r\n\U00020B9F ệ"
        s = record.scramble(text, key)
        self.assertNotEqual(s, text)
        self.assertEqual(record.scramble(s, key), text)
        self.assertEqual(len(s.encode("utf-8", "surrogatepass")), len(text.encode("utf-8")))
        self.assertEqual(s.encode("utf-8").decode("utf-8"), s)  # no unit became a lone surrogate

    def test_key_is_read_from_the_app_header(self):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "src", "content"))
            path = os.path.join(d, record.HEADER_PATH)
            for body, want in [("inline constexpr char16_t VOCAB_SCRAMBLE_KEY = 0x2A;", 0x2A),
                               ("inline constexpr char16_t VOCAB_SCRAMBLE_KEY = 0x80;", None),
                               ("// no key here", None)]:
                with self.subTest(body):
                    with open(path, "w") as f:
                        f.write(body)
                    if want is None:
                        with self.assertRaises(ValueError):
                            record.read_scramble_key(d)
                    else:
                        self.assertEqual(record.read_scramble_key(d), want)


class DerivationTest(unittest.TestCase):
    def test_parts_of_composition_trees(self):
        el = lambda e, *g: ({"element": e, "g": list(g)} if g else {"element": e})  # noqa: E731
        grp = lambda *g: {"g": list(g)}  # noqa: E731
        unify = {"⺅": "亻", "⺮": "\U00025AD7"}
        cases = [
            ("split enclosure", el("国", el("囗"), el("玉", el("王")), el("囗")), ["囗", "玉"]),
            ("adjacent repeat is real", el("林", el("木"), el("木")), ["木", "木"]),
            ("unnamed group flattened", el("後", el("彳"), grp(el("幺"), el("夂"))), ["彳", "幺", "夂"]),
            ("empty group stays unnamed", el("兆", el("儿"), {}), ["儿", "?"]),
            ("single child is no breakdown", el("王", el("玉")), []),
            ("nothing named is no breakdown", el("金", {}, grp({})), []),
            ("supplement radical unified", el("体", el("⺅"), el("本")), ["亻", "本"]),
            ("non-BMP unification keeps the BMP form", el("笑", el("⺮"), el("夭")), ["⺮", "夭"]),
            ("flattening beyond six parts keeps the groups",
             el("X", grp(*map(el, "一二三四")), el("口"), grp(*map(el, "五六七"))), ["?", "口", "?"]),
        ]
        for name, tree, want in cases:
            with self.subTest(name):
                self.assertEqual(contentgen.tree_components(tree, unify), want)

    def test_median_curve_passes_through_every_point(self):
        median = [[100, 800], [110, 790], [400, 780], [420, 500], [430, 100]]
        toks = contentgen.median_contour(median).split()
        want = [(x * contentgen.OUTLINE_SCALE, (contentgen.OUTLINE_TOP - y) * contentgen.OUTLINE_SCALE)
                for x, y in median]
        # Read as the breakdown popup reads it: "C" opens a segment of four points whose end may
        # open the next one.
        starts = [t for t in toks if t.startswith("C")]
        self.assertEqual(len(starts), len(median) - 1)
        self.assertEqual(len(toks), 3 * (len(median) - 1) + 1)
        ends = [tuple(int(v) for v in t.lstrip("C").split(",")) for t in toks[::3]]
        self.assertEqual(ends, want)
        # No control point strays far outside the box of the points (no loops at the hook).
        xs, ys = [p[0] for p in want], [p[1] for p in want]
        for t in toks:
            x, y = (int(v) for v in t.lstrip("C").split(","))
            self.assertTrue(min(xs) - 200 <= x <= max(xs) + 200 and min(ys) - 200 <= y <= max(ys) + 200, t)

    def test_main_hanviet_reading(self):
        def entry(lit, viet, variants=(), on=("オン",)):
            e = sources.KanjidicEntry()
            e.literal, e.vietnam, e.variants, e.on = lit, list(viet), list(variants), list(on)
            return e

        kanjidic = {e.literal: e for e in [
            entry("強", ["Cường", "Càng"]), entry("県", ["Huyền"], ["縣"]), entry("縣", ["Huyền", "Huyện"]),
            entry("桜", ["Tí"], ["櫻"]), entry("櫻", ["Anh"]), entry("行", ["Hành", "Hàng"]),
            entry("剥", ["Bác"]), entry("和", ["Họa", "Hòa"]), entry("面", ["Diện"]),
            entry("働", ["Động"], ["仂"], on=["ドウ"]), entry("仂", ["Lặc"], on=["リョク"]),
            entry("畑", ["Đèn"], on=()), entry("犠", ["Nghé", "Hy"]),
            entry("芸", ["Vân"], ["藝"], on=["ゲイ", "ウン"]), entry("藝", ["Nghệ"], on=["ゲイ"]),
        ]}
        unihan = {"kVietnamese": {"強": "càng", "縣": "huyện", "行": "hàng", "和": "hoà", "麵": "miến",
                                  "藝": "nghệ"},
                  "kTraditionalVariant": {"面": "U+9762 U+9EB5"}}
        table = {"cường": "強", "huyện": "縣", "anh": "櫻", "hành": "行", "hàng": "行", "bác": "剥",
                 "vân": "芸", "nghệ": "藝", "hòa": "和", "miến": "麵", "diện": "面", "lặc": "仂", "hi": "犠"}
        vi_han = {sources.vietnamese_key(k): v for k, v in table.items()}
        vi_nom = {sources.vietnamese_key("cưu"): "丩"}
        hv = contentgen.HanViet(kanjidic, unihan, vi_han, vi_nom)
        cases = [("強", "cường"),  # Unihan's reading is native (the table does not list it there)
                 ("県", "huyện"),  # a reading only the old form carries, named by Unihan
                 ("桜", "anh"),  # the kanji's own reading is unconfirmed, its old form's is
                 ("行", "hàng"),  # two confirmed readings: Unihan's wins over KANJIDIC's order
                 ("面", "diện"),  # 麵 is a character simplified Chinese writes 面, not an old form
                 ("働", "động"),  # 仂 is given as a variant for its meaning: no on reading in common
                 ("畑", "đèn"),  # made in Japan, no on reading: the only reading there is, a native word
                 ("犠", "hy"),  # final y and i spell the same reading
                 ("剝", "bác"),  # no entry of its own: the readings of 剥
                 ("和", "hòa"),  # the tone mark placed on another vowel is the same reading
                 ("丩", "cưu"),  # only the Nom input table reads it
                 ("芸", "nghệ"),  # the new form of 藝, which Chinese also writes for the herb 芸 vân
                 ("亜", "")]
        for ch, want in cases:
            with self.subTest(ch):
                self.assertEqual(hv.main_reading(ch), want)
        # A radical is named by its own reading, not by its old form's.
        self.assertEqual(hv.main_reading("芸", old_forms_first=False), "vân")

    def test_input_table_key_spelled_with_its_tone_mark(self):
        for key, want in [("trwowngf", "trường"), ("quoocs", "quốc"), ("thuyr", "thủy"), ("giar", "giả"),
                          ("khuyeens", "khuyến"), ("quas", "quá"), ("hoanf", "hoàn"), ("sinh", "sinh")]:
            with self.subTest(key):
                self.assertEqual(hanviet._key_spelling(sources.telex_to_vietnamese(key)), want)

    def test_input_table_reader_takes_both_entry_forms(self):
        with tempfile.NamedTemporaryFile("w", suffix=".mim", encoding="utf-8", delete=False) as f:
            f.write('(map\n (map\n  ("aam" ("音陰"))\n  ("aamj" ?音)\n  ("aam" ("喑"))))\n')
        try:
            table = sources.load_vi_han(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual(table, {sources.vietnamese_key("âm"): "音陰喑", sources.vietnamese_key("ậm"): "音"})

    def test_idiom_reading_cut_per_character(self):
        def entry(lit, on=(), kun=()):
            e = sources.KanjidicEntry()
            e.literal, e.on, e.kun = lit, list(on), list(kun)
            return e

        kanjidic = {e.literal: e for e in [
            entry("一", ["イチ", "イツ"], ["ひと", "ひと.つ"]), entry("石", ["セキ", "シャク"], ["いし"]),
            entry("二", ["ニ", "ジ"], ["ふた"]), entry("鳥", ["チョウ"], ["とり"]),
            entry("人", ["ジン", "ニン"], ["ひと"]), entry("色", ["ショク", "シキ"], ["いろ"]),
            entry("十", ["ジュウ", "ジッ"], ["とお"]),
        ]}
        cases = [("一石二鳥", "いっせきにちょう", ["いっ", "せき", "に", "ちょう"]),  # gemination
                 ("人々", "ひとびと", ["ひと", "びと"]),  # 々 repeats, with voicing
                 ("十人十色", "じゅうにんといろ", None),  # no reading of 十 spells と: no cut
                 ]
        for word, reading, want in cases:
            with self.subTest(word):
                got = contentgen.split_reading(word, reading, kanjidic)
                self.assertEqual(got, want)

    def test_input_table_keys_read_as_vietnamese(self):
        for key, reading in [("trwowngf", "trường"), ("suaats", "suất"), ("ddacj", "đạc"), ("hoaf", "hoà"),
                             ("quoocs", "quốc"), ("sinh", "sinh")]:
            with self.subTest(key):
                self.assertEqual(sources.telex_to_vietnamese(key), sources.vietnamese_key(reading))

    def test_two_point_median_is_a_straight_line(self):
        self.assertEqual(contentgen.median_contour([[0, 900], [10, 880]]), "0,0 40,80")


class CleanupTest(unittest.TestCase):
    """The vocabulary keeps only regular, common words, and no English cell shows a dictionary mark."""

    def test_marks_are_stripped_from_english(self):
        cases = [("(iK) (adj-no,n) (yoji) totally at a loss", "totally at a loss"),
                 ("(n) (Buddh) (yoji) the pain of separation", "(Buddh) the pain of separation"),
                 ("(oK) (ok) (n) (1) amateur", "amateur"),
                 ("(n) (2) (abbr) bank", "bank"),
                 ("(being separated only by a) wall", "(being separated only by a) wall")]
        for gloss, want in cases:
            with self.subTest(gloss):
                self.assertEqual(contentgen.strip_tags(gloss), want)
        self.assertEqual(contentgen.first_pos(["(iK) (iK) (n) (yoji) in high spirits"]), "n")
        e = sources.KanjidicEntry()
        e.meanings = ["work", "(kokuji)"]
        self.assertEqual(contentgen.kanjidic_meanings(e), ["work"])

    FIXTURE = """母 [はは] /(n) (hum) mother/(P)/
母 [いろは] /(ok) (n) (hum) mother/
卵 [たまご] /(n) eggs/(P)/
卵 [かいご] /(n) (arch) egg/
介護 [かいご] /(n,vs) nursing/(P)/
白人 [はくじん] /(n) white person/(P)/
白人 [しろうと] /(oK) (n) amateur/
銀 [ぎん] /(n) silver/
銀 [かね] /(oK) (n) (1) money/(n) (2) metal/
五里霧中 [ごりむちゅう] /(adj-no,n) (yoji) totally at a loss/
五里夢中 [ごりむちゅう] /(iK) (adj-no,n) (yoji) totally at a loss/
"""

    @classmethod
    def generator(cls, tmp):
        gen = contentgen.Generator(argparse.Namespace(repo=REPO, node_dir="", vi_dir=tmp,
                                                      registry=os.path.join(tmp, "ids.tsv")))
        gen.kanji_index = {c: i for i, c in enumerate("母卵介護白人銀五里霧中夢")}
        gen.kanjidic = {}
        gen.edict = sources.parse_edict_lines(cls.FIXTURE.split("\n"))
        gen.prio_pair = {("母", "はは"): {"ichi1"}, ("卵", "たまご"): {"nf10"}, ("介護", "かいご"): {"nf05"},
                         ("白人", "はくじん"): {"nf20"}, ("白人", "しろうと"): {"nf30"},
                         ("銀", "ぎん"): {"nf08"}, ("銀", "かね"): {"news1"}}
        # Each of 卵 and かいご is common somewhere, but not the two together.
        gen.prio_form = {"卵": {"ichi1", "nf10"}, "かいご": {"ichi1", "nf05"}, "母": {"ichi1"},
                         "いろは": {"ichi1"}}
        gen.words_vi = {}
        return gen

    def test_vocabulary_fixture(self):
        with tempfile.TemporaryDirectory() as tmp:
            gen = self.generator(tmp)
            gen.build_vocabulary()
            words = {(w["word"], w["reading"]): w for w in gen.words}
            idioms = gen.idiom_text()
        cases = [
            (("母", "はは"), True, "common pair"),
            (("母", "いろは"), False, "old reading (ok)"),
            (("卵", "かいご"), False, "form and reading common only apart"),
            (("介護", "かいご"), True, "the reading's own word"),
            (("白人", "しろうと"), False, "old form (oK), although marked common"),
            (("銀", "かね"), False, "old form (oK)"),
            (("銀", "ぎん"), True, "common pair"),
            (("五里夢中", "ごりむちゅう"), False, "irregular idiom (iK)"),
            (("五里霧中", "ごりむちゅう"), True, "idiom"),
        ]
        for key, kept, why in cases:
            with self.subTest(why, word=key):
                self.assertEqual(key in words, kept)
        self.assertEqual(words[("五里霧中", "ごりむちゅう")]["en"], "totally at a loss")
        self.assertEqual(gen.vocab_dropped, {"edict_lines_irregular": 4, "not_common_as_a_pair": 1})
        self.assertIn("五里霧中\tごりむちゅう;\t(adj-no,n) totally at a loss", idioms)
        self.assertNotIn("五里夢中", idioms)


class WordMeaningsTest(unittest.TestCase):
    """vi/words.tsv: keyed by word id, the word and the reading beside it must match the registry."""

    def load(self, text):
        with tempfile.TemporaryDirectory() as vi_dir:
            with open(os.path.join(vi_dir, "words.tsv"), "w", encoding="utf-8") as f:
                f.write(text)
            gen = CleanupTest.generator(vi_dir)
            gen.words_vi = gen._load_words_vi()
            gen.build_vocabulary()
            return {w["word"]: w["vi"] for w in gen.words}

    def test_meanings_reach_cell_six(self):
        ids = {}
        with tempfile.TemporaryDirectory() as tmp:
            gen = CleanupTest.generator(tmp)
            gen.build_vocabulary()
            ids = {w["word"]: w["id"] for w in gen.words}
        decomposed = unicodedata.normalize("NFD", "mẹ, người mẹ")
        vi = self.load(f"# comment\n{ids['母']}\t母\tはは\t{decomposed}\n{ids['銀']}\t銀\tぎん\tbạc, màu bạc\n")
        self.assertEqual(vi["母"], "mẹ, người mẹ")
        self.assertEqual(unicodedata.normalize("NFC", vi["母"]), vi["母"])
        self.assertEqual(vi["銀"], "bạc, màu bạc")
        self.assertEqual(vi["卵"], "", "no line: the empty cell, the English fallback")

    def test_bad_lines_stop_the_run(self):
        cases = [("1\t母\tいろは\tmẹ\n", "a word id naming another word"),
                 ("1\t母\tはは\n", "three cells"), ("x\t母\tはは\tmẹ\n", "no id"),
                 ("1\t母\tはは\t \n", "empty meaning"), ("1\t母\tはは\tmẹ\n1\t母\tはは\tmá\n", "id twice")]
        for text, why in cases:
            with self.subTest(why):
                with self.assertRaises(SystemExit):
                    self.load(text)


class OutlineGroupsTest(unittest.TestCase):
    def test_marked_strokes_go_to_the_part_they_fit(self):
        # 畑: the stroke data marks 火 (its dictionary's radical, strokes 0-3); the radical here is 田.
        counts = [[4], [5]]  # 火, 田
        groups = contentgen.assign_marked_strokes(counts, 1, [0, 1, 2, 3], 9)
        self.assertEqual(groups, [[0, 1, 2, 3], [4, 5, 6, 7, 8]])
        self.assertEqual(contentgen.group_misfit(groups, counts), 0)
        # An enclosure written around its content: 囗 (marked 0, 1, 7) around 玉.
        groups = contentgen.assign_marked_strokes([[3], [5]], 0, [0, 1, 7], 8)
        self.assertEqual(groups, [[0, 1, 7], [2, 3, 4, 5, 6]])

    def test_groups_that_do_not_fit_their_parts_are_refused(self):
        tol = contentgen.OUTLINE_STROKE_TOLERANCE
        cases = [
            ("swapped pair (横: 木 4, 黄 11)", [range(11), range(4)], [[4], [11]], False),
            ("exact", [range(4), range(11)], [[4], [11]], True),
            ("one stroke off, within the tolerance", [range(4), range(3)], [[4], [4]], True),
            ("either source's count fits (艹 6 or 3)", [range(3), range(5)], [[6, 3], [5]], True),
            ("a part no source counts fits", [range(2), range(9)], [[], [9]], True),
        ]
        for name, groups, counts, fits in cases:
            with self.subTest(name):
                self.assertEqual(contentgen.group_misfit([list(g) for g in groups], counts) <= tol, fits)


def _replace_in(path, old, new, count=1):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace(old, new, count))


class CheckerTest(unittest.TestCase):
    """The checker must see each kind of fault in otherwise good content."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        shutil.copytree(os.path.join(REPO, "content"), os.path.join(cls.tmp, "content"))
        os.makedirs(os.path.join(cls.tmp, "src", "content"))
        shutil.copy(os.path.join(REPO, record.HEADER_PATH), os.path.join(cls.tmp, record.HEADER_PATH))
        path = os.path.join(cls.tmp, "content", "tables", "KanjiData.txt")
        with open(path, encoding="utf-8", newline="") as f:
            cls.kanji_row = f.read().split("\r\n")[1].split("\t")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def run_with(self, mutate):
        d = tempfile.mkdtemp(dir=self.tmp)
        shutil.copytree(os.path.join(self.tmp, "content"), os.path.join(d, "content"))
        shutil.copytree(os.path.join(self.tmp, "src"), os.path.join(d, "src"))
        mutate(d)
        return check_tables.Checker(d).run()

    def test_latin_only_meanings(self):
        cases = [("bi quan", False), ("con quay", False), ("ngon", False), ("quy tắc", False),
                 ("sashimi", True), ("money", True), ("tokyo", True), ("house, home", True), ("", True)]
        for text, want in cases:
            with self.subTest(text):
                self.assertEqual(check_tables.latin_only(text), want)

    def test_committed_content_is_clean(self):
        self.assertEqual(self.run_with(lambda d: None), [])

    def test_faults_are_reported(self):
        row = self.kanji_row
        first_ids = row[13].split(",")

        def table(d, name):
            return os.path.join(d, "content", "tables", name)

        def drop_cell(d):
            _replace_in(table(d, "KanjiData.txt"), "\t".join(row), "\t".join(row[:17]))

        def unknown_word(d):
            _replace_in(table(d, "KanjiData.txt"), "\t" + row[13] + "\t",
                        "\t" + ",".join(first_ids[:-1] + ["999999999"]) + "\t")

        def wrong_count(d):
            _replace_in(table(d, "KanjiData.txt"), "\t" + row[12] + "\t" + row[13],
                        "\t" + str(len(first_ids) + 1) + "\t" + row[13])

        def lone_newline(d):
            _replace_in(table(d, "RadicalData.txt"), "\r\n", "\n", count=3)

        def outline_block_missing(d):
            path = table(d, "KanjiComponentData.txt")
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
            head, rest = text.split("#", 2)[1], text.split("#", 2)[2]
            blocks = head.split("\r\n\r\n")
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write("\r\n#" + blocks[0] + "\r\n#" + rest)

        def plan_short(d):
            path = table(d, "SoumatomeData.txt")
            with open(path, encoding="utf-8", newline="") as f:
                lines = f.read().split("\r\n")
            last = max(i for i, ln in enumerate(lines) if ln.split("\t")[1:2] != [""] and ln)
            cells = lines[last].split("\t")
            lines[last] = "\t".join([cells[0], "", cells[2]])
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write("\r\n".join(lines))

        def bad_vocab(d):
            path = os.path.join(d, "content", "VocabList.2.db")
            with open(path, "rb") as f:
                blob = f.read()
            with open(path, "wb") as f:
                f.write(blob[:-10])

        def radical_unknown(d):
            _replace_in(table(d, "KanjiData.txt"), row[0] + "\t" + row[1] + "\t", row[0] + "\tX\t")

        def point_outside(d):
            path = table(d, "KanjiComponentData.txt")
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(re.sub(r"(#.\r\n)C(\d+),", r"\1C-40,", text, count=1))

        def decomposed(d):
            _replace_in(table(d, "KanjiData.txt"), row[5], unicodedata.normalize("NFD", row[5]))

        def vocab(edit, every_row=False):
            def mutate(d):
                path = os.path.join(d, "content", "VocabList.2.db")
                key = record.read_scramble_key(d)
                with open(path, "rb") as f:
                    rows = [r.split("\t") for r in record.scramble(record.decode_record(f.read()), key)
                            .split("\r\n") if r]
                for r in rows if every_row else rows[:1]:
                    edit(r)
                text = "".join("\t".join(r) + "\r\n" for r in rows)
                with open(path, "wb") as f:
                    f.write(record.encode_record(record.scramble(text, key)))
            return mutate

        def set_vi(text):
            return vocab(lambda r: r.__setitem__(6, text(r)))

        def radical_unnamed(d):
            path = table(d, "RadicalData.txt")
            with open(path, encoding="utf-8", newline="") as f:
                lines = f.read().split("\r\n")
            lines[1] = "\t".join(lines[1].split("\t")[:5] + [""])
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write("\r\n".join(lines))

        def manifest_figure(d):
            path = os.path.join(d, "content", "manifest.json")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            n = re.search(r'"vietnamese": (\d+)', text).group(1)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(f'"vietnamese": {n}', f'"vietnamese": {int(n) + 1}'))

        cases = [
            ("Vietnamese meaning in romaji", set_vi(lambda r: "sashimi"), "Latin letters only"),
            ("English gloss leaked into the meaning", set_vi(lambda r: "chó, " + r[5].split("; ")[0]),
             "is the English gloss"),
            ("four items", set_vi(lambda r: "một, hai, ba, bốn"), "more than 3 items"),
            ("the word itself", set_vi(lambda r: "nước " + r[1]), "kana or kanji"),
            ("meanings lost", vocab(lambda r: r.__setitem__(6, ""), every_row=True), "fewer than the committed"),
            ("manifest figure out of date", manifest_figure, "are not the vocabulary's"),
            ("dictionary mark left in English", vocab(lambda r: r.__setitem__(5, r[5] + " (iK)")),
             "holds a dictionary mark"),
            ("romaji not spelling the reading", vocab(lambda r: r.__setitem__(4, "x")), "does not spell"),
            ("radical without a Japanese name", radical_unnamed, "has no Japanese name"),
            ("kanji row with 17 cells", drop_cell, "has 17 cells"),
            ("decomposed Vietnamese", decomposed, "not in NFC"),
            ("outline point outside the drawing box", point_outside, "outside the drawing box"),
            ("word id missing from the vocabulary", unknown_word, "is not a vocabulary row"),
            ("word count differs from the ids", wrong_count, "word count"),
            ("lone line feed", lone_newline, "lone"),
            ("outline with a block too few", outline_block_missing, "outlines for"),
            ("plan's last day too early", plan_short, "ends on day"),
            ("vocabulary file cut short", bad_vocab, "does not decode"),
            ("radical not in the radical table", radical_unknown, "not a key of the radical table"),
        ]
        for name, mutate, expect in cases:
            with self.subTest(name):
                errors = self.run_with(mutate)
                self.assertTrue(any(expect in e for e in errors), errors[:5])


def _sources_installed():
    node = os.path.join(HERE, "node_modules")
    return (os.path.exists(sources.KANJIDIC) and os.path.exists(sources.EDICT)
            and os.path.exists(sources.FREEDICT_DICT) and os.path.exists(sources.VI_HAN)
            and all(sources.npm_version(node, p) != "not installed" for p in sources.NPM_PACKAGES))

# CTest runs the tests that need the dictionary packages as a test of their own (contentgen.sources),
# reported as skipped where the packages are missing; the run of the other tests
# (MIRELO_CONTENTGEN_PART=offline) leaves them out.
def _needs_sources(cls):
    if os.environ.get("MIRELO_CONTENTGEN_PART") == "offline":
        return unittest.skip("run as the test contentgen.sources")(cls)
    return unittest.skipUnless(_sources_installed(),
                               "dictionary packages not installed (make content installs them)")(cls)


@_needs_sources
class ReviewedReadingsTest(unittest.TestCase):
    """Main readings a reviewer checked against Sino-Vietnamese usage: the earlier choice had taken a
    native (Nom) reading or a stray one for each of them."""
    # (character, accepted readings)
    WRONG_BEFORE = [
        ("強", "cường"), ("絵", "hội"), ("姉", "tỷ"), ("温", "ôn"), ("未", "vị"), ("桜", "anh"), ("仮", "giả"),
        ("晩", "vãn"), ("払", "phất"), ("浜", "tân"), ("徴", "trưng"), ("締", "đế"), ("犠", "hy"),
        ("狭", "hiệp"), ("滝", "lang lung"), ("斉", "tề"), ("譲", "nhượng"), ("醸", "nhưỡng"), ("穏", "ổn"),
        ("尚", "thượng"), ("姫", "cơ"), ("猫", "miêu"), ("苗", "miêu"), ("悦", "duyệt"), ("鶏", "kê"),
        ("穂", "tuệ"), ("摂", "nhiếp"), ("坑", "khanh"), ("錬", "luyện"), ("剝", "bác"), ("暁", "hiểu"),
        ("芋", "vu"),
        # radical and part characters
        ("齊", "tề"), ("离", "ly"), ("埶", "nghệ"), ("冘", "dâm"), ("厓", "nhai"), ("尃", "phu"), ("旉", "phu"),
        ("呆", "ngai bảo"), ("侖", "luân"), ("亘", "tuyên hoàn"), ("咼", "qua oa"),
    ]
    # Made in Japan and read only natively there.
    JAPANESE_MADE = "畑峠枠込匂"

    @classmethod
    def setUpClass(cls):
        kanjidic, _ = sources.load_kanjidic()
        unihan = sources.load_unihan(["kVietnamese", "kTraditionalVariant", "kZVariant", "kSemanticVariant",
                                      "kMandarin", "kJapaneseOn"])
        cls.hv = contentgen.HanViet(kanjidic, unihan, sources.load_vi_han(),
                                    sources.load_vi_han(sources.VI_NOM))

    @staticmethod
    def same(reading):
        return hanviet._same(sources.vietnamese_key(reading))

    def test_most_reviewed_readings_are_now_sino_vietnamese(self):
        misses = [(ch, self.hv.main_reading(ch)) for ch, want in self.WRONG_BEFORE
                  if self.same(self.hv.main_reading(ch)) not in {self.same(w) for w in want.split()}]
        # A few stay wrong where no source has the right reading (姫) or the sources agree on
        # another one (未 mùi, confirmed by both Unihan and the Han-Viet table).
        self.assertLessEqual(len(misses), len(self.WRONG_BEFORE) // 5, misses)

    def test_a_reviewed_reading_must_be_a_dictionary_reading(self):
        cases = [("未\tvị\n", {"未": "vị"}), ("姫\tcơ\t姬\n", {"姫": "cơ"}),
                 ("姫\tcơ\n", None), ("未\tmì\n", None), ("未\n", None)]
        for text, want in cases:
            with self.subTest(text), tempfile.TemporaryDirectory() as vi_dir:
                with open(os.path.join(vi_dir, "hanviet.tsv"), "w", encoding="utf-8") as f:
                    f.write("# comment\n" + text)
                gen = contentgen.Generator(argparse.Namespace(repo=REPO, node_dir="", vi_dir=vi_dir))
                gen.hanviet = self.hv
                if want is None:
                    with self.assertRaises(SystemExit):
                        gen._load_reviewed_readings()
                else:
                    self.assertEqual(gen._load_reviewed_readings(), want)

    def test_every_kanji_has_a_reading(self):
        # Including those made in Japan, for which the dictionaries have only a native word.
        for ch in self.JAPANESE_MADE:
            with self.subTest(ch):
                self.assertNotEqual(self.hv.main_reading(ch), "")


@_needs_sources
class RegenerationTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def generate(self, name, extra=None):
        out = os.path.join(self.tmp, name)
        registry = os.path.join(self.tmp, name + "-ids.tsv")
        shutil.copy(os.path.join(HERE, "word_ids.tsv"), registry)
        cmd = [sys.executable, os.path.join(HERE, "contentgen.py"), "--out", out, "--registry", registry]
        if extra:
            cmd += ["--extra-edict", extra]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        return out, registry

    @staticmethod
    def files(root):
        return sorted(os.path.relpath(os.path.join(p, f), root) for p, _, fs in os.walk(root) for f in fs)

    def assertSameTree(self, a, b):
        self.assertEqual(self.files(a), self.files(b))
        _, mismatch, errors = filecmp.cmpfiles(a, b, self.files(a), shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    @staticmethod
    def ids(registry):
        with open(registry, encoding="utf-8") as f:
            return {tuple(ln.rstrip("\n").split("\t")[1:]): ln.split("\t")[0]
                    for ln in f if not ln.startswith("#")}

    def test_two_runs_agree_with_each_other_and_with_the_committed_content(self):
        a, reg_a = self.generate("a")
        b, _ = self.generate("b")
        self.assertSameTree(a, b)
        self.assertSameTree(a, os.path.join(REPO, "content"))
        self.assertTrue(filecmp.cmp(reg_a, os.path.join(HERE, "word_ids.tsv"), shallow=False))

    def test_a_new_word_gets_a_new_id_and_every_old_id_stays(self):
        old = self.ids(os.path.join(HERE, "word_ids.tsv"))
        # A real EDICT line that the vocabulary leaves out (no common-word mark), marked common.
        path = os.path.join(REPO, "content", "tables", "KanjiData.txt")
        with open(path, encoding="utf-8", newline="") as f:
            joyo = {ln.split("\t")[0] for ln in f.read().split("\r\n") if ln}
        edict, _ = sources.load_edict()
        line = next(e for e in edict if not e.popular and not e.yoji and len(e.word) == 2
                    and all(c in joyo for c in e.word) and (e.word, e.reading) not in old)
        extra = os.path.join(self.tmp, "extra.edict")
        with open(extra, "w", encoding="utf-8") as f:
            f.write(f"{line.word} [{line.reading}] /{'/'.join(line.glosses)}/(P)/\n")
        _, registry = self.generate("extra", extra)
        new = self.ids(registry)
        for key, wid in old.items():
            self.assertEqual(new.get(key), wid, key)
        self.assertEqual(len(new), len(old) + 1)
        self.assertGreater(int(new[(line.word, line.reading)]), max(int(v) for v in old.values()))


if __name__ == "__main__":
    unittest.main()
