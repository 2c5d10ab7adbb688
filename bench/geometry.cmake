wordhook_bench(bench_geometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_geometry.cpp
  LIBS wh_engine_geometry wh_engine_core)
