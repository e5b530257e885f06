# An arrow held while F1 replaces the window.
quorvale_e2e(held_key held_key_test.py none openbox)
