wordhook_bench(bench_services SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_services.cpp
  LIBS engine_services game_ads game_analytics)
