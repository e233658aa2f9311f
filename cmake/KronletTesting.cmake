# kronlet_add_test(NAME <name> SOURCES <files...> LIBS <libs...> LABELS <labels...>)
# One GoogleTest executable; each of its cases becomes a CTest test carrying the labels,
# so the sanitizer runs can pick layers by label (unit, engine, widget, system).
find_package(GTest REQUIRED)
include(GoogleTest)

function(kronlet_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kronlet_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # List-valued properties (several labels, several variables) do not survive the PROPERTIES
  # option of test discovery, which splits them into separate arguments. Set them from a file that
  # CTest reads after the discovered tests, through the list of names discovery leaves behind.
  set(properties_file "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake")
  file(WRITE "${properties_file}"
    "if(${T_NAME}_TESTS)\n"
    "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
    "endif()\n")
  if(T_ENVIRONMENT)
    file(APPEND "${properties_file}"
      "if(${T_NAME}_TESTS)\n"
      "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT \"${T_ENVIRONMENT}\")\n"
      "endif()\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties_file}")
endfunction()
