#pragma once
// The text table's data file as built into the program (format: the comment at the top of
// src/localization/texts.tsv).

#include <string_view>

namespace textsdata_detail {
extern "C" const char mirelo_texts_tsv_begin[];
extern "C" const char mirelo_texts_tsv_end[];
}  // namespace textsdata_detail

inline std::string_view EmbeddedTextsTsv() {
    return std::string_view(textsdata_detail::mirelo_texts_tsv_begin,
                            static_cast<std::size_t>(textsdata_detail::mirelo_texts_tsv_end -
                                                     textsdata_detail::mirelo_texts_tsv_begin));
}
