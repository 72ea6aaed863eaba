# One frame (update, layout, draw) of a screen with 1,000 labels and images.
mirelo_bench(engine_frame_bench ${CMAKE_CURRENT_LIST_DIR}/EngineFrameBench.cpp mirelo_engine)
