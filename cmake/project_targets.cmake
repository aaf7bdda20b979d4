# Helpers shared by every folder: warnings for our own code, module libraries and tests.

# Warnings are errors only for developers and CI (scripts/test.sh turns this on): a packager's or a
# player's build with another compiler must not stop on a warning that compiler invents.
option(KB_WERROR "Treat compiler warnings as errors" OFF)

# KB_SANITIZE=address,undefined builds everything with those sanitizers; any report aborts the
# program, so a test that touches freed memory fails instead of passing by luck.
set(KB_SANITIZE "" CACHE STRING "Comma-separated sanitizers to build with (e.g. address,undefined)")
if(KB_SANITIZE)
  set(kb_san_flags -fsanitize=${KB_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(KB_SANITIZE MATCHES "undefined")
    list(APPEND kb_san_flags -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${kb_san_flags})
  add_link_options(${kb_san_flags})
endif()

function(kb_warnings target)
  # Designated initializers leave the rest at their defaults on purpose.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(KB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O3 reports std::string copies inside its own library as overlapping (-Wrestrict),
    # a false alarm in code we do not own: it stays a warning so that Release builds with -Werror.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# kb_module(NAME SOURCES ... DEPS ...): a static library whose headers are included from src/.
function(kb_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  kb_warnings(${name})
endfunction()

# kb_test(NAME LABEL label SOURCES ... DEPS ...): one GoogleTest program registered with CTest.
function(kb_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  kb_warnings(${name})
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
