vantor_core_library(vantor_imports
  SOURCES uReadVTX.cpp uReadVTX.h uImportText.cpp uImportText.h
  LIBS vantor_editing Qt6::Core)

vantor_app_sources(SOURCES fImportText.cpp fImportText.h LIBS vantor_imports)
