# Small helpers that give every target the same shape:
#   orvik_add_library(NAME [NO_QT] [WIDGETS] SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#   orvik_add_program(NAME [NO_QT] [WIDGETS] SOURCES ... [LINKS ...] [OUTPUT_NAME name])
#   orvik_add_test(NAME [NEEDS_GUI] [NO_QT] SOURCES ... [LINKS ...])
# Libraries are static, see the include root src/ (so headers are included as
# "catalog/Movie.h"), build warning-free with -Wall -Wextra, and get Qt's
# precompiled headers unless they are NO_QT.

set(ORVIK_PCH_HEADER "${PROJECT_SOURCE_DIR}/cmake/orvik_pch.h")
set(ORVIK_PCH_WIDGETS_HEADER "${PROJECT_SOURCE_DIR}/cmake/orvik_pch_widgets.h")

# A helper given an argument it does not know stops the configure run: a
# misspelt keyword would otherwise be taken as a source file or a link.
function(_orvik_no_unknown_arguments fn unparsed)
  if(unparsed)
    message(FATAL_ERROR "${fn}: unknown arguments: ${unparsed}")
  endif()
endfunction()

function(_orvik_common target)
  cmake_parse_arguments(ARG "NO_QT;WIDGETS" "" "" ${ARGN})
  _orvik_no_unknown_arguments(${CMAKE_CURRENT_FUNCTION} "${ARG_UNPARSED_ARGUMENTS}")
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  if(NOT ARG_NO_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
                                                 QT_NO_CAST_FROM_BYTEARRAY)
    if(ARG_WIDGETS)
      target_precompile_headers(${target} PRIVATE "${ORVIK_PCH_WIDGETS_HEADER}")
    else()
      target_precompile_headers(${target} PRIVATE "${ORVIK_PCH_HEADER}")
    endif()
  endif()
endfunction()

function(orvik_add_library name)
  cmake_parse_arguments(ARG "NO_QT;WIDGETS" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  _orvik_no_unknown_arguments(${CMAKE_CURRENT_FUNCTION} "${ARG_UNPARSED_ARGUMENTS}")
  add_library(${name} STATIC ${ARG_SOURCES})
  set(flags)
  if(ARG_NO_QT)
    list(APPEND flags NO_QT)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core)
  endif()
  if(ARG_WIDGETS)
    list(APPEND flags WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  _orvik_common(${name} ${flags})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

function(orvik_add_program name)
  cmake_parse_arguments(ARG "NO_QT;WIDGETS;NO_INSTALL" "OUTPUT_NAME" "SOURCES;LINKS" ${ARGN})
  _orvik_no_unknown_arguments(${CMAKE_CURRENT_FUNCTION} "${ARG_UNPARSED_ARGUMENTS}")
  add_executable(${name} ${ARG_SOURCES})
  set(flags)
  if(ARG_NO_QT)
    list(APPEND flags NO_QT)
  else()
    target_link_libraries(${name} PRIVATE Qt6::Core)
  endif()
  if(ARG_WIDGETS)
    list(APPEND flags WIDGETS)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  _orvik_common(${name} ${flags})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  # Programs run from the build folder and from an installation alike.
  add_dependencies(${name} orvik_resources)
  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION "${ORVIK_INSTALL_APPDIR}")
  endif()
endfunction()

# One executable per test group; ctest runs each executable once (GoogleTest
# runs its cases in-process), which keeps the whole run fast.
function(orvik_add_test name)
  cmake_parse_arguments(ARG "NEEDS_GUI;NO_QT" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  _orvik_no_unknown_arguments(${CMAKE_CURRENT_FUNCTION} "${ARG_UNPARSED_ARGUMENTS}")
  add_executable(${name} ${ARG_SOURCES})
  set(flags)
  if(ARG_NO_QT)
    list(APPEND flags NO_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  elseif(ARG_NEEDS_GUI)
    list(APPEND flags WIDGETS)
    target_link_libraries(${name} PRIVATE orvik_testsupport_gui)
  else()
    target_link_libraries(${name} PRIVATE orvik_testsupport)
  endif()
  _orvik_common(${name} ${flags})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  add_dependencies(${name} orvik_resources)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(env "ORVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_NEEDS_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Installed layout: programs in bin/, the read-only application folder (scripts,
# templates, translations, ...) in share/OrvikMovieCatalog/. A program that finds
# its own folder read-only copies that folder to the per-user data folder on
# first start and uses the copy as its application folder.
set(ORVIK_INSTALL_APPDIR "${CMAKE_INSTALL_BINDIR}")
set(ORVIK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/OrvikMovieCatalog")
file(RELATIVE_PATH ORVIK_DATADIR_FROM_BIN
     "${CMAKE_INSTALL_PREFIX}/${ORVIK_INSTALL_APPDIR}"
     "${CMAKE_INSTALL_PREFIX}/${ORVIK_INSTALL_DATADIR}")
