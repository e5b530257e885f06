# The command line: answers without a display, --check, and a FOLDER to play.
quorvale_e2e(command_line command_line_test.py none)
