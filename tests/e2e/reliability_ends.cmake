# End requests and dead displays where little is left to work with: few
# file descriptors at the start-up question, every named display dead.
quorvale_e2e(reliability_ends reliability_ends_test.py none openbox)
