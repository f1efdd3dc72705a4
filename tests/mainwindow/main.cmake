vantor_add_test(test_fMain SOURCES test_fMain.cpp FrameFixture.h LIBS vantor_app)
vantor_add_test(test_fMainKeys SOURCES test_fMainKeys.cpp LIBS vantor_app Qt6::Test)
