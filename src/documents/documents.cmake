# The document model: documents over their text buffers, the document
# manager TMDI, the active-document adapter (which reaches the editor
# control through IGenericTextEditor) and the buffer and completion sinks.
vantor_core_library(vantor_documents
  SOURCES
    IGenericTextEditor.h
    uDocumentHost.cpp
    uDocumentOptions.cpp
    uSyntaxManagers.cpp
    uTextBufferSink.cpp
    uCodeCompletionSink.cpp
    uVTDocument.cpp
    uVTLanguageDocument.cpp
    uVTHTMLDocument.cpp
    uVTCSSDocument.cpp
    uVTASPDocument.cpp
    uVTJSDocument.cpp
    uVTVBDocument.cpp
    uVTDocumentmanager.cpp
    uVTActiveDocument.cpp
    uMDI.cpp
  LIBS vantor_editing vantor_uiservices vantor_options vantor_definitions vantor_platform)

# The editor control widget and its control host.
vantor_view_sources(
  SOURCES
    uPeldOleCtrls.cpp uPeldOleCtrls.h
    PelidorTextEditorLib_TLB.cpp PelidorTextEditorLib_TLB.h
  LIBS vantor_editing Vantor::QScintilla)
