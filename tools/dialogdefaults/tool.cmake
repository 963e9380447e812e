# The default state files of the framework's option dialogs.
set(dialog_defaults ${CMAKE_BINARY_DIR}/data/flexel/fxlopt.dco ${CMAKE_BINARY_DIR}/data/flexel/fxlgraph.dco)
add_custom_command(
  OUTPUT ${dialog_defaults}
  COMMAND dialogdefaults ${CMAKE_BINARY_DIR}/data
  DEPENDS dialogdefaults
  COMMENT "Writing the option dialogs' default state files"
  VERBATIM)
add_custom_target(dialog_defaults_data ALL DEPENDS ${dialog_defaults})
