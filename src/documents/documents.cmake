# The document model: documents over their text buffers, the document
# manager TMDI, the active-document adapter, the editor control and the
# buffer and completion sinks.
vantor_core_library(vantor_documents
  SOURCES
    uDocumentHost.cpp
    uDocumentOptions.cpp
    uSyntaxManagers.cpp
    uTextBufferSink.cpp
    uCodeCompletionSink.cpp
    uPeldOleCtrls.cpp
    PelidorTextEditorLib_TLB.cpp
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
  LIBS vantor_editing vantor_options vantor_definitions vantor_platform Vantor::QScintilla Qt6::Widgets)
