/*
 * Gives the grade tables linked into the program as text views. Each table is bounded by a begin
 * and an end symbol; the macros build the symbol names, Between turns a pair into a view, and each
 * public function gathers six views in grade order. Nothing is copied.
 */
#include "cardgame/rules/CardGameTables.h"

#include <cstddef>
#include <cstdint>

// The symbols are declared as arrays, not pointers, because the address of the symbol is itself
// the boundary; a pointer declaration would read table bytes as an address.
#define MIRELO_CARDGAME_SYMBOLS(name)                   \
    extern const char mirelo_cardgame_##name##_begin[]; \
    extern const char mirelo_cardgame_##name##_end[];

extern "C" {
// C linkage keeps these names unmangled, so they match the labels of the embedded data.
MIRELO_CARDGAME_SYMBOLS(RarityMap0)
MIRELO_CARDGAME_SYMBOLS(RarityMap1)
MIRELO_CARDGAME_SYMBOLS(RarityMap2)
MIRELO_CARDGAME_SYMBOLS(RarityMap3)
MIRELO_CARDGAME_SYMBOLS(RarityMap4)
MIRELO_CARDGAME_SYMBOLS(RarityMap5)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap0)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap1)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap2)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap3)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap4)
MIRELO_CARDGAME_SYMBOLS(ExtraInfoMap5)
MIRELO_CARDGAME_SYMBOLS(TangoWordList0)
MIRELO_CARDGAME_SYMBOLS(TangoWordList1)
MIRELO_CARDGAME_SYMBOLS(TangoWordList2)
MIRELO_CARDGAME_SYMBOLS(TangoWordList3)
MIRELO_CARDGAME_SYMBOLS(TangoWordList4)
MIRELO_CARDGAME_SYMBOLS(TangoWordList5)
MIRELO_CARDGAME_SYMBOLS(YojiWordList0)
MIRELO_CARDGAME_SYMBOLS(YojiWordList1)
MIRELO_CARDGAME_SYMBOLS(YojiWordList2)
MIRELO_CARDGAME_SYMBOLS(YojiWordList3)
MIRELO_CARDGAME_SYMBOLS(YojiWordList4)
MIRELO_CARDGAME_SYMBOLS(YojiWordList5)
}

namespace CardGameTables {
namespace {

// The two symbols belong to different objects as far as C++ knows, so measure by address.
std::string_view Between(const char* begin, const char* end) {
    // Addresses 0x1000 and 0x1040 give 64 bytes; equal addresses give an empty view.
    const auto size = reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(begin);
    return {begin, static_cast<std::size_t>(size)};
}

}  // namespace

// MIRELO_TEXT(RarityMap0) becomes Between(mirelo_cardgame_RarityMap0_begin,
// mirelo_cardgame_RarityMap0_end).
#define MIRELO_TEXT(name) Between(mirelo_cardgame_##name##_begin, mirelo_cardgame_##name##_end)

// The position in the list is the grade index, so the order must stay 0 to 5.
GradeTexts RarityMap() {
    return {MIRELO_TEXT(RarityMap0), MIRELO_TEXT(RarityMap1), MIRELO_TEXT(RarityMap2),
            MIRELO_TEXT(RarityMap3), MIRELO_TEXT(RarityMap4), MIRELO_TEXT(RarityMap5)};
}

GradeTexts ExtraInfoMap() {
    return {MIRELO_TEXT(ExtraInfoMap0), MIRELO_TEXT(ExtraInfoMap1), MIRELO_TEXT(ExtraInfoMap2),
            MIRELO_TEXT(ExtraInfoMap3), MIRELO_TEXT(ExtraInfoMap4), MIRELO_TEXT(ExtraInfoMap5)};
}

GradeTexts TangoWordList() {
    return {MIRELO_TEXT(TangoWordList0), MIRELO_TEXT(TangoWordList1), MIRELO_TEXT(TangoWordList2),
            MIRELO_TEXT(TangoWordList3), MIRELO_TEXT(TangoWordList4), MIRELO_TEXT(TangoWordList5)};
}

GradeTexts YojiWordList() {
    return {MIRELO_TEXT(YojiWordList0), MIRELO_TEXT(YojiWordList1), MIRELO_TEXT(YojiWordList2),
            MIRELO_TEXT(YojiWordList3), MIRELO_TEXT(YojiWordList4), MIRELO_TEXT(YojiWordList5)};
}

}  // namespace CardGameTables
