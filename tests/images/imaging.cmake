vantor_add_test(test_resample SOURCES test_resample.cpp LIBS vantor_imaging)
vantor_add_test(test_colour SOURCES test_colour.cpp LIBS vantor_imaging)
vantor_add_test(test_crop SOURCES test_crop.cpp LIBS vantor_imaging)
