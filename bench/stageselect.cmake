# The stage-select scene: its set-up with 6 and 60 blocks, and a frame of its busiest moment;
# the shop's busiest frame.
wordhook_bench(bench_stageselect SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_stageselect.cpp
  LIBS wh_app wh_stageselect wh_skinselect wh_counters wh_progress wh_engine_driver wh_engine_prefs wh_engine_render)
target_compile_definitions(bench_stageselect PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
