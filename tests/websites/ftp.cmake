# FTP client tests: the socket layer on loopback, the listing parser, and the
# engine and blocking component against Debian's pyftpdlib (ftp/ftpserver.py).
add_library(vantor_ftp_testserver STATIC ftp/FtpTestServer.cpp ftp/FtpTestServer.h)
target_include_directories(vantor_ftp_testserver PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ftp)
target_link_libraries(vantor_ftp_testserver PUBLIC vantor_test_main Qt6::Core)
vantor_target_defaults(vantor_ftp_testserver)

vantor_add_test(test_starsock SOURCES ftp/test_starsock.cpp LIBS vantor_ftp Qt6::Test)
vantor_add_test(test_Ftp SOURCES ftp/test_Ftp.cpp LIBS vantor_ftp vantor_ftp_testserver Qt6::Test TIMEOUT 600)
vantor_add_test(test_uPeldFTP SOURCES ftp/test_uPeldFTP.cpp LIBS vantor_ftp vantor_ftp_testserver Qt6::Test TIMEOUT 600)
