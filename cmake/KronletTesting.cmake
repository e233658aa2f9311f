# kronlet_add_test(NAME <name> SOURCES <files...> LIBS <libs...> LABELS <labels...>)
# One GoogleTest executable; each of its cases becomes a CTest test carrying the labels,
# so the sanitizer runs can pick layers by label (unit, engine, widget, system).
find_package(GTest REQUIRED)
include(GoogleTest)

function(kronlet_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENVIRONMENT}" TIMEOUT 300)
endfunction()
