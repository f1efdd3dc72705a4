# The document window's file naming and lists that need no window.
vantor_core_library(vantor_docfiles
  SOURCES uDocFiles.cpp uDocFiles.h
  LIBS vantor_settings vantor_platform Qt6::Core)

# The file-dialog facade.
vantor_app_sources(
  SOURCES uFileDialog.cpp uFileDialog.h
  LIBS vantor_docfiles vantor_options vantor_definitions)
