# Compound files (MS-OLE structured storage) over libgsf, kept in memory and
# committed by rewriting the whole file beside the old one.
vantor_core_library(vantor_compound
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/uCompoundFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uCompoundFile.h
  LIBS PkgConfig::GSF Qt6::Core)
target_compile_definitions(vantor_compound PRIVATE QT_NO_KEYWORDS)
