# Pure text, path and URL routines and the hash table: nothing beyond Qt
# Core and the platform's text encodings.
vantor_core_library(vantor_texthelpers
  SOURCES
    uHelperTypes.h
    uTextHelpers.cpp uTextHelpers.h
    uPathHelpers.cpp uPathHelpers.h
    uHash.cpp uHash.h
  LIBS vantor_uiservices vantor_platform Qt6::Core)

# The helper routines that reach the registry, the options, the program's
# folders and the machine: registry and system helpers, the scrambler.
vantor_core_library(vantor_helpers
  SOURCES
    uMiscHelpers.cpp uMiscHelpers.h
    uGeneralHelpers.cpp uGeneralHelpers.h
    uTextOperations.cpp uTextOperations.h
    uSystemHelpers.cpp uSystemHelpers.h
    uRegIniFile.cpp uRegIniFile.h
  LIBS vantor_texthelpers vantor_uiservices vantor_platform vantor_settings vantor_options
       vantor_definitions Qt6::Gui)
if(TARGET Qt6::WebEngineWidgets)
  target_compile_definitions(vantor_helpers PRIVATE VANTOR_HAVE_WEBENGINE=1)
endif()

# The helpers that act on widgets, and the widget implementation of the
# user-interface services: message boxes, cursors, clipboard, printers and
# event sounds.
vantor_view_sources(
  SOURCES
    uFormHelpers.cpp uFormHelpers.h
    uWidgetUiServices.cpp uWidgetUiServices.h
  LIBS vantor_helpers Qt6::Multimedia Qt6::PrintSupport PkgConfig::SNDFILE)
