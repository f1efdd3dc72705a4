vantor_core_library(vantor_imaging
  SOURCES
    resample.cpp resample.h
    uColour.cpp uColour.h
    ucluster.cpp ucluster.h
    PaletteLibrary.cpp PaletteLibrary.h
    ucrop.cpp ucrop.h
  LIBS vantor_palette Qt6::Gui)
