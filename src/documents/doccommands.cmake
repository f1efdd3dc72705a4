# The document window's insertion, tag toggling, editing and formatting
# commands, over small interfaces of the shown document and its window.
vantor_core_library(vantor_doccommands
  SOURCES uDocCommands.cpp uDocCommands.h
  LIBS vantor_search vantor_taghelpers vantor_texthelpers vantor_uiservices vantor_options
       vantor_settings vantor_platform Qt6::Gui)

# The commands' and the search engine's view of a document's text buffer.
vantor_core_library(vantor_doctext
  SOURCES uDocTextBuffer.cpp uDocTextBuffer.h
  LIBS vantor_doccommands vantor_editing)

# The Macros menu over the commands' macro entries.
vantor_view_sources(SOURCES uMacroMenu.cpp uMacroMenu.h LIBS vantor_doccommands)
