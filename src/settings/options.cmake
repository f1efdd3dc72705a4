# The options store and its catalogue.
vantor_core_library(vantor_options
  SOURCES uOptions.cpp uOptions.h uOptionsCatalogue.h
  LIBS vantor_settings vantor_definitions vantor_platform Qt6::Core)
