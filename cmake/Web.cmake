# The browser build (emcmake, the `web` preset). THUDDER_WEB_DEPS is the prefix scripts/build-web
# fills with SDL2, Bullet, FreeType and utf8proc built for the web, plus the headers of fmt
# (used header-only) and nlohmann-json; it lives in the user's cache, outside the source tree.
set(THUDDER_WEB_DEPS "" CACHE PATH "libraries built for the web (scripts/build-web sets it)")
if(NOT EXISTS "${THUDDER_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in '${THUDDER_WEB_DEPS}': build with scripts/build-web")
endif()

# Exceptions are caught (the data reader and the routine scheduler rely on them); the
# emscripten C++ library's coroutines live under std::experimental (engine/core/StdCompat.h),
# and a routine resuming the one it awaited is a tail call, which WebAssembly has as a
# feature of its own (every current browser runs it). Only those required tail calls are
# made: this compiler's optional ones (-foptimize-sibling-calls) free the caller's stack
# frame before the call even when an argument passed by value lives in it, so the callee
# overwrote it (a kick's direction lost its height: web flights ended a tenth as far).
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
# fmt is used header-only (no library of it is built for the web).
add_compile_definitions(FMT_HEADER_ONLY=1)

set(_deps "${THUDDER_WEB_DEPS}")
# The targets the native build gets from pkg-config, here standing for the libraries built
# for the web. OpenSSL, libsndfile and FFmpeg stand for nothing: the engine's own cipher and
# WAV reader replace them, and the page's video element decodes the clips (web/video.js).
function(thudder_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(dir ${ARG_INCLUDE})
    target_include_directories(${name} SYSTEM INTERFACE ${_deps}/include/${dir})
  endforeach()
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${name} INTERFACE ${_deps}/lib/lib${lib}.a)
  endforeach()
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()
thudder_web_library(PkgConfig::BULLET INCLUDE bullet LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath)
thudder_web_library(PkgConfig::NLOHMANN_JSON INCLUDE .)
thudder_web_library(PkgConfig::FMT INCLUDE .)
thudder_web_library(PkgConfig::FREETYPE INCLUDE freetype2 LIBS freetype)
thudder_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
thudder_web_library(PkgConfig::UTF8PROC INCLUDE . LIBS utf8proc)
thudder_web_library(PkgConfig::OPENSSL)
thudder_web_library(PkgConfig::SNDFILE)
thudder_web_library(PkgConfig::FFMPEG)
thudder_web_library(PkgConfig::FRONTEND_DEPS INCLUDE . freetype2 LIBS SDL2 freetype)
# Single-threaded: the page is served without cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Makes `target` the page's program: thudder.js and thudder.wasm in the build directory, the
# content (with the video clips) and the font packed beside them in thudder.data, the video
# glue of web/video.js linked in. The music loops stay out of thudder.data: copied into late/,
# they are fetched by the page once the game runs, so the first level need not wait for them
# (under node, web/node_late_files.js reads them from there).
# Then the page itself is assembled into page/ (what scripts/serve-web serves, and nothing else
# of the build tree): web/assemble_page.py.
function(thudder_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(late_files ${CMAKE_SOURCE_DIR}/content/sounds/Music*.wav)
  # The font, cut down to the scripts and symbols the game's texts use (a fifth of the download
  # it was), at the path the engine reads it from.
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(subset ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
  find_program(PYFTSUBSET pyftsubset REQUIRED)
  add_custom_command(OUTPUT ${subset}
    COMMAND ${PYFTSUBSET} ${font} --output-file=${subset} --layout-features=* "--unicodes=U+0020-017F,U+0192,U+02C6-02DC,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2200-23FF,U+25A0-25FF,U+2600-27BF,U+FFFD"
    DEPENDS ${font} COMMENT "Cutting the font down for the page" VERBATIM)
  add_custom_target(${target}_font DEPENDS ${subset})
  add_dependencies(${target} ${target}_font)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${late_files}"
    "SHELL:--preload-file ${subset}@${font}"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/video.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/clip.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_late_files.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${subset} ${CMAKE_SOURCE_DIR}/web/video.js
               ${CMAKE_SOURCE_DIR}/web/clip.js ${CMAKE_SOURCE_DIR}/web/node_late_files.js)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content})

  find_program(BROTLI brotli REQUIRED)
  file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set(page ${CMAKE_BINARY_DIR}/page)
  file(GLOB late RELATIVE ${CMAKE_SOURCE_DIR}/content CONFIGURE_DEPENDS ${late_files})
  set(late_copies "")
  foreach(file ${late})
    list(APPEND late_copies COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/${file} ${CMAKE_BINARY_DIR}/late/${file})
  endforeach()
  add_custom_command(OUTPUT ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/late
    ${late_copies}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/assemble_page.py ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/web ${page}
    DEPENDS ${target} ${page_sources} COMMENT "Assembling the page in ${page}" VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page}/index.html)
endfunction()
