# Card-game fights: the pre-calculation of full boards and the headless playback of their commands.
mirelo_bench(cardgame_fight_bench ${CMAKE_CURRENT_LIST_DIR}/CardGameFightBench.cpp mirelo_cardgame_rules)
