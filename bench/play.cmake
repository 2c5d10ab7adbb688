wordhook_bench(bench_play SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_play.cpp LIBS wh_play)
