# The default highscore lists, written by the program's own reset.
set(hs_defaults ${CMAKE_BINARY_DIR}/data/settings/hs.dat)
add_custom_command(
  OUTPUT ${hs_defaults}
  COMMAND hsdefaults ${CMAKE_BINARY_DIR}/data
  DEPENDS hsdefaults
  COMMENT "Writing the default highscore lists"
  VERBATIM)
add_custom_target(hs_defaults_data ALL DEPENDS ${hs_defaults})
