# The database under 1 and 50 closed-loop users against a key-value server that syncs before every reply
# (redis-server, when installed); its own main prints ours/peer after the run.
if(TARGET mirelo_server_lib)
    add_executable(database_load_bench ${CMAKE_CURRENT_LIST_DIR}/DatabaseLoadBench.cpp)
    target_link_libraries(database_load_bench PRIVATE mirelo_options benchmark::benchmark mirelo_server_lib)
    target_compile_definitions(database_load_bench PRIVATE MIRELO_SERVER_BINARY="$<TARGET_FILE:mirelo-server>")
    add_dependencies(database_load_bench mirelo-server)
endif()
