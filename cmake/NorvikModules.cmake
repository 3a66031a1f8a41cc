# Helpers shared by every library of the tree.
#
# norvik_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [DEPENDS ...]
#                   [PLUGIN_SOURCES ...])
#   A static library with its QML module. Files keep their relative paths under
#   qrc:/qt/qml/<uri>/. DEPENDS names the modules its files import, for the QML tools;
#   each file imports what it uses itself. The module's plugin is recorded so that one
#   generated object library (norvik_qml_plugins) imports every plugin for the
#   executable and the tests.
#
# norvik_library(<target> SOURCES ...)
#   A plain static library without QML.
#
# Each library has one include root, and headers are included with their folder from it
# (<updater/installer.h>): NORVIK_INCLUDE_ROOT when the folder above sets it, else the
# library's own folder.

function(norvik_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPENDS;PLUGIN_SOURCES" ${ARGN})
  string(REPLACE "." "_" plugin_class "${ARG_URI}")
  # A plugin of the module's own (PLUGIN_SOURCES, a class named <URI with _>Plugin) does
  # more than register the types, so the engine must always load it.
  set(plugin_args)
  if(ARG_PLUGIN_SOURCES)
    set(plugin_args NO_GENERATE_PLUGIN_SOURCE NO_PLUGIN_OPTIONAL CLASS_NAME ${plugin_class}Plugin)
  endif()
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    DEPENDENCIES ${ARG_DEPENDS}
    ${plugin_args}
  )
  if(ARG_PLUGIN_SOURCES)
    target_sources(${target}plugin PRIVATE ${ARG_PLUGIN_SOURCES})
    norvik_warnings(${target}plugin)
  endif()
  norvik_include_root(${target})
  # Qt 6.4's generated type registration includes each QML type's header by file name.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  norvik_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY NORVIK_QML_PLUGIN_CLASSES "${plugin_class}Plugin")
  set_property(GLOBAL APPEND PROPERTY NORVIK_QML_PLUGIN_TARGETS "${target}plugin")
endfunction()

function(norvik_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  qt_add_library(${target} STATIC ${ARG_SOURCES})
  norvik_include_root(${target})
  norvik_warnings(${target})
endfunction()

function(norvik_include_root target)
  if(DEFINED NORVIK_INCLUDE_ROOT)
    target_include_directories(${target} PUBLIC ${NORVIK_INCLUDE_ROOT})
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()

function(norvik_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(NORVIK_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Called once at the end of the top-level list: one object library that imports every
# static QML plugin, linked by the executable and by every test that loads QML.
function(norvik_finish_qml_plugins)
  get_property(classes GLOBAL PROPERTY NORVIK_QML_PLUGIN_CLASSES)
  get_property(targets GLOBAL PROPERTY NORVIK_QML_PLUGIN_TARGETS)
  set(body "// Generated: imports every static QML plugin of the tree.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(c IN LISTS classes)
    string(APPEND body "Q_IMPORT_QML_PLUGIN(${c})\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/generated/norvik_qml_plugins.cpp CONTENT "${body}")
  add_library(norvik_qml_plugins OBJECT ${CMAKE_BINARY_DIR}/generated/norvik_qml_plugins.cpp)
  target_link_libraries(norvik_qml_plugins PUBLIC Qt6::Qml ${targets})
endfunction()
