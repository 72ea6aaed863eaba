# The load program of the rooms benchmark; bench/rooms/run.sh builds and runs it.
if(TARGET mirelo_server_lib)
    add_executable(mirelo_rooms_load ${CMAKE_CURRENT_LIST_DIR}/RoomsLoad.cpp)
    target_link_libraries(mirelo_rooms_load PRIVATE mirelo_options mirelo_server_lib)
endif()
