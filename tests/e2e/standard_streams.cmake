# The real program with its standard streams closed, or standard error a
# pipe nobody reads or whose reader has gone.
quorvale_e2e(standard_streams standard_streams_test.py none openbox)
