# How the tests run in an AddressSanitizer build (-DWORDHOOK_ASAN=ON): undefined behaviour
# stops a test, and leaks are checked against cmake/lsan-suppressions.txt.
#
# Mesa's software GL driver (swrast_dri.so) is unloaded when the last GL context goes, and
# the few blocks it still holds then look leaked, from a library LeakSanitizer can no
# longer name. Preloading it keeps it loaded for the whole process: what it holds stays
# reachable, and whatever it does leak is reported from a library the suppressions can name.
find_file(WORDHOOK_GL_DRIVER swrast_dri.so
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib64/dri /usr/lib/dri NO_DEFAULT_PATH)
set(WORDHOOK_TEST_ENV env
  "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
if(WORDHOOK_GL_DRIVER)
  list(APPEND WORDHOOK_TEST_ENV "LD_PRELOAD=${WORDHOOK_GL_DRIVER}")
endif()
