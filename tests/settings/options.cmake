vantor_add_test(test_uOptions SOURCES OptionsTest.cpp LIBS vantor_options)
