# The version is set once, in the top CMakeLists.txt's project(); the files
# that must repeat it are compared with it here, so a release cannot ship
# with a changelog or a software-centre entry that tells another version.
#   cmake -DVERSION=1.0.0 -DSOURCE=<source folder> -P check_version.cmake
if(NOT VERSION OR NOT SOURCE)
  message(FATAL_ERROR "usage: cmake -DVERSION=X.Y.Z -DSOURCE=DIR -P check_version.cmake")
endif()

set(problems "")

# debian/changelog: the newest entry is the first line, "quorvale (VERSION) ...".
file(STRINGS ${SOURCE}/debian/changelog first LIMIT_COUNT 1)
if(NOT first MATCHES "^quorvale \\(([^)]+)\\) ")
  string(APPEND problems "debian/changelog: the first line is no entry: \"${first}\"\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND problems "debian/changelog: the newest entry is ${CMAKE_MATCH_1}, not ${VERSION}\n")
endif()

# The AppStream metadata: its newest release is listed first.
file(GLOB metainfo ${SOURCE}/packaging/*.metainfo.xml)
if(NOT metainfo)
  string(APPEND problems "packaging: no *.metainfo.xml\n")
endif()
foreach(file IN LISTS metainfo)
  file(READ ${file} xml)
  if(NOT xml MATCHES "<release [^>]*version=\"([^\"]+)\"")
    string(APPEND problems "${file}: no release\n")
  elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    string(APPEND problems "${file}: the newest release is ${CMAKE_MATCH_1}, not ${VERSION}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The project's version is ${VERSION}, but\n${problems}")
endif()
message(STATUS "debian/changelog and the metadata agree on version ${VERSION}")
