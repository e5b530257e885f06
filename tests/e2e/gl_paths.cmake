# The first view through EGL and through GLX, the same to the pixel.
quorvale_e2e(gl_paths gl_paths_test.py none)
