// The built-in table texts, each between a begin and an end symbol and followed by a NUL that is
// not part of the text. The build passes the content folder to the assembler's include path
// (-Wa,-I) and defines MIRELO_HAS_<Table> for every table file that exists; a table without its
// file is the empty text.

#define MIRELO_TABLE(name, file, present) \
    .global mirelo_table_##name##_begin; \
    .global mirelo_table_##name##_end; \
    .balign 16; \
mirelo_table_##name##_begin:; \
    .if present; \
    .incbin file; \
    .endif; \
mirelo_table_##name##_end:; \
    .byte 0

#ifndef MIRELO_HAS_KanjiData
#define MIRELO_HAS_KanjiData 0
#endif
#ifndef MIRELO_HAS_KanjiExtraData
#define MIRELO_HAS_KanjiExtraData 0
#endif
#ifndef MIRELO_HAS_RadicalData
#define MIRELO_HAS_RadicalData 0
#endif
#ifndef MIRELO_HAS_KanjiComponentData
#define MIRELO_HAS_KanjiComponentData 0
#endif
#ifndef MIRELO_HAS_YojiJukuGoData
#define MIRELO_HAS_YojiJukuGoData 0
#endif
#ifndef MIRELO_HAS_SoumatomeData
#define MIRELO_HAS_SoumatomeData 0
#endif
#ifndef MIRELO_HAS_KanjiMasterData
#define MIRELO_HAS_KanjiMasterData 0
#endif
#ifndef MIRELO_HAS_VideoData
#define MIRELO_HAS_VideoData 0
#endif

    .section .rodata.mirelo_tables, "a"
MIRELO_TABLE(KanjiData, "tables/KanjiData.txt", MIRELO_HAS_KanjiData)
MIRELO_TABLE(KanjiExtraData, "tables/KanjiExtraData.txt", MIRELO_HAS_KanjiExtraData)
MIRELO_TABLE(RadicalData, "tables/RadicalData.txt", MIRELO_HAS_RadicalData)
MIRELO_TABLE(KanjiComponentData, "tables/KanjiComponentData.txt", MIRELO_HAS_KanjiComponentData)
MIRELO_TABLE(YojiJukuGoData, "tables/YojiJukuGoData.txt", MIRELO_HAS_YojiJukuGoData)
MIRELO_TABLE(SoumatomeData, "tables/SoumatomeData.txt", MIRELO_HAS_SoumatomeData)
MIRELO_TABLE(KanjiMasterData, "tables/KanjiMasterData.txt", MIRELO_HAS_KanjiMasterData)
MIRELO_TABLE(VideoData, "tables/VideoData.txt", MIRELO_HAS_VideoData)

    .section .note.GNU-stack, "", @progbits
