# The pace on a display that does not wait for the refresh: one pass per
# refresh, and an idle game that leaves the processor alone. It measures
# processor time and passes per second, so it runs with no other test
# beside it.
quorvale_e2e(pace pace_test.py none)
set_tests_properties(e2e.pace.none PROPERTIES RUN_SERIAL TRUE)
