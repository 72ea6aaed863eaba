# The whole loading pass of the built-in content on the shipped tables.
mirelo_bench(load_database_bench ${CMAKE_CURRENT_LIST_DIR}/LoadDataBaseBench.cpp mirelo_content)
