// The card game's grade tables (content/cardgame/, written by tools/cardgame-tables), each text
// between a begin and an end symbol and followed by a NUL that is not part of it. The build passes
// the content folder to the assembler's include path and defines MIRELO_HAS_CardGameTables when
// the tables exist; without them every text is empty.

#define MIRELO_CARDGAME_TABLE(name, file) \
    .global mirelo_cardgame_##name##_begin; \
    .global mirelo_cardgame_##name##_end; \
    .balign 16; \
mirelo_cardgame_##name##_begin:; \
    .if MIRELO_HAS_CardGameTables; \
    .incbin file; \
    .endif; \
mirelo_cardgame_##name##_end:; \
    .byte 0

#ifndef MIRELO_HAS_CardGameTables
#define MIRELO_HAS_CardGameTables 0
#endif

    .section .rodata.mirelo_cardgame_tables, "a"
MIRELO_CARDGAME_TABLE(RarityMap0, "cardgame/RarityMap0.txt")
MIRELO_CARDGAME_TABLE(RarityMap1, "cardgame/RarityMap1.txt")
MIRELO_CARDGAME_TABLE(RarityMap2, "cardgame/RarityMap2.txt")
MIRELO_CARDGAME_TABLE(RarityMap3, "cardgame/RarityMap3.txt")
MIRELO_CARDGAME_TABLE(RarityMap4, "cardgame/RarityMap4.txt")
MIRELO_CARDGAME_TABLE(RarityMap5, "cardgame/RarityMap5.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap0, "cardgame/ExtraInfoMap0.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap1, "cardgame/ExtraInfoMap1.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap2, "cardgame/ExtraInfoMap2.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap3, "cardgame/ExtraInfoMap3.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap4, "cardgame/ExtraInfoMap4.txt")
MIRELO_CARDGAME_TABLE(ExtraInfoMap5, "cardgame/ExtraInfoMap5.txt")
MIRELO_CARDGAME_TABLE(TangoWordList0, "cardgame/TangoWordList0.txt")
MIRELO_CARDGAME_TABLE(TangoWordList1, "cardgame/TangoWordList1.txt")
MIRELO_CARDGAME_TABLE(TangoWordList2, "cardgame/TangoWordList2.txt")
MIRELO_CARDGAME_TABLE(TangoWordList3, "cardgame/TangoWordList3.txt")
MIRELO_CARDGAME_TABLE(TangoWordList4, "cardgame/TangoWordList4.txt")
MIRELO_CARDGAME_TABLE(TangoWordList5, "cardgame/TangoWordList5.txt")
MIRELO_CARDGAME_TABLE(YojiWordList0, "cardgame/YojiWordList0.txt")
MIRELO_CARDGAME_TABLE(YojiWordList1, "cardgame/YojiWordList1.txt")
MIRELO_CARDGAME_TABLE(YojiWordList2, "cardgame/YojiWordList2.txt")
MIRELO_CARDGAME_TABLE(YojiWordList3, "cardgame/YojiWordList3.txt")
MIRELO_CARDGAME_TABLE(YojiWordList4, "cardgame/YojiWordList4.txt")
MIRELO_CARDGAME_TABLE(YojiWordList5, "cardgame/YojiWordList5.txt")

    .section .note.GNU-stack, "", @progbits
