# FTP transfers against a local pyftpdlib server, beside lftp in the same run.
vantor_add_bench(bench_ftp SOURCES bench_ftp.cpp LIBS vantor_ftp Qt6::Core)
vantor_source_dir_definition(bench_ftp.cpp)
