# Start-up to the first frame of the real game binary (it spawns `wordhook`).
wordhook_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp LIBS)
target_compile_definitions(bench_startup PRIVATE
  WORDHOOK_GAME_BINARY="$<TARGET_FILE:wordhook>" WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
add_dependencies(bench_startup wordhook art)
