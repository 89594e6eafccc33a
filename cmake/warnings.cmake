# Developer and CI builds turn warnings into errors (scripts/test.sh sets TKV_WERROR=ON); a plain
# build leaves them warnings, so a packager's newer or older compiler cannot break it.
option(TKV_WERROR "Treat compiler warnings as errors" OFF)

# tkv_warnings(target): our warning set, per target.
function(tkv_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wdouble-promotion -Wformat=2)
  # GCC 12 at -O3 reports overlapping memcpy inside libstdc++'s own string concatenation
  # (GCC bug 105651) and "maybe uninitialized" string members of aggregates it has just
  # initialised (GCC bug 107138): false positives on correct code, and only in optimised builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
  endif()
  if(TKV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tkv_test(name sources... LIBS libs...): a GoogleTest executable registered with CTest.
function(tkv_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  tkv_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_QT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
    file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
endfunction()
