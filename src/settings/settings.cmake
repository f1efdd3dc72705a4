# Registry layout and the program's registry object.
vantor_core_library(vantor_settings
  SOURCES uVantorReg.cpp uVantorReg.h uVantorRegNames.h
  LIBS vantor_platform Qt6::Core)
