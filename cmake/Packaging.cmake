# Installing and packaging the game.
#
# `cmake --install build --prefix DIR` lays the game out as
#   DIR/bin/wordhook
#   DIR/share/wordhook/content/     the shipped content
#   DIR/share/wordhook/art-cache/   its art, rasterised by the build
#   DIR/share/wordhook/installed    marks the folder as an installed copy: only then does
#                                   DIR/bin/wordhook read it (app/GameApp.h, ShippedFiles)
#   DIR/share/applications/wordhook.desktop
#   DIR/share/icons/hicolor/{48x48,64x64,128x128,256x256,scalable}/apps/wordhook.{png,svg}
# and `cpack -G DEB` packages the same tree under /usr. The font is the system's DejaVu Sans
# Bold at the path the build found it (WORDHOOK_FONT); the package depends on
# fonts-dejavu-core for it rather than carrying a copy.
include(GNUInstallDirs)
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the installed "
                        "game finds its files from its own place")
  endif()
endforeach()
target_compile_definitions(wh_app PRIVATE
  WORDHOOK_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
  WORDHOOK_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")
set(WH_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/wordhook)
set(WH_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The icon, at the usual sizes for menus that want pixels (and the SVG itself).
include(cmake/Icons.cmake)
set(WH_ICON_SIZES 48 64 128 256)
wordhook_icons(icons ${WH_PACKAGING_DIR}/icons ${WH_ICON_SIZES})

file(WRITE ${WH_PACKAGING_DIR}/installed "wordhook ${PROJECT_VERSION}\n")

install(TARGETS wordhook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${WORDHOOK_CONTENT_DIR}/ DESTINATION ${WH_INSTALL_SHARE}/content)
install(DIRECTORY ${WORDHOOK_ART_CACHE}/ DESTINATION ${WH_INSTALL_SHARE}/art-cache
  FILES_MATCHING PATTERN "*.png")
install(FILES ${WH_PACKAGING_DIR}/installed DESTINATION ${WH_INSTALL_SHARE})
install(FILES ${CMAKE_SOURCE_DIR}/app/wordhook.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WORDHOOK_ICON_SVG} RENAME wordhook.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${WH_ICON_SIZES})
  install(FILES ${WH_PACKAGING_DIR}/icons/${size}/wordhook.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package. Depends names the Debian 12 packages of every library the binary
# links (readelf -d, then dpkg -S) and of the two it opens when a run first needs them
# (libcurl, SDL2: cmake/LazyLibraries.cmake) — tests/install checks that none is missing —,
# the GL libraries SDL and libepoxy open at run time, the font, and rsvg-convert, which rasterises
# the art of a --content folder at start-up, with librsvg's SVG image loader
# (librsvg2-common, which librsvg2-bin only recommends): without it the pictures that the
# generated thumbnails embed come out blank.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordhook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wordhook developers <wordhook@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual physics word puzzle")
set(CPACK_PACKAGE_DESCRIPTION
  "Drag the letters of each stage's theme word into the field and hang every one of them on the stage's hook structure, directly or through other letters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(WH_DEBIAN_DEPENDS
  "libc6 (>= 2.34)" "libstdc++6 (>= 11)" "libgcc-s1 (>= 3.0)"
  libsdl2-2.0-0 libepoxy0 libfreetype6 libsqlite3-0 libcurl4 libfmt9 libbox2d2
  libgl1 libegl1 fonts-dejavu-core librsvg2-bin librsvg2-common)
list(JOIN WH_DEBIAN_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
include(CPack)

if(WORDHOOK_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
endif()
