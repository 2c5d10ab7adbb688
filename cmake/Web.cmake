# The browser build (emcmake cmake, Debian's emscripten): libraries from the prefix that
# scripts/web-deps builds, the renderer on WebGL2 through the GLES 3.0 headers, the content,
# baked art and font packaged into wordhook.data. `make web` runs it into build-web/.
#
#   WORDHOOK_WEB_PREFIX     the prefix of scripts/web-deps (required)
#   WORDHOOK_WEB_ART_CACHE  the desktop build's rasterised art (build/art-cache); the browser
#                           cannot run rsvg-convert, so the art is baked on the desktop

option(WORDHOOK_WEB_PAGE "Package the game for the page (off: the unit tests, run under node on
  the real file system)" ON)
if(WORDHOOK_WEB_PAGE)
  set(WORDHOOK_TESTS OFF CACHE BOOL "" FORCE)
endif()
set(WORDHOOK_BENCH OFF CACHE BOOL "" FORCE)

if(NOT WORDHOOK_WEB_PREFIX OR NOT EXISTS ${WORDHOOK_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "WORDHOOK_WEB_PREFIX must name a prefix made by scripts/web-deps")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${WORDHOOK_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${WORDHOOK_WEB_PREFIX})

# SDL2's own headers must come before emscripten's SDL 1 ones.
include_directories(BEFORE SYSTEM ${WORDHOOK_WEB_PREFIX}/include)

# C++ exceptions at compile and link (the store and the content reader throw and catch);
# one thread, as the page has.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where the packaged files sit in the page's file system; the tests under node read the
# real ones where they are.
if(WORDHOOK_WEB_PAGE)
  set(WORDHOOK_WEB_ROOT /wordhook)
  set(WORDHOOK_RUNTIME_CONTENT_DIR ${WORDHOOK_WEB_ROOT}/content)
  set(WORDHOOK_RUNTIME_ART_CACHE ${WORDHOOK_WEB_ROOT}/art-cache)
else()
  add_link_options(-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0
    -sDISABLE_EXCEPTION_CATCHING=0 -sEXIT_RUNTIME=1 -sTOTAL_STACK=8MB
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/node/env.js")
endif()

# The static SDL2 of the prefix under the name the desktop build links.
macro(wordhook_web_sdl_alias)
  if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
    add_library(SDL2::SDL2 INTERFACE IMPORTED)
    set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  endif()
endmacro()

# wordhook_web_package(TARGET): links the game for the page: wordhook.js + wordhook.wasm +
# wordhook.data (content, art, font) and the page itself, all in the build folder's root.
function(wordhook_web_package target)
  if(NOT WORDHOOK_WEB_ART_CACHE OR NOT EXISTS ${WORDHOOK_WEB_ART_CACHE})
    message(FATAL_ERROR "WORDHOOK_WEB_ART_CACHE must name the desktop build's art-cache")
  endif()
  set(web ${CMAKE_SOURCE_DIR}/app/web)
  # The font cut down to the characters the game shows (content/font_characters.txt, which
  # the content check holds every theme to), without hinting, which the game never uses, and
  # with the one kerning table FreeType reads.
  find_program(WORDHOOK_PYFTSUBSET pyftsubset REQUIRED)  # Debian's fonttools (scripts/web-deps)
  set(font ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
  set(characters ${CMAKE_SOURCE_DIR}/content/font_characters.txt)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${WORDHOOK_PYFTSUBSET} ${WORDHOOK_FONT_SOURCE} --text-file=${characters}
      --no-hinting --layout-features= --name-IDs=0,1,2,4,6 --legacy-kern
      --drop-tables+=GPOS,GSUB,GDEF,FFTM --output-file=${font}
    DEPENDS ${WORDHOOK_FONT_SOURCE} ${characters}
    COMMENT "Cutting the font down to content/font_characters.txt" VERBATIM)
  # The art recompressed losslessly for the download (optipng, from scripts/web-deps).
  find_program(WORDHOOK_OPTIPNG optipng REQUIRED)
  set(art ${CMAKE_BINARY_DIR}/art)
  add_custom_command(OUTPUT ${art}/.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/RecompressArt.sh ${WORDHOOK_WEB_ART_CACHE} ${art}
    DEPENDS ${WORDHOOK_WEB_ART_CACHE}/.stamp ${CMAKE_SOURCE_DIR}/cmake/RecompressArt.sh
    COMMENT "Recompressing the art" VERBATIM)
  add_custom_target(${target}_files DEPENDS ${font} ${art}/.stamp)
  add_dependencies(${target} ${target}_files)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME wordhook SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=8MB
    -sDISABLE_EXCEPTION_CATCHING=0
    -sEXPORTED_FUNCTIONS=_main,_wordhook_state,_wordhook_world_to_screen,_wordhook_focused,_wordhook_page_visible
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/storage.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@${WORDHOOK_RUNTIME_CONTENT_DIR}"
    "SHELL:--preload-file ${art}@${WORDHOOK_RUNTIME_ART_CACHE}"
    "SHELL:--preload-file ${font}@${WORDHOOK_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/engine/platform/web/storage.js)
  # A change of the packaged files links again (the page reads them from wordhook.data).
  file(GLOB_RECURSE packaged CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packaged} ${font}
    ${art}/.stamp)  # after each bake of the desktop build
  # The page is ours, not emcc's (its HTML minifier fails at -O2); copied at every configure,
  # which a change of it brings.
  configure_file(${web}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
  # Each file the page fetches also as .br and .gz beside it, for a server to send as it is.
  find_program(WORDHOOK_NODE node REQUIRED)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${WORDHOOK_NODE} ${CMAKE_SOURCE_DIR}/cmake/Precompress.mjs
      index.html wordhook.js wordhook.wasm wordhook.data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
endfunction()
