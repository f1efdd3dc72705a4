# Settings migration from older versions.
vantor_core_library(vantor_migration
  SOURCES uMigrate.cpp uMigrate.h
  LIBS vantor_settings vantor_definitions vantor_platform Qt6::Core)
