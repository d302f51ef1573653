# Compiles SOURCE as a game file (COMPILER, with the include directories INCLUDES and the
# definitions DEFINITIONS, both separated by '|') and passes when the compiler refuses it with a
# message matching EXPECT. Usage: cmake -DCOMPILER=... -DINCLUDES=... -DDEFINITIONS=...
#   -DSOURCE=... -DEXPECT=... -P expect_no_build.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" definitions "${DEFINITIONS}")
set(args -std=c++20 -fsyntax-only)
foreach(dir ${includes})
  list(APPEND args -I${dir})
endforeach()
foreach(def ${definitions})
  list(APPEND args -D${def})
endforeach()
execute_process(COMMAND ${COMPILER} ${args} ${SOURCE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} built as a game file; it must not")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "${SOURCE} failed to build, but not with a message matching '${EXPECT}':\n${out}")
endif()
message(STATUS "${SOURCE} is refused: ${CMAKE_MATCH_0}")
