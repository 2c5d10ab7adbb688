# The fuzz build (-DWORDHOOK_FUZZ=ON, clang only): every library is built with libFuzzer's
# coverage and with AddressSanitizer and UndefinedBehaviorSanitizer, so a fuzzer sees into
# the code it drives and any undefined behaviour stops it like a crash.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "WORDHOOK_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
add_link_options(-fsanitize=address,undefined)
