"""Kana helpers: katakana/hiragana conversion and a Hepburn-style romaniser.

The romaniser spells what the kana spell (おう -> "ou", ー repeats the vowel before it), writes ん as
"n" and keeps any character it does not know (such as the "-" that marks okurigana) unchanged, so
that a search for "hito-tsu" or "hitotsu" finds the reading ひと-つ once "-" is removed.
"""

_BASE = {
    "あ": "a", "い": "i", "う": "u", "え": "e", "お": "o",
    "か": "ka", "き": "ki", "く": "ku", "け": "ke", "こ": "ko",
    "が": "ga", "ぎ": "gi", "ぐ": "gu", "げ": "ge", "ご": "go",
    "さ": "sa", "し": "shi", "す": "su", "せ": "se", "そ": "so",
    "ざ": "za", "じ": "ji", "ず": "zu", "ぜ": "ze", "ぞ": "zo",
    "た": "ta", "ち": "chi", "つ": "tsu", "て": "te", "と": "to",
    "だ": "da", "ぢ": "ji", "づ": "zu", "で": "de", "ど": "do",
    "な": "na", "に": "ni", "ぬ": "nu", "ね": "ne", "の": "no",
    "は": "ha", "ひ": "hi", "ふ": "fu", "へ": "he", "ほ": "ho",
    "ば": "ba", "び": "bi", "ぶ": "bu", "べ": "be", "ぼ": "bo",
    "ぱ": "pa", "ぴ": "pi", "ぷ": "pu", "ぺ": "pe", "ぽ": "po",
    "ま": "ma", "み": "mi", "む": "mu", "め": "me", "も": "mo",
    "や": "ya", "ゆ": "yu", "よ": "yo",
    "ら": "ra", "り": "ri", "る": "ru", "れ": "re", "ろ": "ro",
    "わ": "wa", "ゐ": "i", "ゑ": "e", "を": "o", "ん": "n",
    "ゔ": "vu",
    "ぁ": "a", "ぃ": "i", "ぅ": "u", "ぇ": "e", "ぉ": "o",
    "ゃ": "ya", "ゅ": "yu", "ょ": "yo", "ゎ": "wa", "ゕ": "ka", "ゖ": "ke",
}

# Two-kana spellings: a kana followed by a small kana.
_PAIRS = {}
for _head, _cons in (("き", "ky"), ("ぎ", "gy"), ("に", "ny"), ("ひ", "hy"), ("び", "by"), ("ぴ", "py"),
                     ("み", "my"), ("り", "ry")):
    for _small, _v in (("ゃ", "a"), ("ゅ", "u"), ("ょ", "o"), ("ぇ", "e")):
        _PAIRS[_head + _small] = _cons + _v
for _head, _cons in (("し", "sh"), ("じ", "j"), ("ち", "ch"), ("ぢ", "j")):
    for _small, _v in (("ゃ", "a"), ("ゅ", "u"), ("ょ", "o"), ("ぇ", "e")):
        _PAIRS[_head + _small] = _cons + _v
_PAIRS.update({
    "ふぁ": "fa", "ふぃ": "fi", "ふぇ": "fe", "ふぉ": "fo", "ふゅ": "fyu",
    "てぃ": "ti", "でぃ": "di", "とぅ": "tu", "どぅ": "du", "でゅ": "dyu", "てゅ": "tyu",
    "うぃ": "wi", "うぇ": "we", "うぉ": "wo",
    "ゔぁ": "va", "ゔぃ": "vi", "ゔぇ": "ve", "ゔぉ": "vo", "ゔゅ": "vyu",
    "つぁ": "tsa", "つぃ": "tsi", "つぇ": "tse", "つぉ": "tso",
    "いぇ": "ye", "くぁ": "kwa", "ぐぁ": "gwa",
})

_VOWELS = "aeiou"


def to_hiragana(text):
    """Katakana letters to hiragana; everything else unchanged (ー stays)."""
    out = []
    for ch in text:
        cp = ord(ch)
        if 0x30A1 <= cp <= 0x30F6:
            out.append(chr(cp - 0x60))
        else:
            out.append(ch)
    return "".join(out)


def to_katakana(text):
    out = []
    for ch in text:
        cp = ord(ch)
        if 0x3041 <= cp <= 0x3096:
            out.append(chr(cp + 0x60))
        else:
            out.append(ch)
    return "".join(out)


def is_kana(ch):
    cp = ord(ch)
    return 0x3041 <= cp <= 0x309F or 0x30A0 <= cp <= 0x30FF


def is_katakana_text(text):
    return bool(text) and all(0x30A0 <= ord(ch) <= 0x30FF for ch in text)


def romanize(text):
    """Romaji of a kana text; unknown characters pass through."""
    kana = to_hiragana(text)
    out = []
    i = 0
    while i < len(kana):
        ch = kana[i]
        if ch == "っ":
            # The small tsu doubles the consonant of the next syllable, also across the okurigana
            # mark (みっ-つ "mit-tsu"); before a vowel, ん or the end it has no letter of its own.
            j = i + 1
            while j < len(kana) and kana[j] == "-":
                j += 1
            nxt = _syllable(kana, j, out)[0] if j < len(kana) else ""
            if nxt and nxt[0] not in _VOWELS and nxt[0].isascii() and nxt[0].isalpha() and nxt != "n":
                out.append("t" if nxt.startswith("ch") else nxt[0])
            i += 1
            continue
        piece, i = _syllable(kana, i, out)
        out.append(piece)
    return "".join(out)


def _syllable(kana, i, out):
    """(romaji of the syllable at i, index after it); out is the romaji so far (for ー)."""
    ch = kana[i]
    if i + 1 < len(kana) and kana[i:i + 2] in _PAIRS:
        return _PAIRS[kana[i:i + 2]], i + 2
    if ch in _BASE:
        return _BASE[ch], i + 1
    if ch == "ー":
        return next((c for c in reversed("".join(out)) if c in _VOWELS), ""), i + 1
    return ch, i + 1
