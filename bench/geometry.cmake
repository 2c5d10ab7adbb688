wordhook_bench(bench_geometry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_geometry.cpp
  LIBS engine_geometry engine_core)
