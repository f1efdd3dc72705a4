# The main frame's window-free logic.
vantor_add_test(test_mainframe_core
  SOURCES test_uRecentFiles.cpp test_uStartupState.cpp test_uCommandRouting.cpp
  LIBS vantor_mainframe)
