# Orvik::QScintilla: the QScintilla text control for Qt 6 (Debian:
# libqscintilla2-qt6-dev), found once for every target that edits text.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
if(NOT TARGET Orvik::QScintilla)
  get_target_property(orvik_qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h HINTS ${orvik_qt_includes}
            PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6)
  find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6)
  if(NOT QSCINTILLA_INCLUDE_DIR OR NOT QSCINTILLA_LIBRARY)
    message(FATAL_ERROR "QScintilla for Qt 6 not found (Debian: libqscintilla2-qt6-dev)")
  endif()
  add_library(Orvik::QScintilla UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Orvik::QScintilla PROPERTIES IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}")
  target_link_libraries(Orvik::QScintilla INTERFACE Qt6::Widgets Qt6::PrintSupport)
endif()
