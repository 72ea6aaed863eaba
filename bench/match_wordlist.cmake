# The match's word list: a search of about 23,000 words and a frame that adds a row.
if(TARGET mirelo_screens_match)
    mirelo_bench(match_wordlist_bench ${CMAKE_CURRENT_LIST_DIR}/MatchWordListBench.cpp mirelo_screens_match)
endif()
