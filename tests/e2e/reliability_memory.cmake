# The real program under a tight address-space limit (ulimit -v).
quorvale_e2e(reliability_memory reliability_memory_test.py none)
