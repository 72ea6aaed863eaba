# The match screen in a fight of two full boards: update + layout a frame, and the whole off-screen frame.
if(TARGET mirelo_tools_match_runner AND TARGET mirelo_screens_match)
    mirelo_bench(match_fx_bench ${CMAKE_CURRENT_LIST_DIR}/MatchFxBench.cpp mirelo_screens_match
        mirelo_tools_match_runner mirelo_cardgame_match)
endif()
