# wordhook_test(NAME SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [FILTER gtest-filter])
# One GoogleTest program; every test in it runs in its own process with its own
# XDG_DATA_HOME (scripts/test-env), so stores and statics never leak between tests.
function(wordhook_test name)
  cmake_parse_arguments(T "" "TIMEOUT;FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(launcher ${WORDHOOK_TEST_ENV} ${CMAKE_SOURCE_DIR}/scripts/test-env)
  if(EMSCRIPTEN)
    # emcc 3.1.6's JS would fetch() the wasm under node 18+; it is linked to load it at once.
    list(APPEND launcher node --no-experimental-fetch)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  target_compile_definitions(${name} PRIVATE
    WORDHOOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    WORDHOOK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER ${T_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES ${props})
endfunction()

# wordhook_bench(NAME SOURCES ... LIBS ...)
# Every benchmark program counts its heap allocations (bench/support/AllocCounter.h).
function(wordhook_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark wh_alloc_counter)
endfunction()
