# Run by `cmake --install`: writes the menu entry with the installed program's path in its Exec line,
# so the menu starts the program wherever it went, also where the prefix's bin folder is not on PATH
# (~/.local/bin after a first install, until the next login). The prefix is the one of this install
# (`cmake --install --prefix` included); a staging DESTDIR is left out of the path the entry names.
# Set by the install rule: ZENTALO_DESKTOP_TEMPLATE, ZENTALO_DESKTOP_STAGE, ZENTALO_BINDIR, ZENTALO_DATADIR.

if(IS_ABSOLUTE "${ZENTALO_BINDIR}")
  set(program "${ZENTALO_BINDIR}/zentalo")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${ZENTALO_BINDIR}/zentalo")
endif()

# The Exec value quotes the path as desktop entries require: inside double quotes '"', '`', '$' and '\'
# take a backslash, and '%' is written "%%"; the entry format then reads a backslash in any value as an
# escape of its own, so each one is doubled once more (the login item writes its Exec line the same way).
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\n" "\\n" quoted "${quoted}")
string(REPLACE "\r" "\\r" quoted "${quoted}")
string(REPLACE "\t" "\\t" quoted "${quoted}")
set(ZENTALO_EXEC "\"${quoted}\"")

configure_file("${ZENTALO_DESKTOP_TEMPLATE}" "${ZENTALO_DESKTOP_STAGE}/zentalo.desktop" @ONLY)
file(INSTALL "${ZENTALO_DESKTOP_STAGE}/zentalo.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZENTALO_DATADIR}/applications"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
