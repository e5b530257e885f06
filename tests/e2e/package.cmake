# The Debian package: built once per test run by scripts/package (the
# fixture), then checked by lintian (the source package too, the only place
# lintian reads the copyright file's format) and by the menu-entry and
# AppStream validators, played from a tree unpacked with dpkg-deb -x, and
# installed and removed with apt-get (as root only; otherwise it reports a
# skip).
find_program(DPKG_BUILDPACKAGE_EXECUTABLE dpkg-buildpackage)
find_program(DPKG_ARCHITECTURE_EXECUTABLE dpkg-architecture)
find_program(LINTIAN_EXECUTABLE lintian)
if(NOT DPKG_BUILDPACKAGE_EXECUTABLE OR NOT DPKG_ARCHITECTURE_EXECUTABLE OR NOT LINTIAN_EXECUTABLE)
  quorvale_tests_left_out("The package tests need dpkg-dev and lintian")
  return()
endif()
execute_process(COMMAND ${DPKG_ARCHITECTURE_EXECUTABLE} -q DEB_HOST_ARCH
                OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb_dir ${CMAKE_CURRENT_BINARY_DIR}/package)
set(deb ${deb_dir}/quorvale_${PROJECT_VERSION}_${deb_arch}.deb)

# A package build compiles the program once more (about half a minute on
# two cores); four jobs leave room for the tests that run beside it.
add_test(NAME package.build
  COMMAND ${CMAKE_COMMAND} -E env QUORVALE_PACKAGE_JOBS=4
          ${PROJECT_SOURCE_DIR}/scripts/package ${deb_dir})
set_tests_properties(package.build PROPERTIES
  FIXTURES_SETUP quorvale_deb LABELS "e2e;package" TIMEOUT 900)

add_test(NAME package.lintian
  COMMAND ${LINTIAN_EXECUTABLE} --fail-on error,warning --info ${deb})
set_tests_properties(package.lintian PROPERTIES
  FIXTURES_REQUIRED quorvale_deb LABELS "e2e;package" TIMEOUT 300)
add_test(NAME package.lintian_source
  COMMAND ${LINTIAN_EXECUTABLE} --fail-on error,warning --info
          ${deb_dir}/quorvale_${PROJECT_VERSION}.dsc)
set_tests_properties(package.lintian_source PROPERTIES
  FIXTURES_REQUIRED quorvale_deb LABELS "e2e;package" TIMEOUT 300)

foreach(part files play apt)
  add_test(NAME e2e.package_${part}.none
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/package_${part}_test.py
            --deb ${deb} --version ${PROJECT_VERSION} --artifacts ${e2e_artifacts})
  set_tests_properties(e2e.package_${part}.none PROPERTIES
    FIXTURES_REQUIRED quorvale_deb LABELS "e2e;package" TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()
# Installing waits for the machine's package lock, which another apt-get
# may hold for a while.
set_tests_properties(e2e.package_apt.none PROPERTIES TIMEOUT 600)
