# The web build's programs (included by src/app when EMSCRIPTEN is set):
#   keepblade       -> keepblade.js/.wasm/.data for the page in web/, which is copied beside them;
#   keepblade-node  -> keepblade-node.js/.wasm, the same game headless under node, reading the
#                      disk directly (trace comparisons with the desktop build).
# The frame loop is emscripten_set_main_loop (engine/platform/host_web.cpp), without ASYNCIFY.
set(kb_web_link
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=8MB -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json")

target_link_options(keepblade PRIVATE ${kb_web_link}
  -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','stackAlloc']"
  "-sEXPORTED_FUNCTIONS=['_main','_keepblade_locate','_keepblade_tagged_position','_malloc','_free']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_keepblade.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/keepblade_glue.js"
  # The data folder, and the fonts the desktop takes from the system.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/data/ui/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/data/ui/fonts/DejaVuSans-Bold.ttf")
target_sources(keepblade PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web_probe.cpp)
set_target_properties(keepblade PROPERTIES SUFFIX .js
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/keepblade_glue.js;${CMAKE_SOURCE_DIR}/web/library_keepblade.js")

add_executable(keepblade-node main.cpp)
target_link_libraries(keepblade-node PRIVATE kb_app)
target_compile_definitions(keepblade-node PRIVATE KB_VERSION="${PROJECT_VERSION}")
kb_warnings(keepblade-node)
target_link_options(keepblade-node PRIVATE ${kb_web_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # node 20 has fetch, which this emscripten would use for a local path: compile the module in step.
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(keepblade-node PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The page, its manifest, icons and service worker beside the program, copied on every build
# (scripts/web-build.sh then writes the service worker's version).
file(GLOB kb_web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(keepblade-page ALL COMMAND ${CMAKE_COMMAND} -E copy ${kb_web_page} ${CMAKE_BINARY_DIR} VERBATIM)
