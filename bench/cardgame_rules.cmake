# Card-game rules: team strings of a full seat, pool builders and team evaluation.
mirelo_bench(cardgame_rules_bench ${CMAKE_CURRENT_LIST_DIR}/CardGameRulesBench.cpp mirelo_cardgame_rules)
