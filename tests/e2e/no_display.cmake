# No X server, or one without GLX: a plain message and an end of its own.
quorvale_e2e(no_display no_display_test.py none)
