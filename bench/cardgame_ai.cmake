# Card-game computer players: the frames of one shopping turn and the auto-arrange planner.
mirelo_bench(cardgame_ai_bench ${CMAKE_CURRENT_LIST_DIR}/ComputerPlayerBench.cpp mirelo_cardgame_rules)
