# A frame of the play scene with a settled pile, against a plain Box2D world of its bodies.
wordhook_bench(bench_playframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_playframe.cpp
  LIBS wh_app wh_play wh_engine_physics wh_engine_driver wh_engine_render box2d::box2d)
target_compile_definitions(bench_playframe PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
