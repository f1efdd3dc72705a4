# Program start-up: the single-instance guard and the start-up routine.
vantor_app_sources(
  SOURCES uApplication.h uOneInstance.h uOneInstance.cpp uInitialise.h uInitialise.cpp
          uTestLog.h uTestLog.cpp
  LIBS vantor_platform vantor_settings vantor_options vantor_migration vantor_definitions vantor_helpers)
