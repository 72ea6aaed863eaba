# The headless offline match: a whole 50-round match on the shipped content.
if(TARGET mirelo_tools_match_runner)
    mirelo_bench(match_bench ${CMAKE_CURRENT_LIST_DIR}/MatchBench.cpp mirelo_tools_match_runner mirelo_cardgame_match)
endif()
