# The match over the rooms service: the master's end-of-round call to a client's hit-point update.
if(TARGET mirelo_server_lib AND TARGET mirelo_cardgame_online)
    mirelo_bench(mirelo_online_bench ${CMAKE_CURRENT_LIST_DIR}/OnlineEndRoundBench.cpp mirelo_cardgame_online
        mirelo_services_rooms mirelo_server_lib)
endif()
