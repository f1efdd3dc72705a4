vantor_add_test(test_docfiles SOURCES test_docfiles.cpp LIBS vantor_docfiles)
vantor_add_test(test_filedialog SOURCES test_filedialog.cpp LIBS vantor_app)
vantor_add_test(test_docwindow SOURCES test_docwindow.cpp LIBS vantor_app Qt6::Test)
# Every routed command on the real frame and document window.
vantor_add_test(test_uFrameDocuments SOURCES test_uFrameDocuments.cpp LIBS vantor_app)
vantor_add_test(test_fNewPreview SOURCES test_fNewPreview.cpp LIBS vantor_app)
