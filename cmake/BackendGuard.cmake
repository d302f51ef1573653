# Back-end headers that game code must not include. Headers found through the target's own
# include paths are out of reach already (the back ends are linked PRIVATE to their engine
# modules); this covers the ones the compiler finds in its default paths: for each back-end
# header there, a header of the same relative name that stops the build with a message. The
# guard directory is searched before the default paths.
set(THUDDER_BACKEND_GUARD_DIR ${CMAKE_BINARY_DIR}/backend-guard)

# thudder_guard_headers(BACKEND ROOT SUBDIR...): guards ROOT/SUBDIR/**.h as <SUBDIR/...>.
function(thudder_guard_headers backend root)
  foreach(subdir ${ARGN})
    file(GLOB_RECURSE headers RELATIVE ${root} ${root}/${subdir}/*.h)
    foreach(header ${headers})
      file(CONFIGURE OUTPUT ${THUDDER_BACKEND_GUARD_DIR}/${header}
           CONTENT "#error \"<${header}> belongs to ${backend}: game code reaches it only through the engine's own types\"\n")
    endforeach()
  endforeach()
endfunction()

# The parent directory of each include directory a pkg-config package names, and the
# directory's own name: <bullet/...>, <AL/...>, <SDL2/...>.
function(thudder_guard_package backend package)
  pkg_check_modules(GUARD_${package} QUIET ${package})
  foreach(dir ${GUARD_${package}_INCLUDE_DIRS})
    get_filename_component(parent ${dir} DIRECTORY)
    get_filename_component(name ${dir} NAME)
    if(name MATCHES "^(bullet|AL|SDL2)$")
      thudder_guard_headers(${backend} ${parent} ${name})
    endif()
  endforeach()
endfunction()

# The native build checks the layering; the browser build has none of these in its paths.
if(NOT EMSCRIPTEN)
  thudder_guard_package(Bullet bullet)
  thudder_guard_package(OpenAL openal)
  thudder_guard_package(SDL sdl2)
  # FFmpeg's headers sit in per-library directories of a shared include directory.
  pkg_check_modules(GUARD_FFMPEG QUIET libavformat libavcodec libswscale libavutil)
  foreach(dir ${GUARD_FFMPEG_INCLUDE_DIRS} ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    foreach(lib libavcodec libavformat libavutil libswscale libswresample libavdevice libavfilter libpostproc)
      if(IS_DIRECTORY ${dir}/${lib})
        thudder_guard_headers(FFmpeg ${dir} ${lib})
      endif()
    endforeach()
  endforeach()
endif()

# Puts the guard in front of the target's include paths.
function(thudder_forbid_backend_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${THUDDER_BACKEND_GUARD_DIR})
endfunction()
