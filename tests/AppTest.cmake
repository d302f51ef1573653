# thudder_add_app_test(NAME COMMAND [ARGUMENT...]): a test of the executable as a user runs it.
# Every such test gets a fresh temporary data directory of its own (THUDDER_DATA_DIR, removed
# afterwards), so tests running in parallel never share progress and no run sees the last one's;
# THUDDER_TEST_DIR names a scratch directory for other files the test writes (see isolated_run.sh).
# The arguments pass through a list: write a semicolon inside one as $<SEMICOLON>.
function(thudder_add_app_test name)
  add_test(NAME ${name} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/data/isolated_run.sh ${ARGN})
endfunction()
