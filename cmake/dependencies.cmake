# Third-party libraries from Debian 12 packages. Two of them ship no usable CMake package
# (Bullet's is broken, Recast/Detour has none), so imported targets are made here. The web build
# has its own (cmake/web_dependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web_dependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
# The tests need GoogleTest; a player's build (scripts/play.sh) goes without it. KB_TESTS defaults
# to whether it is installed, and =ON (scripts/test.sh) makes it required.
find_package(GTest CONFIG QUIET)
option(KB_TESTS "Build the tests, the benchmarks and the fuzz targets (needs GoogleTest)" ${GTest_FOUND})
if(KB_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
find_package(benchmark CONFIG QUIET)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(KB_${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(recast::${lib} SHARED IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION ${KB_${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES /usr/include/recastnavigation)
endforeach()
