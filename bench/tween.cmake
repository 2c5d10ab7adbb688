wordhook_bench(bench_tween SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_tween.cpp LIBS wh_engine_tween)
