# The editing layer: encodings, text buffers with their undo journal, the
# HTML tokenizer, the element catalogue and the language experts.
vantor_add_test(test_uTextEncoding SOURCES test_uTextEncoding.cpp LIBS vantor_editing)
vantor_add_test(test_uTextBuffer SOURCES test_uTextBuffer.cpp LIBS vantor_editing)
vantor_add_test(test_uHtmlTokenizer SOURCES test_uHtmlTokenizer.cpp LIBS vantor_editing)
vantor_add_test(test_uElementCatalogue SOURCES test_uElementCatalogue.cpp LIBS vantor_editing)
vantor_add_test(test_uLanguageExpert SOURCES test_uLanguageExpert.cpp LIBS vantor_editing Vantor::QScintilla)
