# The launcher ended by a signal while it imports a model.
if(TARGET quorvale-import)
  quorvale_e2e(reliability_launcher_signals reliability_launcher_signals_test.py none)
endif()
