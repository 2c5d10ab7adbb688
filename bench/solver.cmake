# The solver's tries per second on one processor, in the real headless game.
wordhook_bench(bench_solver SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_solver.cpp LIBS wh_app)
target_compile_definitions(bench_solver PRIVATE WORDHOOK_CONTENT="${WORDHOOK_CONTENT_DIR}")
