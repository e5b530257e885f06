# A model imported by quorvale-import and played: its first view shows it.
if(TARGET quorvale-import)
  add_test(NAME e2e.import.none
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/import_test.py
            --program $<TARGET_FILE:quorvale>
            --importer $<TARGET_FILE:quorvale-import>
            --data ${PROJECT_SOURCE_DIR}/data
            --wm none
            --artifacts ${e2e_artifacts}
            --build ${PROJECT_BINARY_DIR}
            --cmake ${CMAKE_COMMAND})
  set_tests_properties(e2e.import.none PROPERTIES LABELS e2e TIMEOUT 240)
endif()
