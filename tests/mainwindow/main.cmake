vantor_add_test(test_fMain SOURCES test_fMain.cpp FrameFixture.h LIBS vantor_app)
