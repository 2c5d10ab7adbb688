wordhook_bench(bench_frames SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_frames.cpp
  LIBS wh_app wh_play wh_engine_physics wh_engine_geometry wh_engine_render wh_engine_ui)
target_compile_definitions(bench_frames PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
