# SIGTERM, SIGINT and SIGHUP at any moment of the real program: a box up,
# the frame loop, the world being read.
quorvale_e2e(reliability_signals reliability_signals_test.py none openbox)
