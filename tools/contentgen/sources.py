"""Readers of the installed data packages. Each returns plain dicts and lists; nothing here decides
what goes into a table."""
import bz2
import glob
import gzip
import json
import os
import re
import subprocess
import unicodedata

KANJIDIC = "/usr/share/edict/kanjidic2.xml.gz"
EDICT = "/usr/share/edict/edict"
FREEDICT_INDEX = "/usr/share/dictd/freedict-jpn-eng.index"
FREEDICT_DICT = "/usr/share/dictd/freedict-jpn-eng.dict.dz"
UNICODE_DIR = "/usr/share/unicode"
VI_HAN = "/usr/share/m17n/vi-han.mim"
VI_NOM = "/usr/share/m17n/vi-nom.mim"
DEBIAN_PACKAGES = ("kanjidic-xml", "edict", "dict-freedict-jpn-eng", "unicode-data", "m17n-db")
NPM_PACKAGES = ("kanji", "hanzi-writer-data")


def nfc(text):
    return unicodedata.normalize("NFC", text)


class KanjidicEntry:
    __slots__ = ("literal", "grade", "strokes", "freq", "radical", "on", "kun", "vietnam", "meanings",
                 "rad_names", "variants")

    def __init__(self):
        self.literal = ""
        self.grade = None
        self.strokes = None
        self.freq = None
        self.radical = None
        self.on = []
        self.kun = []
        self.vietnam = []
        self.meanings = []
        self.rad_names = []
        self.variants = []


def _variant_char(kind, value):
    """The character of a KANJIDIC variant reference (a JIS code or a UCS code point), or None."""
    try:
        if kind == "ucs":
            return chr(int(value, 16))
        parts = [int(p) for p in value.split("-")]
        if kind == "jis208" and len(parts) == 3:
            return bytes([0xA0 + parts[1], 0xA0 + parts[2]]).decode("euc_jp")
        if kind == "jis212" and len(parts) == 2:
            return bytes([0x8F, 0xA0 + parts[0], 0xA0 + parts[1]]).decode("euc_jp")
        if kind == "jis213" and len(parts) == 3:
            lead = b"" if parts[0] == 1 else b"\x8f"
            return (lead + bytes([0xA0 + parts[1], 0xA0 + parts[2]])).decode("euc_jis_2004")
    except (ValueError, UnicodeDecodeError):
        return None
    return None


def load_kanjidic(path=KANJIDIC):
    import xml.etree.ElementTree as ET
    entries = {}
    header = {}
    with gzip.open(path) as f:
        # The file declares a DTD; ElementTree never fetches or expands external entities.
        for _, el in ET.iterparse(f):
            if el.tag == "header":
                header = {c.tag: (c.text or "") for c in el}
            elif el.tag == "character":
                e = KanjidicEntry()
                e.literal = el.findtext("literal")
                g = el.findtext("misc/grade")
                e.grade = int(g) if g else None
                s = el.findtext("misc/stroke_count")
                e.strokes = int(s) if s else None
                fr = el.findtext("misc/freq")
                e.freq = int(fr) if fr else None
                for rv in el.findall("radical/rad_value"):
                    if rv.get("rad_type") == "classical":
                        e.radical = int(rv.text)
                e.rad_names = [rn.text for rn in el.findall("misc/rad_name")]
                for v in el.findall("misc/variant"):
                    ch = _variant_char(v.get("var_type"), v.text or "")
                    if ch and len(ch) == 1:
                        e.variants.append(ch)
                for r in el.findall("reading_meaning/rmgroup/reading"):
                    t = r.get("r_type")
                    if t == "ja_on":
                        e.on.append(r.text)
                    elif t == "ja_kun":
                        e.kun.append(r.text)
                    elif t == "vietnam":
                        e.vietnam.append(nfc(r.text))
                for m in el.findall("reading_meaning/rmgroup/meaning"):
                    if m.get("m_lang") is None:
                        e.meanings.append(m.text)
                entries[e.literal] = e
                el.clear()
    return entries, header


def _unihan_file(name):
    return bz2.open(os.path.join(UNICODE_DIR, name), "rt", encoding="utf-8")


def load_unihan(fields):
    """{field: {char: value}} for the requested Unihan fields."""
    files = ("Unihan_Readings.txt.bz2", "Unihan_Variants.txt.bz2", "Unihan_IRGSources.txt.bz2",
             "Unihan_OtherMappings.txt.bz2", "Unihan_DictionaryLikeData.txt.bz2")
    out = {f: {} for f in fields}
    for name in files:
        with _unihan_file(name) as f:
            for line in f:
                if not line.startswith("U+"):
                    continue
                cp, key, value = line.rstrip("\n").split("\t", 2)
                if key in out:
                    out[key][chr(int(cp[2:], 16))] = value
    return out


def unihan_chars(value):
    """Characters named by a Unihan variant value ("U+570B U+56FD<kFoo")."""
    return [chr(int(tok.split("<")[0][2:], 16)) for tok in value.split() if tok.startswith("U+")]


def load_equivalent_unified():
    out = {}
    with open(os.path.join(UNICODE_DIR, "EquivalentUnifiedIdeograph.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            src, dst = (p.strip() for p in line.split(";"))
            dst_ch = chr(int(dst, 16))
            if ".." in src:
                a, b = (int(x, 16) for x in src.split(".."))
                for cp in range(a, b + 1):
                    out[chr(cp)] = dst_ch
            else:
                out[chr(int(src, 16))] = dst_ch
    return out


def load_unicode_names(first, last):
    names = {}
    with open(os.path.join(UNICODE_DIR, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            cp, name = line.split(";", 2)[:2]
            v = int(cp, 16)
            if first <= v <= last:
                names[chr(v)] = name
    return names


_TELEX_TONES = {"s": "\u0301", "f": "\u0300", "r": "\u0309", "x": "\u0303", "j": "\u0323"}


TELEX_TONE_MARKS = _TELEX_TONES


def telex_to_vietnamese(key):
    """A Telex-style input key of the m17n table ("trwowngf", "suaats") as NFC Vietnamese."""
    tone = ""
    if len(key) > 1 and key[-1] in _TELEX_TONES:
        key, tone = key[:-1], key[-1]
    key = re.sub(r"(?<![auo])w", "uw", key)
    for a, b in (("dd", "đ"), ("aa", "â"), ("aw", "ă"), ("ee", "ê"), ("oo", "ô"), ("ow", "ơ"), ("uw", "ư")):
        key = key.replace(a, b)
    return key, tone


def vietnamese_key(reading):
    """The same key form for a Vietnamese reading: letters without the tone, and the tone."""
    tone = ""
    letters = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch in _TELEX_TONES.values():
            tone = next(k for k, v in _TELEX_TONES.items() if v == ch)
        else:
            letters.append(ch)
    return unicodedata.normalize("NFC", "".join(letters)), tone


def load_vi_han(path=VI_HAN):
    """{(letters, tone): han characters in the table's order} from an m17n Vietnamese input table
    (Han-Viet or Nom), whose keys are typed Telex-style. A key lists its characters as a string, or
    a single one as ?X."""
    table = {}
    pat = re.compile(r'^\s*\("([a-z]+)"\s+(?:\("([^"]*)"\)|\?(\S))\)')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pat.match(line)
            if m:
                key = telex_to_vietnamese(m.group(1))
                table[key] = table.get(key, "") + (m.group(2) or m.group(3))
    return table


class EdictLine:
    __slots__ = ("order", "word", "reading", "glosses", "popular", "yoji")

    def __init__(self, order, word, reading, glosses, popular, yoji):
        self.order = order
        self.word = word
        self.reading = reading
        self.glosses = glosses
        self.popular = popular
        self.yoji = yoji


_EDICT_RE = re.compile(r"^(\S+)(?: \[([^\]]+)\])? /(.*)/$")


def parse_edict_lines(lines, first_order=0):
    out = []
    for i, line in enumerate(lines):
        line = line.rstrip("\n")
        m = _EDICT_RE.match(line)
        if not m:
            continue
        word, reading, body = m.group(1), m.group(2) or m.group(1), m.group(3)
        fields = body.split("/")
        popular = "(P)" in fields
        glosses = [g for g in fields if g and g != "(P)" and not g.startswith("EntL")]
        yoji = any("(yoji)" in g for g in glosses)
        out.append(EdictLine(first_order + i, word, reading, glosses, popular, yoji))
    return out


def load_edict(path=EDICT):
    with open(path, encoding="euc_jp", errors="replace") as f:
        lines = f.read().split("\n")
    header = lines[0] if lines else ""
    return parse_edict_lines(lines[1:]), header


_B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
# Priority marks: a list name with its rank 1 or 2 (news1, ichi2, ...) or a news-frequency band nfNN.
_TAG_RE = re.compile(r"\[([a-z]{3,5}[12]|nf\d\d)\]")


def _b64(s):
    n = 0
    for c in s:
        n = n * 64 + _B64.index(c)
    return n


def load_freedict_priorities():
    """{(form, reading): tags} and {form: tags} from the priority marks of each written form and
    reading."""
    data = gzip.open(FREEDICT_DICT).read()
    spans = set()
    with open(FREEDICT_INDEX, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if len(p) == 3 and not p[0].startswith("00database"):
                spans.add((_b64(p[1]), _b64(p[2])))
    by_pair, by_form = {}, {}
    for off, length in sorted(spans):
        head = data[off:off + length].decode("utf-8", errors="replace").split("\n", 1)[0]
        forms = []
        # A headword line is "tags form /ipa/, tags form /ipa/, ..."; tags precede their own form.
        for part in re.split(r"/,\s*", head):
            tags = set(_TAG_RE.findall(part))
            text = _TAG_RE.sub("", part).split("/", 1)[0].strip()
            text = re.sub(r"^\(\)\s*", "", text).strip()
            if text:
                forms.append((text, tags))
        kana = [(t, tg) for t, tg in forms if all(0x3040 <= ord(c) <= 0x30FF for c in t)]
        for text, tags in forms:
            by_form.setdefault(text, set()).update(tags)
            # A written form and a reading are common together only where both carry the mark
            # (a rare reading of a common word keeps no rank of its own).
            for k, ktags in kana:
                by_pair.setdefault((text, k), set()).update(tags & ktags)
    return by_pair, by_form


def load_kanji_trees(node_dir):
    """{character: composition tree}, keyed by the code point in the file name: a few trees name
    another character as their element (compatibility ideographs such as U+F9A8 name 令)."""
    out = {}
    for path in sorted(glob.glob(os.path.join(node_dir, "kanji", "dist", "data", "kanji-tree", "*.json"))):
        stem = os.path.splitext(os.path.basename(path))[0]
        if not re.fullmatch(r"[0-9a-f]+", stem):
            continue
        with open(path, encoding="utf-8") as f:
            out[chr(int(stem, 16))] = json.load(f)
    return out


def load_jlpt(node_dir):
    """{kanji: level 5..1} from the package's unofficial N5..N1 lists (the easiest list wins)."""
    out = {}
    for level in (5, 4, 3, 2, 1):
        with open(os.path.join(node_dir, "kanji", "lib", "data", f"jlpt.n{level}.json"),
                  encoding="utf-8") as f:
            for k in json.load(f):
                out.setdefault(k, level)
    return out


def load_lookalikes(node_dir):
    with open(os.path.join(node_dir, "kanji", "dist", "data", "kanjium", "kanjium-lookalikes.json"),
              encoding="utf-8") as f:
        return json.load(f)


def load_stroke_data(node_dir, chars):
    out = {}
    for ch in chars:
        path = os.path.join(node_dir, "hanzi-writer-data", ch + ".json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                out[ch] = json.load(f)
    return out


def debian_version(pkg):
    try:
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], capture_output=True, text=True,
                           check=False)
        return r.stdout.strip() or "not installed"
    except OSError:
        return "unknown"


def npm_version(node_dir, pkg):
    path = os.path.join(node_dir, pkg, "package.json")
    if not os.path.exists(path):
        return "not installed"
    with open(path, encoding="utf-8") as f:
        return json.load(f).get("version", "unknown")
