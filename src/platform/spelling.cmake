vantor_core_library(vantor_spelling
  SOURCES uSpellEngine.cpp uSpellEngine.h
  LIBS vantor_platform PkgConfig::HUNSPELL Vantor::MyThes Qt6::Core)
