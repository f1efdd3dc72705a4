# Project-wide helpers: warnings, libraries, tests and benchmarks.

set(VANTOR_WARNING_FLAGS -Wall -Wextra)
if(VANTOR_WERROR)
  list(APPEND VANTOR_WARNING_FLAGS -Werror)
endif()

# Applies the project's compile settings to one of our own targets.
function(vantor_target_defaults target)
  target_compile_options(${target} PRIVATE ${VANTOR_WARNING_FLAGS})
endfunction()

# The checkout's own path, compiled into the one file that needs it; keeping
# it off every other command line lets ccache share objects between checkouts.
function(vantor_source_dir_definition source)
  set_property(SOURCE ${source} APPEND PROPERTY
    COMPILE_DEFINITIONS VANTOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Cores still built without the cast guards, until their literals say which
# encoding they are in. One name a line so that each conversion is its own
# small change; the list is meant to end empty.
set(VANTOR_CAST_GUARD_EXEMPT
  vantor_compound
  vantor_css
  vantor_definitions
  vantor_doccommands
  vantor_docfiles
  vantor_doctext
  vantor_documents
  vantor_editing
  vantor_helpers
  vantor_imaging
  vantor_mainframe
  vantor_migration
  vantor_options
  vantor_platform
  vantor_project
  vantor_search
  vantor_settings
  vantor_spelling
  vantor_taghelpers
  vantor_texthelpers
)

# Cores convert between QString and 8-bit text only where they say how:
# no implicit conversion from or to const char*.
function(vantor_cast_guards target)
  if(NOT target IN_LIST VANTOR_CAST_GUARD_EXEMPT)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  endif()
endfunction()

# What a core must not link, directly or through the public side of any
# library it links: widgets, multimedia and the libraries built on them.
set(VANTOR_CORE_REFUSED
  Qt6::Widgets
  Qt6::Multimedia
  Qt6::MultimediaWidgets
  Qt6::OpenGLWidgets
  Qt6::PrintSupport
  Qt6::WebEngineWidgets
  Vantor::QScintilla
)

# Collects into out_var the refused libraries that target brings to whoever
# links it publicly. Entries linked privately ($<LINK_ONLY:...>) reach the
# linker only, not the code, and are not followed.
function(_vantor_refused_links target out_var)
  set(found "")
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST VANTOR_CORE_REFUSED)
      list(APPEND found ${current})
      continue()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
      continue()
    endif()
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Runs when the whole project has been read, so that libraries defined in
# later folders are known too.
function(_vantor_check_core name)
  get_target_property(links ${name} LINK_LIBRARIES)
  get_target_property(hidden ${name} VANTOR_HIDDEN_LIBS)
  set(refused "")
  foreach(link IN LISTS links)
    if(hidden AND link IN_LIST hidden)
      continue()
    endif()
    _vantor_refused_links(${link} found)
    list(APPEND refused ${found})
  endforeach()
  if(refused)
    list(REMOVE_DUPLICATES refused)
    message(SEND_ERROR "Core library ${name} must stay free of widgets but links ${refused}. "
      "Reach widgets through an interface the frame sets, and put the widget code in the "
      "views or application library.")
  endif()
endfunction()

# vantor_core_library(name SOURCES ... LIBS ... [HIDDEN_LIBS ...])
# A GUI-free core: links only platform, other cores and outside libraries,
# never widgets (the build stops at configure time if it does). HIDDEN_LIBS
# are linked privately and excused from that rule: only for a platform layer
# that keeps a widget library inside it and out of its headers.
function(vantor_core_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS;HIDDEN_LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  if(L_HIDDEN_LIBS)
    target_link_libraries(${name} PRIVATE ${L_HIDDEN_LIBS})
    set_property(TARGET ${name} PROPERTY VANTOR_HIDDEN_LIBS ${L_HIDDEN_LIBS})
  endif()
  vantor_target_defaults(${name})
  vantor_cast_guards(${name})
  # A deferred call reads its arguments when it runs: pass the name itself.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _vantor_check_core [[${name}]])")
endfunction()

# The big Qt Widgets and QScintilla headers that nearly every form, panel,
# widget and widget test includes: precompiled once for the application,
# once for the views and once for all widget tests.
set(VANTOR_WIDGET_PCH
  <QString>
  <QStringList>
  <QObject>
  <QWidget>
  <QApplication>
  <QDialog>
  <QMainWindow>
  <QMessageBox>
  <QLabel>
  <QPushButton>
  <QBoxLayout>
  <QMenu>
  <Qsci/qsciscintilla.h>
)

function(vantor_widget_pch target)
  target_precompile_headers(${target} PRIVATE ${VANTOR_WIDGET_PCH})
endfunction()

# Adds sources (and their include folder) to the one application library
# that holds the forms, frames and panels.
function(vantor_app_sources)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(A_SOURCES)
    target_sources(vantor_app PRIVATE ${A_SOURCES})
    target_include_directories(vantor_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(A_LIBS)
    target_link_libraries(vantor_app PUBLIC ${A_LIBS})
  endif()
endfunction()

# Adds sources (and their include folder) to the views library: the widgets
# and the default prompters, cursors, menus, clipboard access and sounds
# that cores reach through interfaces the frame sets. Tests of a widget link
# this library instead of the whole application.
function(vantor_view_sources)
  cmake_parse_arguments(V "" "" "SOURCES;LIBS" ${ARGN})
  if(V_SOURCES)
    target_sources(vantor_views PRIVATE ${V_SOURCES})
    target_include_directories(vantor_views PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(V_LIBS)
    target_link_libraries(vantor_views PUBLIC ${V_LIBS})
  endif()
endfunction()

# vantor_add_test(name SOURCES ... LIBS ... [TIMEOUT s])
# One GoogleTest executable, run by CTest under the offscreen platform with a
# private VANTOR_HOME (made by the shared test main).
function(vantor_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vantor_test_main ${T_LIBS})
  vantor_target_defaults(${name})
  if("vantor_app" IN_LIST T_LIBS OR "vantor_views" IN_LIST T_LIBS)
    target_precompile_headers(${name} REUSE_FROM vantor_widget_test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTOR_SOURCE_DIR=${PROJECT_SOURCE_DIR};VANTOR_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vantor_add_bench(name SOURCES ... LIBS ...)
function(vantor_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  vantor_target_defaults(${name})
endfunction()

# Includes every *.cmake fragment of the calling folder, in name order, so
# that separate units of one folder keep their build rules apart.
macro(vantor_include_fragments)
  file(GLOB _vantor_fragments CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  list(SORT _vantor_fragments)
  foreach(_frag IN LISTS _vantor_fragments)
    include(${_frag})
  endforeach()
endmacro()
