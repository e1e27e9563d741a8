# The window runs (suites named *WindowRunTest) start the built program on a display once or twice
# each. On a busy machine a run may last the seconds its test gives it, a step's limit more (120 s,
# tests/support/X11DriveLimits.h) before its last step begins, that step's limit, and 60 s for openbox
# to start when it asks for one: two long runs of a test may take about 800 s together, more than the
# 600 s every other test has. A hung program still fails at its next step's wait, within two minutes.
foreach(test IN LISTS app_tests_TESTS)
  if(test MATCHES "WindowRunTest\\.")
    set_tests_properties("${test}" PROPERTIES TIMEOUT 1200)
  endif()
endforeach()
