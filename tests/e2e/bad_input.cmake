# Bad data files met by the real program: one error box, then a non-zero
# status of its own.
quorvale_e2e(bad_input bad_input_test.py none)
