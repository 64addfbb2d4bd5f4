# Every source folder is one static library whose files are picked up by glob, so adding
# a file never needs an edit here.
set(ZENTALO_COMMON_PCH <QString> <QStringList> <QVector> <QHash> <QMap> <QVariant> <QObject> <QDateTime>
    <QDebug> <memory> <vector> <functional> <optional>)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(zentalo_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zentalo_record_layer(${name} ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.h ${folder}/*.c)
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  if(NOT sources)
    # A folder whose first file has not arrived yet still links as a target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ZENTALO_COMMON_PCH})
endfunction()

# One test executable per source folder: tests/<folder>/*.cpp, discovered by CTest one test at a time.
function(zentalo_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zentalo_test_support ${ARG_DEPS})
  # The test code itself is built without optimisation: that halves the time the tests take to build,
  # most of a fresh build, while the program's libraries they test keep the optimisation they ship with.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE ${ZENTALO_COMMON_PCH} <gtest/gtest.h> <TestPrinters.h>
                            <QtTestChecksOff.h>)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    # The include check (scripts/check-includes) builds without the precompiled header: every test
    # still gets the Qt Test guard and the value printers first, as it does through that header.
    target_compile_options(${name} PRIVATE "SHELL:-include QtTestChecksOff.h" "SHELL:-include TestPrinters.h")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZENTALO_TEST_PROGRAMS ${name})
  # Table cases are named by their name functions, never by the bytes of their parameters.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300)
endfunction()
