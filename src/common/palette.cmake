vantor_core_library(vantor_palette
  SOURCES uPaletteFiles.cpp uPaletteFiles.h
  LIBS Qt6::Core)
