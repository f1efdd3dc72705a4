# Documents over real files, the document manager with a stand-in tab bar
# and document window, the active-document adapter and the editor host.
vantor_add_test(test_uVTDocument SOURCES test_uVTDocument.cpp DocumentTestHost.h LIBS vantor_documents vantor_views)
vantor_add_test(test_uMDI SOURCES test_uMDI.cpp DocumentTestHost.h LIBS vantor_documents vantor_views)
vantor_add_test(test_uVTActiveDocument SOURCES test_uVTActiveDocument.cpp DocumentTestHost.h LIBS vantor_documents vantor_views)
vantor_add_test(test_uPeldOleCtrls SOURCES test_uPeldOleCtrls.cpp LIBS vantor_views)
