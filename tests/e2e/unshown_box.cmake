# No message box can be shown (built-in fonts only, no zenity): the
# question is answered No, and said so on standard error.
quorvale_e2e(unshown_box unshown_box_test.py none openbox)
