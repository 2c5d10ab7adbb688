wordhook_bench(bench_services SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_services.cpp
  LIBS wh_engine_services wh_ads wh_analytics wh_progress)
target_compile_definitions(bench_services PRIVATE WORDHOOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
