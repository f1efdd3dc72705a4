# The editing layer over QScintilla: text buffers with their undo journal,
# the language experts, the element catalogue and the HTML tokenizer.
vantor_core_library(vantor_editing
  SOURCES
    uUndoManager.cpp
    uTextBuffer.cpp
    uHtmlTokenizer.cpp
    uElementCatalogue.cpp
    uLanguageExpert.cpp
  LIBS vantor_platform Vantor::QScintilla Qt6::Widgets)
