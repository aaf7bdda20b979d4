# The web build's libraries (emcmake, EMSCRIPTEN set): the same targets the desktop's
# dependencies.cmake makes, over static WebAssembly builds of Debian's SDL2, Bullet and
# Recast/Detour in KB_WEB_PREFIX (scripts/web-build.sh makes it), Debian's header-only GLM,
# nlohmann-json and stb, and the stand-ins of cmake/web/include (epoxy, <coroutine>).
set(KB_WEB_PREFIX "" CACHE PATH "Prefix of the WebAssembly builds of SDL2, Bullet and Recast/Detour")
if(NOT EXISTS "${KB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KB_WEB_PREFIX (\"${KB_WEB_PREFIX}\") holds no WebAssembly SDL2: run scripts/web-build.sh")
endif()

# Header-only packages through a folder of their own: all of /usr/include would bring the host's C library.
set(kb_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${kb_host_headers})
foreach(d glm nlohmann stb)
  if(NOT EXISTS ${kb_host_headers}/${d})
    file(CREATE_LINK /usr/include/${d} ${kb_host_headers}/${d} SYMBOLIC)
  endif()
endforeach()
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)

function(kb_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
kb_web_interface(glm::glm ${kb_host_headers})
kb_web_interface(nlohmann_json::nlohmann_json ${kb_host_headers})
kb_web_interface(PkgConfig::EPOXY ${CMAKE_SOURCE_DIR}/cmake/web/include)

function(kb_web_static name file include)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${KB_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${include})
endfunction()
kb_web_static(SDL2::SDL2 libSDL2.a ${KB_WEB_PREFIX}/include/SDL2)
kb_web_static(kb_web_bullet_dynamics libBulletDynamics.a ${KB_WEB_PREFIX}/include/bullet)
kb_web_static(kb_web_bullet_collision libBulletCollision.a ${KB_WEB_PREFIX}/include/bullet)
kb_web_static(kb_web_linear_math libLinearMath.a ${KB_WEB_PREFIX}/include/bullet)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_LINK_LIBRARIES "kb_web_bullet_dynamics;kb_web_bullet_collision;kb_web_linear_math")
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  kb_web_static(recast::${lib} lib${lib}.a ${KB_WEB_PREFIX}/include/recastnavigation)
endforeach()

# Debian's libstb holds stb's implementations on the desktop; here they are compiled.
add_library(kb_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb_implementations.c)
target_include_directories(kb_web_stb SYSTEM PUBLIC ${kb_host_headers}/stb)
add_library(PkgConfig::STB ALIAS kb_web_stb)

# The game throws and catches; emscripten leaves exceptions off unless asked, at compile and link.
add_compile_options(-fexceptions)
# The download is the web build's cost: the game is compiled for size (-Os) and the linked module
# shrunk by binaryen at -Oz (docs/web.md has the figures).
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "" FORCE)
add_link_options(-fexceptions)
