wordhook_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp
  LIBS wh_engine_render wh_engine_ui wh_engine_platform)
target_compile_definitions(bench_render PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
