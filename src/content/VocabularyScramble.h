#pragma once
// File-format constant of the vocabulary file's per-unit scramble, not a secret.
inline constexpr char16_t VOCAB_SCRAMBLE_KEY = 0x5A;
