vantor_add_bench(bench_imports SOURCES bench_imports.cpp LIBS vantor_imports)
