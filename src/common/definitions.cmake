# Shared definitions: constants, document types, button table, drag objects
# and the program-wide globals.
vantor_core_library(vantor_definitions
  SOURCES uDefinitions.h uDefinitions.cpp
  LIBS Qt6::Core)
