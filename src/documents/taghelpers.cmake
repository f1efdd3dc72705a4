# Tag-at-cursor helpers of the document window's tag commands.
vantor_core_library(vantor_taghelpers
  SOURCES uTagHelpers.cpp
  LIBS vantor_texthelpers)
