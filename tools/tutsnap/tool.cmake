# The table snapshots of the Tolb tutorial, played from its script.
set(tutsnap_inputs ${CMAKE_BINARY_DIR}/data/help/tolbt.txt ${CMAKE_BINARY_DIR}/data/oldtb/ch.txt
    ${CMAKE_BINARY_DIR}/data/oldtb/buben.txt ${CMAKE_BINARY_DIR}/data/oldtb/karten.txt
    ${CMAKE_BINARY_DIR}/data/oldtb/kartenf.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tutsnap.stamp
  COMMAND tutsnap ${CMAKE_BINARY_DIR}/data --game tolb
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/tutsnap.stamp
  DEPENDS tutsnap ${tutsnap_inputs}
  COMMENT "Playing the Tolb tutorial for its table snapshots"
  VERBATIM)
add_custom_target(tutorial_snapshots_data ALL DEPENDS ${CMAKE_BINARY_DIR}/tutsnap.stamp)
