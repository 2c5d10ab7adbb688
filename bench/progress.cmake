wordhook_bench(bench_progress SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_progress.cpp LIBS wh_progress)
target_compile_definitions(bench_progress PRIVATE WORDHOOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
