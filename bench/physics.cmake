wordhook_bench(bench_physics
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp
  LIBS engine_physics engine_geometry engine_core box2d::box2d)
