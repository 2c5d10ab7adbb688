# The sound: a frame that starts sounds, the cost of mixing, and rendering the shipped sounds.
wordhook_bench(bench_audio SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp LIBS wh_engine_audio)
target_compile_definitions(bench_audio PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
