# Typed values in compound files and the web-site project file format.
vantor_core_library(vantor_project
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/uStructuredFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uStructuredFile.h
    ${CMAKE_CURRENT_LIST_DIR}/uProjectFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uProjectFile.h
  LIBS vantor_compound vantor_platform Qt6::Core)
