vantor_add_test(test_uCssText SOURCES uCssTextTest.cpp LIBS vantor_css)
vantor_add_test(test_uStyle SOURCES uStyleTest.cpp LIBS vantor_css)
vantor_add_test(test_uTagText SOURCES uTagTextTest.cpp LIBS vantor_css)
