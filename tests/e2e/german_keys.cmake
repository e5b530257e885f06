# Keys on a German keyboard in a German locale, dead keys among them.
quorvale_e2e(german_keys german_keys_test.py none)
