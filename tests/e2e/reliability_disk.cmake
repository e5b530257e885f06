# A full disk under the user's cache folder: the program and the launcher.
if(TARGET quorvale-import)
  quorvale_e2e(reliability_disk reliability_disk_test.py none)
endif()
