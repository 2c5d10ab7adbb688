# Every project library linked on its own.
#
# The libraries are static, so one that uses another without linking it still builds and
# only works because an executable happens to link both. wordhook_link_check() gives each
# static library wh_X a shared twin, wh_X_linked, made of wh_X's own object files and linked
# with --no-undefined against the twins of exactly the libraries wh_X declares; the PUBLIC
# ones pass on to its users, as CMake passes them on. A symbol found only in a library
# wh_X does not declare fails that link ("undefined reference", or "DSO missing from
# command line" when only an undeclared library of a library has it). The twins link with
# --as-needed, and LinkCheckUse.cmake then fails the build when wh_X declares a project
# library it uses nothing of, or uses one it reaches only through another's PUBLIC links.
#
# The twins are never installed or loaded; each costs one shared link. Their objects are
# wh_X's own, compiled once as position-independent code. Off in sanitizer builds (the
# runtime is linked into executables only) and off any ELF linker.
option(WORDHOOK_LINK_CHECK "Link each library on its own, so a missing link fails the build" ON)
if(WORDHOOK_LINK_CHECK AND (WORDHOOK_ASAN OR WORDHOOK_FUZZ OR EMSCRIPTEN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux"))
  message(STATUS "Link check off: it needs a plain build with an ELF linker")
  set(WORDHOOK_LINK_CHECK OFF)
endif()

if(WORDHOOK_LINK_CHECK AND NOT CMAKE_OBJDUMP)
  message(STATUS "Link check without its use check: no objdump found")
endif()
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-semantic-interposition WORDHOOK_NO_INTERPOSITION)

# The STATIC libraries named wh_* defined in `dir` and below it.
function(_wordhook_project_libraries out dir)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND t MATCHES "^wh_")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _wordhook_project_libraries(more ${sub})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# `lib`'s declared links split into PUBLIC, PRIVATE and INTERFACE ones (the last are for its
# headers' users only), each project library replaced by its twin; `declared` lists the
# project libraries it links itself as "name=twin file name".
function(_wordhook_declared_links lib libs public_out private_out interface_out declared_out)
  get_target_property(all ${lib} LINK_LIBRARIES)
  get_target_property(iface ${lib} INTERFACE_LINK_LIBRARIES)
  if(NOT all)  # no links: the property reads all-NOTFOUND
    set(all)
  endif()
  if(NOT iface)
    set(iface)
  endif()
  set(public)
  set(private)
  set(declared)
  foreach(dep IN LISTS all)
    if(dep MATCHES "^::@")  # CMake's marker of a link added from another directory
      continue()
    endif()
    set(twin ${dep})
    if(dep IN_LIST libs)
      set(twin ${dep}_linked)
      list(APPEND declared "${dep}=$<TARGET_FILE_NAME:${dep}_linked>")
    endif()
    if(dep IN_LIST iface)
      list(APPEND public ${twin})
    else()
      list(APPEND private ${twin})  # a static library's private link reads $<LINK_ONLY:dep>
    endif()
  endforeach()
  set(interface)
  foreach(dep IN LISTS iface)
    if(dep IN_LIST all OR dep MATCHES "^(::@|\\$<LINK_ONLY:)")
      continue()
    elseif(dep IN_LIST libs)
      list(APPEND interface ${dep}_linked)
    else()
      list(APPEND interface ${dep})
    endif()
  endforeach()
  set(${public_out} ${public} PARENT_SCOPE)
  set(${interface_out} ${interface} PARENT_SCOPE)
  set(${private_out} ${private} PARENT_SCOPE)
  set(${declared_out} ${declared} PARENT_SCOPE)
endfunction()

function(_wordhook_link_twin lib libs)
  _wordhook_declared_links(${lib} "${libs}" public private interface declared)
  set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(WORDHOOK_NO_INTERPOSITION)  # PIC without giving up inlining within a file
    target_compile_options(${lib} PRIVATE -fno-semantic-interposition)
  endif()
  add_library(${lib}_linked SHARED $<TARGET_OBJECTS:${lib}>)
  target_link_libraries(${lib}_linked PUBLIC ${public} PRIVATE ${private} INTERFACE ${interface})
  target_link_options(${lib}_linked PRIVATE LINKER:--no-undefined LINKER:--as-needed)
  set_target_properties(${lib}_linked PROPERTIES
    LINKER_LANGUAGE CXX LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-check)
  if(CMAKE_OBJDUMP)
    string(REPLACE ";" "," declared "${declared}")
    add_custom_command(TARGET ${lib}_linked POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${lib}_linked> -DNAME=${lib}
              -DDECLARED=${declared} -DOBJDUMP=${CMAKE_OBJDUMP}
              -P ${CMAKE_SOURCE_DIR}/cmake/LinkCheckUse.cmake
      VERBATIM)
  endif()
endfunction()

# Call once, after every library is defined.
function(wordhook_link_check)
  if(NOT WORDHOOK_LINK_CHECK)
    return()
  endif()
  _wordhook_project_libraries(libs ${CMAKE_SOURCE_DIR})
  foreach(lib ${libs})
    _wordhook_link_twin(${lib} "${libs}")
  endforeach()
endfunction()
