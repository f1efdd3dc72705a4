# The main frame and the splash window.
vantor_app_sources(
  SOURCES fMain.h fMain.cpp fSplash.h fSplash.cpp
  LIBS vantor_platform vantor_options vantor_definitions)
