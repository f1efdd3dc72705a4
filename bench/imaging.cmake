vantor_add_bench(bench_imaging SOURCES bench_imaging.cpp LIBS vantor_imaging)
