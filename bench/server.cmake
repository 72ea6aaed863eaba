if(TARGET mirelo_server_lib)
    mirelo_bench(mirelo_server_bench ${CMAKE_CURRENT_LIST_DIR}/ServerBench.cpp mirelo_server_lib)
endif()
