# Real models from a Debian package, their own looks in the first view.
# The package is fetched once into the test cache (QUORVALE_TEST_CACHE, or
# test-cache in the build folder) and kept there between runs.
if(TARGET quorvale-import)
  set(QUORVALE_TEST_CACHE "${PROJECT_BINARY_DIR}/test-cache" CACHE PATH
      "Where tests keep what they fetch from the Debian archive")
  add_test(NAME e2e.real_models.none
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/real_models_test.py
            --program $<TARGET_FILE:quorvale>
            --importer $<TARGET_FILE:quorvale-import>
            --cache ${QUORVALE_TEST_CACHE}/debs
            --data ${PROJECT_SOURCE_DIR}/data
            --wm none
            --artifacts ${e2e_artifacts})
  set_tests_properties(e2e.real_models.none PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
