# Writes the service worker of a browser build (run as a script, after each link of the page):
#
#   cmake -DDIR=build-web -DFILES=index.html,wordhook.js,... -DTEMPLATE=app/web/sw.js
#         -P cmake/WebOffline.cmake
#
# DIR/sw.js is TEMPLATE with the version's files (each name, relative to DIR, with its
# SHA-256) and the version (a hash of those), so a change of any file is a new version.
foreach(var DIR FILES TEMPLATE)
  if(NOT ${var})
    message(FATAL_ERROR "WebOffline.cmake needs -D${var}=")
  endif()
endforeach()
string(REPLACE "," ";" names "${FILES}")
set(entries)
set(all)
foreach(name ${names})
  if(NOT EXISTS ${DIR}/${name})
    message(FATAL_ERROR "${DIR}/${name}: no such file for the offline copy")
  endif()
  file(SHA256 ${DIR}/${name} sum)
  list(APPEND entries "\"${name}\": \"${sum}\"")
  string(APPEND all "${name} ${sum}\n")
endforeach()
# One line: the page tests read it back.
list(JOIN entries ", " joined)
set(WORDHOOK_WEB_FILES "{ ${joined} }")
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 WORDHOOK_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
