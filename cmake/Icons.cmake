# The game's icon is its logo: the desktop's menus (Packaging.cmake) and the browser's home
# screen (Web.cmake) take the same SVG, rasterised at the sizes each wants.
find_program(WORDHOOK_RSVG_CONVERT rsvg-convert REQUIRED)
set(WORDHOOK_ICON_SVG ${WORDHOOK_CONTENT_DIR}/art/logo.svg)

# wordhook_icons(TARGET DIR SIZE...): TARGET (built by default) writes DIR/SIZE/wordhook.png,
# SIZE pixels square, for each SIZE.
function(wordhook_icons target dir)
  set(pngs)
  foreach(size ${ARGN})
    set(png ${dir}/${size}/wordhook.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}
      COMMAND ${WORDHOOK_RSVG_CONVERT} --width ${size} --height ${size} --format png
              --output ${png} ${WORDHOOK_ICON_SVG}
      DEPENDS ${WORDHOOK_ICON_SVG}
      COMMENT "Rasterising the ${size}px icon")
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${pngs})
endfunction()
