# Data files that are not files, texts too long for a box and a 2 GB
# sparse world, met by the real program on a 1280 x 1024 screen.
quorvale_e2e(reliability_files reliability_files_test.py none openbox)
