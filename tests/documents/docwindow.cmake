vantor_add_test(test_docfiles SOURCES test_docfiles.cpp LIBS vantor_docfiles)
vantor_add_test(test_filedialog SOURCES test_filedialog.cpp LIBS vantor_app)
vantor_add_test(test_docwindow SOURCES test_docwindow.cpp LIBS vantor_app Qt6::Test)
