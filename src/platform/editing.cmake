# The editing layer over QScintilla: text buffers with their undo journal,
# the language experts, the element catalogue and the HTML tokenizer. Each
# buffer is held by a hidden editor, so QScintilla and Qt Widgets are linked
# here; they stay out of the headers and are not handed to the cores that
# use the layer.
vantor_core_library(vantor_editing
  SOURCES
    uUndoManager.cpp
    uTextBuffer.cpp
    uHtmlTokenizer.cpp
    uElementCatalogue.cpp
    uLanguageExpert.cpp
  LIBS vantor_platform Qt6::Gui
  HIDDEN_LIBS Vantor::QScintilla Qt6::Widgets)
