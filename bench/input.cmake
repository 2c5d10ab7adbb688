wordhook_bench(bench_input SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_input.cpp
  LIBS wh_engine_input wh_engine_sdl)
