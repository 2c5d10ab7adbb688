# Start-up to the first frame of the real game binary (it spawns `wordhook`), measured against
# the least SDL2 + OpenGL program that shows one frame (gl_first_frame, spawned in the same run).
add_executable(gl_first_frame ${CMAKE_CURRENT_LIST_DIR}/reference/GlFirstFrame.cpp)
target_link_libraries(gl_first_frame PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
wordhook_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp LIBS)
target_compile_definitions(bench_startup PRIVATE
  WORDHOOK_GAME_BINARY="$<TARGET_FILE:wordhook>" WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}"
  WORDHOOK_REFERENCE_BINARY="$<TARGET_FILE:gl_first_frame>")
add_dependencies(bench_startup wordhook art gl_first_frame)
