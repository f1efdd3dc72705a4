vantor_add_test(test_fMain SOURCES test_fMain.cpp LIBS vantor_app)
