# Every outside library the project links, as imported targets.
find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets Network DBus PrintSupport Concurrent Multimedia Test)
find_package(Qt6 QUIET COMPONENTS WebEngineWidgets)
find_package(PkgConfig REQUIRED)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(TIDY REQUIRED IMPORTED_TARGET tidy)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# Libraries that ship no pkg-config file on Debian 12.
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h
  PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 ${Qt6Core_INCLUDE_DIRS}
  PATH_SUFFIXES qt6 REQUIRED)
add_library(Vantor::QScintilla UNKNOWN IMPORTED)
set_target_properties(Vantor::QScintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")

find_library(GIF_LIBRARY NAMES gif REQUIRED)
find_path(GIF_INCLUDE_DIR NAMES gif_lib.h REQUIRED)
add_library(Vantor::Gif UNKNOWN IMPORTED)
set_target_properties(Vantor::Gif PROPERTIES
  IMPORTED_LOCATION "${GIF_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${GIF_INCLUDE_DIR}")

find_library(MYTHES_LIBRARY NAMES mythes mythes-1.2 REQUIRED)
find_path(MYTHES_INCLUDE_DIR NAMES mythes.hxx PATH_SUFFIXES mythes REQUIRED)
add_library(Vantor::MyThes UNKNOWN IMPORTED)
set_target_properties(Vantor::MyThes PROPERTIES
  IMPORTED_LOCATION "${MYTHES_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${MYTHES_INCLUDE_DIR}")

if(VANTOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Qt's test library would put the test's own folders on every compile line;
  # nothing here uses them, and without them ccache serves any checkout.
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()
if(VANTOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
