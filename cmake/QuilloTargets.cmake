# The shapes of our targets. Every folder under src/ builds its widget-free
# rules with quillo_add_rules and its screens with quillo_add_screens; the
# suite checks from the build itself that no rules library reaches Qt Widgets,
# Gui or PrintSupport. Plugins are MODULEs made by quillo_add_plugin.

# quillo_add_rules(<name> <sources>...): links only Qt Core, the store and
# common (and other rules).
function(quillo_add_rules name)
  add_library(${name} STATIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUILLO_RULES_LIBRARIES ${name})
endfunction()

# quillo_add_screens(<name> <sources>...): the screens of a folder, on top of
# its rules and the UI kit.
function(quillo_add_screens name)
  add_library(${name} STATIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUILLO_SCREENS_LIBRARIES ${name})
endfunction()

# quillo_add_plugin(<target> FILE_NAME <name> SOURCES <files>... LIBRARIES <libs>...)
# A plugin the program loads at run time and never links. In the build it
# sits beside the executable, installed it goes to the one plugin folder; the
# loader looks in both (ui/pluginloader).
function(quillo_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 plugin "" "FILE_NAME" "SOURCES;LIBRARIES")
  add_library(${target} MODULE ${plugin_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE quillo_options ${plugin_LIBRARIES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${plugin_FILE_NAME}
    LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:quillo>)
  install(TARGETS ${target} LIBRARY DESTINATION ${QUILLO_PLUGIN_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY QUILLO_PLUGINS ${target})
endfunction()
