// The text table's data file (texts.tsv), embedded byte for byte and followed by nothing: its
// length is end minus begin. Read through TextsData.h.
    .section .rodata
    .global mirelo_texts_tsv_begin
    .global mirelo_texts_tsv_end
    .balign 16
mirelo_texts_tsv_begin:
    .incbin MIRELO_TEXTS_TSV
mirelo_texts_tsv_end:
    .byte 0

    .section .note.GNU-stack,"",@progbits
