# The dictionary's ranked search over the shipped vocabulary.
mirelo_bench(dictionary_search_bench ${CMAKE_CURRENT_LIST_DIR}/DictionarySearchBench.cpp mirelo_screens_dictionary)
