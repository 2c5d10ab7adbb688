# Libraries the game opens when it first needs them (engine/core/LazyLibrary.h), not at start:
# libcurl for a remote address, SDL2 for a window or an offscreen GL context. A headless run
# maps neither, nor what they pull in. Nothing links them; their sonames are read here from
# the libraries the build found, compiled in (WORDHOOK_CURL_SONAME, WORDHOOK_SDL_SONAME), and
# named in the package's Depends, which the install test checks (tests/install).
function(_wordhook_soname out target)
  get_target_property(file ${target} LOCATION)
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "objdump is needed to read the soname of ${file} (binutils)")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "cannot read the soname of ${file} (${target})")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

if(NOT EMSCRIPTEN)
  _wordhook_soname(WORDHOOK_CURL_SONAME CURL::libcurl)
  _wordhook_soname(WORDHOOK_SDL_SONAME SDL2::SDL2)
  message(STATUS "Opened when needed: ${WORDHOOK_CURL_SONAME}, ${WORDHOOK_SDL_SONAME}")
endif()
