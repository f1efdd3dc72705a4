# What the cores ask of the user interface, behind one interface the frame
# sets (the widget implementation is in the views library).
vantor_core_library(vantor_uiservices
  SOURCES uUiServices.cpp uUiServices.h
  LIBS Qt6::Core)
