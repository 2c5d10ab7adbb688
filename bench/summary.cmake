# The summary `make bench` prints at the end (scripts/bench), from the programs' JSON output.
add_executable(summarize_benchmarks ${CMAKE_CURRENT_LIST_DIR}/SummarizeBenchmarks.cpp)
target_link_libraries(summarize_benchmarks PRIVATE nlohmann_json::nlohmann_json)
