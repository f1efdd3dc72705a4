# FTP client: socket layer, listing parser, protocol engine and the
# blocking facade the rest of the program uses.
vantor_core_library(vantor_ftp
  SOURCES
    ftp/starsock.cpp ftp/starsock.h
    ftp/FtpListing.cpp ftp/FtpListing.h
    ftp/Ftp.cpp ftp/Ftp.h
    ftp/uPeldFTP.cpp ftp/uPeldFTP.h
  LIBS vantor_platform Qt6::Network)
target_include_directories(vantor_ftp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ftp)
