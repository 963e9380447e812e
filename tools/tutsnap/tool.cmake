# The table snapshots of every tutorial, played from its script: one run per
# game whose script is in data/help (<internal name>t.txt).
set(tutsnap_games tolb hearts crazyeights schafkopf doppelkopf canasta rummy ginrummy schnapsen 66 jass poker
    blackjack 17und4 schwimmen war gofish oldmaid)
set(tutsnap_stamps)
foreach(game IN LISTS tutsnap_games)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/data/help/${game}t.txt)
    continue()
  endif()
  set(tutsnap_inputs ${CMAKE_BINARY_DIR}/data/help/${game}t.txt)
  if(game STREQUAL "tolb")
    list(APPEND tutsnap_inputs ${CMAKE_BINARY_DIR}/data/oldtb/ch.txt ${CMAKE_BINARY_DIR}/data/oldtb/buben.txt
         ${CMAKE_BINARY_DIR}/data/oldtb/karten.txt ${CMAKE_BINARY_DIR}/data/oldtb/kartenf.txt)
  endif()
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/tutsnap_${game}.stamp
    COMMAND tutsnap ${CMAKE_BINARY_DIR}/data --game ${game}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/tutsnap_${game}.stamp
    DEPENDS tutsnap ${tutsnap_inputs}
    COMMENT "Playing the ${game} tutorial for its table snapshots"
    VERBATIM)
  list(APPEND tutsnap_stamps ${CMAKE_BINARY_DIR}/tutsnap_${game}.stamp)
endforeach()
add_custom_target(tutorial_snapshots_data ALL DEPENDS ${tutsnap_stamps})
