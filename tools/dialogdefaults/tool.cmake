# The default state files of every dialog: the framework's option dialogs and
# the application's (settings/di_<id>.dco, with the standard-rules files).
set(dialog_defaults ${CMAKE_BINARY_DIR}/data/flexel/fxlopt.dco ${CMAKE_BINARY_DIR}/data/flexel/fxlgraph.dco)
add_custom_command(
  OUTPUT ${dialog_defaults} ${CMAKE_BINARY_DIR}/dialogdefaults.stamp
  COMMAND dialogdefaults ${CMAKE_BINARY_DIR}/data ${CMAKE_SOURCE_DIR}/data/local
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/dialogdefaults.stamp
  DEPENDS dialogdefaults ${CMAKE_SOURCE_DIR}/data/local/fragments.txt
  COMMENT "Writing the dialogs' default state files"
  VERBATIM)
add_custom_target(dialog_defaults_data ALL DEPENDS ${dialog_defaults} ${CMAKE_BINARY_DIR}/dialogdefaults.stamp)
