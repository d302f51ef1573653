# The browser build (emcmake, the `web` preset). THUDDER_WEB_DEPS is the prefix scripts/build-web
# fills with SDL2, Bullet, FreeType and utf8proc built for the web, plus the headers of fmt
# (used header-only) and nlohmann-json.
set(THUDDER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "libraries built for the web")
if(NOT EXISTS "${THUDDER_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${THUDDER_WEB_DEPS}: build with scripts/build-web")
endif()

# Exceptions are caught (the data reader and the routine scheduler rely on them); the
# emscripten C++ library's coroutines live under std::experimental (engine/core/StdCompat.h),
# and a routine resuming the one it awaited is a tail call, which WebAssembly has as a
# feature of its own (every current browser runs it).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# Linking a layer whole (thudder_link_layers) works as with the native linker.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(_deps "${THUDDER_WEB_DEPS}")
add_library(thudder_web_deps INTERFACE)
target_include_directories(thudder_web_deps SYSTEM INTERFACE
  ${_deps}/include ${_deps}/include/bullet ${_deps}/include/freetype2)
target_compile_definitions(thudder_web_deps INTERFACE FMT_HEADER_ONLY=1)
target_link_libraries(thudder_web_deps INTERFACE
  ${_deps}/lib/libBulletSoftBody.a ${_deps}/lib/libBulletDynamics.a ${_deps}/lib/libBulletCollision.a
  ${_deps}/lib/libLinearMath.a ${_deps}/lib/libfreetype.a ${_deps}/lib/libutf8proc.a ${_deps}/lib/libSDL2.a)
target_link_options(thudder_web_deps INTERFACE -lopenal)

# Makes `target` the page's program: thudder.js and thudder.wasm in the build directory, the
# content and the font packed beside them in thudder.data, and our own page as index.html.
function(thudder_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/clips"
    "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font})
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content})
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
