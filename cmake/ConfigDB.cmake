# The read-only configuration database (default categories, applications and web domains) is built
# from the readable SQL under resources/configdb by the sqlite3 command-line shell. It lands in
# <build>/share/zentalo, which mirrors the installed layout: the program finds it in ../share/zentalo
# relative to its own folder, in the build tree and when installed.
find_program(ZENTALO_SQLITE3_SHELL sqlite3 REQUIRED)

set(ZENTALO_CONFIGDB_SOURCES
  ${CMAKE_SOURCE_DIR}/resources/configdb/schema.sql
  ${CMAKE_SOURCE_DIR}/resources/configdb/categories.sql
  ${CMAKE_SOURCE_DIR}/resources/configdb/apps.sql
  ${CMAKE_SOURCE_DIR}/resources/configdb/domains.sql)
set(ZENTALO_CONFIGDB_DIR ${CMAKE_BINARY_DIR}/share/zentalo)
set(ZENTALO_CONFIGDB ${ZENTALO_CONFIGDB_DIR}/ConfigDB.sqlite)

set(configdb_read_commands)
foreach(source ${ZENTALO_CONFIGDB_SOURCES})
  list(APPEND configdb_read_commands ".read ${source}")
endforeach()

add_custom_command(
  OUTPUT ${ZENTALO_CONFIGDB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTALO_CONFIGDB_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZENTALO_CONFIGDB}.tmp
  COMMAND ${ZENTALO_SQLITE3_SHELL} -bail ${ZENTALO_CONFIGDB}.tmp ${configdb_read_commands}
  COMMAND ${CMAKE_COMMAND} -E rename ${ZENTALO_CONFIGDB}.tmp ${ZENTALO_CONFIGDB}
  DEPENDS ${ZENTALO_CONFIGDB_SOURCES}
  COMMENT "Building the configuration database ConfigDB.sqlite"
  VERBATIM)
add_custom_target(zentalo_configdb ALL DEPENDS ${ZENTALO_CONFIGDB})

# Everything that links the core can open the database it was built with.
add_dependencies(zentalo_core zentalo_configdb)
target_compile_definitions(zentalo_core INTERFACE ZENTALO_BUILT_CONFIGDB="${ZENTALO_CONFIGDB}")

install(FILES ${ZENTALO_CONFIGDB} DESTINATION share/zentalo
        PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
