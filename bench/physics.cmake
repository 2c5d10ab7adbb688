wordhook_bench(bench_physics
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp
  LIBS wh_engine_physics wh_engine_geometry wh_engine_core box2d::box2d)
