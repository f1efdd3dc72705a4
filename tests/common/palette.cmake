vantor_add_test(test_palettefiles
  SOURCES test_palettefiles.cpp
  LIBS vantor_palette)
